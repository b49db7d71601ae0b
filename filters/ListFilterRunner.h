#pragma once

#include "base/Worker.h"
#include "generation/ResultRow.h"

#include <QObject>
#include <QString>

#include <functional>

namespace lumio {

/// Runs the list filter pass or the restore on a worker thread and reports in the owner's thread: progress at
/// most a few dozen times a second, the restored rows in batches. One task at a time.
class ListFilterRunner final : public QObject, public Runner
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListFilterRunner)

public:
    explicit ListFilterRunner(QObject *parent = nullptr);

    /// Tests `rows` from the last to the first; `filtered` gives the rows that pass.
    void startFilter(ResultRows rows, std::function<bool(const ResultRow &)> keep);
    /// Writes out and opens the WorkDatabase at `path`; with `readStored` lists its stored names.
    void startRestore(const QString &path, bool readStored);
    bool isBusy() const { return isActive(); }

signals:
    void filterProgress(int percent);
    void filtered(const lumio::ResultRows &kept);
    void restoreRows(const lumio::ResultRows &rows);
    /// Rows read so far and the stored count.
    void restoreProgress(int n, int count);
    void restored(bool opened, int rows);
};

} // namespace lumio
