/*
 * Converts between Gregorian dates, lunar dates, solar terms and sexagenary pillars, and writes
 * the results as Chinese text. Two text tables are loaded once from Qt resources: loadTables
 * parses them into one static Tables value, which tables() builds on first use. Every lookup then
 * indexes that value by year offset or searches it. The pillar functions call inPillarRange first,
 * because currentTerm indexes the term table by year without its own check. Date parsing,
 * constellations and hour branches use only small in-file tables.
 */
#include "calendar/CalendarService.h"

#include "base/Clock.h"
#include "base/GbkText.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace lumio {
namespace {

// Sexagenary index i (1..60) pairs the stem at (i-1)%10 with the branch at (i-1)%12; kAnimals
// follows kBranches position for position.
const QString kStems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
const QString kBranches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
const QString kAnimals = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");
const QString kDigits = QStringLiteral("一二三四五六七八九十");

// Month stems by year-stem pair (甲己, 乙庚, 丙辛, 丁壬, 戊癸) and month branch 子..亥.
const std::array<QString, 5> kMonthStems = {
    QStringLiteral("丙丁丙丁戊己庚辛壬癸甲乙"), QStringLiteral("戊己戊己庚辛壬癸甲乙丙丁"),
    QStringLiteral("庚辛庚辛壬癸甲乙丙丁戊己"), QStringLiteral("壬癸壬癸甲乙丙丁戊己庚辛"),
    QStringLiteral("甲乙甲乙丙丁戊己庚辛壬癸"),
};
// Hour stems by day-stem pair and hour branch 子..亥.
const std::array<QString, 5> kHourStems = {
    QStringLiteral("甲乙丙丁戊己庚辛壬癸甲乙"), QStringLiteral("丙丁戊己庚辛壬癸甲乙丙丁"),
    QStringLiteral("戊己庚辛壬癸甲乙丙丁戊己"), QStringLiteral("庚辛壬癸甲乙丙丁戊己庚辛"),
    QStringLiteral("壬癸甲乙丙丁戊己庚辛壬癸"),
};

// Term number n (1..24) maps to kTermNames[n-1] and to field n of a solar-term line.
const QStringList kTermNames = QStringLiteral("小寒 大寒 立春 雨水 惊蛰 春分 清明 谷雨 立夏 小满 芒种 夏至 "
                                              "小暑 大暑 立秋 处暑 白露 秋分 寒露 霜降 立冬 小雪 大雪 冬至")
                                   .split(QLatin1Char(' '));

// The term table starts one year after the lunar table because lunar year 1879 runs into January
// 1880; both tables end with 2079.
constexpr int kFirstTermYear = 1880;
constexpr int kLastTermYear = 2079;
constexpr int kFirstLunarYear = 1879;
constexpr int kLastLunarYear = 2079;
// The Gregorian years both tables cover: lunar 1879 holds January 1880, lunar 2079 all of December 2079.
const QDate kFirstDate(kFirstTermYear, 1, 1);
const QDate kLastDate(kLastTermYear, 12, 31);

// One solar term's civil date and time of day, parsed from a ten-digit MMDDhhmmss field.
struct TermMoment
{
    QDate date;
    int seconds = 0; // since midnight
};

// One lunar month as a run of Julian day numbers from firstDay to firstDay + length - 1, where
// length is 29 or 30.
struct LunarMonthRow
{
    qint64 firstDay = 0; // Julian day number
    int length = 0;
    int year = 0;
    // Ordinal month 1..12; a leap month repeats the number of the month before it.
    int month = 0;
    bool leap = false;
};

// Each row of months follows the one before it with no gap. loadTables enforces this, and
// lunarOf's binary search relies on it.
struct Tables
{
    std::vector<std::array<TermMoment, 24>> terms; // index = year - 1880
    std::vector<LunarMonthRow> months;
    std::vector<int> firstMonthOfYear; // index into months, per lunar year - kFirstLunarYear
    // Leap month number for each lunar year, 0 when there is none, indexed like firstMonthOfYear.
    std::vector<int> leapOfYear;
};

// Reads a resource as lines and drops blank lines and lines that start with '#'. If the resource
// cannot be opened, qFatal stops the program.
QList<QByteArray> dataLines(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing calendar table %s", qPrintable(resource));
    QList<QByteArray> lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith('#'))
            lines.append(t);
    }
    return lines;
}

