/*
 * Checks how result rows and plain name lists are filtered, how a generation character is placed
 * into names, and how stored names are read back from a work database. List rows come from
 * evaluateName with Kangxi strokes, but each listRowTest is given its own stroke lookup, and that
 * lookup sets the counts a stroke condition sees. filterRows drives a test over the rows with
 * progress and cancellation; classic names are filtered as strings through classicNameTest and
 * filterClassicNames. The generation character is process-wide state, so its test clears it before
 * returning. ListFilterRunner runs filtering and restoring away from the caller and reports
 * through signals that QSignalSpy waits on.
 */
#include "filters/GenerationCharacterState.h"
#include "filters/ListFilterRunner.h"
#include "filters/ListRestore.h"
#include "filters/ResultFilter.h"
#include "generation/GenerationEngine.h"
#include "generation/WorkDatabase.h"
#include "namescience/CharacterData.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace lumio;

namespace {

// A list row as a run makes it (Kangxi strokes from the full lookup).
ResultRow listRow(const QString &surname, const QString &given)
{
    // Rows carry Kangxi counts, but the lookup passed to listRowTest decides which counts a stroke
    // condition checks.
    return evaluateName(surname, given, [](const QString &c) { return kangxiStrokes(c); });
}

StrokeLookup simplified()
{
    // Simplified counts, used by most list-row cases.
    return [](const QString &c) { return simplifiedStrokes(c); };
}

FilterConditions kindOf(FilterKind kind)
{
    FilterConditions c;
    c.kind = kind;
    return c;
}

QStringList namesOf(const ResultRows &rows)
{
    // Cell 1 holds the full name, surname included, as every expectation shows.
    QStringList names;
    for (const ResultRow &r : rows)
        names << r.cell(1);
    return names;
}

} // namespace

class TestFilters : public QObject
{
    Q_OBJECT

private slots:
    void listRowTests_data();
    void listRowTests();
    void kangxiFromTheStrokeCache();
    void filterPassVisitsBackwardsKeepsOrder();
    void classicNameTests_data();
    void classicNameTests();
    void classicNamesFromTheBox();
    void generationCharacterPlacement_data();
    void generationCharacterPlacement();
    void generationCharacterIsProcessWide();
    void restoreReadsStoredNamesInTableOrder();
    void restoreAfterFilteringOnTheWorker();
};

