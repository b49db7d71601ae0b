/*
 * Drives the calendar service and the Bazi analysis through Qt Test, checking date-text parsing,
 * weekdays, four pillars around solar terms and the 子 hour, lunar conversion both ways, lunar
 * formatting and names, constellations, hour branches, the sixty pillars with their 纳音,
 * element-needs analysis and BaziAnalysis text and page output. Most checks are data-driven: a
 * _data slot declares columns and fills rows, and the slot of the same name QFETCHes each row and
 * compares one result. The helpers at() and pillarsText() keep rows short by building civil
 * moments from plain numbers and flattening a chart into one comparable string. Tests that fix the
 * current time through clock::setNow depend on cleanup() running after every test function, so a
 * fixed "now" never reaches a later test.
 */
#include "base/Clock.h"
#include "base/GbkText.h"
#include "calendar/BaziAnalysis.h"
#include "calendar/BaziElementNeeds.h"
#include "calendar/CalendarService.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace lumio;
using CS = CalendarService;

namespace {

// Builds every test moment through CS::civil rather than a bare QDateTime, so rows use the same
// kind of moment the service makes itself; minute and second default to zero, so at(2008, 9, 10,
// 15) is 15:00:00 on 10 September 2008.
QDateTime at(int y, int m, int d, int h, int min = 0, int s = 0)
{
    return CS::civil(QDate(y, m, d), QTime(h, min, s));
}

// Joins year, month, day and hour pillars with single spaces so a whole chart compares as one
// string; an empty optional becomes "none", which the out-of-range rows of fourPillars_data
// expect.
QString pillarsText(const std::optional<FourPillars> &p)
{
    return p ? QStringList{p->year, p->month, p->day, p->hour}.join(u' ') : QStringLiteral("none");
}

// The exact text BaziAnalysis::run gives for 2008-09-10 15:00: CRLF line ends, a blank line
// between entries and a single CRLF after the last. baziFullExample compares against it, and
// baziFailureKeepsPrevious expects analysisText to still equal it after a failed run.
const QString kFullExample = QStringLiteral("公历：2008年9月10日15时(星期三)\r\n\r\n"
                                            "农历：戊子年八月十一日申时\r\n\r\n"
                                            "春节：2月7日\r\n\r\n"
                                            "天运五行：火\r\n\r\n"
                                            "纳音：霹雳火 石榴木 桑柘木 石榴木\r\n\r\n"
                                            "八字：戊子 辛酉 癸丑 庚申\r\n\r\n"
                                            "五行：土水 金金 水土 金金 (五行缺木火)\r\n\r\n"
                                            "生肖：鼠\r\n");

} // namespace

