#include "generation/WorkDatabase.h"

#include "base/SharedLibrary.h"
#include "generation/WorkDatabaseSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QUuid>

#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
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
    decltype(&::sqlite3_errcode) errcode = nullptr;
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
              library.resolve(errmsg, "sqlite3_errmsg") && library.resolve(errcode, "sqlite3_errcode") &&
              library.resolve(prepare, "sqlite3_prepare_v2") && library.resolve(bindText, "sqlite3_bind_text") &&
              library.resolve(step, "sqlite3_step") && library.resolve(reset, "sqlite3_reset") &&
              library.resolve(finalize, "sqlite3_finalize") && library.resolve(columnText, "sqlite3_column_text") &&
              library.resolve(columnBytes, "sqlite3_column_bytes") &&
              library.resolve(columnInt64, "sqlite3_column_int64");
};

const Sqlite &sqlite()
{
    static const Sqlite *api = new Sqlite;
    return *api;
}

QString errorOf(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite().errmsg(db)) : QStringLiteral("out of memory");
}

// What SQLite's `rc` on `db` means for the user of the file at `path`.
Error sqliteFailure(sqlite3 *db, const QString &path, int rc)
{
    const QString cause = path + QStringLiteral(": ") + errorOf(db);
    const QString shown = QDir::toNativeSeparators(path);
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
        return Error{
            ErrorKind::FileDamaged, cause, 0,
            QStringLiteral("工作数据库已损坏，这次计算的结果无法保存：%1。请删除或移走这个文件后重新生成").arg(shown)};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Error{ErrorKind::FileBusy, cause, 0,
                     QStringLiteral("工作数据库正被另一个程序占用，这次计算的结果无法保存：%1。请稍后再试").arg(shown)};
    case SQLITE_FULL: {
        Error error = fileWriteError(path, ENOSPC);
        error.cause = cause;
        return error;
    }
    default: {
        // A read-only file or folder, a failed write or open: the folder tells which.
        Error error = fileWriteError(path);
        if ((rc & 0xff) == SQLITE_READONLY && error.systemError == 0)
            error = fileWriteError(path, EACCES);
        error.cause = cause;
        return error;
    }
    }
}

// Opens `path`, which must exist.
Result<sqlite3 *> openFile(const QString &path)
{
    const Sqlite &api = sqlite();
    if (!api.ok)
        return Error{ErrorKind::DataMissing, api.library.errorString()};
    sqlite3 *db = nullptr;
    // One connection per object, used by one thread at a time: SQLite's own locking of it is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (const int rc = api.open(path.toUtf8().constData(), &db, flags, nullptr); rc != SQLITE_OK) {
        const Error error = sqliteFailure(db, path, rc);
        api.close(db);
        return error;
    }
    api.busyTimeout(db, 10000);
    return db;
}

int exec(sqlite3 *db, const char *sql)
{
    return sqlite().exec(db, sql, nullptr, nullptr, nullptr);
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

    // Runs a statement that returns no row; SQLITE_DONE when it worked, else SQLite's code.
    int run(sqlite3_stmt *&slot, const char *sql)
    {
        sqlite3_stmt *s = statement(slot, sql);
        if (!s)
            return sqlite().errcode(db);
        const int rc = sqlite().step(s);
        sqlite().reset(s);
        return rc;
    }
};

Result<void> WorkDatabase::ensureFile(const QString &path)
{
    if (QFileInfo::exists(path))
        return {};
    // The empty database the build made (the tables, in the write-ahead-log mode every open sets) is written beside
    // the target, synced whole and moved into place, so a file that appeared meanwhile (another run, another
    // program instance) is never replaced. Copying it costs a fraction of making it through SQLite.
    const QResource empty(QStringLiteral(":/data/generation/work_database.dat"));
    const QByteArray bytes = empty.uncompressedData();
    if (bytes.isEmpty())
        return Error{ErrorKind::DataMissing, QStringLiteral("the empty database is missing from the program")};
    const QString temp = path + QStringLiteral(".new-") + QUuid::createUuid().toString(QUuid::Id128);
    QFile file(temp);
    errno = 0;
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered) &&
              file.write(bytes) == bytes.size() && ::fdatasync(file.handle()) == 0;
    int failed = ok ? 0 : errno;
    file.close();
    if (ok && !QFile::rename(temp, path) && !QFileInfo::exists(path)) {
        ok = false;
        failed = 0;
    }
    QFile::remove(temp);
    if (ok && QFileInfo::exists(path))
        return {};
    return fileWriteError(path, failed, bytes.size());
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