// Rows: 王小明 (土木火, simplified 4+3+8), 王天 (two characters, 土火), 王鍾明 (鍾 outside GB2312, 17 strokes),
// 欧阳小明 (compound surname) — each test states the rows it keeps.
void TestFilters::listRowTests_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QStringList>("givens");
    QTest::addColumn<FilterConditions>("conditions");
    QTest::addColumn<QStringList>("kept");

    // The givens also include 玉松, which the comment above does not list.
    const QString wang = QStringLiteral("王");
    const QStringList givens{QStringLiteral("小明"), QStringLiteral("天"), QStringLiteral("鍾明"),
                             QStringLiteral("玉松")};

    FilterConditions c = kindOf(FilterKind::Text);
    QTest::newRow("empty text keeps all") << wang << givens << c
                                          << QStringList{QStringLiteral("王小明"), QStringLiteral("王天"),
                                                         QStringLiteral("王鍾明"), QStringLiteral("王玉松")};
    c.text = QStringLiteral("明");
    QTest::newRow("text") << wang << givens << c << QStringList{QStringLiteral("王小明"), QStringLiteral("王鍾明")};
    c.text = QStringLiteral("x");
    QTest::newRow("text found nowhere") << wang << givens << c << QStringList{};

    c = kindOf(FilterKind::Elements);
    // "Second" means the first given character: 小 (木) and 鍾 (金) pass, while 天 and 玉 do not.
    c.secondElements = QStringLiteral("木金");
    QTest::newRow("second element allowed")
        << wang << givens << c << QStringList{QStringLiteral("王小明"), QStringLiteral("王鍾明")};
    c = kindOf(FilterKind::Elements);
    c.thirdElements = QStringLiteral("火");
    // 王天 has no third character: an empty element is in every list.
    QTest::newRow("third element allowed")
        << wang << givens << c
        << QStringList{QStringLiteral("王小明"), QStringLiteral("王天"), QStringLiteral("王鍾明")};
    c = kindOf(FilterKind::Elements);
    // Every listed element must occur somewhere in the name, and the surname's 土 counts. Only 王鍾明,
    // with its 金, has both.
    c.mustHave = {QStringLiteral("土"), QStringLiteral("金")};
    QTest::newRow("must have, surname included") << wang << givens << c << QStringList{QStringLiteral("王鍾明")};
    c = kindOf(FilterKind::Elements);
    c.mustNot = {QStringLiteral("木")};
    QTest::newRow("must not") << wang << givens << c << QStringList{QStringLiteral("王天"), QStringLiteral("王鍾明")};

    c = kindOf(FilterKind::Strokes);
    // A second range of 3..5 keeps 小 (3) and 玉 and drops 鍾 (17). The third and total ranges are
    // left open with StrokeRange{}, which passes any count, including the 0 of a missing
    // character.
    c.secondStrokes = StrokeRange{3, 5};
    c.thirdStrokes = StrokeRange{};
    c.totalStrokes = StrokeRange{};
    // 鍾 counts its own 17 strokes; 王天's absent third character counts 0.
    QTest::newRow("simplified second range")
        << wang << givens << c
        << QStringList{QStringLiteral("王小明"), QStringLiteral("王天"), QStringLiteral("王玉松")};
    c.secondStrokes = StrokeRange{};
    QTest::newRow("outside GB2312 passes an open range")
        << wang << givens << c
        << QStringList{QStringLiteral("王小明"), QStringLiteral("王天"), QStringLiteral("王鍾明"),
                       QStringLiteral("王玉松")};
    // 王小明 totals 4 + 3 + 8 = 15, inside 10..15.
    c.totalStrokes = StrokeRange{10, 15};
    QTest::newRow("total with the surname") << wang << givens << c << QStringList{QStringLiteral("王小明")};
    c.totalStrokes = StrokeRange{};
    // An 8..8 third range drops 王天, whose missing third character counts 0.
    c.thirdStrokes = StrokeRange{8, 8};
    QTest::newRow("third range") << wang << givens << c
                                 << QStringList{QStringLiteral("王小明"), QStringLiteral("王鍾明"),
                                                QStringLiteral("王玉松")};

    c = kindOf(FilterKind::Pinyin);
    c.secondPinyin = QStringLiteral("xiao");
    QTest::newRow("second pinyin") << wang << givens << c << QStringList{QStringLiteral("王小明")};
    c = kindOf(FilterKind::Pinyin);
    c.thirdPinyin = QStringLiteral("ming");
    QTest::newRow("third pinyin") << wang << givens << c
                                  << QStringList{QStringLiteral("王小明"), QStringLiteral("王鍾明")};
    c = kindOf(FilterKind::Pinyin);
    // Pinyin matching ignores case, and anyPinyin checks each given character, so "tian" also
    // finds 王天.
    c.anyPinyin = QStringLiteral("SONG");
    QTest::newRow("any pinyin ignores case") << wang << givens << c << QStringList{QStringLiteral("王玉松")};
    c.anyPinyin = QStringLiteral("tian");
    QTest::newRow("any pinyin, second character") << wang << givens << c << QStringList{QStringLiteral("王天")};

    // A compound surname moves the given name to the 3rd and 4th characters.
    const QString ouyang = QStringLiteral("欧阳");
    c = kindOf(FilterKind::Pinyin);
    c.secondPinyin = QStringLiteral("xiao");
    // After a two-character surname the given name starts at the third character, so "second"
    // means 小 in 欧阳小明 and 明 in 欧阳明小.
    QTest::newRow("compound surname pinyin") << ouyang << QStringList{QStringLiteral("小明"), QStringLiteral("明小")}
                                             << c << QStringList{QStringLiteral("欧阳小明")};
    c = kindOf(FilterKind::Elements);
    c.secondElements = QStringLiteral("火");
    QTest::newRow("compound surname elements") << ouyang << QStringList{QStringLiteral("小明"), QStringLiteral("明小")}
                                               << c << QStringList{QStringLiteral("欧阳明小")};
    c = kindOf(FilterKind::Strokes);
    c.totalStrokes = StrokeRange{25, 25}; // 8 + 6 + 3 + 8 simplified
    QTest::newRow("compound surname strokes")
        << ouyang << QStringList{QStringLiteral("小明")} << c << QStringList{QStringLiteral("欧阳小明")};
}

