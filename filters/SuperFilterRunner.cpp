/*
 * Runs the super filter on a worker and reports to the window through signals. start checks its
 * inputs in order (element table, cancellation, pool), failing with a reason for a missing table
 * or an empty pool. It then posts prepared with the pool and element data before any rows are
 * handed over, so the receiver can set up its list before the first rowsReady. Rows go out in
 * batches, progress goes out with the rows gathered so far, and finished is sent only for a run
 * that was not cancelled.
 */
#include "filters/SuperFilterRunner.h"

namespace lumio {
namespace {

// A batch is handed over once it is this long, so that no single insertion keeps the window busy.
constexpr qsizetype MaxBatch = 16384;
// Passed to WorkerBatch along with each batch's receiver.
constexpr int MaxPendingBatches = 2;

} // namespace

SuperFilterRunner::SuperFilterRunner(QObject *parent)
    : QObject(parent)
    , Runner(QStringLiteral("SuperFilter"))
{
}

void SuperFilterRunner::start(const SuperFilterStart &start)
{
    // `start` is copied into the task, so the caller's object need not outlive it.
    m_worker.start([this, start](const WorkerContext &context) {
        const auto fail = [&](Failure failure) { context.finish([this, failure] { emit failed(failure); }); };

        SuperFilterRun run;
        run.surname = start.surname;
        run.conditions = start.conditions;
        run.lists = start.lists;
        run.elements = start.downloads ? start.downloads->elementTable() : nullptr;
        if (!run.elements)
            return fail(Failure::ElementTable);
        if (context.isCancelled())
            return;
        run.pool = superFilterPool(start.downloads->poolPage(), start.boy);
        if (run.pool.isEmpty())
            return fail(Failure::Pool);
        // Held in qint64: a pool of 50,000 makes 2,500,000,000 pairs, past the int range.
        const qint64 total = qint64(run.pool.size()) * run.pool.size();
        context.post([this, pool = run.pool, surnameElems = surnameElements(run.surname, run.elements.get()),
                      poolElems = poolElementIndices(run.pool, run.elements.get())] {
            emit prepared(pool, surnameElems, poolElems);
        });

        WorkerBatch<QVector<SuperFilterRow>> batch(
            context, [this](const QVector<SuperFilterRow> &rows) { emit rowsReady(rows); }, MaxPendingBatches);
        ReportClock clock;
        SuperFilterSink sink;
        sink.row = [&](const SuperFilterRow &row) {
            batch.add(row);
            // A batch is handed over at 16,384 rows.
            if (batch.size() >= MaxBatch)
                batch.flush();
        };
        sink.progress = [&](qint64 tried, qint64 found, bool exact) {
            // Exact reports always go out; the others at most once each time the clock is due.
            if (!exact && !clock.due())
                return;
            batch.flush([this, tried, total, found] { emit progress(tried, total, found); });
            clock.restart();
        };
        sink.parked = [&] { context.post([this] { emit parked(); }); };

        const SuperFilterResult result = runSuperFilter(run, sink, context.control());
        // A cancelled run sends neither finished nor failed.
        if (!result.cancelled)
            context.finish([this, result] { emit finished(result.tried, result.total, result.found); });
    });
}

} // namespace lumio
