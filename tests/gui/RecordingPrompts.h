#pragma once

#include "base/Prompts.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumio::test {

/// Records every prompt and answers questions and input boxes as the test tells it (No and Cancel by default).
class RecordingPrompts final : public Prompts
{
public:
    struct Entry
    {
        QString kind; // "information", "question" or "input"
        QString title;
        QString text;
    };

    QList<Entry> shown;
    QList<bool> answers;
    QStringList inputs;

    void information(QWidget *, const QString &title, const QString &text) override
    {
        shown.append({QStringLiteral("information"), title, text});
    }
    bool question(QWidget *, const QString &title, const QString &text) override
    {
        shown.append({QStringLiteral("question"), title, text});
        return !answers.isEmpty() && answers.takeFirst();
    }
    bool input(QWidget *, const QString &title, const QString &label, QString *text) override
    {
        shown.append({QStringLiteral("input"), title, label});
        if (inputs.isEmpty())
            return false;
        *text = inputs.takeFirst();
        return true;
    }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

/// Installs a recorder for one test and removes it again.
class ScopedPrompts
{
public:
    ScopedPrompts() { setPrompts(&recorder); }
    ~ScopedPrompts() { setPrompts(nullptr); }
    ScopedPrompts(const ScopedPrompts &) = delete;
    ScopedPrompts &operator=(const ScopedPrompts &) = delete;
    RecordingPrompts recorder;
};

} // namespace lumio::test
