#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace lumio {

/// A date of the Chinese lunar calendar.
struct LunarDate
{
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..30
    bool leap = false;

    friend bool operator==(const LunarDate &, const LunarDate &) = default;
};

/// The four sexagenary pillars of a moment, each two characters such as "戊子".
struct FourPillars
{
    QString year, month, day, hour;

    friend bool operator==(const FourPillars &, const FourPillars &) = default;
};

/// Where the hour 23:00-23:59 belongs. NextDay: the day begins at 23:00 (子时换日, no early/late 子时), so the day
/// pillar is the next day's. SameDay: 23:00-24:00 is the late 子时 (晚子时) of the civil day, which keeps its day
/// pillar; the hour pillar is the next day's 子 hour in both.
enum class ZiHourSchool { NextDay, SameDay };

/// Date arithmetic of every date-based feature: date texts, lunar calendar, solar terms, pillars, constellations.
/// Date-times are civil times without a zone (held as UTC so no daylight-saving rule can touch them).
class CalendarService final
{
public:
    CalendarService() = delete;

    /// The text form of a failed parse.
    static QString parseFailureText() { return QStringLiteral("100年1月1日"); }
    /// The date-time a failed parse returns: 1 January of year 100, midnight.
    static QDateTime parseFailure();
    /// A civil date-time (held as UTC).
    static QDateTime civil(const QDate &date, const QTime &time = QTime(0, 0));

    /// Strictly parses "2008年9月10日15时", "2008-9-10", "2008/09/10 15:30:00" and the like; failure gives
    /// parseFailure().
    static QDateTime parseDateText(const QString &text);
    /// "2008年9月10日" at midnight, else with "15时0分0秒" appended; no leading zeros.
    static QString textForm(const QDateTime &dateTime);
    /// 1 = Sunday .. 7 = Saturday.
    static int weekday(const QDate &date);
    /// "星期日" .. "星期六".
    static QString weekdayName(const QDate &date);

    /// First and last Gregorian day of the lunar calendar and the four pillars (the tables' common years).
    static QDate firstDate();
    static QDate lastDate();
    /// "1880年1月1日至2079年12月31日", for messages about dates outside the range.
    static QString rangeText();
    /// The lunar date of a Gregorian date from firstDate() to lastDate().
    static std::optional<LunarDate> solarToLunar(const QDate &date);
    /// The Gregorian date of a lunar date of the years 1879..2079; a leap flag on a month that is not leap is ignored.
    static std::optional<QDate> lunarToSolar(int year, int month, int day, bool leap);
    /// The leap month of a lunar year 1879..2079, 0 when it has none.
    static int leapMonth(int lunarYear);

    /// The moment of solar term `number` (1 = 小寒 .. 24 = 冬至) of a Gregorian year 1880..2079, China Standard Time.
    static std::optional<QDateTime> solarTermMoment(int year, int number);
    /// The name of solar term `number` (1 = 小寒 .. 24 = 冬至).
    static QString solarTermName(int number);

    /// The four pillars of a moment from firstDate() to lastDate() by the solar-term rules.
    static std::optional<FourPillars> fourPillars(const QDateTime &moment, ZiHourSchool school = ZiHourSchool::NextDay);
    /// The stem-branch of a lunar year (the year of 正月初一, not of 立春): 2023 gives 癸卯.
    static QString lunarYearPillar(int lunarYear);
    /// What a chart says about the 子时 schools for a clock hour: a sentence for 23 and 0, empty otherwise.
    static QString ziHourNote(int hour, ZiHourSchool school);
    /// The text of sexagenary index 1 (甲子) .. 60 (癸亥).
    static QString pillarText(int index);

    /// The default pattern of formatLunar.
    static QString defaultLunarPattern() { return QStringLiteral("%Y年(%S)%M%D %y-%m-%d"); }
    /// Replaces %Y (year pillar, from 立春), %L (the lunar year's stem-branch, from 正月初一), %S (animal), %M and %D
    /// (lunar month and day names), %y %m %d (Gregorian numbers).
    static QString formatLunar(const QDateTime &dateTime, const QString &pattern = defaultLunarPattern());
    /// "正月" .. "十月", "冬月", "腊月", with "闰" before a leap month.
    static QString lunarMonthName(int month, bool leap);
    /// "初一" .. "初十", "十一" .. "十九", "二十", "廿一" .. "廿九", "三十".
    static QString lunarDayName(int day);
    /// The zodiac animal of a branch character ("子" gives "鼠").
    static QString animalOfBranch(QChar branch);
    /// The zodiac animal in the cycle's order, 0 (鼠) .. 11 (猪); empty for any other number.
    static QString zodiacAnimal(int index);

    /// The Western constellation of a birthday, for example "处女座".
    static QString constellationOf(int month, int day);
    /// The constellation of a month and day, numbered 1 (白羊座) .. 12 (双鱼座); 0 for a day no month has (4月31日).
    static int constellationNumber(int month, int day);
    /// The dates of constellation `number` (1 白羊座 .. 12 双鱼座) as the one table of every feature counts them:
    /// first and last month and day, for example {11, 22, 12, 21} for 射手座; zeros outside 1..12.
    struct ConstellationSpan
    {
        int firstMonth = 0, firstDay = 0, lastMonth = 0, lastDay = 0;
    };
    static ConstellationSpan constellationSpan(int number);
    /// The branch character of a clock hour 0..23, "未知" for any other number.
    static QString hourBranch(int hour);
};

} // namespace lumio
