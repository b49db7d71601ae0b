/*
 * Runs the list filter pass and the restore on m_worker's thread and hands progress and results
 * back as signals through the worker context.
 */
#include "filters/ListFilterRunner.h"

#include "filters/ListRestore.h"
#include "filters/ResultFilter.h"

namespace lumio {

ListFilterRunner::ListFilterRunner(QObject *parent)
    : QObject(parent)
    , Runner(QStringLiteral("ListFilter"))
{
}

void ListFilterRunner::startFilter(ResultRows rows, std::function<bool(const ResultRow &)> keep)
{
    m_worker.start([this, rows = std::move(rows), keep = std::move(keep)](const WorkerContext &context) {
        ReportClock clock;
        const std::optional<ResultRows> kept = filterRows(
            rows, keep,
            [&](int percent) {
                // ReportClock throttles how often progress is posted to the owner's thread.
                if (clock.due()) {
                    clock.restart();
                    context.post([this, percent] { emit filterProgress(percent); });
                }
            },
            &context.control());
        // When filterRows gives no result, nothing is posted and filtered is not emitted.
        if (!kept)
            return;
        // Progress is set to 100 before the kept rows go out.
        context.finish([this, kept = *kept] {
            emit filterProgress(100);
            emit filtered(kept);
        });
    });
}

void ListFilterRunner::startRestore(const QString &path, bool readStored)
{
    m_worker.start([this, path, readStored](const WorkerContext &context) {
        // Rows are gathered and sent as restoreRows batches rather than one signal per row.
        WorkerBatch<ResultRows> batch(context, [this](const ResultRows &rows) { emit restoreRows(rows); });
        int stored = 0;
        ReportClock clock;
        RestoreSink sink;
        sink.row = [&](ResultRow &&row) { batch.add(std::move(row)); };
        sink.progress = [&](int n, int count) {
            // Rows go out with the count that reports them.
            stored = count;
            if (!clock.due())
                return;
            clock.restart();
            // Flushing with the progress call sends pending rows ahead of the count that covers
            // them.
            batch.flush([this, n, count] { emit restoreProgress(n, count); });
        };
        const RestoreResult result = restoreFromWorkDatabase(path, readStored, sink, &context.control());
        if (result.cancelled)
            return;
        // Sends the rows read after the last timed report.
        batch.flush();
        context.finish([this, result, stored, readStored] {
            // The closing count is sent only for a stored-names restore that opened, so the bar
            // and status end on the full number.
            if (readStored && result.opened)
                emit restoreProgress(result.rows, stored);
            emit restored(result.opened, result.rows);
        });
    });
}

} // namespace lumio
