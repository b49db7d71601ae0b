/*
 * Runs runNumerology on the worker thread and turns its sink callbacks into the runner's signals,
 * posted to the owner's thread. Rows gather in a WorkerBatch and are flushed when rowClock is due.
 * Progress texts are merged, and only the latest is posted when statusClock is due. History and
 * parked events first flush everything pending, so earlier rows and texts arrive before them. A
 * last flush follows the run, and finished is sent only when the run was not cancelled.
 */
#include "generation/NumerologyRunner.h"

namespace lumio {

NumerologyRunner::NumerologyRunner(QObject *parent)
    : QObject(parent)
    , Runner(QStringLiteral("Numerology"))
{
}

void NumerologyRunner::start(const NumerologyRun &run)
{
    m_worker.start([this, run](const WorkerContext &context) {
        WorkerBatch<ResultRows> batch(context, [this](const ResultRows &rows) { emit rowsReady(rows); });
        QString pendingStatus;
        bool statusPending = false;
        int pendingPercent = 0;
        ReportClock rowClock, statusClock;

        const auto flushRows = [&] {
            batch.flush();
            rowClock.restart();
        };
        const auto flushStatus = [&] {
            if (!statusPending)
                return;
            // The text and percent are captured by value because the pending variables keep
            // changing on the worker while the post waits.
            context.post(
                [this, status = pendingStatus, percent = pendingPercent] { emit progressChanged(status, percent); });
            statusPending = false;
            statusClock.restart();
        };
        const auto flushAll = [&] {
            flushRows();
            flushStatus();
        };

        NumerologySink sink;
        sink.row = [&](ResultRow &&row) {
            batch.add(std::move(row));
            if (rowClock.due())
                flushRows();
        };
        sink.progress = [&](const QString &status, int percent) {
            // A phase text must not be lost behind a later null text.
            if (!status.isNull() || !statusPending)
                pendingStatus = status;
            pendingPercent = percent;
            statusPending = true;
            if (statusClock.due())
                flushAll();
        };
        sink.history = [&](bool loading) {
            flushAll();
            context.post([this, loading] { emit historyLoading(loading); });
        };
        sink.parked = [&] {
            flushAll();
            context.post([this] { emit parked(); });
        };

        const NumerologyResult result = runNumerology(run, sink, context.control());
        flushAll();
        // A cancelled run posts no finished, but the rows and status it produced were already
        // flushed just above.
        if (!result.cancelled) {
            context.finish(
                [this, result] { emit finished(result.computed, result.total, result.rows, result.stored); });
        }
    });
}

} // namespace lumio