void TestFilters::listRowTests()
{
    QFETCH(QString, surname);
    QFETCH(QStringList, givens);
    QFETCH(FilterConditions, conditions);
    QFETCH(QStringList, kept);

    ResultRows rows;
    for (const QString &g : givens)
        rows << listRow(surname, g);
    // The result must be present before it is read; a cancelled run gives none, as
    // filterPassVisitsBackwardsKeepsOrder shows.
    const auto result = filterRows(rows, listRowTest(conditions, surname, simplified()));
    QVERIFY(result);
    QCOMPARE(namesOf(*result), kept);
}

void TestFilters::kangxiFromTheStrokeCache()
{
    // 张 is 7 strokes simplified and 11 in Kangxi; a character missing from the cache counts 0.
    const QString cache = buildStrokeCache({QStringLiteral("张"), QStringLiteral("小"), QStringLiteral("明")});
    // The cache text is parsed back into a table, and cachedStrokeLookup answers from that table.
    const StrokeLookup kangxi = cachedStrokeLookup(strokeCacheTable(cache));
    QCOMPARE(kangxi(QStringLiteral("张")), 11);
    QCOMPARE(kangxi(QStringLiteral("天")), 0);

    FilterConditions c = kindOf(FilterKind::Strokes);
    c.strokeKind = StrokeKind::Kangxi;
    c.secondStrokes = StrokeRange{};
    c.thirdStrokes = StrokeRange{};
    // 张小明 must total exactly 22 through the cache. 张天明 fails because 天 is not in the cache and
    // counts 0, giving 11 + 0 + 8.
    c.totalStrokes = StrokeRange{22, 22};
    const auto test = listRowTest(c, QStringLiteral("张"), kangxi);
    QVERIFY(test(listRow(QStringLiteral("张"), QStringLiteral("小明"))));
    QVERIFY(!test(listRow(QStringLiteral("张"), QStringLiteral("天明")))); // 11 + 0 + 8
    c.totalStrokes = StrokeRange{18, 18};
    // The same name totals 18 with the simplified lookup (7 + 3 + 8), so the lookup given to
    // listRowTest decides the count.
    QVERIFY(listRowTest(c, QStringLiteral("张"), simplified())(listRow(QStringLiteral("张"), QStringLiteral("小明"))));
}

