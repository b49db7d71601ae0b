#include "filters/SuperFilterRunner.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

#include <atomic>

namespace lumio {
namespace {

// Rows and counters reach the window at most this often (25 times a second).
constexpr qint64 ReportIntervalMs = 40;
// A batch is handed over once it is this long, so that no single insertion keeps the window busy.
constexpr qsizetype MaxBatch = 16384;
constexpr int MaxPendingBatches = 2;

} // namespace

SuperFilterRunner::SuperFilterRunner(QObject *parent)
    : QObject(parent)
{
}

SuperFilterRunner::~SuperFilterRunner()
{
    stop();
    waitForWorker();
}

void SuperFilterRunner::start(const SuperFilterStart &start)
{
    waitForWorker();
    const quint64 id = ++m_runId;
    m_control = std::make_shared<RunControl>();
    m_active = true;
    std::shared_ptr<RunControl> control = m_control;

    m_thread.reset(QThread::create([this, start, control, id] {
        // Reports are posted to the owner's thread and dropped there when the run was stopped meanwhile.
        const auto post = [this, id](auto function) {
            QMetaObject::invokeMethod(
                this,
                [this, id, function] {
                    if (id == m_runId)
                        function();
                },
                Qt::QueuedConnection);
        };
        const auto fail = [&](Failure failure) {
            post([this, failure] {
                m_active = false;
                emit failed(failure);
            });
        };

        SuperFilterRun run;
        run.surname = start.surname;
        run.conditions = start.conditions;
        run.lists = start.lists;
        run.elements = start.downloads ? start.downloads->elementTable() : nullptr;
        if (!run.elements)
            return fail(Failure::ElementTable);
        if (control->isCancelled())
            return;
        run.pool = superFilterPool(start.downloads->poolPage(), start.boy);
        if (run.pool.isEmpty())
            return fail(Failure::Pool);
        const qint64 total = qint64(run.pool.size()) * run.pool.size();
        post([this, pool = run.pool, surnameElems = surnameElements(run.surname, run.elements.get()),
              poolElems = poolElementIndices(run.pool, run.elements.get())] {
            emit prepared(pool, surnameElems, poolElems);
        });

        // Batches handed over but not yet shown: the worker waits rather than flood the window's event loop.
        auto pending = std::make_shared<std::atomic<int>>(0);
        const auto postRows = [&](QVector<SuperFilterRow> &&rows) {
            while (pending->load() >= MaxPendingBatches && !control->isCancelled())
                QThread::usleep(500);
            ++*pending;
            post([this, pending, rows = std::move(rows)] {
                --*pending;
                emit rowsReady(rows);
            });
        };
        QVector<SuperFilterRow> batch;
        QElapsedTimer sinceReport;
        sinceReport.start();
        qint64 tried = 0, found = 0;
        const auto flush = [&] {
            if (!batch.isEmpty()) {
                postRows(std::move(batch));
                batch = QVector<SuperFilterRow>();
            }
            post([this, tried, total, found] { emit progress(tried, total, found); });
            sinceReport.restart();
        };

        SuperFilterSink sink;
        sink.row = [&](const SuperFilterRow &row) {
            batch.append(row);
            if (batch.size() >= MaxBatch) {
                postRows(std::move(batch));
                batch = QVector<SuperFilterRow>();
            }
        };
        sink.progress = [&](qint64 t, qint64 f, bool exact) {
            tried = t;
            found = f;
            if (exact || sinceReport.elapsed() >= ReportIntervalMs)
                flush();
        };
        sink.parked = [&] { post([this] { emit parked(); }); };

        const SuperFilterResult result = runSuperFilter(run, sink, *control);
        if (!result.cancelled) {
            post([this, result] {
                m_active = false;
                emit finished(result.tried, result.total, result.found);
            });
        }
    }));
    m_thread->start();
}

void SuperFilterRunner::pause()
{
    if (m_control)
        m_control->pause();
}

void SuperFilterRunner::resume()
{
    if (m_control)
        m_control->resume();
}

void SuperFilterRunner::stop()
{
    if (!m_control)
        return;
    ++m_runId;
    m_active = false;
    m_control->cancel();
}

void SuperFilterRunner::waitForWorker()
{
    if (m_thread) {
        m_thread->wait();
        m_thread.reset();
    }
}

} // namespace lumio
