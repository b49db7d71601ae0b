#include "generation/WorkDatabase.h"

#include "base/SharedLibrary.h"
#include "generation/WorkDatabaseSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QUuid>

#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <string>

namespace lumio {
namespace {

const char *const insertSql = "INSERT INTO GfNameCom (\"姓名\", \"简体笔画\", \"康熙笔画\", \"五行\", \"五格\", "
                              "\"三才\", \"评分\") VALUES (?, ?, ?, ?, ?, ?, ?)";

// SQLite, opened when a work database is first used: most lumio-cli commands never touch one.
struct Sqlite
{
    SharedLibrary library{"libsqlite3.so.0"};
    decltype(&::sqlite3_open_v2) open = nullptr;
    decltype(&::sqlite3_close_v2) close = nullptr;
    decltype(&::sqlite3_busy_timeout) busyTimeout = nullptr;
    decltype(&::sqlite3_exec) exec = nullptr;
    decltype(&::sqlite3_errmsg) errmsg = nullptr;
    decltype(&::sqlite3_prepare_v2) prepare = nullptr;
    decltype(&::sqlite3_bind_text) bindText = nullptr;
    decltype(&::sqlite3_step) step = nullptr;
    decltype(&::sqlite3_reset) reset = nullptr;
    decltype(&::sqlite3_finalize) finalize = nullptr;
    decltype(&::sqlite3_column_text) columnText = nullptr;
    decltype(&::sqlite3_column_bytes) columnBytes = nullptr;
    decltype(&::sqlite3_column_int64) columnInt64 = nullptr;
    bool ok = library.resolve(open, "sqlite3_open_v2") && library.resolve(close, "sqlite3_close_v2") &&
              library.resolve(busyTimeout, "sqlite3_busy_timeout") && library.resolve(exec, "sqlite3_exec") &&
              library.resolve(errmsg, "sqlite3_errmsg") && library.resolve(prepare, "sqlite3_prepare_v2") &&
              library.resolve(bindText, "sqlite3_bind_text") && library.resolve(step, "sqlite3_step") &&
              library.resolve(reset, "sqlite3_reset") && library.resolve(finalize, "sqlite3_finalize") &&
              library.resolve(columnText, "sqlite3_column_text") &&
              library.resolve(columnBytes, "sqlite3_column_bytes") &&
              library.resolve(columnInt64, "sqlite3_column_int64");
};

const Sqlite &sqlite()
{
    static const Sqlite *api = new Sqlite;
    return *api;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString errorOf(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite().errmsg(db)) : QStringLiteral("out of memory");
}

// Opens `path`, which must exist; null with `error` set on failure.
sqlite3 *openFile(const QString &path, QString *error)
{
    const Sqlite &api = sqlite();
    if (!api.ok) {
        setError(error, api.library.errorString());
        return nullptr;
    }
    sqlite3 *db = nullptr;
    // One connection per object, used by one thread at a time: SQLite's own locking of it is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (api.open(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        setError(error, errorOf(db));
        api.close(db);
        return nullptr;
    }
    api.busyTimeout(db, 10000);
    return db;
}

bool exec(sqlite3 *db, const char *sql, QString *error = nullptr)
{
    if (sqlite().exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    setError(error, errorOf(db));
    return false;
}

// The text of the first column of the first row `sql` gives.
QString firstText(sqlite3 *db, const char *sql)
{
    const Sqlite &api = sqlite();
    sqlite3_stmt *statement = nullptr;
    QString text;
    if (api.prepare(db, sql, -1, &statement, nullptr) == SQLITE_OK && api.step(statement) == SQLITE_ROW)
        text = QString::fromUtf8(reinterpret_cast<const char *>(api.columnText(statement, 0)),
                                 api.columnBytes(statement, 0));
    api.finalize(statement);
    return text;
}

QString columnString(sqlite3_stmt *statement, int column)
{
    const Sqlite &api = sqlite();
    const auto *text = reinterpret_cast<const char *>(api.columnText(statement, column));
    return QString::fromUtf8(text, api.columnBytes(statement, column));
}

// Writes `text` as UTF-8 at `out` (room for three bytes per unit), an unpaired surrogate as U+FFFD; returns the
// end. A run's cells are a few characters each, too short for a general converter's set-up to pay.
char *appendUtf8(char *out, QStringView text)
{
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
    while (at < end) {
        char32_t u = *at++;
        if (u < 0x80) {
            *out++ = char(u);
            continue;
        }
        if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
            continue;
        }
        if (QChar::isSurrogate(u)) {
            if (QChar::isHighSurrogate(u) && at < end && QChar::isLowSurrogate(*at)) {
                u = QChar::surrogateToUcs4(char16_t(u), *at++);
                *out++ = char(0xF0 | (u >> 18));
                *out++ = char(0x80 | ((u >> 12) & 0x3F));
                *out++ = char(0x80 | ((u >> 6) & 0x3F));
                *out++ = char(0x80 | (u & 0x3F));
                continue;
            }
            u = QChar::ReplacementCharacter;
        }
        *out++ = char(0xE0 | (u >> 12));
        *out++ = char(0x80 | ((u >> 6) & 0x3F));
        *out++ = char(0x80 | (u & 0x3F));
    }
    return out;
}

// Binds `text` as UTF-8 (the database's own encoding, so SQLite converts nothing); an empty text stays a text.
bool bindUtf8(const Sqlite &api, sqlite3_stmt *statement, int index, const char *text, qsizetype size)
{
    return api.bindText(statement, index, size > 0 ? text : "", int(size), SQLITE_STATIC) == SQLITE_OK;
}

} // namespace

