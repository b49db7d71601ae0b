/*
 * Runs work off the owner's thread in three ways. A Worker gives one task at a time a thread of
 * its own. runInBackground queues short jobs on a shared pool of at most eight threads.
 * OwnedThread holds a named std::thread until it is joined. For a Worker, a run id ties each run
 * to what it posts: WorkerContext copies the id at start, and a posted call runs on the worker's
 * thread only while the id still matches, so both stop and a new start silence older runs.
 */
#include "base/Worker.h"

#include <QMetaObject>
#include <QThreadPool>

#include <cstring>

#include <pthread.h>

namespace lumio {
namespace {

// Background jobs mostly wait on the network, so there may be more of them than cores.
constexpr int MaxBackgroundJobs = 8;

struct BackgroundPool : QThreadPool
{
    BackgroundPool() { setMaxThreadCount(MaxBackgroundJobs); }
};

QThreadPool &backgroundPool()
{
    static BackgroundPool pool;
    return pool;
}

} // namespace

/// Carries a finished job back: a queued connection to the context is dropped by Qt when the context dies.
class BackgroundRelay final : public QObject
{
    Q_OBJECT

signals:
    void done();
};

WorkerContext::WorkerContext(Worker *worker, quint64 runId, std::shared_ptr<RunControl> control)
    : m_worker(worker)
    , m_runId(runId)
    , m_control(std::move(control))
{
}

void WorkerContext::post(std::function<void()> function) const
{
    // The worker outlives its thread (its destructor waits), so it can receive the call.
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, id = m_runId, function = std::move(function)] {
            // Both stop and start increase m_runId, so a call queued by an older run fails this
            // test and is dropped.
            if (id == worker->m_runId)
                function();
        },
        Qt::QueuedConnection);
}

void WorkerContext::finish(std::function<void()> function) const
{
    post([worker = m_worker, function = std::move(function)] {
        // This is cleared on the owner's thread just before the final report, so isActive already
        // returns false inside function.
        worker->m_active = false;
        function();
    });
}

Worker::Worker(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
}

Worker::~Worker()
{
    stop();
    wait();
}

void Worker::start(Task task)
{
    // The previous thread is joined first; if that run was never stopped, this blocks until its
    // task returns.
    wait();
    const quint64 id = ++m_runId;
    m_control = std::make_shared<RunControl>();
    m_active = true;
    m_thread.reset(
        QThread::create([context = WorkerContext(this, id, m_control), task = std::move(task)] { task(context); }));
    m_thread->setObjectName(m_name);
    m_thread->start();
}

void Worker::pause()
{
    if (m_control)
        m_control->pause();
}

void Worker::resume()
{
    if (m_control)
        m_control->resume();
}

void Worker::stop()
{
    if (!m_control)
        return;
    ++m_runId;
    m_active = false;
    m_control->cancel();
}

void Worker::wait()
{
    if (m_thread) {
        m_thread->wait();
        m_thread.reset();
    }
}

void runInBackground(QObject *context, std::function<void()> work, std::function<void()> done)
{
    auto *relay = new BackgroundRelay;
    QObject::connect(relay, &BackgroundRelay::done, context, std::move(done), Qt::QueuedConnection);
    backgroundPool().start([relay, work = std::move(work)] {
        work();
        // The signal comes from a pool thread; the queued connection runs done on the context's
        // thread, and Qt drops it if the context has been destroyed.
        emit relay->done();
        relay->deleteLater();
    });
}

void runInBackground(std::function<void()> work)
{
    backgroundPool().start(std::move(work));
}

OwnedThread::OwnedThread(const char *name, std::function<void()> body)
    : m_thread([name, body = std::move(body)] {
        // The system shows at most 15 characters plus the terminator; copying into a zeroed
        // 16-byte buffer cuts longer names, so a 20-character name keeps its first 15.
        char shown[16] = {};
        std::strncpy(shown, name, sizeof shown - 1);
        pthread_setname_np(pthread_self(), shown);
        body();
    })
{
}

OwnedThread &OwnedThread::operator=(OwnedThread &&other) noexcept
{
    if (this != &other) {
        // The old thread is joined before it is replaced, because assigning to a joinable
        // std::thread terminates the program.
        join();
        m_thread = std::move(other.m_thread);
    }
    return *this;
}

void OwnedThread::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void waitForBackgroundJobs()
{
    backgroundPool().waitForDone();
}

} // namespace lumio

#include "Worker.moc"