void TestFilters::filterPassVisitsBackwardsKeepsOrder()
{
    ResultRows rows;
    for (const QString &g : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四")})
        rows << listRow(QStringLiteral("王"), g);
    QStringList visited;
    QList<int> percents;
    // Rows are visited from last to first, yet the kept rows come back in their original order.
    // Progress is reported after each row, 25 per row for four rows.
    const auto kept = filterRows(
        rows,
        [&](const ResultRow &r) {
            visited << r.cell(1);
            return r.cell(1) != QStringLiteral("王二");
        },
        [&](int p) { percents << p; });
    QVERIFY(kept);
    QCOMPARE(visited, (QStringList{QStringLiteral("王四"), QStringLiteral("王三"), QStringLiteral("王二"),
                                   QStringLiteral("王一")}));
    QCOMPARE(namesOf(*kept), (QStringList{QStringLiteral("王一"), QStringLiteral("王三"), QStringLiteral("王四")}));
    QCOMPARE(percents, (QList<int>{25, 50, 75, 100}));

    // An empty input gives a present, empty result.
    QVERIFY(filterRows({}, [](const ResultRow &) { return true; })->isEmpty());
    // A RunControl cancelled before the call makes filterRows return no result.
    RunControl cancelled;
    cancelled.cancel();
    QVERIFY(!filterRows(
        rows, [](const ResultRow &) { return true; }, {}, &cancelled));
}

void TestFilters::classicNameTests_data()
{
    QTest::addColumn<FilterConditions>("conditions");
    QTest::addColumn<QStringList>("kept");

    // Names of 王: 王小明 (木火), 王天 (two characters), 王鍾明 (鍾 outside GB2312, 金), 王丽华 (li, 火木).
    FilterConditions c = kindOf(FilterKind::Text);
    const QStringList all{QStringLiteral("王小明"), QStringLiteral("王天"), QStringLiteral("王鍾明"),
                          QStringLiteral("王丽华")};
    QTest::newRow("empty text keeps all") << c << all;
    c.text = QStringLiteral("明");
    QTest::newRow("text") << c << QStringList{QStringLiteral("王小明"), QStringLiteral("王鍾明")};

    c = kindOf(FilterKind::Elements);
    // A checked element box with no allowed element keeps no classic name.
    c.secondElements = QString();
    QTest::newRow("second element box checked, no element") << c << QStringList{};
    // 天 and 丽 are 火 and 鍾 is 金, so only 王小明, whose 小 is 木, drops out.
    c.secondElements = QStringLiteral("金火");
    QTest::newRow("second element") << c
                                    << QStringList{QStringLiteral("王天"), QStringLiteral("王鍾明"),
                                                   QStringLiteral("王丽华")};
    c = kindOf(FilterKind::Elements);
    // 王's 土 counts, so a name passes with any 木 character: 小 in 王小明 or 华 in 王丽华.
    c.mustHave = {QStringLiteral("土"), QStringLiteral("木")};
    QTest::newRow("must have, surname element included")
        << c << QStringList{QStringLiteral("王小明"), QStringLiteral("王丽华")};
    c = kindOf(FilterKind::Elements);
    // Every name has a 火 character (明, 天 or 丽), so nothing is kept.
    c.mustNot = {QStringLiteral("火")};
    QTest::newRow("must not") << c << QStringList{};

    c = kindOf(FilterKind::Strokes);
    c.totalStrokes = StrokeRange{4, 20};
    // 王鍾明 totals 4 + 17 + 8 = 29 simplified strokes: 鍾 outside GB2312 has its own count.
    QTest::newRow("simplified total") << c
                                      << QStringList{QStringLiteral("王小明"), QStringLiteral("王天"),
                                                     QStringLiteral("王丽华")};
    c.totalStrokes = StrokeRange{29, 29};
    QTest::newRow("simplified total outside GB2312") << c << QStringList{QStringLiteral("王鍾明")};
    // With Kangxi counts and the same 29 total, 王鍾明 is again the only name kept.
    c.strokeKind = StrokeKind::Kangxi;
    c.totalStrokes = StrokeRange{29, 29}; // 王 4 + 鍾 17 + 明 8
    QTest::newRow("kangxi total") << c << QStringList{QStringLiteral("王鍾明")};
    c = kindOf(FilterKind::Strokes);
    // In a two-character name the second range checks 天, and only 王天 has 4 there.
    c.secondStrokes = StrokeRange{4, 4};
    QTest::newRow("two-character name, second range") << c << QStringList{QStringLiteral("王天")};

    c = kindOf(FilterKind::Pinyin);
    c.secondPinyin = QString();
    // A checked pinyin box with empty text drops every name whose second character has a reading,
    // which here is all of them.
    QTest::newRow("checked pinyin, empty text removes names with pinyin") << c << QStringList{};
    c.secondPinyin = QStringLiteral("li");
    // 丽 matches on its first reading, li.
    QTest::newRow("second pinyin, first reading") << c << QStringList{QStringLiteral("王丽华")};
    c = kindOf(FilterKind::Pinyin);
    c.anyPinyin = QStringLiteral("ming");
    QTest::newRow("any pinyin") << c << QStringList{QStringLiteral("王小明"), QStringLiteral("王鍾明")};
    c.anyPinyin = QString();
    // Empty anyPinyin text matches only a missing third character, so 王天 alone is kept.
    QTest::newRow("any pinyin empty, absent third character") << c << QStringList{QStringLiteral("王天")};
}

void TestFilters::classicNameTests()
{
    QFETCH(FilterConditions, conditions);
    QFETCH(QStringList, kept);

    const QStringList names{QStringLiteral("王小明"), QStringLiteral("王天"), QStringLiteral("王鍾明"),
                            QStringLiteral("王丽华")};
    QList<int> percents;
    // The output is the kept names, each followed by one space, or an empty string when none are
    // kept. Progress is reported before each name, so four names give 0, 25, 50, 75.
    const QString out =
        filterClassicNames(names, classicNameTest(conditions, QStringLiteral("王")), [&](int p) { percents << p; });
    QCOMPARE(out, kept.isEmpty() ? QString() : kept.join(QLatin1Char(' ')) + QLatin1Char(' '));
    QCOMPARE(percents, (QList<int>{0, 25, 50, 75}));
}

void TestFilters::classicNamesFromTheBox()
{
    // The box text is split on spaces, CRLF and LF, and empty pieces are dropped.
    QCOMPARE(classicNamesOf(QStringLiteral("王小明  王大明  \r\n王玉松  \n王天  ")),
             (QStringList{QStringLiteral("王小明"), QStringLiteral("王大明"), QStringLiteral("王玉松"),
                          QStringLiteral("王天")}));
    QVERIFY(classicNamesOf(QString()).isEmpty());
}

void TestFilters::generationCharacterPlacement_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("twoCharacterNames");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QStringList>("placed");

    const QString yu = QStringLiteral("玉");
    const QStringList two{QStringLiteral("王天"), QStringLiteral("王玉"), QStringLiteral("王明")};
    // In two-character names the character is inserted: position 2 puts it before the given
    // character, position 3 after it.
    QTest::newRow("two characters, second")
        << two << true << 2 << yu
        << QStringList{QStringLiteral("王玉天"), QStringLiteral("王玉玉"), QStringLiteral("王玉明")};
    QTest::newRow("two characters, third")
        << two << true << 3 << yu
        << QStringList{QStringLiteral("王天玉"), QStringLiteral("王玉玉"), QStringLiteral("王明玉")};
    const QStringList three{QStringLiteral("王小明"), QStringLiteral("王大明"), QStringLiteral("王小松")};
    // In three-character names it replaces the character at that position. 王小明 and 王大明 both become
    // 王玉明, which is kept once, at its first place.
    QTest::newRow("three characters, second; duplicates once")
        << three << false << 2 << yu << QStringList{QStringLiteral("王玉明"), QStringLiteral("王玉松")};
    QTest::newRow("three characters, third")
        << three << false << 3 << yu << QStringList{QStringLiteral("王小玉"), QStringLiteral("王大玉")};
    // An empty character returns the names unchanged.
    QTest::newRow("no character leaves the names") << three << false << 3 << QString() << three;
}

