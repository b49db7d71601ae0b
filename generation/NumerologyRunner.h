#pragma once

#include "generation/GenerationEngine.h"
#include "generation/ResultRow.h"

#include <QObject>

#include <memory>

class QThread;

namespace lumio {

/// Runs a numerology generation on a worker thread and reports it in the owner's thread: rows in batches,
/// status texts at most a few dozen times a second.
class NumerologyRunner final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NumerologyRunner)

public:
    explicit NumerologyRunner(QObject *parent = nullptr);
    /// Stops a run that still goes and waits for its thread.
    ~NumerologyRunner() override;

    /// Starts a run; a previous run must have finished or been stopped.
    void start(const NumerologyRun &run);
    /// Asks the worker to wait at the next candidate; `parked` follows once it does.
    void pause();
    void resume();
    /// Ends the run between two candidates; nothing more of it is reported.
    void stop();
    /// True from `start` until `finished` or `stop`.
    bool isActive() const { return m_active; }
    /// Waits until the worker thread has ended (after `stop` or at the end).
    void waitForWorker();

signals:
    void rowsReady(const lumio::ResultRows &rows);
    /// Status part 2 (a null text leaves it unchanged) and progress bar position.
    void progressChanged(const QString &status, int percent);
    void historyLoading(bool loading);
    void parked();
    void finished(qint64 computed, qint64 total, int rows, bool storageFailed);

private:
    std::unique_ptr<QThread> m_thread;
    std::shared_ptr<RunControl> m_control;
    quint64 m_runId = 0;
    bool m_active = false;
};

} // namespace lumio