struct WorkDatabase::Connection
{
    sqlite3 *db = nullptr;
    // Prepared when first needed and kept: a run stores thousands of rows. inserts[k] stores 2^k rows.
    std::array<sqlite3_stmt *, 6> inserts{};
    sqlite3_stmt *historySelect = nullptr, *historyInsert = nullptr, *historyUpdate = nullptr, *begin = nullptr,
                 *commit = nullptr, *rollback = nullptr;
    // The bound texts in UTF-8, kept until the step that reads them; reused, so a row allocates nothing.
    std::string cells;
    QByteArray history;

    ~Connection()
    {
        const Sqlite &api = sqlite();
        for (sqlite3_stmt *s : inserts)
            api.finalize(s);
        for (sqlite3_stmt *s : {historySelect, historyInsert, historyUpdate, begin, commit, rollback})
            api.finalize(s);
        api.close(db);
    }

    sqlite3_stmt *statement(sqlite3_stmt *&slot, const char *sql)
    {
        if (!slot && sqlite().prepare(db, sql, -1, &slot, nullptr) != SQLITE_OK)
            slot = nullptr;
        return slot;
    }

    // Runs a statement that returns no row; false when it fails.
    bool run(sqlite3_stmt *&slot, const char *sql)
    {
        sqlite3_stmt *s = statement(slot, sql);
        if (!s)
            return false;
        const bool ok = sqlite().step(s) == SQLITE_DONE;
        sqlite().reset(s);
        return ok;
    }
};

bool WorkDatabase::ensureFile(const QString &path, QString *error)
{
    if (QFileInfo::exists(path))
        return true;
    // The empty database the build made (the tables, in the write-ahead-log mode every open sets) is written beside
    // the target, synced whole and moved into place, so a file that appeared meanwhile (another run, another
    // program instance) is never replaced. Copying it costs a fraction of making it through SQLite.
    const QResource empty(QStringLiteral(":/data/generation/work_database.dat"));
    const QByteArray bytes = empty.uncompressedData();
    if (bytes.isEmpty()) {
        setError(error, QStringLiteral("the empty database is missing from the program"));
        return false;
    }
    const QString temp = path + QStringLiteral(".new-") + QUuid::createUuid().toString(QUuid::Id128);
    QFile file(temp);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered) &&
              file.write(bytes) == bytes.size() && ::fdatasync(file.handle()) == 0;
    if (!ok)
        setError(error, file.errorString());
    file.close();
    if (ok && !QFile::rename(temp, path) && !QFileInfo::exists(path)) {
        setError(error, QStringLiteral("rename failed"));
        ok = false;
    }
    QFile::remove(temp);
    return ok && QFileInfo::exists(path);
}