void TestFilters::generationCharacterPlacement()
{
    QFETCH(QStringList, names);
    QFETCH(bool, twoCharacterNames);
    QFETCH(int, position);
    QFETCH(QString, character);
    QFETCH(QStringList, placed);
    QCOMPARE(placeGenerationCharacter(names, twoCharacterNames, position, character), placed);
}

void TestFilters::generationCharacterIsProcessWide()
{
    // The state starts unset, and an empty character reads as unset even when a position is given.
    QVERIFY(!currentGenerationCharacter().isSet());
    setCurrentGenerationCharacter({3, QStringLiteral("松")});
    QCOMPARE(currentGenerationCharacter().position, 3);
    QCOMPARE(currentGenerationCharacter().character, QStringLiteral("松"));
    setCurrentGenerationCharacter({2, QString()});
    QVERIFY(!currentGenerationCharacter().isSet());
    // Resets the shared state so later tests start from unset.
    setCurrentGenerationCharacter({});
}

void TestFilters::restoreReadsStoredNamesInTableOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("王9120081101.dat"));

    // A missing file is written out: nothing to list.
    QList<std::pair<int, int>> reports;
    RestoreSink sink;
    ResultRows got;
    sink.row = [&](ResultRow &&r) { got << r; };
    sink.progress = [&](int n, int count) { reports.append({n, count}); };
    // Asking to read a missing file creates it, opens it, and reports progress once as (0, 0).
    RestoreResult result = restoreFromWorkDatabase(path, true, sink);
    QVERIFY(result.opened);
    QVERIFY(QFile::exists(path));
    QCOMPARE(result.rows, 0);
    QCOMPARE(reports, (QList<std::pair<int, int>>{{0, 0}}));

    {
        // The database lives in its own scope, so it is destroyed before the restore opens the
        // same path.
        WorkDatabase db;
        QVERIFY(db.open(path));
        QVERIFY(db.begin());
        for (int i = 0; i < 120; ++i)
            QVERIFY(db.insertName(listRow(QStringLiteral("王"), QString(QChar(0x4E00 + i)) + QStringLiteral("明"))));
        QVERIFY(db.finishFirstCharacter(QStringLiteral("一")));
    }
    reports.clear();
    result = restoreFromWorkDatabase(path, true, sink);
    QCOMPARE(result.rows, 120);
    QCOMPARE(got.size(), 120);
    // Restored rows are numbered from 1 in cell 0 in insertion order, and their other cells match
    // a freshly evaluated row.
    QCOMPARE(got[0].cell(0), QStringLiteral("1"));
    QCOMPARE(got[0].cell(1), QStringLiteral("王一明"));
    QCOMPARE(got[119].cell(0), QStringLiteral("120"));
    QCOMPARE(got[119].cell(7),
             listRow(QStringLiteral("王"), QString(QChar(0x4E00 + 119)) + QStringLiteral("明")).cell(7));
    // Progress is reported every 50 rows and once more at the end, each time against the total of
    // 120.
    QCOMPARE(reports, (QList<std::pair<int, int>>{{50, 120}, {100, 120}, {120, 120}}));

    // Without reading, the file is only opened.
    got.clear();
    // With reading off, the file is only opened and no row is delivered.
    result = restoreFromWorkDatabase(path, false, sink);
    QVERIFY(result.opened);
    QVERIFY(got.isEmpty());
}

