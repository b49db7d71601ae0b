/*
 * Builds the texts of the table tools: blood-type matches and children's types, the 2012 zodiac
 * fortunes, a year's auspicious days, festivals, zodiac years and constellation dates. Data files
 * are read once from resources into function-local statics, with line ends made CR LF. The
 * auspicious-day list derives each day's stem, branch, month branch and year branch from the
 * Julian day and CalendarService's solar-term dates. It then drops days by a series of almanac
 * rules and formats each remaining day as one line.
 */
#include "tools/TableTools.h"

#include "base/Resources.h"
#include "calendar/CalendarService.h"

#include <array>

namespace lumio {
namespace {

constexpr std::array<char16_t, 10> kStems = {u'甲', u'乙', u'丙', u'丁', u'戊', u'己', u'庚', u'辛', u'壬', u'癸'};
constexpr std::array<char16_t, 12> kBranches = {u'子', u'丑', u'寅', u'卯', u'辰', u'巳',
                                                u'午', u'未', u'申', u'酉', u'戌', u'亥'};

QString crlfText(const QString &text)
{
    // Line ends are first made LF so that text already in CR LF does not gain a second CR.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

const QString &bloodTable()
{
    static const QString table = crlfText(resourceText(QStringLiteral(":/data/tools/blood_types.txt")));
    return table;
}

// The alleles of a type: O is oo, A is AA or Ao, B is BB or Bo, AB is AB.
QStringList alleles(const QString &type)
{
    if (type == QLatin1String("O"))
        return {QStringLiteral("O")};
    if (type == QLatin1String("AB"))
        return {QStringLiteral("A"), QStringLiteral("B")};
    // "A" and "B" are taken to carry either their own allele or O, so both genotypes are covered.
    return {type, QStringLiteral("O")};
}

QString typeOf(const QString &a, const QString &b)
{
    // Two equal alleles give that type, O with another gives the other, and A with B gives AB.
    if (a == b)
        return a;
    if (a == QLatin1String("O"))
        return b;
    if (b == QLatin1String("O"))
        return a;
    return QStringLiteral("AB");
}

int mod(int a, int n)
{
    // Keeps the result in 0..n-1 for negative a, e.g. mod(-1, 12) is 11 where -1 % 12 is -1.
    return ((a % n) + n) % n;
}

// Sexagenary index 0..59 of a date's day pillar (甲子 = 0); 2000-01-07 was a 甲子 day.
int dayCycle(const QDate &date)
{
    return mod(int(date.toJulianDay() - QDate(2000, 1, 7).toJulianDay()), 60);
}

QDate termDate(int year, int number)
{
    const auto moment = CalendarService::solarTermMoment(year, number);
    return moment ? moment->date() : QDate();
}

// Month branch of a date: a month starts on the date of its 节 (the odd terms, 小寒 = 1 starting 丑).
int monthBranch(const QDate &date)
{
    int branch = 0; // before 小寒 the month is 子 (from 大雪 of the year before)
    // The last odd term on or before the date wins: 小寒 (1) gives 丑 (1), 立春 (3) gives 寅 (2), and 大雪
    // (23) gives 12 mod 12 = 子.
    for (int n = 1; n <= 23; n += 2) {
        const QDate start = termDate(date.year(), n);
        if (start.isValid() && date >= start)
            branch = mod(1 + (n - 1) / 2, 12);
    }
    return branch;
}

// Year branch counted from the date of 立春.
int yearBranch(const QDate &date)
{
    const QDate spring = termDate(date.year(), 3);
    const int year = date < spring ? date.year() - 1 : date.year();
    // Branch 0 is 子, so 2000 after 立春 gives 1996 mod 12 = 4, which is 辰.
    return mod(year - 4, 12);
}

bool isYangGongJi(const LunarDate &l)
{
    static const int days[][2] = {{1, 13}, {2, 11}, {3, 9},  {4, 7},   {5, 5},   {6, 3},  {7, 1},
                                  {7, 29}, {8, 27}, {9, 25}, {10, 23}, {11, 21}, {12, 19}};
    // Only the lunar month and day are compared, so a leap month with the same number matches too.
    for (const auto &d : days) {
        if (l.month == d[0] && l.day == d[1])
            return true;
    }
    return false;
}

int lunarMonthLength(const QDate &date, const LunarDate &l)
{
    // Steps back to lunar day 1 (11 days back from day 12). The date 29 days after that is lunar
    // day 30 only in a 30-day month; otherwise it is day 1 of the next month.
    const QDate first = date.addDays(1 - l.day);
    const auto last = CalendarService::solarToLunar(first.addDays(29));
    return last && last->day == 30 ? 30 : 29;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

QStringList bloodTypes()
{
    return {QStringLiteral("O"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB")};
}

QString bloodMatchKey(const QString &man, const QString &woman)
{
    return QStringLiteral("「男生」血型为「") + man + QStringLiteral("」,「女生」血型为「") + woman +
           QStringLiteral("」");
}

QString bloodMatchText(const QString &man, const QString &woman)
{
    const QString key = bloodMatchKey(man, woman);
    const QString &table = bloodTable();
    const qsizetype at = table.indexOf(key);
    if (at < 0)
        return {};
    // The entry runs from just after the key to the next '#', or to the end of the table for the
    // last entry.
    const qsizetype start = at + key.size();
    const qsizetype end = table.indexOf(u'#', start);
    return key + QStringLiteral("\r\n") + table.mid(start, end < 0 ? -1 : end - start);
}

QString bloodMatchVerdict(const QString &man, const QString &woman)
{
    const QString text = bloodMatchText(man, woman);
    const QString mark = QStringLiteral("「血型配对」结果：");
    const qsizetype at = text.indexOf(mark);
    if (at < 0)
        return {};
    const qsizetype start = at + mark.size();
    return text.mid(start, text.indexOf(QStringLiteral("\r\n"), start) - start).trimmed();
}

QStringList childBloodTypes(const QString &man, const QString &woman)
{
    // An unknown type on either side gives an empty list rather than a guess.
    if (!bloodTypes().contains(man) || !bloodTypes().contains(woman))
        return {};
    QStringList found;
    // Every allele pair is crossed, e.g. A × B gives {A,O} × {B,O} = AB, A, B, O, which is
    // returned as O, A, B, AB.
    for (const QString &a : alleles(man)) {
        for (const QString &b : alleles(woman))
            found << typeOf(a, b);
    }
    QStringList ordered;
    for (const QString &t : bloodTypes()) {
        if (found.contains(t))
            ordered << t;
    }
    return ordered;
}

QString childBloodTypesText(const QString &man, const QString &woman)
{
    const QStringList types = childBloodTypes(man, woman);
    return types.isEmpty() ? QString() : QStringLiteral("子女可能的血型：") + types.join(u'、');
}

QString zodiacFortune2012(int index)
{
    static const QStringList texts = [] {
        const QString all = crlfText(resourceText(QStringLiteral(":/data/tools/zodiac_fortunes_2012.txt")));
        // One text per animal, separated by a line holding only "#".
        return all.split(QStringLiteral("\r\n#\r\n"));
    }();
    // Indexes past 11 are refused even if the file splits into more parts.
    if (index < 0 || index >= texts.size() || index > 11)
        return {};
    return texts.at(index);
}

QStringList zodiacFortuneItems()
{
    QStringList items;
    for (const char16_t branch : kBranches)
        items << QStringLiteral("生肖") + CalendarService::animalOfBranch(QChar(branch)) +
                     QStringLiteral("的2012年运程");
    return items;
}

QList<AuspiciousDay> auspiciousDays(int year)
{
    static const QString gods = QStringLiteral("青龙明堂天刑朱雀金匮天德白虎玉堂天牢玄武司命勾陈");
    static const QString yellow = QStringLiteral("青龙明堂金匮天德玉堂司命");
    // 青龙 stands on this day branch in months 寅/申, 卯/酉, 辰/戌, 巳/亥, 午/子, 未/丑.
    static const int dragonBranch[6] = {0, 2, 4, 6, 8, 10};
    static const QString sha = QStringLiteral("南东北西"); // 申子辰, 巳酉丑, 寅午戌, 亥卯未 days

    QList<AuspiciousDay> days;
    const QDate first(year, 1, 1);
    // A year the calendar tables do not cover gives an empty list rather than days worked from
    // missing term dates.
    if (!CalendarService::solarTermMoment(year, 1) || !CalendarService::solarToLunar(first) ||
        !CalendarService::solarToLunar(QDate(year, 12, 31)))
        return days;
    // 四离 and 四绝: the day before 春分, 夏至, 秋分, 冬至 and before 立春, 立夏, 立秋, 立冬.
    QList<QDate> excluded;
    for (int n : {6, 12, 18, 24, 3, 9, 15, 21})
        excluded << termDate(year, n).addDays(-1);
    if (const QDate next = termDate(year + 1, 3); next.isValid())
        excluded << next.addDays(-1);

    for (QDate date = first; date.year() == year; date = date.addDays(1)) {
        // The 60-day cycle gives stem and branch directly: cycle 1, the day after 2000-01-07, is
        // stem 1 乙 and branch 1 丑.
        const int cycle = dayCycle(date);
        const int stem = cycle % 10;
        const int branch = cycle % 12;
        const int month = monthBranch(date);
        // The six dragonBranch entries cover month pairs six apart. Month 寅 (2) uses index 0, so a
        // 子 day gets 青龙 (0), a 丑 day gets 明堂 (1), and a 寅 day gets 天刑 (2) and is dropped.
        const int god = mod(branch - dragonBranch[mod(month - 2, 6)], 12);
        const QString godName = gods.mid(god * 2, 2);
        if (!yellow.contains(godName))
            continue;
        // A day whose branch is opposite the month branch (月破) or the year branch (岁破), or that is
        // in the excluded list, is dropped.
        if (branch == mod(month + 6, 12) || branch == mod(yearBranch(date) + 6, 12) || excluded.contains(date))
            continue;
        const auto lunar = CalendarService::solarToLunar(date);
        if (!lunar || isYangGongJi(*lunar))
            continue;

        // The clashing pillar is the opposite branch with the stem four further on, e.g. a 甲子 day
        // clashes 戊午, the horse; the 煞 direction repeats every four branches.
        const int clash = mod(branch + 6, 12);
        const QString line = QString::number(year) + u'年' + twoDigits(date.month()) + u'月' + twoDigits(date.day()) +
                             QStringLiteral("日 农历") + (lunar->leap ? QStringLiteral("闰") : QString()) +
                             QString::number(lunar->month) + QStringLiteral("月(") +
                             (lunarMonthLength(date, *lunar) == 30 ? u'大' : u'小') + u')' +
                             QString::number(lunar->day) + QStringLiteral("日 ") + CalendarService::weekdayName(date) +
                             QStringLiteral(" 冲") + CalendarService::animalOfBranch(QChar(kBranches[clash])) + u'(' +
                             QChar(kStems[(stem + 4) % 10]) + QChar(kBranches[clash]) + QStringLiteral(")煞") +
                             sha.at(branch % 4);
        days.append({date, line});
    }
    return days;
}

QString implausibleBirthdayQuestion(const QString &year, const QString &month, const QString &day, const QDate &today)
{
    // Non-numeric parts become 0 and so give an invalid date, for which no question is asked.
    const QDate date(year.trimmed().toInt(), month.trimmed().toInt(), day.trimmed().toInt());
    if (!date.isValid())
        return {};
    const QString shown = QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
    if (date.year() < 1880)
        return QStringLiteral("生日是") + shown + QStringLiteral("，算下来已经") +
               QString::number(date.daysTo(today) / 365) + QStringLiteral("岁了。日期对吗？");
    // Dates up to a year ahead pass as due dates without a question.
    if (date > today.addYears(1))
        return QStringLiteral("预产期是") + shown + QStringLiteral("，还有") + QString::number(today.daysTo(date)) +
               QStringLiteral("天，超过了一年。日期对吗？");
    return {};
}

QString auspiciousDaysText(int year)
{
    // The text is laid out as the title, an empty line, one line per day, an empty line and then
    // the note.
    QStringList lines{QString::number(year) + QStringLiteral("年黄道吉日表"), QString()};
    for (const AuspiciousDay &d : auspiciousDays(year))
        lines << d.line;
    // Almanacs disagree on which further days are 诸事不宜; the list says which rules it follows rather than
    // silently mixing in one almanac's marks.
    lines
        << QString()
        << QStringLiteral(
               "说明：本表按青龙、明堂、金匮、天德、玉堂、司命六个黄道日排出，已除去月破、岁破、四离、四绝和杨公忌日。"
               "各家通书另按其他神煞把一些日子标为“诸事不宜”，说法不一，本表不据以删除，所以表中可能有通书标为"
               "“诸事不宜”的日子。择日是民间传统习俗，仅供娱乐。");
    return lines.join(QStringLiteral("\r\n"));
}

QString festivalsText()
{
    static const QString text = crlfText(resourceText(QStringLiteral(":/data/tools/festivals.txt"))).trimmed();
    return text;
}

QString zodiacYearsText()
{
    QStringList lines;
    QString animals, branches;
    for (int i = 0; i < 12; ++i) {
        animals += CalendarService::animalOfBranch(QChar(kBranches[i])) + QStringLiteral("   ");
        branches += QChar(kBranches[i]) + QStringLiteral("   ");
    }
    lines << animals << branches;
    // Rows start at 1900, a 子 year, so each year falls under its animal; 1900 + 12 × 16 = 2092
    // starts the last full row, which ends at 2103.
    for (int row = 1900; row <= 2103; row += 12) {
        QString line;
        for (int y = row; y < row + 12 && y <= 2103; ++y)
            line += QString::number(y) + u' ';
        lines << line;
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString constellationDatesText()
{
    QString text;
    for (int n = 1; n <= 12; ++n) {
        const auto s = CalendarService::constellationSpan(n);
        // Each sign is named from its first day, and its date range comes from the service's span.
        text += CalendarService::constellationOf(s.firstMonth, s.firstDay) + u' ' + twoDigits(s.firstMonth) + u'月' +
                twoDigits(s.firstDay) + QStringLiteral("日-") + twoDigits(s.lastMonth) + u'月' + twoDigits(s.lastDay) +
                QStringLiteral("日\r\n");
    }
    return text;
}

} // namespace lumio