bool WorkDatabase::loadLibrary()
{
    return sqlite().ok;
}

WorkDatabase::WorkDatabase() = default;
WorkDatabase::~WorkDatabase()
{
    close();
}

bool WorkDatabase::open(const QString &path, QString *error)
{
    close();
    if (!QFileInfo::exists(path)) {
        setError(error, QStringLiteral("missing file"));
        return false;
    }
    sqlite3 *db = openFile(path, error);
    if (!db)
        return false;
    m_connection = std::make_unique<Connection>();
    m_connection->db = db;
    // The write-ahead log keeps readers (the list filter) apart from the run's open transaction, and a
    // killed process loses at most the unfinished first character.
    exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    if (!exec(db, workDatabaseSchema, error)) {
        close();
        return false;
    }
    return true;
}

void WorkDatabase::close()
{
    if (!m_connection)
        return;
    rollback();
    m_connection.reset();
}

bool WorkDatabase::isOpen() const
{
    return m_connection != nullptr;
}

int WorkDatabase::storedCount() const
{
    if (!isOpen())
        return 0;
    sqlite3_stmt *statement = nullptr;
    const Sqlite &api = sqlite();
    int count = 0;
    if (api.prepare(m_connection->db, "SELECT COUNT(*) FROM GfNameCom", -1, &statement, nullptr) == SQLITE_OK &&
        api.step(statement) == SQLITE_ROW)
        count = int(api.columnInt64(statement, 0));
    api.finalize(statement);
    return count;
}

bool WorkDatabase::readStored(const std::function<bool(const ResultRow &row)> &row) const
{
    if (!isOpen())
        return false;
    const Sqlite &api = sqlite();
    sqlite3_stmt *statement = nullptr;
    if (api.prepare(m_connection->db,
                    "SELECT \"姓名\", \"简体笔画\", \"康熙笔画\", \"五行\", \"五格\", \"三才\", \"评分\" "
                    "FROM GfNameCom ORDER BY id",
                    -1, &statement, nullptr) != SQLITE_OK) {
        api.finalize(statement);
        return false;
    }
    int rc;
    bool stopped = false;
    while (!stopped && (rc = api.step(statement)) == SQLITE_ROW) {
        const ResultRow r{QString(),
                          columnString(statement, 0),
                          columnString(statement, 1),
                          columnString(statement, 2),
                          columnString(statement, 3),
                          columnString(statement, 4),
                          columnString(statement, 5),
                          columnString(statement, 6)};
        stopped = !row(r);
    }
    api.finalize(statement);
    return !stopped && rc == SQLITE_DONE;
}

QString WorkDatabase::wordHistory() const
{
    if (!isOpen())
        return {};
    if (m_inTransaction)
        return m_history;
    return firstText(m_connection->db, "SELECT WordHistory FROM WordHs ORDER BY id LIMIT 1");
}

