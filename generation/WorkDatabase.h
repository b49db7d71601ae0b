#pragma once

#include "base/Result.h"
#include "generation/ResultRow.h"

#include <QString>

#include <functional>
#include <memory>
#include <span>

namespace lumio {

/// The per-query SQLite file of a high-score run: `GfNameCom` (kept names) and `WordHs` (finished first characters).
class WorkDatabase
{
    Q_DISABLE_COPY_MOVE(WorkDatabase)

public:
    /// Loads SQLite, which happens at the first open otherwise; safe from any thread.
    static bool loadLibrary();
    /// Creates the file with its tables when it is missing; an existing file is never replaced. Fails when it cannot
    /// be written (a full disk, a read-only folder).
    static Result<void> ensureFile(const QString &path);

    WorkDatabase();
    ~WorkDatabase();

    /// Opens `path` on a connection of this object's own (usable from any one thread). Fails with FileDamaged when
    /// the file is not a work database, FileUnwritable when it cannot be written, FileBusy when it stays locked.
    Result<void> open(const QString &path);
    void close();
    bool isOpen() const;

    /// Number of stored names.
    int storedCount() const;
    /// Calls `row` for each stored name in table order (column 0 left empty); false stops the reading.
    bool readStored(const std::function<bool(const ResultRow &row)> &row) const;
    /// The concatenated first characters whose pass is done; empty without a record.
    QString wordHistory() const;

    /// Starts a transaction unless one is open.
    Result<void> begin();
    /// Stores columns 1..7 of a kept row inside the open transaction.
    Result<void> insertName(const ResultRow &row);
    /// Stores `rows` in their order inside the open transaction; fails when any of them could not be stored.
    Result<void> insertNames(std::span<const ResultRow> rows);
    /// Appends `firstCharacter` to WordHistory (unless present) inside the open transaction.
    Result<void> recordFirstCharacter(const QString &firstCharacter);
    /// Commits the open transaction (success when none is open); a failed commit rolls back.
    Result<void> commit();
    /// `recordFirstCharacter` and `commit`.
    Result<void> finishFirstCharacter(const QString &firstCharacter);
    /// Drops what the open transaction holds.
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

private:
    struct Connection;

    bool loadHistory();
    bool writeHistory();
    /// The failure SQLite reports for `rc` on this connection.
    Error failure(int rc) const;

    // SQLite's own interface: QSqlQuery formats a parameter name for each bound value and converts every text, and
    // the first QSqlDatabase of a process looks for and loads Qt's driver plugin.
    std::unique_ptr<Connection> m_connection;
    QString m_path;
    bool m_inTransaction = false;
    // WordHistory as the open transaction holds it: read when the transaction starts (it holds the write lock, so
    // nobody else changes the row meanwhile) and written once, when the transaction commits.
    QString m_history;
    bool m_historyRow = false;
    bool m_historyChanged = false;
};

} // namespace lumio
