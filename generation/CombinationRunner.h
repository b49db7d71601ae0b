#pragma once

#include "generation/CombinationMode.h"
#include "generation/ResultRow.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QThread;

namespace lumio {

/// Runs a combination on a worker thread and reports it in the owner's thread: rows in batches, the running
/// count at most a few dozen times a second.
class CombinationRunner final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CombinationRunner)

public:
    explicit CombinationRunner(QObject *parent = nullptr);
    ~CombinationRunner() override;

    void start(const QString &surname, const QStringList &characters);
    /// Ends the run between two names; nothing more of it is reported.
    void stop();
    bool isActive() const { return m_active; }
    void waitForWorker();

signals:
    void rowsReady(const lumio::ResultRows &rows);
    void progressChanged(qint64 done, qint64 total);
    void finished();

private:
    std::unique_ptr<QThread> m_thread;
    std::shared_ptr<RunControl> m_control;
    quint64 m_runId = 0;
    bool m_active = false;
};

} // namespace lumio
