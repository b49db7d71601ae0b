#pragma once

#include "base/Worker.h"
#include "generation/GenerationEngine.h"
#include "generation/ResultRow.h"

#include <QObject>

#include <memory>

namespace lumio {

/// Runs a numerology generation on a worker thread and reports it in the owner's thread: rows in batches,
/// status texts at most a few dozen times a second.
class NumerologyRunner final : public QObject, public Runner
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NumerologyRunner)

public:
    explicit NumerologyRunner(QObject *parent = nullptr);

    /// Starts a run; a previous run must have finished or been stopped. Pause, resume and stop act between two
    /// candidates; `parked` follows a pause once the worker waits.
    void start(const NumerologyRun &run);

signals:
    void rowsReady(const lumio::ResultRows &rows);
    /// Status part 2 (a null text leaves it unchanged) and progress bar position.
    void progressChanged(const QString &status, int percent);
    void historyLoading(bool loading);
    void parked();
    /// The run ended; `stored` says whether its kept names reached the work database.
    void finished(qint64 computed, qint64 total, int rows, const lumio::Result<void> &stored);
};

} // namespace lumio
