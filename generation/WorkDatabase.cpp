#include "generation/WorkDatabase.h"

#include "base/SharedLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>

namespace lumio {
namespace {

const char *const schema[] = {
    "CREATE TABLE IF NOT EXISTS GfNameCom (id INTEGER PRIMARY KEY AUTOINCREMENT, \"姓名\" VARCHAR(50), "
    "\"简体笔画\" VARCHAR(50), \"康熙笔画\" VARCHAR(50), \"五行\" VARCHAR(50), \"五格\" VARCHAR(50), "
    "\"三才\" VARCHAR(50), \"评分\" VARCHAR(50), AAAAA VARCHAR(50), BBBBB VARCHAR(50), CCCCC VARCHAR(50), "
    "DDDDD INTEGER, EEEEE TEXT)",
    "CREATE TABLE IF NOT EXISTS WordHs (id INTEGER PRIMARY KEY AUTOINCREMENT, WordHistory TEXT, "
    "AAAAA VARCHAR(50), BBBBB VARCHAR(50), CCCCC TEXT, DDDDD INTEGER)",
    "CREATE TABLE IF NOT EXISTS UsWord (id INTEGER PRIMARY KEY AUTOINCREMENT, AAAAA VARCHAR(50), "
    "BBBBB VARCHAR(50), CCCCC TEXT, DDDDD INTEGER)",
    "CREATE TABLE IF NOT EXISTS GfAAA (id INTEGER PRIMARY KEY AUTOINCREMENT, AAAAA VARCHAR(50), "
    "BBBBB VARCHAR(50), CCCCC TEXT, DDDDD INTEGER)",
    "CREATE TABLE IF NOT EXISTS GfBBB (id INTEGER PRIMARY KEY AUTOINCREMENT, AAAAA VARCHAR(50), "
    "BBBBB VARCHAR(50), CCCCC TEXT, DDDDD INTEGER)",
    "CREATE TABLE IF NOT EXISTS GfCCC (id INTEGER PRIMARY KEY AUTOINCREMENT, AAAAA VARCHAR(50), "
    "BBBBB VARCHAR(50), CCCCC TEXT, DDDDD INTEGER)",
};

const char *const insertSql = "INSERT INTO GfNameCom (\"姓名\", \"简体笔画\", \"康熙笔画\", \"五行\", \"五格\", "
                              "\"三才\", \"评分\") VALUES (?, ?, ?, ?, ?, ?, ?)";

// The few SQLite functions the direct insert uses, from the library Qt's driver has already loaded.
struct Sqlite
{
    SharedLibrary library{"libsqlite3.so.0"};
    decltype(&::sqlite3_prepare_v2) prepare = nullptr;
    decltype(&::sqlite3_bind_text16) bindText16 = nullptr;
    decltype(&::sqlite3_step) step = nullptr;
    decltype(&::sqlite3_reset) reset = nullptr;
    decltype(&::sqlite3_finalize) finalize = nullptr;
    bool ok = library.resolve(prepare, "sqlite3_prepare_v2") && library.resolve(bindText16, "sqlite3_bind_text16") &&
              library.resolve(step, "sqlite3_step") && library.resolve(reset, "sqlite3_reset") &&
              library.resolve(finalize, "sqlite3_finalize");
};

const Sqlite &sqlite()
{
    static const Sqlite *api = new Sqlite;
    return *api;
}

QString uniqueConnectionName()
{
    static std::atomic_int counter{0};
    return QStringLiteral("lumio-work-%1").arg(counter.fetch_add(1));
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool createTables(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    for (const char *statement : schema) {
        if (!q.exec(QString::fromUtf8(statement))) {
            setError(error, q.lastError().text());
            return false;
        }
    }
    return true;
}

// Opens a fresh connection named `name` on `path`; the caller removes it.
bool openConnection(const QString &name, const QString &path, QString *error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        setError(error, db.lastError().text());
        return false;
    }
    return true;
}

} // namespace

bool WorkDatabase::ensureFile(const QString &path, QString *error)
{
    if (QFileInfo::exists(path))
        return true;
    // Build the empty database beside the target and move it into place, so a file that appeared meanwhile
    // (another run, another program instance) is never replaced.
    const QString temp = path + QStringLiteral(".new-") + QUuid::createUuid().toString(QUuid::Id128);
    const QString name = uniqueConnectionName();
    bool ok = openConnection(name, temp, error);
    if (ok) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        // A file nobody sees yet needs no journal and no sync of each step: the tables are written in one
        // transaction, the file is switched to the write-ahead-log mode every later open sets (so no open converts
        // it), and it is synced once, whole, before it is moved into place.
        const auto pragma = [&db](const char *statement) {
            QSqlQuery q(db);
            return q.exec(QString::fromLatin1(statement)) ? (q.next() ? q.value(0).toString() : QStringLiteral("ok"))
                                                          : QString();
        };
        ok = !pragma("PRAGMA synchronous=OFF").isEmpty() && !pragma("PRAGMA journal_mode=OFF").isEmpty();
        ok = ok && db.transaction() && createTables(db, error) && db.commit();
        ok = ok && pragma("PRAGMA journal_mode=WAL") == QStringLiteral("wal");
        db.close();
        if (ok) {
            QFile written(temp);
            ok = written.open(QIODevice::ReadWrite) && ::fdatasync(written.handle()) == 0;
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (ok && !QFile::rename(temp, path) && !QFileInfo::exists(path)) {
        setError(error, QStringLiteral("rename failed"));
        ok = false;
    }
    for (const QString &suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(temp + suffix);
    return ok && QFileInfo::exists(path);
}

struct WorkDatabase::DirectInsert
{
    sqlite3_stmt *statement = nullptr;
    ~DirectInsert()
    {
        if (statement)
            sqlite().finalize(statement);
    }
};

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
    m_connection = uniqueConnectionName();
    bool ok = openConnection(m_connection, path, error);
    if (ok) {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery q(db);
        // The write-ahead log keeps readers (the list filter) apart from the run's open transaction, and a
        // killed process loses at most the unfinished first character.
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        ok = createTables(db, error);
    }
    if (!ok)
        close();
    return ok;
}

void WorkDatabase::close()
{
    if (m_connection.isEmpty())
        return;
    m_insert.reset();
    m_direct.reset();
    m_directTried = false;
    m_historySelect.reset();
    m_historyInsert.reset();
    m_historyUpdate.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (m_inTransaction)
            db.rollback();
        db.close();
    }
    m_inTransaction = false;
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

bool WorkDatabase::isOpen() const
{
    return !m_connection.isEmpty() && QSqlDatabase::database(m_connection, false).isOpen();
}

int WorkDatabase::storedCount() const
{
    if (!isOpen())
        return 0;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM GfNameCom")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

bool WorkDatabase::readStored(const std::function<bool(const ResultRow &row)> &row) const
{
    if (!isOpen())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT \"姓名\", \"简体笔画\", \"康熙笔画\", \"五行\", \"五格\", \"三才\", \"评分\" "
                               "FROM GfNameCom ORDER BY id")))
        return false;
    while (q.next()) {
        const ResultRow r{QString(),
                          q.value(0).toString(),
                          q.value(1).toString(),
                          q.value(2).toString(),
                          q.value(3).toString(),
                          q.value(4).toString(),
                          q.value(5).toString(),
                          q.value(6).toString()};
        if (!row(r))
            return false;
    }
    return true;
}

