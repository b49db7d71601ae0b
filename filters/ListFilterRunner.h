#pragma once

#include "generation/ResultRow.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QThread;

namespace lumio {

class RunControl;

/// Runs the list filter pass or the restore on a worker thread and reports in the owner's thread: progress at
/// most a few dozen times a second, the restored rows in batches. One task at a time.
class ListFilterRunner final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListFilterRunner)

public:
    explicit ListFilterRunner(QObject *parent = nullptr);
    /// Cancels a task that still goes and waits for its thread.
    ~ListFilterRunner() override;

    /// Tests `rows` from the last to the first; `filtered` gives the rows that pass.
    void startFilter(ResultRows rows, std::function<bool(const ResultRow &)> keep);
    /// Writes out and opens the WorkDatabase at `path`; with `readStored` lists its stored names.
    void startRestore(const QString &path, bool readStored);
    bool isBusy() const { return m_busy; }
    /// Waits until the worker thread has ended.
    void waitForWorker();

signals:
    void filterProgress(int percent);
    void filtered(const lumio::ResultRows &kept);
    void restoreRows(const lumio::ResultRows &rows);
    /// Rows read so far and the stored count.
    void restoreProgress(int n, int count);
    void restored(bool opened, int rows);

private:
    void run(std::function<void(const std::function<void(std::function<void()>)> &post, RunControl &control)> task);

    std::unique_ptr<QThread> m_thread;
    std::shared_ptr<RunControl> m_control;
    bool m_busy = false;
};

} // namespace lumio
