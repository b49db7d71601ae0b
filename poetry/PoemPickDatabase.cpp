/*
 * Keeps the poetry mode's list of picked names in an SQLite file, table zxlist, through a named Qt
 * SQL connection that open() sets up and the destructor removes. Every other method looks that
 * connection up by name and fails until open() has succeeded. A new file is seeded with sample
 * rows marked by aaaaa = '1', while rows the user adds leave aaaaa null, and add, load and clear
 * use that column to tell the two apart. sqlFailure turns SQLite errors into user-facing Error
 * values. Two free functions render a picked name's poem as an HTML page with the given-name
 * characters highlighted, and export rows as CR LF text.
 */
#include "poetry/PoemPickDatabase.h"

#include "base/GbkText.h"
#include "generation/FavouritesFile.h"
#include "namescience/CharacterData.h"
#include "poetry/PoemNaming.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cerrno>

namespace lumio {

namespace {

// Gives each open() a connection name of its own, so no two databases ever share one Qt
// connection.
QAtomicInt connectionCounter;

// One seeded row, in the order create() binds it; the id is written explicitly so that the seeded
// ids stay fixed.
struct Sample
{
    int id;
    const char16_t *surname, *name, *score, *source, *excerpt, *lines;
};

// The carried sample rows; the poem lines are separated by "/".
const Sample samples[] = {
    {24, u"赵", u"赵家鹤", u"98", u"白逊《 句 》", u"鹿随采药携家去 鹤恐飞仙佩箭归", u"鹿随采药携家去/鹤恐飞仙佩箭归"},
    {25, u"赵", u"赵星语", u"99", u"李白《 夜宿山寺 》", u"手可摘星辰 不敢高声语",
     u"危楼高百尺/手可摘星辰/不敢高声语/恐惊天上人"},
    {26, u"钱", u"钱香陵", u"99", u"李白《 客中行 》", u"兰陵美酒郁金香",
     u"兰陵美酒郁金香/玉碗盛来琥珀光/但使主人能醉客/不知何处是他乡"},
    {27, u"钱", u"钱秋云", u"97", u"白居易《 微雨夜行 》", u"漠漠秋云起",
     u"漠漠秋云起/稍稍夜寒生/但觉衣裳湿/无点亦无声"},
    {28, u"孙", u"孙望月", u"100", u"李白《 静夜思 》", u"举头望明月 床前明月光",
     u"床前明月光/疑是地上霜/举头望明月/低头思故乡"},
    {31, u"孙", u"孙夕涯", u"100", u"马致远《 天净沙  秋思 》", u"夕阳西下 断肠人在天涯",
     u"枯藤老树昏鸦/小桥流水人家/古道西风瘦马/夕阳西下/断肠人在天涯"},
    {32, u"李", u"李征城", u"100", u"王昌龄《 出塞 》", u"万里长征人未还 但使龙城飞将在",
     u"秦时明月汉时关/万里长征人未还/但使龙城飞将在/不教胡马度阴山"},
    {33, u"李", u"李金遥", u"100", u"王昌龄《 从军行 》", u"黄沙百战穿金甲 孤城遥望玉门关",
     u"青海长云暗雪山/孤城遥望玉门关/黄沙百战穿金甲/不破楼兰终不还"},
};

// Line ending of the stored poem text, which poemPickSourcePage turns back into breaks, and of the
// exported lines.
const QString crlf = QStringLiteral("\r\n");

// What a failed statement on the list at `path` means for the user: SQLite's code says damaged, full, read-only
// or busy.
Error sqlFailure(const QSqlError &error, const QString &path)
{
    const QString cause = path + QStringLiteral(": ") + error.text();
    bool known = false;
    // Extended SQLite codes carry the primary code in their low byte, so masking reduces them to
    // the cases below; for example 267 becomes 11. A code that does not parse leaves known false
    // and falls to the default case.
    const int code = error.nativeErrorCode().toInt(&known) & 0xff;
    switch (known ? code : -1) {
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Error{ErrorKind::FileDamaged, cause, 0,
                     QStringLiteral("诗词自选列表文件已损坏：%1。请删除或移走它后再试").arg(path)};
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return Error{ErrorKind::FileBusy, cause};
    default: {
        // Any other failure is reported as a write failure of the file, with ENOSPC for a full
        // database so that it reads as a full disk; the cause is then replaced by the SQL text.
        Error failed = fileWriteError(path, code == 13 /* SQLITE_FULL */ ? ENOSPC : 0);
        failed.cause = cause;
        return failed;
    }
    }
}

} // namespace

PoemPickDatabase::PoemPickDatabase(QString path)
    : m_path(std::move(path))
{
}

PoemPickDatabase::~PoemPickDatabase()
{
    // A database that never opened has no connection to remove.
    if (m_connection.isEmpty())
        return;
    // The handle made here is a temporary that is gone before removeDatabase runs, so no live
    // handle keeps the connection in use.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

Result<void> PoemPickDatabase::open()
{
    // A second call keeps the first connection.
    if (isOpen())
        return {};
    Result<void> opened;
    // Checked before the driver opens the path, because opening creates the file; it decides
    // between probing an old file and seeding a new one, and whether a failure deletes the file.
    const bool existed = QFileInfo::exists(m_path);
    const QString name = QStringLiteral("poempick_") + QString::number(connectionCounter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_path);
        bool ok = db.open();
        if (ok && existed) {
            QSqlQuery probe(db);
            // An existing file is accepted only if it holds a zxlist table; a file of another kind
            // fails here with SQLite's error.
            ok = probe.exec(QStringLiteral("select count(*) from zxlist"));
            if (!ok)
                opened = sqlFailure(probe.lastError(), m_path);
        } else if (!ok) {
            opened = sqlFailure(db.lastError(), m_path);
        }
        if (ok) {
            // Set before create(), which finds the connection through m_connection.
            m_connection = name;
            opened = existed ? Result<void>() : create();
            ok = opened.ok();
        }
        // Any failure clears the name, which both marks the object closed and tells the code below
        // to drop the connection.
        if (!ok) {
            m_connection.clear();
            db.close();
        }
    }
    if (m_connection.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
        // A file this call created is deleted again on failure, so the next open() starts from
        // scratch; an existing file is left untouched.
        if (!existed)
            QFile::remove(m_path);
        return opened;
    }
    return {};
}

Result<void> PoemPickDatabase::create()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    // Table, seed rows and the sequence change go in one transaction, so a failure leaves no
    // half-seeded table behind.
    db.transaction();
    bool ok = q.exec(QStringLiteral(
        "create table zxlist (id integer primary key autoincrement, 自选_姓氏 text, 自选_生日 text, 自选_名字 text, "
        "自选_评分 text, 自选_来源诗词 text, 自选_摘录 text, 自选_全文 text, aaaaa text, bbbbb integer, ccccc text, "
        "ddddd text, eeeee text)"));
    // Seed rows get aaaaa = '1' and bbbbb = 0; aaaaa is the mark that load, add and clear use to
    // keep them apart from the user's rows.
    ok = ok && q.prepare(QStringLiteral("insert into zxlist (id, 自选_姓氏, 自选_名字, 自选_评分, 自选_来源诗词, "
                                        "自选_摘录, 自选_全文, aaaaa, bbbbb) values (?, ?, ?, ?, ?, ?, ?, '1', 0)"));
    for (const Sample &s : samples) {
        if (!ok)
            break;
        // Stored text starts with a CR LF and ends with two, one after each line: for lines "A/B"
        // it is CR LF A CR LF B CR LF CR LF. poemPickSourcePage strips the doubled break that the
        // leading CR LF produces.
        QString text = crlf;
        for (const QString &line : QString::fromUtf16(s.lines).split(QLatin1Char('/')))
            text += line + crlf;
        text += crlf;
        q.addBindValue(s.id);
        q.addBindValue(QString::fromUtf16(s.surname));
        q.addBindValue(QString::fromUtf16(s.name));
        q.addBindValue(QString::fromUtf16(s.score));
        q.addBindValue(QString::fromUtf16(s.source));
        q.addBindValue(QString::fromUtf16(s.excerpt));
        q.addBindValue(text);
        ok = q.exec();
    }
    // The next auto-number is 34, as in the carried file.
    ok = ok && q.exec(QStringLiteral("update sqlite_sequence set seq = 33 where name = 'zxlist'"));
    // On any failure the error is captured first, then the transaction is rolled back; open() then
    // deletes the new file.
    if (!ok) {
        const Error error = sqlFailure(q.lastError(), m_path);
        db.rollback();
        return error;
    }
    if (!db.commit())
        return sqlFailure(db.lastError(), m_path);
    return {};
}

