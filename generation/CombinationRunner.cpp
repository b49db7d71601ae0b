/*
 * Runs runCombination on the worker and turns its sink callbacks into rowsReady, progressChanged
 * and finished, batching rows and throttling progress with a ReportClock.
 */
#include "generation/CombinationRunner.h"

namespace lumio {

CombinationRunner::CombinationRunner(QObject *parent)
    : QObject(parent)
    , Runner(QStringLiteral("Combination"))
{
}

void CombinationRunner::start(const QString &surname, const QStringList &characters)
{
    m_worker.start([this, surname, characters](const WorkerContext &context) {
        WorkerBatch<ResultRows> batch(context, [this](const ResultRows &rows) { emit rowsReady(rows); });
        qint64 done = 0, total = 0;
        ReportClock clock;
        // Sends the queued rows with the latest done/total pair, then restarts the clock so the
        // next report waits a full interval.
        const auto flush = [&] {
            batch.flush([this, done, total] { emit progressChanged(done, total); });
            clock.restart();
        };
        CombinationSink sink;
        sink.row = [&batch](ResultRow &&row) { batch.add(std::move(row)); };
        sink.progress = [&](qint64 d, qint64 t) {
            done = d;
            total = t;
            if (clock.due())
                flush();
        };
        const bool complete = runCombination(surname, characters, sink, context.control());
        flush();
        // A stopped run still gets its last flush, but finished is sent only when runCombination
        // reports the run complete.
        if (complete)
            context.finish([this] { emit finished(); });
    });
}

} // namespace lumio
