#pragma once

#include "base/ExportDialog.h"

#include <QStringList>

namespace lumio::test {

/// Answers the save dialog as the test tells it and records what it was offered; installed for one scope.
class RecordingSaveChooser final : public SaveFileChooser
{
public:
    RecordingSaveChooser() { setSaveFileChooser(this); }
    ~RecordingSaveChooser() override { setSaveFileChooser(nullptr); }
    RecordingSaveChooser(const RecordingSaveChooser &) = delete;
    RecordingSaveChooser &operator=(const RecordingSaveChooser &) = delete;

    QString answerPath;   // empty: cancelled
    QString answerFilter; // empty: the first filter
    int calls = 0;
    QString title, suggestedPath;
    QStringList filters;

    QString choose(QWidget *, const QString &t, const QString &suggested, const QStringList &offered,
                   QString *filter) override
    {
        ++calls;
        title = t;
        suggestedPath = suggested;
        filters = offered;
        if (filter)
            *filter = answerFilter.isEmpty() ? offered.value(0) : answerFilter;
        return answerPath;
    }
};

} // namespace lumio::test