class TestCalendar : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function; it makes the same clock::setNow({}) call that
    // constellationNumberHoldsInEveryYear makes at its end, so a test that fails midway still
    // cannot leave its fixed time behind.
    void cleanup() { clock::setNow({}); }

    void parseDateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("form"); // text form of the result; "100年1月1日" is failure
        QTest::newRow("chosen") << u"2008年9月10日15时"_qs << u"2008年9月10日15时0分0秒"_qs;
        // A parsed time of exactly 00:00:00 prints as the date alone, so "0时" and a bare date give
        // the same form, while any nonzero hour prints hour, minute and second even when the last
        // two are zero.
        QTest::newRow("midnight") << u"2008年9月10日0时"_qs << u"2008年9月10日"_qs;
        QTest::newRow("date only") << u"2008年9月10日"_qs << u"2008年9月10日"_qs;
        // Hyphens, colons and one space separate fields as well as 年月日时分秒 do; the full-width row
        // shows that full-width digits, ／ and ． are read too.
        QTest::newRow("separators") << u"2008-09-10 15:30:20"_qs << u"2008年9月10日15时30分20秒"_qs;
        QTest::newRow("all words") << u"2008年9月10日15时30分20秒"_qs << u"2008年9月10日15时30分20秒"_qs;
        QTest::newRow("full width") << u"２００８／９．１０"_qs << u"2008年9月10日"_qs;
        // A short year is taken as written and not widened to a century, so "8" stays year 8.
        QTest::newRow("short year") << u"8/1/2"_qs << u"8年1月2日"_qs;
        QTest::newRow("leap day") << u"2008年2月29日0时"_qs << u"2008年2月29日"_qs;
        // From here every row must fail: a day the month lacks, hour 24, minute 60, a word for the
        // hour, a missing day, oversized fields, trailing characters, a separator after the
        // seconds, two spaces, year zero and empty input.
        QTest::newRow("no leap day") << u"2009年2月29日0时"_qs << u"100年1月1日"_qs;
        QTest::newRow("31 April") << u"2008年4月31日15时"_qs << u"100年1月1日"_qs;
        QTest::newRow("hour 24") << u"2008年9月10日24时"_qs << u"100年1月1日"_qs;
        QTest::newRow("minute 60") << u"2008-9-10 1:60"_qs << u"100年1月1日"_qs;
        QTest::newRow("unknown hour") << u"2008年9月10日未知时"_qs << u"100年1月1日"_qs;
        QTest::newRow("no day") << u"2008年9月"_qs << u"100年1月1日"_qs;
        QTest::newRow("five-digit year") << u"20081年1月1日"_qs << u"100年1月1日"_qs;
        QTest::newRow("three-digit month") << u"2008年009月1日"_qs << u"100年1月1日"_qs;
        QTest::newRow("trailing text") << u"2008年9月10日15时x"_qs << u"100年1月1日"_qs;
        QTest::newRow("after seconds") << u"2008-9-10 1:2:3:"_qs << u"100年1月1日"_qs;
        QTest::newRow("two spaces") << u"2008-9-10  1"_qs << u"100年1月1日"_qs;
        QTest::newRow("year zero") << u"0-1-1"_qs << u"100年1月1日"_qs;
        QTest::newRow("empty") << QString() << u"100年1月1日"_qs;
    }
    void parseDateText()
    {
        QFETCH(QString, text);
        QFETCH(QString, form);
        // Passing the result through textForm lets both valid dates and the failure value compare
        // as plain text.
        QCOMPARE(CS::textForm(CS::parseDateText(text)), form);
    }

    void weekdays()
    {
        // Weekday numbering starts at 1 on Sunday: Sunday 2008-09-07 gives 1, so Wednesday
        // 2008-09-10 gives 4.
        QCOMPARE(CS::weekday(QDate(2008, 9, 10)), 4);
        QCOMPARE(CS::weekdayName(QDate(2008, 9, 10)), u"星期三"_qs);
        QCOMPARE(CS::weekday(QDate(2008, 9, 7)), 1);
        QCOMPARE(CS::weekdayName(QDate(2008, 9, 7)), u"星期日"_qs);
        QCOMPARE(CS::weekdayName(QDate(2008, 9, 13)), u"星期六"_qs);
    }

    void fourPillars_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("pillars");
        // 立春 2008 falls between 19:00 and 20:00 on 4 February, so the year and month pillars
        // switch between these two rows while the day and hour pillars stay 甲戌 甲戌.
        QTest::newRow("before 立春") << at(2008, 2, 4, 19) << u"丁亥 癸丑 甲戌 甲戌"_qs;
        QTest::newRow("after 立春") << at(2008, 2, 4, 20) << u"戊子 甲寅 甲戌 甲戌"_qs;
        // 1 January 2000 lies before 小寒, so the month pillar is still the 子 month 丙子 of year 己卯.
        QTest::newRow("before 小寒") << at(2000, 1, 1, 12) << u"己卯 丙子 戊午 戊午"_qs;
        // Under the default school 23:00 already counts as the next day: the day pillar moves from
        // 戊午 to 己未 and the hour is that day's 甲子.
        QTest::newRow("23 belongs to next day") << at(2000, 1, 1, 23) << u"己卯 丙子 己未 甲子"_qs;
        QTest::newRow("example") << at(2008, 9, 10, 15) << u"戊子 辛酉 癸丑 庚申"_qs;
        // 癸亥 is the last of the sixty day pillars; one hour later the 23:00 rule moves the day to
        // 甲子, so the day index must wrap from 60 to 1.
        QTest::newRow("day 癸亥") << at(1901, 4, 15, 22) << u"辛丑 壬辰 癸亥 癸亥"_qs;
        QTest::newRow("day index wraps") << at(1901, 4, 15, 23) << u"辛丑 壬辰 甲子 甲子"_qs;
        QTest::newRow("1901-02-19") << at(1901, 2, 19, 0) << u"辛丑 庚寅 戊辰 壬子"_qs;
        QTest::newRow("2048-12-31") << at(2048, 12, 31, 23) << u"戊辰 甲子 丙子 戊子"_qs;
        // Beyond the old table's ends; checked against lunar-javascript's EightChar.
        QTest::newRow("2049-08-07") << at(2049, 8, 7, 8) << u"己巳 辛未 甲寅 戊辰"_qs;
        QTest::newRow("1895-02-04") << at(1895, 2, 4, 12) << u"乙未 戊寅 壬午 丙午"_qs;
        // 1880-01-01 00:00 and 2079-12-31 22:00 are the ends of the supported range, and a moment
        // on either side returns an empty optional.
        QTest::newRow("first day") << at(1880, 1, 1, 0) << u"己卯 丙子 己丑 甲子"_qs;
        QTest::newRow("last day") << at(2079, 12, 31, 22) << u"己亥 丙子 丁巳 辛亥"_qs;
        QTest::newRow("too early") << at(1879, 12, 31, 12) << u"none"_qs;
        QTest::newRow("too late") << at(2080, 1, 1, 0) << u"none"_qs;
    }
    void fourPillars()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, pillars);
        // The expected column already holds the space-joined form, so pillarsText turns an empty
        // optional into "none" for the comparison.
        QCOMPARE(pillarsText(CS::fourPillars(moment)), pillars);
    }

    void lateZiHourKeepsTheDay()
    {
        // 23:00 under the other school: the day stays, the hour is still the next day's 子 hour.
        QCOMPARE(pillarsText(CS::fourPillars(at(2000, 1, 1, 23), ZiHourSchool::SameDay)), u"己卯 丙子 戊午 甲子"_qs);
        QCOMPARE(pillarsText(CS::fourPillars(at(1901, 4, 15, 23), ZiHourSchool::SameDay)), u"辛丑 壬辰 癸亥 甲子"_qs);
        // Before 23:00 the schools agree.
        for (int h : {0, 12, 22})
            QCOMPARE(pillarsText(CS::fourPillars(at(2000, 1, 1, h), ZiHourSchool::SameDay)),
                     pillarsText(CS::fourPillars(at(2000, 1, 1, h))));
        // ziHourNote gives a note for hours 23 and 0, with wording that depends on the school, and
        // an empty string for other hours such as 1.
        QVERIFY(CS::ziHourNote(23, ZiHourSchool::NextDay).contains(u"子时换日"_qs));
        QVERIFY(CS::ziHourNote(23, ZiHourSchool::SameDay).contains(u"晚子时"_qs));
        QVERIFY(CS::ziHourNote(0, ZiHourSchool::NextDay).contains(u"早子时"_qs));
        QVERIFY(CS::ziHourNote(1, ZiHourSchool::NextDay).isEmpty());

        // A fresh BaziAnalysis uses the next-day reading, as the 己未 day pillar shows, and writes
        // the 子时 line directly after the 八字 line.
        BaziAnalysis a;
        QVERIFY(a.run(u"2000"_qs, u"1"_qs, u"1"_qs, u"23"_qs)
                    .contains(u"八字：己卯 丙子 己未 甲子\r\n\r\n子时：23时属子时"_qs));
        // The school set here stays on the object for every later run, so the 15:00 run below also
        // uses SameDay and must print no 子时 line at all.
        a.setZiHourSchool(ZiHourSchool::SameDay);
        const QString late = a.run(u"2000"_qs, u"1"_qs, u"1"_qs, u"23"_qs);
        QVERIFY2(late.contains(u"八字：己卯 丙子 戊午 甲子\r\n\r\n子时：23时属子时：本盘按“分早晚子时”"_qs),
                 qPrintable(late));
        QVERIFY(!a.run(u"2000"_qs, u"1"_qs, u"1"_qs, u"15"_qs).contains(u"子时："_qs));
    }

    void lunarDateNamesTheLunarYear()
    {
        // Between 立春 and New Year (and New Year and 立春) the lunar date keeps its own year.
        BaziAnalysis a;
        // 2023-01-25 lies after lunar New Year but before 立春: the lunar date already names 癸卯,
        // while the year pillar in the profile is still 壬寅.
        QVERIFY(a.run(u"2023"_qs, u"1"_qs, u"25"_qs, u"12"_qs).contains(u"农历：癸卯年正月初四日午时\r\n"_qs));
        QCOMPARE(a.profile().lunarYear, u"癸卯年"_qs);
        QCOMPARE(a.profile().yearPillar, u"壬寅"_qs);
        // 2024-02-05 is the reverse case: after 立春 the year pillar is 甲辰, but the lunar date is
        // still 腊月 of 癸卯.
        QVERIFY(a.run(u"2024"_qs, u"2"_qs, u"5"_qs, u"12"_qs).contains(u"农历：癸卯年腊月廿六日午时\r\n"_qs));
        QCOMPARE(a.profile().yearPillar, u"甲辰"_qs);
    }

    void earlyMonthsFollowBeijingLocalTime()
    {
        // Before 1929 a month begins on its new moon's date in Beijing local mean time (new moons 23:41, 23:55 and
        // 23:52 local time); the library's printed almanacs had the day after.
        QCOMPARE(*CS::solarToLunar(QDate(1880, 11, 2)), (LunarDate{1880, 10, 1, false}));
        QCOMPARE(*CS::solarToLunar(QDate(1887, 3, 24)), (LunarDate{1887, 3, 1, false}));
        QCOMPARE(*CS::solarToLunar(QDate(1906, 4, 23)), (LunarDate{1906, 4, 1, false}));
        // Those the almanacs already reckoned so stay.
        QCOMPARE(*CS::solarToLunar(QDate(1914, 11, 17)), (LunarDate{1914, 10, 1, false}));
        QCOMPARE(*CS::solarToLunar(QDate(1896, 2, 13)), (LunarDate{1896, 1, 1, false}));
    }

    void termMomentToTheSecond()
    {
        // A birth at the very second of 立春 is after it; one second earlier is before.
        const QDateTime term = *CS::solarTermMoment(2008, 3);
        QCOMPARE(term.date(), QDate(2008, 2, 4));
        QVERIFY(term.time() > QTime(19, 0) && term.time() < QTime(19, 1));
        // The term moment itself counts as after 立春; one second earlier, both the year and the
        // month pillar are still the old ones, 丁亥 and 癸丑.
        QCOMPARE(CS::fourPillars(term)->year, u"戊子"_qs);
        QCOMPARE(CS::fourPillars(term.addSecs(-1))->year, u"丁亥"_qs);
        QCOMPARE(CS::fourPillars(term.addSecs(-1))->month, u"癸丑"_qs);
        QCOMPARE(CS::solarTermName(3), u"立春"_qs);
        QCOMPARE(CS::solarTermMoment(2008, 24)->date(), QDate(2008, 12, 21));
        // Term moments exist for 1880 through 2079 only; the year on either side returns an empty
        // optional.
        QVERIFY(CS::solarTermMoment(1880, 1));
        QVERIFY(CS::solarTermMoment(2079, 24));
        QVERIFY(!CS::solarTermMoment(1879, 24));
        QVERIFY(!CS::solarTermMoment(2080, 1));
        // Every year's terms run in order within the year.
        for (int y = 1880; y <= 2079; ++y) {
            QCOMPARE(CS::solarTermMoment(y, 1)->date().month(), 1);
            for (int n = 2; n <= 24; ++n)
                QVERIFY2(*CS::solarTermMoment(y, n - 1) < *CS::solarTermMoment(y, n), qPrintable(QString::number(y)));
        }
    }

    void lunarConversion()
    {
        // The first supported solar day falls on day 20 of month 11 of lunar year 1879, so lunar
        // year 1879 converts back, while 1878 gives an empty result.
        QCOMPARE(*CS::solarToLunar(QDate(2008, 9, 10)), (LunarDate{2008, 8, 11, false}));
        QCOMPARE(*CS::solarToLunar(QDate(1901, 2, 19)), (LunarDate{1901, 1, 1, false}));
        QCOMPARE(*CS::solarToLunar(QDate(2023, 3, 22)), (LunarDate{2023, 2, 1, true}));
        QCOMPARE(*CS::solarToLunar(QDate(1880, 1, 1)), (LunarDate{1879, 11, 20, false}));
        QCOMPARE(*CS::solarToLunar(QDate(2079, 12, 31)), (LunarDate{2079, 12, 9, false}));
        QVERIFY(!CS::solarToLunar(QDate(1879, 12, 31)));
        QVERIFY(!CS::solarToLunar(QDate(2080, 1, 1)));
        QCOMPARE(CS::lunarToSolar(2008, 1, 1, false), QDate(2008, 2, 7));
        // With the same month and day, the leap flag selects between the leap 二月 of 2023 (22
        // March) and the ordinary one (20 February).
        QCOMPARE(CS::lunarToSolar(2023, 2, 1, true), QDate(2023, 3, 22));
        QCOMPARE(CS::lunarToSolar(2023, 2, 1, false), QDate(2023, 2, 20));
        // A leap flag on a month that is not leap is ignored.
        QCOMPARE(CS::lunarToSolar(2008, 8, 11, true), QDate(2008, 9, 10));
        // leapMonth gives the number of the month that has a leap copy in that lunar year, or 0
        // when there is none.
        QCOMPARE(CS::leapMonth(2023), 2);
        QCOMPARE(CS::leapMonth(2008), 0);
        QVERIFY(CS::lunarToSolar(2079, 12, 1, false));
        QCOMPARE(CS::lunarToSolar(1900, 1, 1, false), QDate(1900, 1, 31));
        QVERIFY(!CS::lunarToSolar(1878, 1, 1, false));
        QVERIFY(!CS::lunarToSolar(2080, 1, 1, false));
        // Month 13 and a day past the month's length both give an empty result rather than rolling
        // over into the next month.
        QVERIFY(!CS::lunarToSolar(2008, 13, 1, false));
        // 正月 of 2008 has 30 days, 二月 29: day 30 of 二月 does not exist.
        QCOMPARE(CS::lunarToSolar(2008, 1, 30, false), QDate(2008, 3, 7));
        QVERIFY(!CS::lunarToSolar(2008, 2, 30, false));
    }

    void lunarRoundTrips()
    {
        // A fixed seed makes the same 2000 dates come up on each run, so a failure can be
        // reproduced; bounded(n) gives 0 to n−1, so first + offset covers first through last
        // inclusive.
        QRandomGenerator random(20080910);
        const qint64 first = CS::firstDate().toJulianDay();
        const qint64 last = CS::lastDate().toJulianDay();
        for (int i = 0; i < 2000; ++i) {
            const QDate d = QDate::fromJulianDay(first + qint64(random.bounded(quint64(last - first + 1))));
            const LunarDate l = *CS::solarToLunar(d);
            // Solar to lunar and back must return the same day for every sampled date.
            QCOMPARE(CS::lunarToSolar(l.year, l.month, l.day, l.leap), d);
            // The next day is the next lunar day, or day 1 of the next month after day 29 or 30.
            if (d.toJulianDay() == last)
                continue;
            const LunarDate n = *CS::solarToLunar(d.addDays(1));
            // Lunar months have 29 or 30 days, so a new month may only start after day 29 or 30;
            // any other step must keep year, month and leap flag and add one to the day.
            if (n.day == 1)
                QVERIFY(l.day == 29 || l.day == 30);
            else
                QCOMPARE(n, (LunarDate{l.year, l.month, l.day + 1, l.leap}));
        }
    }

    void formatLunar_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // The placeholders stand for: %Y the year pillar (which changes at 立春), %S the zodiac
        // animal of that pillar, %M and %D the lunar month and day names, and %L the lunar year
        // name. The default pattern adds the civil date with unpadded month and day.
        QTest::newRow("default") << at(2008, 9, 10, 15) << CS::defaultLunarPattern()
                                 << u"戊子年(鼠)八月十一 2008-9-10"_qs;
        QTest::newRow("day 20") << at(2008, 9, 19, 0) << u"%M%D"_qs << u"八月二十"_qs;
        QTest::newRow("day 30") << at(2008, 3, 7, 0) << u"%M%D"_qs << u"正月三十"_qs;
        QTest::newRow("冬月") << at(2000, 1, 1, 12) << u"%Y年%M%D"_qs << u"己卯年冬月廿五"_qs;
        QTest::newRow("leap month") << at(2023, 3, 22, 0) << u"%M%D日"_qs << u"闰二月初一日"_qs;
        // Between 立春 and New Year: the new year's pillar with the old year's 腊月.
        QTest::newRow("after 立春") << at(2008, 2, 5, 0) << u"%Y年%M%D %S"_qs << u"戊子年腊月廿九 鼠"_qs;
        QTest::newRow("before 立春") << at(2008, 2, 4, 19) << u"%Y年(%S)"_qs << u"丁亥年(猪)"_qs;
        // %L names the lunar year, which changes at New Year, not at 立春.
        QTest::newRow("lunar year after New Year")
            << at(2023, 1, 25, 12) << u"%L年%M%D %Y"_qs << u"癸卯年正月初四 壬寅"_qs;
        QTest::newRow("lunar year after 立春") << at(2024, 2, 5, 12) << u"%L年%M%D %Y"_qs << u"癸卯年腊月廿六 甲辰"_qs;
        // 1 January 1880 belongs to lunar year 1879, whose name is 己卯.
        QTest::newRow("first lunar year") << at(1880, 1, 1, 0) << u"%L年%M%D"_qs << u"己卯年冬月二十"_qs;
    }
    void formatLunar()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(CS::formatLunar(moment, pattern), text);
    }

    void lunarNames()
    {
        // Months 11 and 12 have their own names, 冬月 and 腊月, and a leap month takes the prefix 闰.
        const QStringList months{u"正月"_qs, u"二月"_qs, u"三月"_qs, u"四月"_qs, u"五月"_qs, u"六月"_qs,
                                 u"七月"_qs, u"八月"_qs, u"九月"_qs, u"十月"_qs, u"冬月"_qs, u"腊月"_qs};
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(CS::lunarMonthName(m, false), months[m - 1]);
        QCOMPARE(CS::lunarMonthName(4, true), u"闰四月"_qs);
        // Day names use 初 for days 1 to 10, 廿 for 21 to 29, and the plain forms 十一 to 二十 and 三十.
        const QStringList days =
            QStringLiteral("初一 初二 初三 初四 初五 初六 初七 初八 初九 初十 十一 十二 十三 十四 十五 "
                           "十六 十七 十八 十九 二十 廿一 廿二 廿三 廿四 廿五 廿六 廿七 廿八 廿九 三十")
                .split(u' ');
        for (int d = 1; d <= 30; ++d)
            QCOMPARE(CS::lunarDayName(d), days[d - 1]);
    }

    void constellations_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("name");
        // Each sign's first day is inclusive: 1-19 is still 摩羯座 and 1-20 begins 水瓶座, and the year
        // wraps to 摩羯座 again from 12-22.
        QTest::newRow("1-19") << 1 << 19 << u"摩羯座"_qs;
        QTest::newRow("1-20") << 1 << 20 << u"水瓶座"_qs;
        QTest::newRow("2-18") << 2 << 18 << u"水瓶座"_qs;
        QTest::newRow("2-19") << 2 << 19 << u"双鱼座"_qs;
        QTest::newRow("3-20") << 3 << 20 << u"双鱼座"_qs;
        QTest::newRow("3-21") << 3 << 21 << u"白羊座"_qs;
        QTest::newRow("9-10") << 9 << 10 << u"处女座"_qs;
        QTest::newRow("10-23") << 10 << 23 << u"天秤座"_qs;
        QTest::newRow("10-24") << 10 << 24 << u"天蝎座"_qs;
        QTest::newRow("12-21") << 12 << 21 << u"射手座"_qs;
        QTest::newRow("12-22") << 12 << 22 << u"摩羯座"_qs;
    }
    void constellations()
    {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, name);
        QCOMPARE(CS::constellationOf(month, day), name);
    }

    void constellationNumberHoldsInEveryYear()
    {
        // The current time is fixed before each check, so the result cannot depend on the year the
        // test runs in. Numbers count from 白羊座 as 1, so 金牛座 from 4-20 is 2, 摩羯座 is 10, 水瓶座 is 11
        // and 双鱼座 is 12.
        clock::setNow([] { return QDateTime(QDate(2008, 6, 1), QTime(12, 0)); });
        QCOMPARE(CS::constellationNumber(3, 21), 1);
        QCOMPARE(CS::constellationNumber(4, 19), 1);
        QCOMPARE(CS::constellationNumber(4, 20), 2);
        QCOMPARE(CS::constellationNumber(1, 19), 10);
        QCOMPARE(CS::constellationNumber(1, 20), 11);
        // 29 February is 双鱼座 in a common year too (it once fell back to 1 January there).
        for (int year : {2008, 2009, 2010, 2011}) {
            clock::setNow([year] { return QDateTime(QDate(year, 6, 1), QTime(12, 0)); });
            QCOMPARE(CS::constellationNumber(2, 29), 12);
        }
        // A day no month has is no constellation.
        QCOMPARE(CS::constellationNumber(4, 31), 0);
        QCOMPARE(CS::constellationNumber(2, 30), 0);
        QCOMPARE(CS::constellationNumber(13, 1), 0);
        clock::setNow({});
    }

    void hourBranches()
    {
        // Hours 23 and 0 are both 子; after that each branch covers an odd hour and the even hour
        // after it, so 1 and 2 are 丑, up to 21 and 22 for 亥.
        const QString expected = QStringLiteral("子丑丑寅寅卯卯辰辰巳巳午午未未申申酉酉戌戌亥亥子");
        for (int h = 0; h < 24; ++h)
            QCOMPARE(CS::hourBranch(h), QString(expected[h]));
        // Hours outside 0 to 23 give 未知.
        QCOMPARE(CS::hourBranch(24), u"未知"_qs);
        QCOMPARE(CS::hourBranch(-1), u"未知"_qs);
    }

    void pillarTexts()
    {
        // pillarText numbers the sixty pillars from 1: 1 is 甲子, 16 己卯, 38 辛丑 and 60 癸亥, and 61
        // gives an empty string.
        QCOMPARE(CS::pillarText(1), u"甲子"_qs);
        QCOMPARE(CS::pillarText(16), u"己卯"_qs);
        QCOMPARE(CS::pillarText(38), u"辛丑"_qs);
        QCOMPARE(CS::pillarText(60), u"癸亥"_qs);
        QVERIFY(CS::pillarText(61).isEmpty());
    }

    void nayinTable()
    {
        // Each of the 30 entries names two consecutive pillars and their shared 纳音, so pillars
        // 2k−1 and 2k both map to entry k−1 through (i − 1) / 2.
        const QStringList entries = nayinTableText().split(u'，');
        QCOMPARE(entries.size(), 31); // the last entry's separator leaves an empty tail
        QVERIFY(nayinTableText().startsWith(u"甲子乙丑海中金，丙寅丁卯炉中火，\r\n\r\n戊辰己巳大林木，"_qs));
        for (int i = 1; i <= 60; ++i) {
            const auto n = nayinOf(CS::pillarText(i));
            QVERIFY(n);
            // Entries are trimmed because the table text carries CRLF breaks between some entries,
            // as the startsWith check shows.
            QCOMPARE(n->entry, entries[(i - 1) / 2].trimmed());
            // The 纳音 name is the entry's last three characters and its element the last one:
            // 戊子己丑霹雳火 gives 霹雳火 and 火.
            QCOMPARE(n->name, n->entry.right(3));
            QCOMPARE(n->element, n->entry.right(1));
        }
        QCOMPARE(nayinOf(u"戊子"_qs)->entry, u"戊子己丑霹雳火"_qs);
        QCOMPARE(nayinOf(u"癸丑"_qs)->name, u"桑柘木"_qs);
        // All thirty names, two pillars each, as the classical table has them.
        const QStringList names =
            QStringLiteral("海中金 炉中火 大林木 路旁土 剑锋金 山头火 涧下水 城头土 白蜡金 杨柳木 "
                           "泉中水 屋上土 霹雳火 松柏木 长流水 沙中金 山下火 平地木 壁上土 金箔金 "
                           "覆灯火 天河水 大驿土 钗钏金 桑柘木 大溪水 沙中土 天上火 石榴木 大海水")
                .split(u' ');
        for (int i = 1; i <= 60; ++i)
            QCOMPARE(nayinOf(CS::pillarText(i))->name, names[(i - 1) / 2]);
        // 甲丑 pairs a yang stem with a yin branch, which no pillar of the sixty does, so nayinOf
        // returns empty.
        QVERIFY(!nayinOf(u"甲丑"_qs));
    }

    // Charts of the classical casebooks with the book's verdict on strength and useful element (用神). Rows marked
    // with a reason are where our method and the book part, and why; "—" is a chapter that rules on the useful
    // element only. The verdicts are taken from the chapters named, from memory of the public texts: 滴天髓 and
    // 任铁樵's commentary (阐微), 子平真诠 (with 徐乐吾's notes), 穷通宝鉴's month-by-month rules. The method agrees
    // on strength in 13 of the 14 rows with a verdict and on the useful element in 15 of 18; it parts where 穷通宝鉴
    // reads a stem by its own nature (丙 as the sun regaining strength at 冬至) or orders restraint before warmth
    // (壬 with 阳刃 wants 戊 first, 癸 in summer 庚辛 first), since the method puts 调候 first in deep winter and high
    // summer and weighs a stem only by its element.
    void casebookCharts_data()
    {
        QTest::addColumn<QString>("pillars");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("bookStrength");
        QTest::addColumn<QString>("bookUseful");
        QTest::addColumn<QString>("ourStrength");
        QTest::addColumn<QString>("ourUseful");
        QTest::addColumn<QString>("why");
        // Turns the UTF-16 literals into QString columns; why defaults to empty, which marks a row
        // where the method agrees with the book.
        const auto row = [](const char *name, const char16_t *pillars, const char16_t *source, const char16_t *bookS,
                            const char16_t *bookU, const char16_t *ourS, const char16_t *ourU,
                            const char16_t *why = u"") {
            QTest::newRow(name) << QString::fromUtf16(pillars) << QString::fromUtf16(source)
                                << QString::fromUtf16(bookS) << QString::fromUtf16(bookU) << QString::fromUtf16(ourS)
                                << QString::fromUtf16(ourU) << QString::fromUtf16(why);
        };
        row("Qianlong", u"辛卯 丁酉 庚午 丙子", u"滴天髓阐微·任铁樵注（乾隆命造）：庚金酉月，火炼秋金", u"身强", u"火",
            u"身强", u"火");
        row("mediation", u"庚申 甲申 甲寅 丙寅", u"滴天髓·通关：金木相战，水为关", u"身弱", u"水", u"身弱", u"水");
        row("follow wealth", u"丙午 甲午 壬午 丙午", u"滴天髓·从象：日主无根，从财", u"从弱", u"火", u"从弱", u"火");
        row("straight", u"甲辰 丙寅 乙卯 戊寅", u"滴天髓·形象：一行得气，曲直仁寿", u"专旺", u"木", u"专旺", u"木");
        row("transformed", u"甲寅 丁卯 壬寅 乙巳", u"滴天髓·化象：丁壬化木，月令寅卯", u"从弱", u"木", u"从弱", u"木");
        row("out of season", u"乙卯 乙酉 甲寅 乙亥", u"子平真诠·论十干得时不旺失时不弱；论正官：身强用官", u"身强",
            u"金", u"身强", u"金");
        row("heavy seal", u"甲申 丁卯 丙寅 庚寅", u"子平真诠·论印绶：印多身强，透财抑印", u"身强", u"金", u"身强",
            u"金");
        row("heavy killing", u"戊申 庚申 甲申 壬申", u"子平真诠·论偏官：杀重身轻，用印化杀", u"身弱", u"水", u"身弱",
            u"水");
        row("blade", u"甲子 庚午 丙午 壬辰", u"子平真诠·论阳刃：阳刃用杀", u"身强", u"水", u"身强", u"水");
        row("own salary", u"辛未 庚寅 甲子 癸酉", u"子平真诠·论建禄月劫：禄劫用官，财印相随", u"身强", u"金", u"身强",
            u"金");
        row("hurting officer", u"丁卯 丙午 甲午 甲子", u"子平真诠·论伤官：伤官佩印", u"身弱", u"水", u"身弱", u"水");
        row("cold metal", u"癸卯 甲子 庚子 丙戌",
            u"子平真诠·论用神配气候得失（金水伤官喜见官）；穷通宝鉴·三冬庚金：丁甲为用", u"—", u"火", u"身弱", u"火");
        row("hot metal", u"甲午 庚午 庚午 辛巳", u"穷通宝鉴·三夏庚金：五月庚金，专用壬水", u"—", u"水", u"身弱", u"水");
        // This row differs from the book on both strength and useful element, so it must carry an
        // explanation.
        row("winter sun", u"甲午 丙子 丙午 丙申", u"穷通宝鉴·三冬丙火：冬至一阳生，弱中复强，壬水为最", u"身强", u"水",
            u"身弱", u"木",
            u"书以丙火为太阳，冬至后弱中复强，取壬水辅映；本方法只计力量：火在子月处死地，生扶47%，判身弱，"
            u"水火两强相当，取木通关（扶抑亦取木）");
        row("frozen water", u"甲辰 丙子 癸丑 乙卯", u"穷通宝鉴·三冬癸水：专用丙火解冻，辛金次之", u"—", u"火", u"身弱",
            u"火");
        row("early spring wood", u"甲子 丙寅 甲子 丙寅", u"穷通宝鉴·三春甲木：正月丙火为尊，癸水次之", u"—", u"火",
            u"身强", u"火");
        // These two rows agree on strength and differ only on the useful element.
        row("winter ren", u"壬寅 壬子 壬戌 戊申", u"穷通宝鉴·三冬壬水：阳刃帮身，取戊为用，丙火次之", u"身强", u"土",
            u"身强", u"火",
            u"书对阳刃先取戊土制水，再取丙火；本方法在深冬火不足15%时以调候为先，取火为用神、以扶抑的土为喜神，"
            u"两者次序相反，书的用神在喜用之中");
        row("summer gui", u"丙午 甲午 癸巳 庚申", u"穷通宝鉴·三夏癸水：五月癸水至弱无根，庚辛为用", u"身弱", u"金",
            u"身弱", u"水",
            u"书取庚辛金生身为先、壬癸水次之；本方法在盛夏水不足15%时以调候为先取水，以扶抑的金为喜神，"
            u"次序相反，书的用神在喜用之中");
    }
    void casebookCharts()
    {
        QFETCH(QString, pillars);
        QFETCH(QString, source);
        QFETCH(QString, bookStrength);
        QFETCH(QString, bookUseful);
        QFETCH(QString, ourStrength);
        QFETCH(QString, ourUseful);
        QFETCH(QString, why);
        // The pillar string is split on spaces into four pillars; the analysis must be valid,
        // match the columns for our method, and always list its useful element among the
        // favourable ones.
        const ElementNeeds n = analyseElementNeeds(pillars.split(u' '));
        QVERIFY(n.valid);
        QCOMPARE(n.strength, ourStrength);
        QCOMPARE(n.useful, ourUseful);
        QVERIFY(n.favourable.contains(n.useful));
        // A "—" strength in the book counts as agreement, so such rows can only differ on the
        // useful element.
        const bool strengthAgrees = bookStrength == QStringLiteral("—") || bookStrength == ourStrength;
        const bool usefulAgrees = bookUseful == ourUseful;
        // Every difference from the book is explained, and no explanation stands where there is none.
        QCOMPARE(why.isEmpty(), strengthAgrees && usefulAgrees);
        QVERIFY(!source.isEmpty());
    }

    void combinationsTransformOrBind()
    {
        // 丁壬 next to each other in a 寅 month: the month is 木, so they transform.
        const ElementNeeds transformed = analyseElementNeeds({u"丁卯"_qs, u"壬寅"_qs, u"甲子"_qs, u"甲子"_qs});
        QVERIFY2(transformed.combinations.contains(u"丁壬合木：月令木即木，合而化木"_qs),
                 qPrintable(transformed.combinations.join(u'|')));
        // In a 未 month nothing supports 木: bound, both held.
        const ElementNeeds bound = analyseElementNeeds({u"壬子"_qs, u"丁未"_qs, u"甲子"_qs, u"甲子"_qs});
        QVERIFY(bound.combinations.first().startsWith(u"壬丁合木：月令不助木，合而不化（合绊）"_qs));
        // The day master does not transform.
        const ElementNeeds withDay = analyseElementNeeds({u"甲寅"_qs, u"丁卯"_qs, u"壬寅"_qs, u"乙巳"_qs});
        QVERIFY(withDay.combinations.first().contains(u"日干不论化"_qs));
        // The 丁壬 pair here involves the day stem 壬, so it is not transformed and the day element
        // stays 水 even in a wood month.
        QCOMPARE(withDay.dayElement, u"水"_qs);
        // A full directional set and clashes.
        QVERIFY(analyseElementNeeds({u"甲辰"_qs, u"丙寅"_qs, u"乙卯"_qs, u"戊寅"_qs})
                    .combinations.first()
                    .startsWith(u"寅卯辰会木"_qs));
        const ElementNeeds clashes = analyseElementNeeds({u"辛卯"_qs, u"丁酉"_qs, u"庚午"_qs, u"丙子"_qs});
        // This chart yields exactly two combination lines, and 卯酉冲 comes first.
        QCOMPARE(clashes.combinations.size(), 2);
        QVERIFY(clashes.combinations.first().startsWith(u"卯酉冲"_qs));
        // Hidden stems with their weights.
        QCOMPARE(hiddenStems(u'寅').size(), 3);
        QCOMPARE(hiddenStems(u'寅').first(), (std::pair<QChar, double>(u'甲', 0.6)));
        QCOMPARE(hiddenStems(u'午').last(), (std::pair<QChar, double>(u'己', 0.3)));
        QCOMPARE(hiddenStems(u'子').first().second, 1.0);
    }

    void schoolsAreShownAndChosen()
    {
        // A winter chart: 调候 leads the combined answer, 扶抑 alone gives another; both are shown.
        const QStringList chart{u"甲辰"_qs, u"丙子"_qs, u"癸丑"_qs, u"乙卯"_qs};
        const ElementNeeds combined = analyseElementNeeds(chart);
        const ElementNeeds balance = analyseElementNeeds(chart, UsefulElementSchool::Balance);
        QVERIFY(combined.chosenSchool.startsWith(u"调候"_qs));
        QCOMPARE(balance.chosenSchool, u"扶抑"_qs);
        QVERIFY(combined.favourable != balance.favourable);
        QVERIFY(combined.answers.size() >= 2);
        // The combined steps must say that the schools disagree here, and the Balance steps must
        // name the "只用扶抑" setting as the reason for the choice.
        QVERIFY(combined.steps.join(QString()).contains(u"各派在此有分歧"_qs));
        QVERIFY(balance.steps.join(QString()).contains(u"“只用扶抑”设置"_qs));
    }

    void elementsAndMissing()
    {
        // elementPair gives the stem's element and then the branch's: 戊子 is 土 and 水.
        QCOMPARE(elementPair(u"戊子"_qs), u"土水"_qs);
        QCOMPARE(elementPair(u"辛酉"_qs), u"金金"_qs);
        QCOMPARE(elementPair(u"丙午"_qs), u"火火"_qs);
        QCOMPARE(elementPair(u"甲寅"_qs), u"木木"_qs);
        const QStringList pairs{u"土水"_qs, u"金金"_qs, u"水土"_qs, u"金金"_qs};
        // The note lists, with a leading space and in parentheses, the elements that appear in
        // none of the pairs, in the order 金木水火土; when all five appear it is empty.
        QCOMPARE(missingElementNote(pairs), u" (五行缺木火)"_qs);
        QCOMPARE(missingElementNote({u"木水"_qs, u"火火"_qs, u"土金"_qs, u"金金"_qs}), QString());
        QCOMPARE(missingElements({u"土土"_qs, u"土土"_qs, u"土土"_qs, u"土土"_qs}), u"金木水火"_qs);
    }

    void baziFullExample()
    {
        // run takes year, month, day and hour as strings. profile().fields() holds 17 values: the
        // four inputs, constellation, zodiac, the lunar text with its year, month, day and hour
        // parts, the solar text, the joined pillars and each pillar alone.
        BaziAnalysis a;
        QCOMPARE(a.run(u"2008"_qs, u"9"_qs, u"10"_qs, u"15"_qs), kFullExample);
        QVERIFY(a.lastRunSucceeded());
        QCOMPARE(a.profile().fields(), (QStringList{u"2008"_qs, u"9"_qs, u"10"_qs, u"15"_qs, u"处女座"_qs, u"鼠"_qs,
                                                    u"戊子年八月十一日申时"_qs, u"戊子年"_qs, u"八月"_qs, u"十一日"_qs,
                                                    u"申时"_qs, u"2008年9月10日15时"_qs, u"戊子 辛酉 癸丑 庚申"_qs,
                                                    u"戊子"_qs, u"辛酉"_qs, u"癸丑"_qs, u"庚申"_qs}));
        // nayin() follows pillar order, so index 0 is the year 戊子 and index 3 the hour 庚申, whose
        // 石榴木 has element 木.
        QCOMPARE(a.nayin()[0].entry, u"戊子己丑霹雳火"_qs);
        QCOMPARE(a.nayin()[3].element, u"木"_qs);
    }

    void baziAroundSpringStart()
    {
        BaziAnalysis a;
        // At 19:00 on 4 February 2008, before 立春, the chart keeps 丁亥 and 猪; at 20:00 it already
        // has 戊子 and 鼠.
        const QString before = a.run(u"2008"_qs, u"2"_qs, u"4"_qs, u"19"_qs);
        QVERIFY(before.contains(u"\r\n八字：丁亥 癸丑 "_qs));
        QVERIFY(before.endsWith(u"生肖：猪\r\n"_qs));
        // The Spring Festival line names the chosen year's festival, though the birth lies before it.
        QVERIFY(before.contains(u"\r\n春节：2月7日\r\n"_qs));
        const QString after = a.run(u"2008"_qs, u"2"_qs, u"4"_qs, u"20"_qs);
        QVERIFY(after.contains(u"\r\n八字：戊子 甲寅 "_qs));
        QVERIFY(after.endsWith(u"生肖：鼠\r\n"_qs));
    }

    // 立春 2024 falls at 16:27: the minute decides the year and month pillars.
    void baziMinutes_data()
    {
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("bazi");
        QTest::addColumn<QString>("solar");
        QTest::newRow("16:26") << u"26"_qs << u"八字：癸卯 乙丑 "_qs << u"公历：2024年2月4日16时26分("_qs;
        QTest::newRow("16:28") << u"28"_qs << u"八字：甲辰 丙寅 "_qs << u"公历：2024年2月4日16时28分("_qs;
        // An empty minute and "00" give the same result: the solar line shows the hour alone, and
        // 16:00 is before 立春, so the pillars stay 癸卯 乙丑.
        QTest::newRow("no minute") << QString() << u"八字：癸卯 乙丑 "_qs << u"公历：2024年2月4日16时("_qs;
        QTest::newRow("minute 00") << u"00"_qs << u"八字：癸卯 乙丑 "_qs << u"公历：2024年2月4日16时("_qs;
    }
    void baziMinutes()
    {
        QFETCH(QString, minute);
        QFETCH(QString, bazi);
        QFETCH(QString, solar);
        BaziAnalysis a;
        const QString text = a.run(u"2024"_qs, u"2"_qs, u"4"_qs, u"16"_qs, minute);
        QVERIFY2(text.contains(bazi), qPrintable(text));
        QVERIFY2(text.startsWith(solar), qPrintable(text));
        // An unknown hour stays unknown whatever the minute.
        QCOMPARE(a.run(u"2024"_qs, u"2"_qs, u"4"_qs, u"未知"_qs, minute), BaziAnalysis::failureText());
    }

    void baziNothingMissing()
    {
        BaziAnalysis a;
        // 2008-03-01 09:00 has all five elements in its pairs, so no note follows the 五行 line and
        // missing() is empty.
        const QString text = a.run(u"2008"_qs, u"3"_qs, u"1"_qs, u"9"_qs);
        QVERIFY(text.contains(u"八字：戊子 甲寅 庚子 辛巳\r\n"_qs));
        QVERIFY2(text.contains(u"\r\n五行：土水 木木 金水 金火\r\n\r\n生肖："_qs), qPrintable(text));
        QVERIFY(a.missing().isEmpty());
    }

    void baziFailureKeepsPrevious()
    {
        // QTemporaryDir deletes the folder when it goes out of scope, so both written pages are
        // removed after the test.
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        BaziAnalysis a;
        // An unknown hour gives failureText, and with no earlier success hasResult is false.
        QCOMPARE(a.run(u"2008"_qs, u"9"_qs, u"10"_qs, u"未知"_qs), BaziAnalysis::failureText());
        QVERIFY(!a.hasResult());
        // Before any success the NaYin page has every placeholder emptied.
        const QString empty = a.nayinHtml();
        QVERIFY(!empty.contains(u"{替换"_qs));
        QVERIFY(!empty.contains(u"纳音五行_"_qs));
        QVERIFY(empty.contains(u"<title>六十甲子纳音五行</title>"_qs));
        QVERIFY(empty.contains(u">公历：</td>"_qs));

        a.run(u"2008"_qs, u"9"_qs, u"10"_qs, u"15"_qs);
        // The printable page is written right after the successful run and checked at the end,
        // after the failures below.
        QVERIFY(a.writePrintablePage(folder));
        const QStringList good = a.profile().fields();
        // 31 April fails as an impossible date, and lastRunSucceeded turns false.
        QCOMPARE(a.run(u"2008"_qs, u"4"_qs, u"31"_qs, u"15"_qs), BaziAnalysis::failureText());
        QVERIFY(!a.lastRunSucceeded());
        // A real date outside the tables names the range instead of calling the moment impossible.
        BaziAnalysis late;
        QCOMPARE(late.run(u"2080"_qs, u"1"_qs, u"1"_qs, u"8"_qs), BaziAnalysis::outOfRangeText());
        QVERIFY(BaziAnalysis::outOfRangeText().contains(u"1880年1月1日至2079年12月31日"_qs));
        // After a failed run the first four profile fields hold the failed inputs, while every
        // field from 4 on and analysisText keep the last success.
        QCOMPARE(a.profile().fields().mid(0, 4), (QStringList{u"2008"_qs, u"4"_qs, u"31"_qs, u"15"_qs}));
        QCOMPARE(a.profile().fields().mid(4), good.mid(4));
        QCOMPARE(a.analysisText(), kFullExample);

        // The pages still show the last success.
        QVERIFY(a.writeNayinPage(folder));
        QFile nayin(folder + u"jzny.htm"_qs);
        QVERIFY(nayin.open(QIODevice::ReadOnly));
        const QString html = fromGbk(nayin.readAll());
        for (const QString &part : {u">公历：2008年9月10日15时</td>"_qs, u">农历：戊子年八月十一日申时</td>"_qs,
                                    u">八字：戊子 辛酉 癸丑 庚申</td>"_qs, u">戊子年</td>"_qs, u">申时</td>"_qs,
                                    u">庚申</td>"_qs, u">庚申辛酉石榴木</td>"_qs, u">桑柘木</td>"_qs, u">木</td>"_qs})
            QVERIFY2(html.contains(part), qPrintable(part));
        QVERIFY(!html.contains(u"{替换"_qs) && !html.contains(u"纳音五行_"_qs));

        // The printable page declares gb2312, is compared as GBK bytes, and turns each CRLF of the
        // analysis into <br>.
        QFile page(folder + u"生辰八字.htm"_qs);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray bytes = page.readAll();
        QVERIFY(bytes.contains("charset=gb2312"));
        QVERIFY(bytes.contains(toGbk(u"<title>生辰八字信息</title>"_qs)));
        QVERIFY(
            bytes.contains(toGbk(u"<p>公历：2008年9月10日15时(星期三)<br><br>农历：戊子年八月十一日申时<br><br>"_qs)));
        QVERIFY(bytes.contains(toGbk(u"生肖：鼠<br></p>"_qs)));
        QVERIFY(!fromGbk(bytes).contains(u"替换"_qs));
    }
};

QTEST_APPLESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