Tables loadTables()
{
    Tables t;
    // Each line holds a year and 24 fields of the form MMDDhhmmss. The years must run one after
    // another from 1880, so a row's index is always year - 1880.
    for (const QByteArray &line : dataLines(QStringLiteral(":/data/calendar/solar_terms.txt"))) {
        const QList<QByteArray> f = line.split(' ');
        const int year = f.value(0).toInt();
        if (f.size() != 25 || year != kFirstTermYear + int(t.terms.size()))
            qFatal("bad solar-term line %s", line.constData());
        std::array<TermMoment, 24> row;
        for (int i = 0; i < 24; ++i) {
            const QByteArray &m = f[i + 1];
            row[i].date = QDate(year, m.mid(0, 2).toInt(), m.mid(2, 2).toInt());
            row[i].seconds = m.mid(4, 2).toInt() * 3600 + m.mid(6, 2).toInt() * 60 + m.mid(8, 2).toInt();
        }
        t.terms.push_back(row);
    }
    // Each line holds the year, the Gregorian MMDD of 正月初一 in that same year, the leap month
    // number (0 for none), and one character per month: '1' for 30 days, anything else for 29.
    for (const QByteArray &line : dataLines(QStringLiteral(":/data/calendar/lunar_months.txt"))) {
        const QList<QByteArray> f = line.split(' ');
        const int year = f.value(0).toInt();
        if (f.size() != 4 || year != kFirstLunarYear + int(t.firstMonthOfYear.size()))
            qFatal("bad lunar-month line %s", line.constData());
        const int leap = f[2].toInt();
        qint64 day = QDate(year, f[1].mid(0, 2).toInt(), f[1].mid(2, 2).toInt()).toJulianDay();
        // The new year must begin the day after the previous year's last month ends, which keeps
        // the month list contiguous.
        if (!t.months.empty() && t.months.back().firstDay + t.months.back().length != day)
            qFatal("gap before lunar year %d", year);
        t.firstMonthOfYear.push_back(int(t.months.size()));
        t.leapOfYear.push_back(leap);
        int number = 0;
        for (qsizetype i = 0; i < f[3].size(); ++i) {
            // The leap month sits at 0-based position `leap`, straight after the ordinary month
            // with the same number. With leap 4, positions 0..3 are months 1..4, position 4 is
            // leap 4 and position 5 is month 5, because number does not advance for the leap
            // month.
            const bool isLeap = leap != 0 && i == leap;
            if (!isLeap)
                ++number;
            const int length = f[3][i] == '1' ? 30 : 29;
            t.months.push_back({day, length, year, number, isLeap});
            day += length;
        }
    }
    // A table that ends early would leave year offsets past its end, so a short table is fatal
    // too.
    if (t.terms.size() != size_t(kLastTermYear - kFirstTermYear) + 1 ||
        t.firstMonthOfYear.size() != size_t(kLastLunarYear - kFirstLunarYear) + 1)
        qFatal("calendar tables incomplete");
    return t;
}

const Tables &tables()
{
    // Built on the first call and shared by every later one; C++ initialises a function-local
    // static once, even across threads.
    static const Tables t = loadTables();
    return t;
}

// The lunar date of any day the table covers.
std::optional<LunarDate> lunarOf(const QDate &date)
{
    const auto &months = tables().months;
    const qint64 jd = date.toJulianDay();
    // Julian days before the first month's start or past the last month's end have no row.
    if (!date.isValid() || jd < months.front().firstDay || jd >= months.back().firstDay + months.back().length)
        return std::nullopt;
    // upper_bound finds the first month that starts after jd, so the month before it holds jd; the
    // range check guarantees that this month exists.
    const auto it = std::upper_bound(months.begin(), months.end(), jd,
                                     [](qint64 day, const LunarMonthRow &m) { return day < m.firstDay; });
    const LunarMonthRow &m = *(it - 1);
    // The day of the month is 1-based, so a month's first day gives 1.
    return LunarDate{m.year, m.month, int(jd - m.firstDay) + 1, m.leap};
}

