/*
 * Registers two commands that print reader data as JSON lines. "reader-list" resolves its argument
 * to a reader list or a song list and prints each row's title and file. "daily-row" takes a birth
 * date and an optional today date and prints the row picked from the daily list. Local helpers
 * write compact JSON, a title/file object with fixed key order, and a loosely parsed ISO date.
 */
#include "base/Clock.h"
#include "cli/CliCommand.h"
#include "readers/ReaderLists.h"
#include "readers/SongLists.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

using namespace lumio;

QString json(const QJsonObject &o)
{
    // Keys come out in QJsonObject's sorted order, not insertion order.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// {"title":...,"file":...} in that order.
QString rowJson(const QString &title, const QString &file)
{
    const auto quoted = [](const QString &text) {
        // The one-element array trick lets QJsonDocument escape the string; the brackets are then
        // cut off.
        const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(array.mid(1, array.size() - 2));
    };
    return QStringLiteral("{\"title\":") + quoted(title) + QStringLiteral(",\"file\":") + quoted(file) +
           QLatin1Char('}');
}

std::optional<QDate> isoDate(const QString &text)
{
    // Accepts 1–4 digit years and 1–2 digit months and days, so "2024-3-5" parses. QDate then
    // rejects impossible dates such as 2023-02-30, which yields nullopt.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? std::optional(d) : std::nullopt;
}

// One line per row. Also takes a menu item ("取名趣谈", "家庭教育知识一") or a song menu item.
const bool readerListRegistered = cli::registerCommand({
    "reader-list",
    "<list name>",
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 1) {
            err << "usage: lumio-cli reader-list <list name>\n";
            return 2;
        }
        // Reader lists take precedence. Song lists are searched only when the argument maps to no
        // reader list, and they are matched by exact menu item.
        const QString name = readerListForMenuItem(args[0]);
        if (!name.isEmpty()) {
            for (const ReaderRow &row : readerRows(name))
                out << rowJson(row.title, row.file) << '\n';
            return 0;
        }
        for (const SongList &list : songLists()) {
            if (list.menuItem != args[0])
                continue;
            for (const QString &file : list.files)
                out << rowJson(songCaption(file), file) << '\n';
            // Only the first song list with a matching menu item is printed.
            return 0;
        }
        err << "lumio-cli reader-list: no list named " << args[0] << '\n';
        return 1;
    },
});

const bool dailyRowRegistered = cli::registerCommand({
    "daily-row",
    "<birth YYYY-MM-DD> [--today YYYY-MM-DD]",
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        std::optional<QDate> birth;
        // This defaults to the clock's date, so --today only overrides it. An unparsable --today
        // value leaves it empty, which leads to the usage error.
        std::optional<QDate> today = clock::now().date();
        bool extra = false;
        for (int i = 0; i < args.size(); ++i) {
            // A "--today" with no following argument is not taken as a flag; it falls through and
            // is treated as a positional argument.
            if (args[i] == QStringLiteral("--today") && i + 1 < args.size())
                today = isoDate(args[++i]);
            else if (!birth && !extra)
                birth = isoDate(args[i]);
            else
                extra = true;
        }
        // A second date, an unparsable birth date, a missing birth date or a bad --today all end
        // here with status 2.
        if (extra || !birth || !today) {
            err << "usage: lumio-cli daily-row <birth YYYY-MM-DD> [--today YYYY-MM-DD]\n";
            return 2;
        }
        const QList<ReaderRow> rows = readerRows(dailyListName());
        const DailyPick pick = dailyPick(rows, *birth, *today);
        out << json({{QStringLiteral("d"), pick.d},
                     {QStringLiteral("row"), pick.row},
                     {QStringLiteral("title"), pick.row >= 0 ? rows[pick.row].title : QString()}})
            << '\n';
        return 0;
    },
});

} // namespace
