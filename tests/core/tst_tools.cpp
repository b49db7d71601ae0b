/*
 * Qt Test cases for the text tools: blood-type matching, the twelve 2012 zodiac fortunes, the 2012
 * auspicious-day list checked against a reference file, the fixed festival, zodiac-year and
 * constellation tables, baby-age arithmetic, and the BirthdayFile record store. Most checks
 * compare whole strings exactly, with CR LF line ends and sometimes GBK byte counts, so layout
 * changes show up as failures. The birthday tests write raw bytes into a temporary folder and
 * drive add, modify and remove through one BirthdayFile. They then read the file back to prove
 * that only the intended line changed.
 */
#include "base/GbkText.h"
#include "calendar/CalendarService.h"
#include "tools/BirthdayFile.h"
#include "tools/TableTools.h"
#include "tools/ToolAnswerKit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumio;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares as empty instead
// of stopping the test here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY inside this void helper only returns from the helper on failure; the failure is still
// recorded for the calling test.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

namespace {

// The message a change shows; empty on success.
QString messageOf(const lumio::Result<void> &changed)
{
    // A successful Result converts to true and yields an empty string, so comparing against
    // QString() asserts success and comparing against a message asserts that exact refusal.
    return changed ? QString() : lumio::errorText(changed.error());
}

} // namespace