// Number of solar terms of the moment's own year at or before it (0 before 小寒).
int currentTerm(const QDateTime &moment)
{
    const QDate date = moment.date();
    // Indexes by Gregorian year with no bounds check, so callers must keep the date within the
    // term years first.
    const auto &row = tables().terms[size_t(date.year() - kFirstTermYear)];
    const int seconds = moment.time().msecsSinceStartOfDay() / 1000;
    int term = 0;
    // Terms are in order within a year, so counting stops at the first term not yet begun. A
    // moment after 小寒 but before 大寒 gives 1.
    for (int i = 0; i < 24; ++i) {
        // A term later in the day than the birth time has not begun yet; the same second counts as begun.
        if (row[i].date < date || (row[i].date == date && row[i].seconds <= seconds))
            term = i + 1;
        else
            break;
    }
    return term;
}

bool inPillarRange(const QDate &date)
{
    return date.isValid() && date >= kFirstDate && date <= kLastDate;
}

// C++ % keeps the dividend's sign, so -1 % 60 is -1; adding the divisor turns it into 59.
int positiveModulo(qint64 value, int divisor)
{
    const int r = int(value % divisor);
    return r < 0 ? r + divisor : r;
}

// Index 1 (甲子) gives stem 0 and branch 0; index 60 gives stem 9 and branch 11.
int stemOf(int index)
{
    return (index - 1) % 10;
} // 0-based
int branchOf(int index)
{
    return (index - 1) % 12;
} // 0-based

// Only stem and branch pairs of equal parity occur in the cycle. Any other pair finds no index and
// yields 0, which pillarText turns into an empty string.
int indexOf(int stem, int branch) // 0-based stem and branch of the same parity
{
    for (int i = 1; i <= 60; ++i) {
        if (stemOf(i) == stem && branchOf(i) == branch)
            return i;
    }
    return 0;
}

// Year index by the 立春 rule: before the moment of 立春 the previous year's pillar holds.
int yearIndexAt(const QDateTime &moment, int term)
{
    // Gregorian 1901 gives g = 0 and index 38, which pillarText reads as stem 7 and branch 1, that
    // is 辛丑. Each later year adds one, and 60 wraps back to 1.
    const int g = positiveModulo(moment.date().year() - 1901, 60);
    int index = g > 22 ? g - 22 : g + 38;
    // term <= 2 means 立春 (term 3) has not begun, so the previous index holds, and 1 steps back to
    // 60.
    if (term <= 2)
        index = index == 1 ? 60 : index - 1;
    return index;
}

// Reads 1 to `maxDigits` ASCII digits at `pos`.
std::optional<int> readNumber(const QString &s, qsizetype &pos, int maxDigits)
{
    // Digits past maxDigits are left unread, so in "20081-1-1" the fifth digit fails the delimiter
    // check that follows.
    int value = 0;
    int n = 0;
    while (pos < s.size() && n < maxDigits && s[pos] >= QLatin1Char('0') && s[pos] <= QLatin1Char('9')) {
        value = value * 10 + (s[pos].unicode() - u'0');
        ++pos;
        ++n;
    }
    // When no digit stands at pos, the read fails and pos is left unchanged.
    if (n == 0)
        return std::nullopt;
    return value;
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char(':');
}

