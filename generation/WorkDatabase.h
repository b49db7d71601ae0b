#pragma once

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
    /// Stores `rows` in their order inside the open transaction; false when any of them could not be stored.
    bool insertNames(std::span<const ResultRow> rows);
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
    struct Connection;

    bool loadHistory();
    bool writeHistory();

    // SQLite's own interface: QSqlQuery formats a parameter name for each bound value and converts every text, and
    // the first QSqlDatabase of a process looks for and loads Qt's driver plugin.
    std::unique_ptr<Connection> m_connection;
    bool m_inTransaction = false;
    // WordHistory as the open transaction holds it: read when the transaction starts (it holds the write lock, so
    // nobody else changes the row meanwhile) and written once, when the transaction commits.
    QString m_history;
    bool m_historyRow = false;
    bool m_historyChanged = false;
};

} // namespace lumio