PoemPickAdd PoemPickDatabase::add(const QString &surname, const QString &fullName, const QString &score,
                                  const QString &source, const QString &poemText, FavouritesFile *favourites)
{
    PoemPickAdd r;
    // An empty name adds nothing: added stays false and message and caption stay empty.
    if (fullName.isEmpty())
        return r;
    // The favourites file is written first; if it refuses the name, the database is not touched.
    if (favourites) {
        if (const Result<FavouritesChange> added = favourites->add(fullName); !added) {
            r.message =
                QStringLiteral("加入自选列表失败 [") + fullName + QStringLiteral("] ") + errorText(added.error());
            r.caption = QStringLiteral("加入自选列表失败 [") + fullName + QLatin1Char(']');
            return r;
        }
    }
    const QStringList chars = textCharacters(fullName);
    // The given name is the last two characters, or all of them when there are fewer: "ABC" gives
    // "BC", "AB" gives "AB".
    const QString given = chars.mid(std::max<qsizetype>(0, chars.size() - 2)).join(QString());
    const QString excerpt = poemExcerpt(poemText, given);
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    // The file's sample rows are never shown, so they must not hold a name back either.
    if (!isOpen() || !q.prepare(QStringLiteral("select id from zxlist where 自选_名字 = ? and aaaaa is null"))) {
        r.message = QStringLiteral("加入自选列表失败 [") + fullName + QLatin1Char(']');
        r.caption = r.message;
        return r;
    }
    q.addBindValue(fullName);
    if (!q.exec()) {
        r.message = QStringLiteral("加入自选列表失败 [") + fullName + QStringLiteral("] ") + q.lastError().text();
        r.caption = r.message;
        return r;
    }
    // Any matching user row, whatever its surname, counts as a duplicate.
    if (q.next()) {
        r.message = QStringLiteral("自选列表中已经存在此名 [") + fullName + QLatin1Char(']');
        r.caption = QStringLiteral("已存在  [") + fullName + QLatin1Char(']');
        return r;
    }
    QSqlQuery ins(db);
    // No id is given, so SQLite's autoincrement numbers the row, and aaaaa stays null, which marks
    // the row as the user's.
    ins.prepare(
        QStringLiteral("insert into zxlist (自选_姓氏, 自选_名字, 自选_评分, 自选_来源诗词, 自选_摘录, 自选_全文) "
                       "values (?, ?, ?, ?, ?, ?)"));
    for (const QString &v : {surname, fullName, score, source, excerpt, poemText})
        ins.addBindValue(v);
    if (!ins.exec()) {
        r.message = QStringLiteral("加入自选列表失败 [") + fullName + QStringLiteral("] ") + ins.lastError().text();
        r.caption = r.message;
        return r;
    }
    r.added = true;
    r.message = QStringLiteral("成功加入自选列表 [") + fullName + QLatin1Char(']');
    r.caption = r.message;
    return r;
}

