/*
 * Keeps a SQLite copy of the super filter's two tables in the data root and reads each table into
 * a list of rows. numbers() and talents() take the same path: ensureFile writes the carried
 * resource out when no file is there, the file is read, and when that read yields nothing the
 * resource is copied into a temporary folder and read from there instead. The returned flags tell
 * the caller which source served the rows and whether writing failed. readTable opens every read
 * on its own uniquely named read-only connection and removes it afterwards, so no connection is
 * shared between calls.
 */
#include "filters/SuperFilterDatabase.h"

#include "base/GbkText.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace lumio {
namespace {

// Runs `read` on a read-only connection to `path`; nothing when the file does not open as the database.
template <typename Row, typename Read>
std::optional<QList<Row>> readTable(const QString &path, const QString &sql, Read read)
{
    // Each call takes a new number, so its connection name is unique; addDatabase with a name
    // already in use would replace that connection under another reader.
    static QAtomicInt counter;
    const QString name = QStringLiteral("superfilter-%1").arg(counter.fetchAndAddRelaxed(1));
    std::optional<QList<Row>> rows;
    // A missing path or a folder gives nothing without opening a connection.
    if (QFileInfo(path).isFile()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.prepare(sql) && query.exec()) {
                // The list exists only once prepare and exec succeed, so a present but empty table
                // gives an empty list, while a missing table or a bad file gives nothing.
                rows.emplace();
                while (query.next())
                    rows->append(read(query));
            }
            query.finish();
            db.close();
        }
    }
    // `query` and `db` went out of scope with the block above; Qt warns when a connection still
    // held by a live QSqlDatabase is removed.
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// The carried copy as a file SQLite can open (it cannot open a resource); empty when it cannot be written.
QString carriedCopy(QTemporaryDir &dir)
{
    // The copy lives in the caller's folder and is deleted with it. An empty path makes readTable
    // return nothing, since it is not a file.
    const QString path = dir.path() + QStringLiteral("/carried.mdb");
    return dir.isValid() && QFile::copy(SuperFilterDatabase::carriedResource(), path) ? path : QString();
}

} // namespace

QString SuperFilterDatabase::pathIn(const QString &dataRoot)
{
    return QDir(dataRoot).filePath(fileName());
}

bool SuperFilterDatabase::ensureFile(const QString &path)
{
    if (QFileInfo::exists(path))
        return true;
    QFile carried(carriedResource());
    if (!carried.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = carried.readAll();
    // A short read would write a cut copy; returning false leaves nothing at `path`.
    if (bytes.size() != carried.size())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Every byte and the rename checked: the file is never written again, so a cut copy would stay for good.
    return writeFileAtomically(path, bytes).ok();
}

std::optional<QList<LuckNumberEntry>> SuperFilterDatabase::readNumbers(const QString &path)
{
    auto rows = readTable<LuckNumberEntry>(
        path, QStringLiteral("SELECT num, yy, jx, \"as\", content FROM n81 ORDER BY rowid"), [](const QSqlQuery &q) {
            return LuckNumberEntry{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toString(), q.value(4).toString()};
        });
    // An empty table counts as unreadable, so numbers() falls back to the carried copy.
    return rows && !rows->isEmpty() ? rows : std::nullopt;
}

std::optional<QList<ThreeTalentEntry>> SuperFilterDatabase::readTalents(const QString &path)
{
    auto rows = readTable<ThreeTalentEntry>(path, QStringLiteral("SELECT title, jx FROM sc ORDER BY rowid"),
                                            [](const QSqlQuery &q) {
                                                return ThreeTalentEntry{q.value(0).toString(), q.value(1).toString()};
                                            });
    return rows && !rows->isEmpty() ? rows : std::nullopt;
}

SuperFilterDatabase::Numbers SuperFilterDatabase::numbers(const QString &dataRoot)
{
    const QString path = pathIn(dataRoot);
    // Example: a read-only folder with no file gives written false, the read fails, and the result
    // is the carried rows with fromCarried and notWritten both true. A corrupt existing file gives
    // written true, so only fromCarried is set, and the file stays as it is.
    const bool written = ensureFile(path);
    if (auto rows = readNumbers(path))
        return {*rows, false, false};
    // `dir` must outlive the read below; it is removed with its copy when this returns.
    QTemporaryDir dir;
    return {readNumbers(carriedCopy(dir)).value_or(QList<LuckNumberEntry>()), true, !written};
}

SuperFilterDatabase::Talents SuperFilterDatabase::talents(const QString &dataRoot)
{
    const QString path = pathIn(dataRoot);
    // Same steps and flags as numbers(), over table `sc`.
    const bool written = ensureFile(path);
    if (auto rows = readTalents(path))
        return {*rows, false, false};
    QTemporaryDir dir;
    return {readTalents(carriedCopy(dir)).value_or(QList<ThreeTalentEntry>()), true, !written};
}

} // namespace lumio