bool WorkDatabase::loadHistory()
{
    sqlite3_stmt *select =
        m_connection->statement(m_connection->historySelect, "SELECT WordHistory FROM WordHs ORDER BY id LIMIT 1");
    if (!select)
        return false;
    const int rc = sqlite().step(select);
    m_historyRow = rc == SQLITE_ROW;
    m_history = m_historyRow ? columnString(select, 0) : QString();
    m_historyChanged = false;
    sqlite().reset(select);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool WorkDatabase::writeHistory()
{
    Connection &c = *m_connection;
    sqlite3_stmt *write = m_historyRow ? c.statement(c.historyUpdate, "UPDATE WordHs SET WordHistory = ?1 WHERE id = "
                                                                      "(SELECT id FROM WordHs ORDER BY id LIMIT 1)")
                                       : c.statement(c.historyInsert, "INSERT INTO WordHs (WordHistory) VALUES (?1)");
    if (!write)
        return false;
    c.history = m_history.toUtf8();
    bool ok =
        bindUtf8(sqlite(), write, 1, c.history.constData(), c.history.size()) && sqlite().step(write) == SQLITE_DONE;
    sqlite().reset(write);
    if (ok) {
        m_historyRow = true;
        m_historyChanged = false;
    }
    return ok;
}

bool WorkDatabase::begin()
{
    if (!isOpen())
        return false;
    if (m_inTransaction)
        return true;
    // Takes the write lock at once (waiting for another writer up to the busy timeout), so the history read below
    // stays true until the commit.
    if (!m_connection->run(m_connection->begin, "BEGIN IMMEDIATE"))
        return false;
    m_inTransaction = true;
    if (!loadHistory()) {
        rollback();
        return false;
    }
    return true;
}

bool WorkDatabase::insertName(const ResultRow &row)
{
    return insertNames({&row, 1});
}

bool WorkDatabase::insertNames(std::span<const ResultRow> rows)
{
    if (!isOpen())
        return false;
    Connection &c = *m_connection;
    const Sqlite &api = sqlite();
    // In blocks of 2^k rows, one statement each: a statement's own work (the AUTOINCREMENT counter is read and
    // written once per statement) outweighs a row's.
    while (!rows.empty()) {
        int k = 0;
        while (k + 1 < int(c.inserts.size()) && size_t(2) << k <= rows.size())
            ++k;
        const std::span<const ResultRow> block = rows.first(size_t(1) << k);
        rows = rows.subspan(block.size());
        sqlite3_stmt *&slot = c.inserts[size_t(k)];
        if (!slot) {
            std::string sql = insertSql;
            for (size_t r = 1; r < block.size(); ++r)
                sql += ", (?, ?, ?, ?, ?, ?, ?)";
            if (!c.statement(slot, sql.c_str()))
                return false;
        }
        qsizetype length = 0;
        for (const ResultRow &row : block)
            for (int column = 1; column < ResultRow::ColumnCount; ++column)
                length += row.cellView(column).size();
        // Sized once for the block, so the bound cells (read in place by the step) never move.
        c.cells.resize(size_t(3 * length));
        char *out = c.cells.data();
        bool ok = true;
        int index = 0;
        for (const ResultRow &row : block) {
            for (int column = 1; column < ResultRow::ColumnCount && ok; ++column) {
                char *const start = out;
                out = appendUtf8(out, row.cellView(column));
                ok = bindUtf8(api, slot, ++index, start, out - start);
            }
        }
        ok = ok && api.step(slot) == SQLITE_DONE;
        api.reset(slot);
        if (!ok)
            return false;
    }
    return true;
}

bool WorkDatabase::recordFirstCharacter(const QString &firstCharacter)
{
    if (!isOpen())
        return false;
    if (!m_inTransaction) {
        // A write of its own.
        if (!begin())
            return false;
        return recordFirstCharacter(firstCharacter) && commit();
    }
    if (m_historyRow && m_history.contains(firstCharacter))
        return true;
    m_history += firstCharacter;
    m_historyChanged = true;
    return true;
}

bool WorkDatabase::commit()
{
    if (!m_inTransaction)
        return true;
    Connection &c = *m_connection;
    if ((!m_historyChanged || writeHistory()) && c.run(c.commit, "COMMIT")) {
        m_inTransaction = false;
        return true;
    }
    rollback();
    return false;
}

bool WorkDatabase::finishFirstCharacter(const QString &firstCharacter)
{
    if (!recordFirstCharacter(firstCharacter)) {
        rollback();
        return false;
    }
    return commit();
}

void WorkDatabase::rollback()
{
    if (!m_inTransaction)
        return;
    m_connection->run(m_connection->rollback, "ROLLBACK");
    m_inTransaction = false;
    m_historyChanged = false;
}

} // namespace lumio
