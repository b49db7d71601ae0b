/*
 * Defines the fixed catalogue of article lists, each with a content folder and a bundled
 * "title|file" table. Helpers map menu items to lists, parse the tables, build page paths and
 * correct saved rows. `dailyPick` and `dailyPickNote` work as a pair: the first finds the daily
 * row for the baby's age, and the second explains why another article is shown when there is none.
 */
#include "readers/ReaderLists.h"

#include "base/Identity.h"
#include "base/Resources.h"

namespace lumio {

const QList<ReaderList> &readerLists()
{
    // Built once, on first use, by a lambda that initialises a function-local static.
    static const QList<ReaderList> lists = [] {
        const QString r = QStringLiteral(":/data/readers/");
        return QList<ReaderList>{
            {QStringLiteral("取名知识"), QStringLiteral("page2"), r + QStringLiteral("qmzs.txt")},
            {QStringLiteral("家庭教育知识1"), QStringLiteral("page4"), r + QStringLiteral("jtjy1.txt")},
            {QStringLiteral("家庭教育知识2"), QStringLiteral("page4"), r + QStringLiteral("jtjy2.txt")},
            {QStringLiteral("家庭教育知识3"), QStringLiteral("page4"), r + QStringLiteral("jtjy3.txt")},
            {QStringLiteral("家庭教育知识4"), QStringLiteral("page4"), r + QStringLiteral("jtjy4.txt")},
            {QStringLiteral("家庭教育知识5"), QStringLiteral("page4"), r + QStringLiteral("jtjy5.txt")},
            {QStringLiteral("育儿知识月月读"), QStringLiteral("page4"), r + QStringLiteral("yyd.txt")},
            {QStringLiteral("母婴交流"), QStringLiteral("page9"), r + QStringLiteral("myjl.txt")},
            {QStringLiteral("人工喂养"), QStringLiteral("page11"), r + QStringLiteral("rgwy.txt")},
            {QStringLiteral("新生儿知识"), QStringLiteral("page7"), r + QStringLiteral("xsezs.txt")},
            {QStringLiteral("新生儿护理"), QStringLiteral("page8"), r + QStringLiteral("xsehl.txt")},
            {QStringLiteral("母乳喂养"), QStringLiteral("page10"), r + QStringLiteral("mrwy.txt")},
            {QStringLiteral("潜能开发"), QStringLiteral("page12"), r + QStringLiteral("qnkf.txt")},
            {QStringLiteral("宝宝玩具知识"), QStringLiteral("page5"), r + QStringLiteral("wjzs.txt")},
            {QStringLiteral("育儿经验杂谈"), QStringLiteral("page6"), r + QStringLiteral("yejy.txt")},
            {dailyListName(), QStringLiteral("page1"), r + QStringLiteral("ttd.txt")},
        };
    }();
    return lists;
}

std::optional<ReaderList> readerList(const QString &name)
{
    for (const ReaderList &l : readerLists()) {
        if (l.name == name)
            return l;
    }
    return std::nullopt;
}

QString readerListForMenuItem(const QString &menuItem)
{
    // Two menu items open lists with other names.
    if (menuItem == QStringLiteral("取名趣谈"))
        return QStringLiteral("取名知识");
    if (menuItem == QStringLiteral("宝宝潜能开发"))
        return QStringLiteral("潜能开发");
    static const QString numbers = QStringLiteral("一二三四五");
    const QString education = QStringLiteral("家庭教育知识");
    // An item must be the education prefix plus one character. For example, in "家庭教育知识三" the
    // character "三" is at index 2, which gives "家庭教育知识3".
    if (menuItem.size() == education.size() + 1 && menuItem.startsWith(education)) {
        const qsizetype n = numbers.indexOf(menuItem.back());
        if (n >= 0)
            return education + QString::number(n + 1);
    }
    // Any other item passes through only if a list has that exact name; otherwise the result is an
    // empty string.
    return readerList(menuItem) ? menuItem : QString();
}

QList<ReaderRow> parseReaderRows(const QString &text)
{
    QList<ReaderRow> rows;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Strips the "\r" of CRLF tables.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        if (bar < 0)
            continue;
        // The line is split at its first "|": the title may be empty, and the file keeps any later
        // "|".
        rows.append({line.left(bar), line.mid(bar + 1)});
    }
    return rows;
}

QList<ReaderRow> readerRows(const QString &name)
{
    const std::optional<ReaderList> list = readerList(name);
    return list ? parseReaderRows(resourceText(list->resource)) : QList<ReaderRow>();
}

QString readerPagePath(const QString &folder, const QString &file)
{
    return QLatin1Char('/') + buildTag() + QLatin1Char('/') + folder + QLatin1Char('/') + file;
}

int validReaderRow(int stored, int count)
{
    // A negative index, or one at or past `count`, becomes 0; with `count` 0 that is still 0,
    // which has no item.
    return stored >= 0 && stored < count ? stored : 0;
}

DailyPick dailyPick(const QList<ReaderRow> &rows, const QDate &birth, const QDate &today)
{
    DailyPick pick;
    if (!birth.isValid() || !today.isValid())
        return pick;
    // `d` is negative when the birth date is after today. An invalid date leaves `d` at 0, so it
    // gets the birth-day note.
    pick.d = int(birth.daysTo(today));
    const int day = pick.d + 1;
    // The birth day and earlier (d < 1) have no article, nor does anything after day 365. For
    // example, born on the 1st and seen on the 10th gives d = 9 and looks up "第10天".
    if (pick.d < 1 || day > 365)
        return pick;
    // Day 211 looks up the title of day 210.
    const QString wanted = QStringLiteral("育儿知识天天读_第%1天").arg(day == 211 ? 210 : day);
    // The first row with that title wins; no match keeps row at -1.
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].title == wanted) {
            pick.row = i;
            break;
        }
    }
    return pick;
}

QString dailyPickNote(const DailyPick &pick)
{
    if (pick.row >= 0)
        return {};
    const QString instead = QStringLiteral("下面打开的是上次看的一篇，可在左边选择任意一天。");
    // The cases are checked in order: past day 365, before birth, the birth day itself, and then a
    // day in range whose title the list lacks.
    if (pick.d + 1 > 365)
        return QStringLiteral("宝宝已出生") + QString::number(pick.d) +
               QStringLiteral("天，满一周岁了：天天读只写到第365天。") + instead;
    if (pick.d < 0)
        return QStringLiteral("宝宝还没有出生（离生日还有") + QString::number(-pick.d) +
               QStringLiteral("天）：天天读从出生后第2天开始。") + instead;
    if (pick.d == 0)
        return QStringLiteral("宝宝今天出生：天天读从出生后第2天开始。") + instead;
    return QStringLiteral("没有找到宝宝第") + QString::number(pick.d + 1) + QStringLiteral("天的文章。") + instead;
}

} // namespace lumio