QList<PoemPickRow> PoemPickDatabase::load(const QString &surname, bool *ok) const
{
    QList<PoemPickRow> rows;
    // ok starts false so every early return below reports failure.
    if (ok)
        *ok = false;
    if (!isOpen())
        return rows;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const auto read = [&](QSqlQuery &q, const QString &label) {
        int i = 0;
        while (q.next()) {
            PoemPickRow r;
            // Labels count from 1 in id order: the third row read gets the number 3.
            r.label = label + QString::number(++i);
            r.id = q.value(0).toString();
            r.name = q.value(1).toString();
            r.score = q.value(2).toString();
            r.source = q.value(3).toString();
            r.excerpt = q.value(4).toString();
            rows.append(r);
        }
        return i;
    };
    const QString columns = QStringLiteral("select id, 自选_名字, 自选_评分, 自选_来源诗词, 自选_摘录 from zxlist ");
    // Only the user's own rows: the sample rows the file carries are not the user's names.
    QSqlQuery own(db);
    own.prepare(columns + QStringLiteral("where 自选_姓氏 = ? and aaaaa is null order by id"));
    own.addBindValue(surname);
    if (!own.exec())
        return rows;
    read(own, QStringLiteral("自选 "));
    if (ok)
        *ok = true;
    return rows;
}