QString WorkDatabase::wordHistory() const
{
    if (!isOpen())
        return {};
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT WordHistory FROM WordHs ORDER BY id LIMIT 1")) || !q.next())
        return {};
    return q.value(0).toString();
}

bool WorkDatabase::begin()
{
    if (!isOpen())
        return false;
    if (m_inTransaction)
        return true;
    m_inTransaction = QSqlDatabase::database(m_connection, false).transaction();
    return m_inTransaction;
}

bool WorkDatabase::insertName(const ResultRow &row)
{
    if (m_connection.isEmpty())
        return false;
    if (!m_directTried) {
        m_directTried = true;
        const QVariant handle = QSqlDatabase::database(m_connection, false).driver()->handle();
        sqlite3 *connection = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                                  ? *static_cast<sqlite3 *const *>(handle.constData())
                                  : nullptr;
        auto direct = std::make_unique<DirectInsert>();
        if (connection && sqlite().ok &&
            sqlite().prepare(connection, insertSql, -1, &direct->statement, nullptr) == SQLITE_OK)
            m_direct = std::move(direct);
    }
    if (m_direct) {
        const Sqlite &api = sqlite();
        sqlite3_stmt *statement = m_direct->statement;
        bool ok = true;
        for (int column = 1; column < ResultRow::ColumnCount && ok; ++column) {
            // The row outlives the step, so SQLite reads its text in place.
            // An empty cell is stored as an empty text, never as NULL.
            const QStringView cell = row.cellView(column);
            const void *text = cell.isEmpty() ? static_cast<const void *>(u"") : cell.utf16();
            ok = api.bindText16(statement, column, text, int(cell.size() * 2), SQLITE_STATIC) == SQLITE_OK;
        }
        ok = ok && api.step(statement) == SQLITE_DONE;
        api.reset(statement);
        return ok;
    }
    if (!m_insert) {
        m_insert = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection, false));
        if (!m_insert->prepare(QString::fromUtf8(insertSql))) {
            m_insert.reset();
            return false;
        }
    }
    for (int column = 1; column < ResultRow::ColumnCount; ++column)
        m_insert->bindValue(column - 1, row.cell(column));
    return m_insert->exec();
}

bool WorkDatabase::recordFirstCharacter(const QString &firstCharacter)
{
    if (!isOpen())
        return false;
    const auto prepared = [this](std::unique_ptr<QSqlQuery> &q, const QString &sql) {
        if (!q) {
            q = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection, false));
            if (!q->prepare(sql))
                q.reset();
        }
        return q.get();
    };
    QSqlQuery *select =
        prepared(m_historySelect, QStringLiteral("SELECT id, WordHistory FROM WordHs ORDER BY id LIMIT 1"));
    if (!select || !select->exec())
        return false;
    bool ok = true;
    if (!select->next()) {
        select->finish();
        QSqlQuery *insert = prepared(m_historyInsert, QStringLiteral("INSERT INTO WordHs (WordHistory) VALUES (?)"));
        if (!insert)
            return false;
        insert->bindValue(0, firstCharacter);
        ok = insert->exec();
    } else {
        const QString history = select->value(1).toString();
        const QVariant id = select->value(0);
        select->finish();
        if (!history.contains(firstCharacter)) {
            QSqlQuery *update =
                prepared(m_historyUpdate, QStringLiteral("UPDATE WordHs SET WordHistory = ? WHERE id = ?"));
            if (!update)
                return false;
            update->bindValue(0, QString(history + firstCharacter));
            update->bindValue(1, id);
            ok = update->exec();
        }
    }
    return ok;
}

bool WorkDatabase::commit()
{
    if (!m_inTransaction)
        return true;
    m_inTransaction = false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (db.commit())
        return true;
    db.rollback();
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
    QSqlDatabase::database(m_connection, false).rollback();
    m_inTransaction = false;
}

} // namespace lumio
