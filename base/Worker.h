#pragma once

#include "base/RunControl.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace lumio {

class Worker;

/// What a task sees on its thread: the pause and cancel flags, and the way back to the owner's thread.
class WorkerContext
{
public:
    WorkerContext(Worker *worker, quint64 runId, std::shared_ptr<RunControl> control);

    RunControl &control() const { return *m_control; }
    bool isCancelled() const { return m_control->isCancelled(); }
    /// Runs `function` on the owner's thread, unless the run was stopped by then.
    void post(std::function<void()> function) const;
    /// The run's last report: the worker counts as idle when `function` runs.
    void finish(std::function<void()> function) const;

private:
    Worker *m_worker;
    quint64 m_runId;
    std::shared_ptr<RunControl> m_control;
};

/// One background run at a time for an object of the window thread. The task runs on a thread of its own; what
/// it posts reaches the owner's thread through queued calls and is dropped once the run was stopped; pause and
/// cancel go through a RunControl the task looks at. The destructor cancels and waits.
class Worker final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Worker)

public:
    using Task = std::function<void(const WorkerContext &context)>;

    /// `name` names the thread (seen in a debugger).
    explicit Worker(const QString &name, QObject *parent = nullptr);
    ~Worker() override;

    /// Waits for a previous run's thread (stop it first), then starts `task`.
    void start(Task task);
    /// Asks the task to wait at its next checkpoint.
    void pause();
    void resume();
    /// Cancels the run; nothing it posts afterwards reaches the owner. Does not wait.
    void stop();
    /// True from `start` until the task's `finish` ran or `stop`.
    bool isActive() const { return m_active; }
    /// Waits until the thread of the last run has ended.
    void wait();
    /// The current run's control (tests hold a run through it).
    std::shared_ptr<RunControl> control() const { return m_control; }

private:
    friend class WorkerContext;

    QString m_name;
    std::unique_ptr<QThread> m_thread;
    std::shared_ptr<RunControl> m_control;
    quint64 m_runId = 0;
    bool m_active = false;
};

/// The controls a window has over a runner's run, for runners to inherit (next to QObject).
class Runner
{
public:
    /// Asks the run to wait at its next checkpoint.
    void pause() { m_worker.pause(); }
    void resume() { m_worker.resume(); }
    /// Ends the run at its next checkpoint; nothing more of it is reported.
    void stop() { m_worker.stop(); }
    /// True from `start` until the run's end is reported, or `stop`.
    bool isActive() const { return m_worker.isActive(); }
    /// Waits until the worker thread has ended (after `stop` or at the end).
    void waitForWorker() { m_worker.wait(); }
    /// The run's control (tests hold a run through it).
    std::shared_ptr<RunControl> control() const { return m_worker.control(); }

protected:
    explicit Runner(const QString &name)
        : m_worker(name)
    {
    }
    ~Runner() = default;

    Worker m_worker;
};

/// Worker side: true once per interval, so that reports reach the window at most that often.
class ReportClock
{
public:
    explicit ReportClock(qint64 intervalMs = 40)
        : m_intervalMs(intervalMs)
    {
        m_timer.start();
    }
    bool due() const { return m_timer.elapsed() >= m_intervalMs; }
    void restart() { m_timer.restart(); }

private:
    qint64 m_intervalMs;
    QElapsedTimer m_timer;
};

/// Worker side: collects rows and hands them to the owner's thread in batches. With a limit on batches in
/// flight the task waits for the window rather than flood its event loop.
template <typename Rows> class WorkerBatch
{
public:
    using Deliver = std::function<void(const Rows &rows)>;

    WorkerBatch(const WorkerContext &context, Deliver deliver, int maxInFlight = 0)
        : m_context(context)
        , m_deliver(std::move(deliver))
        , m_maxInFlight(maxInFlight)
    {
    }

    template <typename Row> void add(Row &&row) { m_rows.append(std::forward<Row>(row)); }
    qsizetype size() const { return m_rows.size(); }

    /// Hands over what was collected (if anything), then runs `along` in the same call on the owner's thread.
    void flush(std::function<void()> along = {})
    {
        if (m_rows.isEmpty()) {
            if (along)
                m_context.post(std::move(along));
            return;
        }
        while (m_maxInFlight > 0 && m_inFlight->load() >= m_maxInFlight && !m_context.isCancelled())
            QThread::usleep(500);
        ++*m_inFlight;
        m_context.post([deliver = m_deliver, inFlight = m_inFlight, rows = std::exchange(m_rows, Rows()),
                        along = std::move(along)] {
            --*inFlight;
            deliver(rows);
            if (along)
                along();
        });
    }

private:
    const WorkerContext &m_context;
    Deliver m_deliver;
    int m_maxInFlight;
    std::shared_ptr<std::atomic<int>> m_inFlight = std::make_shared<std::atomic<int>>(0);
    Rows m_rows;
};

/// A named thread that belongs to one object: for long-lived threads that report to no window (a server's workers,
/// a storage queue). It is joined by `join` or by its destructor, never detached; the owner makes the body return
/// (a flag, a queue's stop) before that.
class OwnedThread final
{
public:
    OwnedThread() = default;
    /// Starts `body` on a new thread named `name` (at most 15 characters are shown by the system).
    OwnedThread(const char *name, std::function<void()> body);
    OwnedThread(OwnedThread &&other) noexcept = default;
    OwnedThread &operator=(OwnedThread &&other) noexcept;
    OwnedThread(const OwnedThread &) = delete;
    OwnedThread &operator=(const OwnedThread &) = delete;
    ~OwnedThread() { join(); }

    bool isStarted() const { return m_thread.joinable(); }
    /// Waits for the body to return; nothing when not started or already joined.
    void join();

private:
    std::thread m_thread;
};

/// Runs `work` on the shared background pool (for blocking requests) and `done` with its result on the thread of
/// `context`; `done` is dropped when `context` is gone by then.
void runInBackground(QObject *context, std::function<void()> work, std::function<void()> done);

template <typename T>
void runInBackground(QObject *context, std::function<T()> work, std::function<void(const T &)> done)
{
    auto result = std::make_shared<std::optional<T>>();
    runInBackground(
        context, [result, work = std::move(work)] { result->emplace(work()); },
        [result, done = std::move(done)] { done(**result); });
}

/// Runs `work` on the shared background pool with nothing to hand back (a cache warmed ahead of use); the pool
/// owns the job and waits for it at exit.
void runInBackground(std::function<void()> work);

/// Waits until every background job has ended (at shutdown, and in tests).
void waitForBackgroundJobs();

} // namespace lumio