// Consumes the character after a number: `word` or a separator (or a space when `space`).
bool readDelimiter(const QString &s, qsizetype &pos, QChar word, bool space = false)
{
    if (pos >= s.size())
        return false;
    const QChar c = s[pos];
    // Any position accepts its own unit character or any separator, so one text may mix 年, '-' and
    // '/'.
    if (c == word || isSeparator(c) || (space && c == QLatin1Char(' '))) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

QDateTime CalendarService::civil(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
}

QDateTime CalendarService::parseFailure()
{
    return civil(QDate(100, 1, 1));
}

QDateTime CalendarService::parseDateText(const QString &text)
{
    // The text goes through toHalfWidth before any character test, because only ASCII digits and
    // separators are recognised.
    const QString s = toHalfWidth(text);
    qsizetype pos = 0;
    int parts[6] = {0, 0, 0, 0, 0, 0};
    // The year takes up to four digits and every other part up to two; words holds the unit
    // character that may follow each part.
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    const QChar words[6] = {u'年', u'月', u'日', u'时', u'分', u'秒'};
    // Year, month and day are required; the time parts may stop at any point, missing ones being zero.
    for (int i = 0; i < 6; ++i) {
        // Reaching the end before the hour means only the date was given. "2008年9月10日" consumes 日
        // after the day, then stops here.
        if (i >= 3 && pos == s.size())
            break;
        const auto value = readNumber(s, pos, widths[i]);
        if (!value)
            return parseFailure();
        parts[i] = *value;
        // Text that ends right after a number also ends the loop, so "2008-9-10" and
        // "2008年9月10日15时30" are both complete.
        if (pos == s.size())
            break;
        // After the seconds only 秒 may follow, not a separator.
        if (i == 5) {
            if (s[pos] != words[5])
                return parseFailure();
            ++pos;
            break;
        }
        // Only after the day (i == 2) may a space separate the date from the time.
        if (!readDelimiter(s, pos, words[i], i == 2))
            return parseFailure();
        // A delimiter after the year or the month must be followed by more text, so "2008-" and
        // "2008-9-" fail.
        if (i < 2 && pos == s.size())
            return parseFailure();
    }
    // Any character left unread, such as a trailing letter, makes the parse fail.
    if (pos != s.size())
        return parseFailure();
    const QDate date(parts[0], parts[1], parts[2]);
    // QDate and QTime reject impossible values such as 2月30日 or 24时, so these fail here instead of
    // rolling over.
    if (parts[0] < 1 || !date.isValid() || !QTime::isValid(parts[3], parts[4], parts[5], 0))
        return parseFailure();
    return civil(date, QTime(parts[3], parts[4], parts[5]));
}

QString CalendarService::textForm(const QDateTime &dateTime)
{
    const QDate d = dateTime.date();
    QString text =
        QString::number(d.year()) + u'年' + QString::number(d.month()) + u'月' + QString::number(d.day()) + u'日';
    const QTime t = dateTime.time();
    // Midnight counts as no time given, so a parsed "2008年9月10日0时" is written back without its
    // time.
    if (t != QTime(0, 0))
        text += QString::number(t.hour()) + u'时' + QString::number(t.minute()) + u'分' + QString::number(t.second()) +
                u'秒';
    return text;
}

int CalendarService::weekday(const QDate &date)
{
    // Qt numbers Monday 1 to Sunday 7. Taking that mod 7 and adding 1 moves Sunday to 1 and Monday
    // to 2.
    return date.dayOfWeek() % 7 + 1;
}

QDate CalendarService::firstDate()
{
    return kFirstDate;
}

QDate CalendarService::lastDate()
{
    return kLastDate;
}

QString CalendarService::rangeText()
{
    return QStringLiteral("%1年1月1日至%2年12月31日").arg(kFirstTermYear).arg(kLastTermYear);
}

QString CalendarService::weekdayName(const QDate &date)
{
    static const QString names = QStringLiteral("日一二三四五六");
    // weekday() - 1 indexes names, in which 日 is at position 0.
    return QStringLiteral("星期") + names[weekday(date) - 1];
}

std::optional<LunarDate> CalendarService::solarToLunar(const QDate &date)
{
    // Dates outside the common years are refused even where the lunar table alone would cover
    // them, as with the lunar 1879 days before January 1880.
    if (!inPillarRange(date))
        return std::nullopt;
    return lunarOf(date);
}

std::optional<QDate> CalendarService::lunarToSolar(int year, int month, int day, bool leap)
{
    if (year < kFirstLunarYear || year > kLastLunarYear || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    const Tables &t = tables();
    const int y = year - kFirstLunarYear;
    // A leap request counts only when this year's leap month is this month. Otherwise the ordinary
    // month is searched, so a leap flag in a year whose leap month is 0 or another number gives
    // the ordinary month's date.
    const bool wantLeap = leap && t.leapOfYear[size_t(y)] == month;
    // The scan starts at the year's first row and stops at the first row of another lunar year.
    for (size_t i = size_t(t.firstMonthOfYear[size_t(y)]); i < t.months.size() && t.months[i].year == year; ++i) {
        const LunarMonthRow &m = t.months[i];
        if (m.month == month && m.leap == wantLeap) {
            // Day 30 of a 29-day month has no date.
            if (day > m.length)
                return std::nullopt;
            return QDate::fromJulianDay(m.firstDay + day - 1);
        }
    }
    return std::nullopt;
}

int CalendarService::leapMonth(int lunarYear)
{
    if (lunarYear < kFirstLunarYear || lunarYear > kLastLunarYear)
        return 0;
    return tables().leapOfYear[size_t(lunarYear - kFirstLunarYear)];
}

std::optional<QDateTime> CalendarService::solarTermMoment(int year, int number)
{
    if (year < kFirstTermYear || year > kLastTermYear || number < 1 || number > 24)
        return std::nullopt;
    const TermMoment &m = tables().terms[size_t(year - kFirstTermYear)][size_t(number - 1)];
    // The seconds since midnight become a QTime by adding them to 00:00.
    return civil(m.date, QTime(0, 0).addSecs(m.seconds));
}

QString CalendarService::solarTermName(int number)
{
    return number >= 1 && number <= 24 ? kTermNames[number - 1] : QString();
}

QString CalendarService::pillarText(int index)
{
    if (index < 1 || index > 60)
        return {};
    return QString(kStems[stemOf(index)]) + kBranches[branchOf(index)];
}

std::optional<FourPillars> CalendarService::fourPillars(const QDateTime &moment, ZiHourSchool school)
{
    const QDate date = moment.date();
    if (!inPillarRange(date))
        return std::nullopt;
    const int hour = moment.time().hour();
    const int term = currentTerm(moment);
    const int yearIndex = yearIndexAt(moment, term);

    // Term 0 (before 小寒) and terms 23-24 (大雪, 冬至) give m = 11, the 子 month. Each following pair of
    // terms moves one month on: terms 1-2 give m = 0 (丑), and terms 3-4 (立春, 雨水) give m = 1 (寅).
    const int m = term == 0 ? 11 : (term - 1) / 2;
    const int monthBranch = m <= 10 ? m + 1 : m - 11; // 0-based: 寅 = 2 for m = 1
    // The year stem mod 5 pairs 甲 with 己, 乙 with 庚 and so on, and chooses a row of kMonthStems.
    // For a 甲 year the 寅 month reads column 2, which is 丙, giving 丙寅.
    const QChar monthStem = kMonthStems[size_t(stemOf(yearIndex) % 5)][monthBranch];
    // The stem character is turned back into its position and combined with the branch to get the
    // 1..60 index.
    const int monthIndex = indexOf(int(kStems.indexOf(monthStem)), monthBranch);

    // Days since 1 January 1901, taken mod 60. That day gives n = 0 and dayIndex 16 (己卯); each
    // later day adds one, and 60 wraps to 1.
    const qint64 n = positiveModulo(QDate(1901, 1, 1).daysTo(date), 60);
    int dayIndex = int(n > 44 ? n - 44 : n + 16);
    const int nextDayIndex = dayIndex == 60 ? 1 : dayIndex + 1;
    // From 23:00 the hour pillar is the next day's 子 hour in both schools; the day pillar moves on only when the
    // day is taken to begin at 23:00.
    if (hour == 23 && school == ZiHourSchool::NextDay)
        dayIndex = nextDayIndex;

    // 23:00 and 0:00 are the 子 hour (branch 0); after that each two hours move one branch on.
    // Hours 1-2 give 丑 (1), 3-4 give 寅 (2), and 21-22 give 亥 (11).
    const int hourBranchIndex = (hour == 23 || hour == 0) ? 0 : (hour - 1) / 2 + 1;
    // For 23:00 the hour stem comes from the next day's stem in either school; for every other
    // hour it comes from the day pillar.
    const int hourDayIndex = hour == 23 ? nextDayIndex : dayIndex;
    const QChar hourStem = kHourStems[size_t(stemOf(hourDayIndex) % 5)][hourBranchIndex];
    const int hourIndex = indexOf(int(kStems.indexOf(hourStem)), hourBranchIndex);

    return FourPillars{pillarText(yearIndex), pillarText(monthIndex), pillarText(dayIndex), pillarText(hourIndex)};
}

QString CalendarService::lunarMonthName(int month, bool leap)
{
    QString name;
    if (month == 1)
        name = QStringLiteral("正月");
    else if (month >= 2 && month <= 10)
        name = kDigits[month - 1] + QStringLiteral("月");
    else if (month == 11)
        name = QStringLiteral("冬月");
    else if (month == 12)
        name = QStringLiteral("腊月");
    else
        return {};
    return leap ? QStringLiteral("闰") + name : name;
}

QString CalendarService::lunarDayName(int day)
{
    if (day < 1 || day > 30)
        return {};
    // 10, 20 and 30 are written 初十, 二十, 三十; the prefix 廿 only stands before a digit.
    if (day == 20)
        return QStringLiteral("二十");
    static const QString prefixes = QStringLiteral("初十廿三");
    // Day 10 gives 初十, 15 gives 十五, 21 gives 廿一 and 30 gives 三十.
    const int prefix = day <= 10 ? 0 : day < 20 ? 1 : day < 30 ? 2 : 3;
    return QString(prefixes[prefix]) + kDigits[(day - 1) % 10];
}

QString CalendarService::zodiacAnimal(int index)
{
    return index < 0 || index >= kAnimals.size() ? QString() : QString(kAnimals[index]);
}

QString CalendarService::animalOfBranch(QChar branch)
{
    const qsizetype i = kBranches.indexOf(branch);
    return i < 0 ? QString() : QString(kAnimals[i]);
}

QString CalendarService::lunarYearPillar(int lunarYear)
{
    // Lunar year 4 counts as 甲子 (index 1). For 2023: 2023 - 4 = 2019, mod 60 is 39, plus 1 gives
    // 40, which is 癸卯.
    return pillarText(positiveModulo(qint64(lunarYear) - 4, 60) + 1);
}

QString CalendarService::ziHourNote(int hour, ZiHourSchool school)
{
    if (hour == 23)
        return school == ZiHourSchool::NextDay
                   ? QStringLiteral("23时属子时：本盘按“子时换日”（不分早晚子时），23时起算作次日，日柱取次日；"
                                    "另一派分早晚子时，23–24时为晚子时（夜子时），日柱仍取当日，时柱相同")
                   : QStringLiteral("23时属子时：本盘按“分早晚子时”，23–24时为晚子时（夜子时），日柱仍取当日，"
                                    "时柱取次日子时；另一派“子时换日”（不分早晚子时），23时起日柱取次日");
    if (hour == 0)
        return QStringLiteral("0时属早子时：两派（子时换日、分早晚子时）的日柱相同");
    return {};
}

QString CalendarService::formatLunar(const QDateTime &dateTime, const QString &pattern)
{
    const QDate date = dateTime.date();
    QString yearPillar, animal, monthName, dayName, lunarYear;
    // The year pillar and the animal follow 立春 and need the term table, so they stay empty outside
    // the common years. The lunar fields come from solarToLunar and are empty in the same cases.
    if (inPillarRange(date)) {
        yearPillar = pillarText(yearIndexAt(dateTime, currentTerm(dateTime)));
        animal = animalOfBranch(yearPillar[1]);
    }
    if (const auto lunar = solarToLunar(date)) {
        monthName = lunarMonthName(lunar->month, lunar->leap);
        dayName = lunarDayName(lunar->day);
        lunarYear = lunarYearPillar(lunar->year);
    }
    // Each code is replaced in turn and case matters, so %Y and %y are distinct; any other code
    // stays in the text as written.
    QString text = pattern;
    text.replace(QStringLiteral("%Y"), yearPillar);
    text.replace(QStringLiteral("%L"), lunarYear);
    text.replace(QStringLiteral("%S"), animal);
    text.replace(QStringLiteral("%M"), monthName);
    text.replace(QStringLiteral("%D"), dayName);
    text.replace(QStringLiteral("%y"), QString::number(date.year()));
    text.replace(QStringLiteral("%m"), QString::number(date.month()));
    text.replace(QStringLiteral("%d"), QString::number(date.day()));
    return text;
}

namespace {
// The day of each month (January first) on which that month's sign begins; the sign before holds the days
// before it. Every constellation text of the program is read from this one table.
constexpr int kSignStarts[12] = {20, 19, 21, 20, 21, 22, 23, 23, 23, 24, 22, 22};
} // namespace

CalendarService::ConstellationSpan CalendarService::constellationSpan(int number)
{
    if (number < 1 || number > 12)
        return {};
    // 白羊座 (1) begins in March, the third month.
    const int firstMonth = (number + 1) % 12 + 1;
    const int lastMonth = firstMonth % 12 + 1;
    const int lastDay = kSignStarts[lastMonth - 1] - 1;
    return {firstMonth, kSignStarts[firstMonth - 1], lastMonth, lastDay};
}

QString CalendarService::constellationOf(int month, int day)
{
    // Position m-1 in names is the sign that begins in month m. A day before that month's start
    // day still belongs to the sign that began in the month before.
    const int *starts = kSignStarts;
    static const QStringList names =
        QStringLiteral("水瓶座 双鱼座 白羊座 金牛座 双子座 巨蟹座 狮子座 处女座 天秤座 天蝎座 "
                       "射手座 摩羯座")
            .split(QLatin1Char(' '));
    if (month < 1 || month > 12)
        return {};
    // January's earlier sign is 摩羯座 at the end of the list, which names[month - 2] could not
    // reach; the 20 here is the same as kSignStarts[0].
    if (month == 1)
        return day < 20 ? names[11] : names[0];
    // For 8月23日 the start day 23 has been reached, which gives 处女座; 8月22日 gives 狮子座.
    return day >= starts[month - 1] ? names[month - 1] : names[month - 2];
}

int CalendarService::constellationNumber(int month, int day)
{
    static const QStringList numbered = QStringLiteral("白羊座 金牛座 双子座 巨蟹座 狮子座 处女座 天秤座 天蝎座 射手座 "
                                                       "摩羯座 水瓶座 双鱼座")
                                            .split(QLatin1Char(' '));
    // A leap year knows every day a month can have: 29 February stays 双鱼座 in every year, 31 April is no day.
    if (!QDate(2000, month, day).isValid())
        return 0;
    // The name is looked up again in the 白羊-first order to turn the 水瓶-first result into a number.
    return int(numbered.indexOf(constellationOf(month, day))) + 1;
}

QString CalendarService::hourBranch(int hour)
{
    // Stored as the program's table: one "branch hour" line per clock hour, searched for the first matching hour.
    static const QString table = [] {
        QStringList lines;
        for (int h = 0; h < 24; ++h) {
            // Hours map to branches as in fourPillars: 23 and 0 give 子, then each branch takes two
            // hours.
            const int b = (h == 23 || h == 0) ? 0 : (h - 1) / 2 + 1;
            lines << QString(kBranches[b]) + u' ' + QString::number(h);
        }
        return lines.join(QStringLiteral("\r\n"));
    }();
    // Lines are split on the same \r\n they were joined with, and the first line whose number
    // equals hour wins. Hours such as -1 or 24 match no line.
    for (const QString &line : table.split(QStringLiteral("\r\n"))) {
        const qsizetype space = line.indexOf(u' ');
        if (line.mid(space + 1).toInt() == hour)
            return line.left(space);
    }
    return QStringLiteral("未知");
}

} // namespace lumio