Result<void> PoemPickDatabase::remove(int id)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!isOpen() || !q.prepare(QStringLiteral("delete from zxlist where id = ?")))
        return sqlFailure(q.lastError(), m_path);
    q.addBindValue(id);
    if (!q.exec())
        return sqlFailure(q.lastError(), m_path);
    // The delete ran but touched nothing, so the id was already gone; seed rows can be deleted by
    // id as well.
    if (q.numRowsAffected() < 1)
        return failure(ErrorKind::DataMissing, QStringLiteral("该记录已不存在"));
    return {};
}

Result<void> PoemPickDatabase::clear(const QString &surname)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Seed rows go regardless of surname; user rows go only for this surname, so other surnames'
    // lists survive.
    if (!isOpen() ||
        !q.prepare(QStringLiteral("delete from zxlist where aaaaa = '1' or (自选_姓氏 = ? and aaaaa is null)")))
        return sqlFailure(q.lastError(), m_path);
    q.addBindValue(surname);
    if (!q.exec())
        return sqlFailure(q.lastError(), m_path);
    return {};
}

// All three pointers must be valid; they are written only when a row with the id exists, seed rows
// included.
bool PoemPickDatabase::row(int id, QString *name, QString *source, QString *poemText) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!isOpen() || !q.prepare(QStringLiteral("select 自选_名字, 自选_来源诗词, 自选_全文 from zxlist where id = ?")))
        return false;
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return false;
    *name = q.value(0).toString();
    *source = q.value(1).toString();
    *poemText = q.value(2).toString();
    return true;
}

QString poemPickSourcePage(const QString &fullName, const QString &source, const QString &poemText)
{
    // The template's words are placeholders: 名字 appears in both the title and the heading, and
    // each replace below fills every copy.
    QString page =
        QStringLiteral("<html lang=\"zh-cn\">\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                       "charset=gb2312\">\r\n"
                       "<title>名字的诗词来源</title>\r\n</head>\r\n"
                       "<body topmargin=\"50\" leftmargin=\"50\" rightmargin=\"50\" bottommargin=\"50\">\r\n"
                       "<b><font color=\"#FF9900\">[名字]的诗词来源</font></b><br><br><br>\r\n<b>诗词标题</b><br>\r\n"
                       "<p>诗词内容</p>\r\n</body>\r\n</html>\r\n");
    page.replace(QStringLiteral("名字"), fullName.toHtmlEscaped());
    page.replace(QStringLiteral("诗词标题"), source.toHtmlEscaped());
    const QStringList chars = textCharacters(fullName);
    QString text = poemText;
    // Only leading blanks are dropped; the leading CR LF of the stored text stays and is cleaned
    // up at the end.
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    // Escaped before marking, so the inserted tags stay markup while the poem's own angle brackets
    // do not.
    text = text.toHtmlEscaped();
    if (chars.size() >= 2) {
        // Only the last two characters of the name are marked.
        for (const QString &c : {chars.at(chars.size() - 2), chars.at(chars.size() - 1)}) {
            // Marks each occurrence once: a marked character is not marked again.
            QString marked;
            const QString open = QStringLiteral("<font color=red ><b>");
            const QString close = QStringLiteral("</b></font>");
            qsizetype from = 0;
            while (true) {
                const qsizetype at = text.indexOf(c, from);
                if (at < 0)
                    break;
                marked += text.mid(from, at - from);
                // When both characters are the same, the second pass meets occurrences the first
                // pass already wrapped, recognised by the opening tag just before them, and copies
                // them unchanged.
                if (QStringView(text).mid(0, at).endsWith(open)) {
                    marked += c;
                } else {
                    marked += open + c + close;
                }
                from = at + c.size();
            }
            text = marked + text.mid(from);
        }
    }
    text.replace(crlf, QStringLiteral("<br><br>"));
    page.replace(QStringLiteral("诗词内容"), text);
    // The stored text begins with CR LF, which became a doubled break right after <p>; this
    // removes it.
    page.replace(QStringLiteral("<p><br><br>"), QStringLiteral("<p>"));
    return page;
}

QString poemPickExportText(const QList<PoemPickRow> &rows, bool details)
{
    QString out;
    if (details)
        out = QStringLiteral("名字/评分/来源诗词格/摘录") + crlf;
    for (const PoemPickRow &r : rows) {
        // With details, name and score are widened by padGbk to 10 and 5 so that source and
        // excerpt start in the same column on every line.
        if (details)
            out += padGbk(r.name, 10) + padGbk(r.score, 5) + r.source + QStringLiteral("  ") + r.excerpt + crlf;
        else
            out += r.name + crlf;
    }
    return out;
}

} // namespace lumio
