#pragma once

#include "base/Worker.h"
#include "generation/CombinationMode.h"
#include "generation/ResultRow.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace lumio {

/// Runs a combination on a worker thread and reports it in the owner's thread: rows in batches, the running
/// count at most a few dozen times a second.
class CombinationRunner final : public QObject, public Runner
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CombinationRunner)

public:
    explicit CombinationRunner(QObject *parent = nullptr);

    /// Stop acts between two names.
    void start(const QString &surname, const QStringList &characters);

signals:
    void rowsReady(const lumio::ResultRows &rows);
    void progressChanged(qint64 done, qint64 total);
    void finished();
};

} // namespace lumio
