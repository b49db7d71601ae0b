#pragma once

#include "base/RunControl.h"
#include "generation/ResultRow.h"

#include <QString>

#include <functional>

namespace lumio {

/// What reading the stored names reports; every member may be empty.
struct RestoreSink
{
    /// A stored name with column 0 = its number n (1-based, table order).
    std::function<void(ResultRow &&row)> row;
    /// After every 50th row and once more after the last: rows read so far and the stored count.
    std::function<void(int n, int count)> progress;
};

struct RestoreResult
{
    bool opened = false; // the WorkDatabase could be written out (when missing) and opened
    int rows = 0;
    bool cancelled = false;
};

/// The restore of the results list: writes the WorkDatabase at `path` out when it is missing and opens it; with
/// `readStored` lists `GfNameCom` in table order. Runs on the calling thread; the database is closed at the end.
RestoreResult restoreFromWorkDatabase(const QString &path, bool readStored, const RestoreSink &sink,
                                      RunControl *control = nullptr);

} // namespace lumio
