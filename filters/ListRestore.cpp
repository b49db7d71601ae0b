/*
 * Replays the names stored in the work database into a sink, renumbering them 1, 2, 3 … in table
 * order, with progress reports and cancellation.
 */
#include "filters/ListRestore.h"

#include "generation/WorkDatabase.h"

namespace lumio {

RestoreResult restoreFromWorkDatabase(const QString &path, bool readStored, const RestoreSink &sink,
                                      RunControl *control)
{
    RestoreResult result;
    WorkDatabase database;
    if (!WorkDatabase::ensureFile(path) || !database.open(path))
        return result;
    result.opened = true;
    if (!readStored)
        return result;

    const int count = database.storedCount();
    int n = 0;
    database.readStored([&](const ResultRow &stored) {
        // A failed checkpoint stops the read; rows already passed stay counted and no final
        // progress is sent.
        if (control && !control->checkpoint()) {
            result.cancelled = true;
            return false;
        }
        ++n;
        ResultRow row = stored;
        // Column 0 gets the running count and replaces the stored number.
        row.setCell(0, QString::number(n));
        if (sink.row)
            sink.row(std::move(row));
        if (n % 50 == 0 && sink.progress)
            sink.progress(n, count);
        return true;
    });
    result.rows = n;
    if (!result.cancelled && sink.progress)
        sink.progress(n, count);
    return result;
}

} // namespace lumio
