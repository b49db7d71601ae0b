#pragma once

#include "generation/ResultRow.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;

namespace lumio {

/// The per-query SQLite file of a high-score run: `GfNameCom` (kept names) and `WordHs` (finished first characters).
class WorkDatabase
{
    Q_DISABLE_COPY_MOVE(WorkDatabase)

public:
    /// Creates the file with its tables when it is missing; an existing file is never replaced.
    static bool ensureFile(const QString &path, QString *error = nullptr);

    WorkDatabase();
    ~WorkDatabase();

    /// Opens `path` on a connection of this object's own (usable from any one thread).
    bool open(const QString &path, QString *error = nullptr);
    void close();
    bool isOpen() const;

    /// Number of stored names.
    int storedCount() const;
    /// Calls `row` for each stored name in table order (column 0 left empty); false stops the reading.
    bool readStored(const std::function<bool(const ResultRow &row)> &row) const;
    /// The concatenated first characters whose pass is done; empty without a record.
    QString wordHistory() const;

    /// Starts a transaction unless one is open.
    bool begin();
    /// Stores columns 1..7 of a kept row inside the open transaction.
    bool insertName(const ResultRow &row);
    /// Appends `firstCharacter` to WordHistory (unless present) inside the open transaction.
    bool recordFirstCharacter(const QString &firstCharacter);
    /// Commits the open transaction (true when none is open).
    bool commit();
    /// `recordFirstCharacter` and `commit`.
    bool finishFirstCharacter(const QString &firstCharacter);
    /// Drops what the open transaction holds.
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

private:
    struct DirectInsert;

    QString m_connection;
    std::unique_ptr<QSqlQuery> m_insert;
    // The kept rows go through SQLite's own statement when the driver gives its handle: binding through
    // QSqlQuery formats a parameter name for every value, which was most of a run's storage cost.
    std::unique_ptr<DirectInsert> m_direct;
    bool m_directTried = false;
    // Prepared once per connection: a run records a first character thousands of times.
    std::unique_ptr<QSqlQuery> m_historySelect, m_historyInsert, m_historyUpdate;
    bool m_inTransaction = false;
};

} // namespace lumio