class TestTools : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the man's and woman's types, the expected verdict text and the possible child
    // types joined with 、; "A B" is the row where all four types are possible.
    void bloodMatch_data()
    {
        QTest::addColumn<QString>("man");
        QTest::addColumn<QString>("woman");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("children");
        QTest::newRow("AB O") << "AB"
                              << "O"
                              << "最佳事业型组合"
                              << "A、B";
        QTest::newRow("B B") << "B"
                             << "B"
                             << "有共同语言的朋友"
                             << "O、B";
        QTest::newRow("O O") << "O"
                             << "O"
                             << "同志式爱的组合"
                             << "O";
        QTest::newRow("O A") << "O"
                             << "A"
                             << "投手与接手"
                             << "O、A";
        QTest::newRow("A B") << "A"
                             << "B"
                             << "一不如意便会冲突"
                             << "O、A、B、AB";
        QTest::newRow("B AB") << "B"
                              << "AB"
                              << "知识集中度较高的关系"
                              << "A、B、AB";
        QTest::newRow("AB AB") << "AB"
                               << "AB"
                               << "经不起外部攻击"
                               << "A、B、AB";
    }
    void bloodMatch()
    {
        QFETCH(QString, man);
        QFETCH(QString, woman);
        QFETCH(QString, verdict);
        QFETCH(QString, children);
        const QString text = bloodMatchText(man, woman);
        // The key, then a blank line, then the verdict line; the entry stops before the next key.
        QVERIFY(text.startsWith(QStringLiteral("「男生」血型为「") + man + QStringLiteral("」,「女生」血型为「") +
                                woman + QStringLiteral("」\r\n\r\n「血型配对」结果：") + verdict +
                                QStringLiteral("\r\n")));
        // No '#' and a single 「男生」 key prove that exactly one entry is returned, not the entry
        // followed by its neighbour.
        QVERIFY(!text.contains(u'#'));
        QCOMPARE(text.count(QStringLiteral("「男生」")), 1);
        // Trimming first lets trailing blank lines follow the closing disclaimer.
        QVERIFY(text.trimmed().endsWith(QStringLiteral("血型与性格之说并无科学依据，仅供娱乐。")));
        QCOMPARE(bloodMatchVerdict(man, woman), verdict);
        QCOMPARE(childBloodTypes(man, woman).join(u'、'), children);
        // Checked in both argument orders, so the child types must not depend on which parent is
        // the man, e.g. A with B gives O、A、B、AB either way.
        QCOMPARE(childBloodTypes(woman, man).join(u'、'), children);
    }

    void zodiacFortunes()
    {
        const QStringList items = zodiacFortuneItems();
        // Twelve menu items, one per animal, in the same order as the indices passed to
        // zodiacFortune2012.
        QCOMPARE(items.size(), 12);
        QCOMPARE(items.last(), QStringLiteral("生肖猪的2012年运程"));
        const QString animals = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");
        for (int i = 0; i < 12; ++i) {
            const QString text = zodiacFortune2012(i);
            const QStringList lines = text.split(QStringLiteral("\r\n"));
            const QString title =
                QStringLiteral("属") + animals.at(i) +
                (i == 0 ? QStringLiteral("的人2012年龙年总体运势") : QStringLiteral("的人2012年总体运势"));
            QCOMPARE(lines.value(0), title);
            // Line two must be empty and line three must open with 断言, so the title is followed by
            // exactly one blank line.
            QCOMPARE(lines.value(1), QString());
            QVERIFY(lines.value(2).startsWith(QStringLiteral("断言：")));
            QVERIFY(text.contains(QStringLiteral("仅供娱乐")));
            const qsizetype bytes = toGbk(text).size();
            // The length is measured in GBK bytes, not characters; QVERIFY2 prints the actual
            // count when it falls outside 8000 to 9000.
            QVERIFY2(bytes >= 8000 && bytes <= 9000, qPrintable(QString::number(bytes)));
        }
        QVERIFY(zodiacFortune2012(11).startsWith(QStringLiteral("属猪的人2012年总体运势")));
        // The relation to 辰 decides the verdict: 狗 clashes, 鸡 combines.
        QVERIFY(zodiacFortune2012(10).contains(QStringLiteral("冲太岁")));
        QVERIFY(zodiacFortune2012(9).contains(QStringLiteral("六合太岁")));
        // Indices outside 0..11 give an empty string rather than failing.
        QCOMPARE(zodiacFortune2012(-1), QString());
        QCOMPARE(zodiacFortune2012(12), QString());
    }

    void auspiciousDaysAgreeWithTheIndependentCalendar()
    {
        // The reference was computed day by day from another calendar library's own attributes.
        QFile reference(QStringLiteral(LUMIO_SOURCE_DIR "/tests/core/data/auspicious_days_2012.txt"));
        QVERIFY(reference.open(QIODevice::ReadOnly));
        // Trimming and turning LF into CR LF make the comparison independent of how the reference
        // file's line ends were stored.
        QString expected = QString::fromUtf8(reference.readAll()).trimmed();
        expected.replace(u'\n', QStringLiteral("\r\n"));
        const QString text = auspiciousDaysText(2012);
        // The last blank line before 说明： separates the day list from the closing note; everything
        // before it must match the reference exactly.
        const qsizetype note = text.lastIndexOf(QStringLiteral("\r\n\r\n说明："));
        QVERIFY(note > 0);
        QCOMPARE(text.left(note), expected);
        QVERIFY(text.mid(note).contains(QStringLiteral("诸事不宜")));
        QVERIFY(text.contains(QStringLiteral("\r\n2012年01月05日 农历12月(小)12日 星期四 冲羊(己未)煞东\r\n")));
        // 2012 has 145 such days. 1800 and 2080 give nothing, while 1880 and 2079 give over 100,
        // so the covered years include 1880 to 2079 and exclude both outer years.
        QCOMPARE(auspiciousDays(2012).size(), 145);
        QVERIFY(auspiciousDays(1800).isEmpty());
        QVERIFY(auspiciousDays(1880).size() > 100);
        QVERIFY(auspiciousDays(2079).size() > 100);
        QVERIFY(auspiciousDays(2080).isEmpty());
    }

    void fixedTables()
    {
        const QStringList festivals = festivalsText().split(QStringLiteral("\r\n"));
        // Splitting on CR LF leaves 11 empty lines and 44 festival lines.
        QCOMPARE(festivals.count(QString()), 11);
        QCOMPARE(festivals.size() - 11, 44);
        QCOMPARE(festivals.first(), QStringLiteral("新年元旦[01/01]"));
        QVERIFY(festivals.contains(QStringLiteral("春节[农历正月初一]")));

        const QStringList years = zodiacYearsText().split(QStringLiteral("\r\n"));
        // Two header rows, then 17 rows of 12 years: 1900 to 2103 is 204 years, which is 17 × 12.
        QCOMPARE(years.size(), 2 + 17);
        QCOMPARE(years.at(0), QStringLiteral("鼠   牛   虎   兔   龙   蛇   马   羊   猴   鸡   狗   猪   "));
        QCOMPARE(years.at(1), QStringLiteral("子   丑   寅   卯   辰   巳   午   未   申   酉   戌   亥   "));
        QCOMPARE(years.at(2), QStringLiteral("1900 1901 1902 1903 1904 1905 1906 1907 1908 1909 1910 1911 "));
        QCOMPARE(years.last(), QStringLiteral("2092 2093 2094 2095 2096 2097 2098 2099 2100 2101 2102 2103 "));
        // Columns line up in bytes: an animal and three spaces are as wide as a year and one space.
        for (const QString &line : years)
            QCOMPARE(toGbk(line).size(), 60);

        // The whole table is compared verbatim, including the CR LF after the last sign.
        const QString dates = constellationDatesText();
        QCOMPARE(dates, QStringLiteral(
                            "白羊座 03月21日-04月19日\r\n金牛座 04月20日-05月20日\r\n双子座 05月21日-06月21日\r\n"
                            "巨蟹座 06月22日-07月22日\r\n狮子座 07月23日-08月22日\r\n处女座 08月23日-09月22日\r\n"
                            "天秤座 09月23日-10月23日\r\n天蝎座 10月24日-11月21日\r\n射手座 11月22日-12月21日\r\n"
                            "摩羯座 12月22日-01月19日\r\n水瓶座 01月20日-02月18日\r\n双鱼座 02月19日-03月20日\r\n"));
        // Every range's first and last day belong to its sign.
        for (const QString &line : dates.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            // Fixed offsets in "白羊座 03月21日-04月19日": sign at 0..2, start month at 4, start day at
            // 7, end month at 11, end day at 14, so the start is (3, 21) and the end is (4, 19).
            const QString sign = line.left(3);
            QCOMPARE(CalendarService::constellationOf(line.mid(4, 2).toInt(), line.mid(7, 2).toInt()), sign);
            QCOMPARE(CalendarService::constellationOf(line.mid(11, 2).toInt(), line.mid(14, 2).toInt()), sign);
        }
        // The online pages' ranges (生日密码, the constellation pages) come from the same table.
        const QStringList ranges = toolanswers::signRanges();
        QCOMPARE(ranges.size(), 12);
        // Index 8 is 射手座; the online ranges drop leading zeros.
        QCOMPARE(ranges.at(8), QStringLiteral("11月22日-12月21日"));
        for (int n = 1; n <= 12; ++n) {
            const QString line = dates.split(QStringLiteral("\r\n")).at(n - 1);
            QCOMPARE(toolanswers::signNames().at(n - 1), line.left(3));
            // toInt followed by number strips zero padding, so "03月21日-04月19日" becomes
            // "3月21日-4月19日", the form signRanges uses.
            const auto at = [&](int i) { return QString::number(line.mid(i, 2).toInt()); };
            QCOMPARE(ranges.at(n - 1), at(4) + u'月' + at(7) + QStringLiteral("日-") + at(11) + u'月' + at(14) + u'日');
        }
    }

    void babyAge_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("months");
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("age");
        // A fixed "today" makes every expected value independent of the real date.
        const QDate today(2024, 5, 17);
        // 2 April to 17 May is 28 + 17 = 45 days; 2 April to 2 May is one month, plus 15 days,
        // giving 0岁1个月15天.
        QTest::newRow("45 days") << "2024年4月2日" << today << "45天"
                                 << "1.5个月"
                                 << "0.1周岁"
                                 << "0岁1个月15天";
        // Years show 0.027 here but 0.1 in the 45-day row, so the decimals shown vary with the
        // size of the value.
        QTest::newRow("10 days") << "2024年5月7日" << today << "10天"
                                 << "0.3个月"
                                 << "0.027周岁"
                                 << "0岁0个月10天";
        QTest::newRow("born today") << "2024年5月17日" << today << "0天"
                                    << "0个月"
                                    << "0周岁"
                                    << "0岁0个月0天";
        // A future birthday counts down instead: months stay empty and years read 预产期.
        QTest::newRow("tomorrow") << "2024年5月18日" << today << "还有1天出生"
                                  << ""
                                  << "预产期"
                                  << "预产期还有1天";
        // Dashed dates are accepted as well as the 年月日 form.
        QTest::newRow("10 days ahead") << "2024-5-27" << today << "还有10天出生"
                                       << ""
                                       << "预产期"
                                       << "预产期还有10天";
        // 31 January to 29 February counts as one whole month with zero days left over, although
        // February has no 31st.
        QTest::newRow("born 31 Jan") << "2024年1月31日" << QDate(2024, 2, 29) << "29天"
                                     << "1个月"
                                     << "0.1周岁"
                                     << "0岁1个月0天";
        // A 29 February birthday reaches one full year on 28 February of a non-leap year, 365 days
        // later.
        QTest::newRow("born 29 Feb") << "2024年2月29日" << QDate(2025, 2, 28) << "365天"
                                     << "12.2个月"
                                     << "1周岁"
                                     << "1岁0个月0天";
        // An impossible date leaves the other fields empty and puts 日期有误 in years.
        QTest::newRow("not a date") << "2024年2月30日" << today << ""
                                    << ""
                                    << "日期有误"
                                    << "";
    }
    void babyAge()
    {
        QFETCH(QString, birthday);
        QFETCH(QDate, today);
        // Qualified because the slot of the same name would otherwise hide the free function.
        const BabyAge a = lumio::babyAge(birthday, today);
        QTEST(a.days, "days");
        QTEST(a.months, "months");
        QTEST(a.years, "years");
        QTEST(a.age, "age");
    }

    void birthdayFileKeepsEveryOtherLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Birthday.txt"));
        // CR LF and LF-only lines, a line without "|", a third field, and a last line without its end.
        const QByteArray original = toGbk(QStringLiteral("张三|2011年6月18日\r\n备注行\r\n李四|2011年6月1日|旧备注\n"
                                                         "王五|不是日期"));
        writeAll(path, original);
        BirthdayFile file(path);
        QList<BirthdayRecord> records = file.records().value();
        // Three records: the line without '|' is skipped, while the 王五 line counts even though its
        // date is not valid.
        QCOMPARE(records.size(), 3);
        QCOMPARE(records.at(1).name, QStringLiteral("李四"));
        QCOMPARE(records.at(1).birthday, QStringLiteral("2011年6月1日"));
        // The unparsable date is kept as written, and babyAge reports it as 日期有误.
        QCOMPARE(lumio::babyAge(records.at(2).birthday, QDate(2024, 1, 1)).years, QStringLiteral("日期有误"));

        // A record that is only part of another line is a different record; the open last line gets its end.
        QCOMPARE(messageOf(file.add(QStringLiteral("张三"), QStringLiteral("2011"), QStringLiteral("6"),
                                    QStringLiteral("1"))),
                 QString());
        // The existing bytes stay untouched; CR LF closes the open last line first, then the new
        // line is appended with its own CR LF.
        QCOMPARE(readAll(path), original + toGbk(QStringLiteral("\r\n张三|2011年6月1日\r\n")));
        QCOMPARE(messageOf(file.add(QStringLiteral("张三"), QStringLiteral("2011"), QStringLiteral("6"),
                                    QStringLiteral("18"))),
                 QStringLiteral("已存在相同记录"));

        // Modify keeps the third field and every other byte.
        records = file.records().value();
        QCOMPARE(messageOf(file.modify(records.at(1), QStringLiteral("李小四"), QStringLiteral("2012"),
                                       QStringLiteral("2"), QStringLiteral("29"))),
                 QString());
        // Only the name and date change: "|旧备注" and the LF-only end stay, and the 王五 line keeps
        // the CR LF the earlier add gave it.
        QCOMPARE(readAll(path), toGbk(QStringLiteral("张三|2011年6月18日\r\n备注行\r\n李小四|2012年2月29日|旧备注\n"
                                                     "王五|不是日期\r\n张三|2011年6月1日\r\n")));
        // The old row no longer reads the same: nothing changes.
        QCOMPARE(messageOf(file.remove(records.at(1))), QStringLiteral("该记录已不存在"));

        // Delete takes exactly its own line, not the line that contains its text.
        records = file.records().value();
        QCOMPARE(messageOf(file.remove(records.at(3))), QString());
        // Removing the appended 张三 line leaves the first 张三 line and every other byte in place.
        QCOMPARE(readAll(path), toGbk(QStringLiteral("张三|2011年6月18日\r\n备注行\r\n李小四|2012年2月29日|旧备注\n"
                                                     "王五|不是日期\r\n")));
    }

    void birthdayFileRefusals()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Birthday.txt"));
        // The path does not exist yet, so any refusal below must not create it.
        BirthdayFile file(path);
        QCOMPARE(messageOf(
                     file.add(QStringLiteral("a|b"), QStringLiteral("2011"), QStringLiteral("6"), QStringLiteral("1"))),
                 QStringLiteral("姓名不能包含|或换行"));
        QCOMPARE(messageOf(file.add(QStringLiteral("a\nb"), QStringLiteral("2011"), QStringLiteral("6"),
                                    QStringLiteral("1"))),
                 QStringLiteral("姓名不能包含|或换行"));
        // 30 February is refused before anything is written.
        QCOMPARE(messageOf(file.add(QStringLiteral("宝宝"), QStringLiteral("2011"), QStringLiteral("2"),
                                    QStringLiteral("30"))),
                 QStringLiteral("生日日期不正确"));
        // An empty or blank name is no record.
        for (const QString &blank : {QString(), QStringLiteral("  "), QStringLiteral("\u3000")}) {
            // Blank covers the null string, ASCII spaces and the ideographic space U+3000; all are
            // BadInput errors.
            const Result<void> r = file.add(blank, QStringLiteral("2011"), QStringLiteral("6"), QStringLiteral("1"));
            QVERIFY(!r);
            QCOMPARE(r.error().kind, ErrorKind::BadInput);
        }
        QVERIFY(!QFile::exists(path));

        // A file far over any list of birthdays is refused with a message and left alone; a list at the cap takes
        // no more records.
        const QByteArray huge =
            toGbk(QStringLiteral("张三|2011年6月18日\r\n")) + QByteArray(BirthdayFile::maxBytes, 'x');
        // One valid record followed by maxBytes filler bytes puts the file over the cap.
        writeAll(path, huge);
        const Result<QList<BirthdayRecord>> read = file.records();
        QVERIFY(!read);
        QVERIFY(errorText(read.error()).contains(QStringLiteral("MB")));
        QVERIFY(!file.add(QStringLiteral("宝宝"), QStringLiteral("2011"), QStringLiteral("6"), QStringLiteral("1")));
        // The refused add leaves the oversized file byte for byte as it was.
        QCOMPARE(readAll(path), huge);
        // maxBytes - 10 filler bytes plus CR LF is 8 bytes under the cap, so it can still be read,
        // but any new record line would take it past the cap.
        const QByteArray full = QByteArray(BirthdayFile::maxBytes - 10, 'x') + "\r\n";
        writeAll(path, full);
        QVERIFY(file.records());
        QVERIFY(!file.add(QStringLiteral("宝宝"), QStringLiteral("2011"), QStringLiteral("6"), QStringLiteral("1")));
        QCOMPARE(readAll(path), full);
        QFile::remove(path);
        // A file that cannot be read is never replaced.
        QVERIFY(QDir().mkpath(path));
        BirthdayFile blocked(path);
        QVERIFY(messageOf(blocked.add(QStringLiteral("宝宝"), QStringLiteral("2011"), QStringLiteral("6"),
                                      QStringLiteral("1")))
                    .startsWith(QStringLiteral("保存失败")));
        QVERIFY(QFileInfo(path).isDir());
    }
};

// No application object is created, so the tests rely on nothing that needs an event loop.
QTEST_APPLESS_MAIN(TestTools)
#include "tst_tools.moc"