void TestFilters::restoreAfterFilteringOnTheWorker()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("work.dat"));
    ResultRows original;
    {
        QVERIFY(WorkDatabase::ensureFile(path));
        WorkDatabase db;
        QVERIFY(db.open(path));
        QVERIFY(db.begin());
        for (const QString &g : {QStringLiteral("小明"), QStringLiteral("玉松"), QStringLiteral("天明")}) {
            ResultRow r = listRow(QStringLiteral("王"), g);
            QVERIFY(db.insertName(r));
            // Restore numbers rows from 1 in cell 0. The number is set after insertName, so the
            // stored row is unchanged and only the expected copy is numbered.
            r.setCell(0, QString::number(original.size() + 1));
            original << r;
        }
        QVERIFY(db.finishFirstCharacter(QStringLiteral("小")));
    }

    ListFilterRunner runner;
    QSignalSpy filtered(&runner, &ListFilterRunner::filtered);
    FilterConditions c = kindOf(FilterKind::Text);
    c.text = QStringLiteral("明");
    // startFilter returns at once. The runner stays busy until filtered carries the kept rows as
    // its first argument.
    runner.startFilter(original, listRowTest(c, QStringLiteral("王"), simplified()));
    QVERIFY(runner.isBusy());
    QVERIFY(filtered.wait(5000));
    QVERIFY(!runner.isBusy());
    QCOMPARE(namesOf(filtered.at(0).at(0).value<ResultRows>()),
             (QStringList{QStringLiteral("王小明"), QStringLiteral("王天明")}));

    // The spies are attached before startRestore so that no emission is missed.
    QSignalSpy rows(&runner, &ListFilterRunner::restoreRows);
    QSignalSpy progress(&runner, &ListFilterRunner::restoreProgress);
    QSignalSpy restored(&runner, &ListFilterRunner::restored);
    // restored carries whether the file opened and how many rows were read. The rows may arrive in
    // several restoreRows batches, which are joined here in order.
    runner.startRestore(path, true);
    QVERIFY(restored.wait(5000));
    QCOMPARE(restored.at(0).at(0).toBool(), true);
    QCOMPARE(restored.at(0).at(1).toInt(), 3);
    ResultRows back;
    for (const auto &args : rows)
        back += args.at(0).value<ResultRows>();
    QCOMPARE(back, original);
    // The last progress report pairs the number of rows read with the total.
    QCOMPARE(progress.last().at(0).toInt(), 3);
    QCOMPARE(progress.last().at(1).toInt(), 3);
}

QTEST_GUILESS_MAIN(TestFilters)
#include "tst_filters.moc"