Result<void> WorkDatabase::open(const QString &path)
{
    close();
    if (!QFileInfo::exists(path))
        return Error{ErrorKind::DataMissing, path + QStringLiteral(": missing file"), 0,
                     QStringLiteral("找不到工作数据库文件：") + QDir::toNativeSeparators(path)};
    const Result<sqlite3 *> db = openFile(path);
    if (!db)
        return db.failure<void>();
    m_connection = std::make_unique<Connection>();
    m_connection->db = *db;
    m_path = path;
    // The write-ahead log keeps readers (the list filter) apart from the run's open transaction, and a
    // killed process loses at most the unfinished first character. A file that is not a database fails here.
    int rc = exec(*db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK)
        rc = exec(*db, workDatabaseSchema);
    if (rc != SQLITE_OK) {
        const Error error = failure(rc);
        close();
        return error;
    }
    return {};
}

Error WorkDatabase::failure(int rc) const
{
    return sqliteFailure(m_connection ? m_connection->db : nullptr, m_path, rc);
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

namespace {

Error notOpen()
{
    return Error{ErrorKind::DataMissing, QStringLiteral("work database not open")};
}

} // namespace

Result<void> WorkDatabase::begin()
{
    if (!isOpen())
        return notOpen();
    if (m_inTransaction)
        return {};
    // Takes the write lock at once (waiting for another writer up to the busy timeout), so the history read below
    // stays true until the commit.
    if (const int rc = m_connection->run(m_connection->begin, "BEGIN IMMEDIATE"); rc != SQLITE_DONE)
        return failure(rc);
    m_inTransaction = true;
    if (!loadHistory()) {
        const Error error = failure(sqlite().errcode(m_connection->db));
        rollback();
        return error;
    }
    return {};
}

Result<void> WorkDatabase::insertName(const ResultRow &row)
{
    return insertNames({&row, 1});
}

Result<void> WorkDatabase::insertNames(std::span<const ResultRow> rows)
{
    if (!isOpen())
        return notOpen();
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
                return failure(api.errcode(c.db));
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
        const int rc = ok ? api.step(slot) : api.errcode(c.db);
        api.reset(slot);
        if (rc != SQLITE_DONE)
            return failure(rc);
    }
    return {};
}

Result<void> WorkDatabase::recordFirstCharacter(const QString &firstCharacter)
{
    if (!isOpen())
        return notOpen();
    if (!m_inTransaction) {
        // A write of its own.
        if (const Result<void> begun = begin(); !begun)
            return begun;
        if (const Result<void> recorded = recordFirstCharacter(firstCharacter); !recorded)
            return recorded;
        return commit();
    }
    if (m_historyRow && m_history.contains(firstCharacter))
        return {};
    m_history += firstCharacter;
    m_historyChanged = true;
    return {};
}

Result<void> WorkDatabase::commit()
{
    if (!m_inTransaction)
        return {};
    Connection &c = *m_connection;
    int rc = m_historyChanged && !writeHistory() ? sqlite().errcode(c.db) : SQLITE_OK;
    if (rc == SQLITE_OK)
        rc = c.run(c.commit, "COMMIT");
    if (rc == SQLITE_DONE) {
        m_inTransaction = false;
        return {};
    }
    const Error error = failure(rc);
    rollback();
    return error;
}

Result<void> WorkDatabase::finishFirstCharacter(const QString &firstCharacter)
{
    if (const Result<void> recorded = recordFirstCharacter(firstCharacter); !recorded) {
        rollback();
        return recorded;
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
