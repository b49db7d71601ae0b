#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace lumio {

/// One article of a reader list: the title shown and the page file in the list's folder.
struct ReaderRow
{
    QString title;
    QString file;
};

/// An article list: its name (also its settings key), its content folder and the carried table it reads.
struct ReaderList
{
    QString name;
    QString folder;
    QString resource; // ":/data/readers/..."
};

/// The daily reader's list name, caption and settings key of its row.
inline QString dailyListName()
{
    return QStringLiteral("育儿知识天天读");
}
inline QString dailyRowKey()
{
    return QStringLiteral("天天读当前选中");
}

/// Every article list, the daily list last.
const QList<ReaderList> &readerLists();
std::optional<ReaderList> readerList(const QString &name);
/// The list a menu item of "[&H]育儿知识" opens ("取名趣谈" opens "取名知识", "家庭教育知识一" "家庭教育知识1").
QString readerListForMenuItem(const QString &menuItem);

/// Rows of a list's table ("title|file" per line); empty for an unknown list.
QList<ReaderRow> readerRows(const QString &name);
/// Parses "title|file" lines; lines without "|" are skipped.
QList<ReaderRow> parseReaderRows(const QString &text);

/// The content path of an article: "/" + build tag + "/" + folder + "/" + file.
QString readerPagePath(const QString &folder, const QString &file);

/// A stored row index, or 0 when it lies outside a list of `count` rows.
int validReaderRow(int stored, int count);

/// The daily reader's pick for a baby born on `birth`, seen on `today`.
struct DailyPick
{
    int d = 0;    // whole days since birth
    int row = -1; // the row of the baby's day, -1 when the list has none for it
};
/// Day N = d + 1 is the baby's day; the list has no day 211 (day 210 stands for it) and ends at day 365.
DailyPick dailyPick(const QList<ReaderRow> &rows, const QDate &birth, const QDate &today);
/// What the daily reader says when the baby's day has no article (empty when it has one): past the first year, on
/// the day of birth or before it, so that the article shown instead is never taken for the baby's day.
QString dailyPickNote(const DailyPick &pick);

} // namespace lumio
