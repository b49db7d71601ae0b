/*
 * Tests the super filter, which pairs every two characters of a pool after a surname and works out
 * the five grids, the three talents and the elements of each name. It keeps a name only when every
 * grid and talents value is in its list and the element conditions hold. The helpers build runs
 * from the carried element table and from lists that admit every value, so the strokes and the
 * chosen conditions alone decide what is kept. Rows reach a sink, and a RunControl can pause or
 * cancel a run between pairs. Other tests cover the threaded runner, shared downloads, the numbers
 * database, the list model, the export and the command-line tool.
 */
#include "FileSizeLimit.h"

#include "base/GbkText.h"
#include "filters/SuperFilter.h"
#include "filters/SuperFilterDatabase.h"
#include "filters/SuperFilterListModel.h"
#include "filters/SuperFilterRunner.h"
#include "namescience/CharacterData.h"
#include "namescience/NameScore.h"
#include "namescience/Numerology.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace lumio;

// Registered so the data-driven element test can carry whole condition sets in a QTest column.
Q_DECLARE_METATYPE(lumio::SuperFilterElementConditions)

namespace {

// Built once, from the carried section text, on the first call. Every run made here shares this
// one table.
std::shared_ptr<const ElementTable> carriedElements()
{
    static const auto table = std::make_shared<const ElementTable>(sectionText(QStringLiteral("汉字五行属性")));
    return table;
}

// Gives "0,1,2,...,399,", so any grid value below 400 is a member. The trailing comma ends the
// last field.
QString allNumbers()
{
    QString text;
    for (int n = 0; n < 400; ++n)
        text += QString::number(n) + QLatin1Char(',');
    return text;
}

// Lists the text of every talents index from 0 to 124, the same count as the talents rows in the
// database, so any triple passes.
QString allTriples()
{
    QString text;
    for (int i = 0; i < 125; ++i)
        text += threeTalentsText(i) + QLatin1Char(',');
    return text;
}

// The same text serves as all four grid lists, and the talents text comes fifth. The slot lets a
// running filter be handed new lists through publish.
std::shared_ptr<SuperFilterListSlot> lists(const QString &grid, const QString &talents)
{
    return std::make_shared<SuperFilterListSlot>(SuperFilterLists::build(grid, grid, grid, grid, talents));
}

// The default argument is evaluated on each call, so each run gets its own permissive slot unless
// one is passed in.
SuperFilterRun makeRun(const QString &surname, const QStringList &pool,
                       std::shared_ptr<SuperFilterListSlot> slot = lists(allNumbers(), allTriples()))
{
    SuperFilterRun run;
    run.surname = surname;
    run.pool = pool;
    run.elements = carriedElements();
    run.lists = std::move(slot);
    return run;
}

struct Collected
{
    QStringList names;
    QList<SuperFilterRow> rows;
    SuperFilterResult result;
};

// Runs synchronously on the calling thread with a control that is never paused. A name is rebuilt
// from the pool indices in each row, in the order the rows arrive.
Collected collect(const SuperFilterRun &run)
{
    Collected c;
    SuperFilterSink sink;
    sink.row = [&](const SuperFilterRow &row) {
        c.rows.append(row);
        c.names.append(run.surname + run.pool.at(row.first) + run.pool.at(row.second));
    };
    RunControl control;
    c.result = runSuperFilter(run, sink, control);
    return c;
}

// Reads the bundled page from the source tree and decodes it from GBK. A missing file gives an
// empty pool, which the callers' size checks then catch.
QStringList servedPool(bool boy)
{
    QFile file(QStringLiteral(LUMIO_SOURCE_DIR "/content/P20111229/name2.htm"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return superFilterPool(fromGbk(file.readAll()), boy);
}

} // namespace

class TestSuperFilter : public QObject
{
    Q_OBJECT

private slots:
    void poolSections_data();
    void poolSections();
    void everyPairTriedOnce();
    void designTimeSetsKeepLuckyClassesOnly();
    void compoundSurnameGrids();
    void emptiedListKeepsNothing();
    void elementConditions_data();
    void elementConditions();
    void newestListsTakenBetweenPairs();
    void pauseLosesAndDoublesNothing();
    void runnerReportsAndFailures();
    void downloadsFetchedOnceAndShared();
    void databaseWrittenOnceAndRead();
    void unreadableDatabaseFallsBackToCarriedCopy();
    void databaseOnAFullDiskIsNotLeftCut();
    void listModelAndExport();
    void commandLine();
};

// Pieces are split on '/'. Empty pieces and repeats are dropped and first-seen order is kept, so a
// section must be its keyword followed directly by braces.
void TestSuperFilter::poolSections_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("boy");
    QTest::addColumn<QStringList>("pool");
    const QString page = QStringLiteral("<p>男{豪/博//明/豪/}</p><p>女{丽/}</p>");
    QTest::newRow("boys, empty pieces and repeats dropped")
        << page << true << QStringList{QStringLiteral("豪"), QStringLiteral("博"), QStringLiteral("明")};
    QTest::newRow("girls") << page << false << QStringList{QStringLiteral("丽")};
    QTest::newRow("no 男 at all") << QStringLiteral("女{丽}") << false << QStringList();
    // The match stops at the first closing brace, so 男{} stays empty and does not reach into 女's
    // braces.
    QTest::newRow("empty section") << QStringLiteral("男{}女{丽}") << true << QStringList();
    QTest::newRow("missing section") << QStringLiteral("男{豪}") << false << QStringList();
    // Only the first section counts, so the later 博 is never read.
    QTest::newRow("first match, shortest")
        << QStringLiteral("男{豪}男{博}") << true << QStringList{QStringLiteral("豪")};
}

void TestSuperFilter::poolSections()
{
    QFETCH(QString, page);
    QFETCH(bool, boy);
    QFETCH(QStringList, pool);
    QCOMPARE(superFilterPool(page, boy), pool);
}

// With n pool characters there are n×n ordered pairs: here 3 × 3 = 9, all tried and, with
// permissive lists, all found.
void TestSuperFilter::everyPairTriedOnce()
{
    const QStringList pool{QStringLiteral("豪"), QStringLiteral("博"), QStringLiteral("明")};
    const Collected c = collect(makeRun(QStringLiteral("王"), pool));
    QCOMPARE(c.result.tried, 9);
    QCOMPARE(c.result.total, 9);
    QCOMPARE(c.result.found, 9);
    // i outer, j inner, doubled characters included.
    QCOMPARE(c.names.first(), QStringLiteral("王豪豪"));
    QCOMPARE(c.names.at(1), QStringLiteral("王豪博"));
    QCOMPARE(c.names.last(), QStringLiteral("王明明"));
    for (int k = 0; k < c.rows.size(); ++k) {
        const SuperFilterRow &row = c.rows.at(k);
        // Each row stores its grids as quint16 in the order heaven, person, earth, outer, total.
        // They must match the standalone fiveGrids result.
        const FiveGrids g = fiveGrids(QStringLiteral("王"), pool.at(row.first) + pool.at(row.second));
        QCOMPARE(row.grids, (std::array<quint16, 5>{quint16(g.heaven), quint16(g.person), quint16(g.earth),
                                                    quint16(g.outer), quint16(g.total)}));
        // talents is an index that threeTalentsText turns back into the same text threeTalents
        // gives.
        QCOMPARE(threeTalentsText(row.talents), threeTalents(g.heaven, g.person, g.earth));
    }
    // A character without a Kangxi count is tried, never kept.
    const Collected unknown = collect(makeRun(QStringLiteral("王"), {QStringLiteral("豪"), QStringLiteral("☃")}));
    QCOMPARE(unknown.result.tried, 4);
    QCOMPARE(unknown.names, QStringList{QStringLiteral("王豪豪")});
}

// With the default lists, the kept set must equal a brute-force rule built from the luck classes.
// There are 150 × 150 = 22500 pairs per surname.
void TestSuperFilter::designTimeSetsKeepLuckyClassesOnly()
{
    const QStringList pool = servedPool(true).mid(0, 150);
    QCOMPARE(pool.size(), 150);
    const QStringList lucky{QStringLiteral("大吉"), QStringLiteral("吉"), QStringLiteral("半吉")};
    // Surnames with heaven grids of every kind of luck: 王 5, 李 8, 张 12 (凶), 欧阳 23.
    for (const QString &surname :
         {QStringLiteral("王"), QStringLiteral("李"), QStringLiteral("张"), QStringLiteral("欧阳")}) {
        const auto slot = lists(superFilterGridDefault(), superFilterTalentsDefault());
        const Collected c = collect(makeRun(surname, pool, slot));
        // Equal sizes of the set and the list prove no name was sent twice.
        const QSet<QString> kept(c.names.cbegin(), c.names.cend());
        QCOMPARE(kept.size(), c.names.size());
        int expected = 0;
        for (const QString &c1 : pool) {
            for (const QString &c2 : pool) {
                const FiveGrids g = fiveGrids(surname, c1 + c2);
                const QString overall = talentClasses(threeTalents(g.heaven, g.person, g.earth)).overall;
                // The heaven grid is not part of the rule. That is why 张, whose heaven grid is
                // unlucky, can still keep names.
                const bool keep = lucky.contains(luckClass(g.person)) && lucky.contains(luckClass(g.earth)) &&
                                  lucky.contains(luckClass(g.outer)) && lucky.contains(luckClass(g.total)) &&
                                  (overall == QStringLiteral("吉") || overall == QStringLiteral("平"));
                QVERIFY2(keep == kept.contains(surname + c1 + c2), qPrintable(surname + c1 + c2));
                expected += keep;
            }
        }
        QCOMPARE(c.result.found, expected);
        // Guards against a pass that only holds because nothing was kept.
        QVERIFY(expected > 0);
    }
}

void TestSuperFilter::compoundSurnameGrids()
{
    const Collected c = collect(makeRun(QStringLiteral("欧阳"), {QStringLiteral("豪"), QStringLiteral("明")}));
    // Two given characters give four rows. Row 1 is 欧阳豪明, because the first character changes in
    // the outer loop.
    QCOMPARE(c.rows.size(), 4);
    const int s1 = kangxiStrokes(QStringLiteral("欧")), s2 = kangxiStrokes(QStringLiteral("阳"));
    const int g1 = kangxiStrokes(QStringLiteral("豪")), g2 = kangxiStrokes(QStringLiteral("明"));
    const SuperFilterRow &row = c.rows.at(1);       // 欧阳豪明
    QCOMPARE(int(row.grids[0]), s1 + s2);           // heaven: both surname characters, no extra 1
    QCOMPARE(int(row.grids[1]), s2 + g1);           // person: the second surname character
    QCOMPARE(int(row.grids[2]), g1 + g2);           // earth
    QCOMPARE(int(row.grids[4]), s1 + s2 + g1 + g2); // total
    QCOMPARE(int(row.grids[3]), s1 + g2);           // outer: total - person, no extra 1 for the surname
    // One element per surname character.
    QCOMPARE(surnameElements(QStringLiteral("欧阳"), carriedElements().get()).size(), 2);
}

// Clearing any one of the five lists in turn keeps nothing, so every list is checked, and an empty
// list admits no value. All 4 pairs are still tried.
void TestSuperFilter::emptiedListKeepsNothing()
{
    const QStringList pool{QStringLiteral("豪"), QStringLiteral("博")};
    for (int box = 0; box < 5; ++box) {
        QStringList texts(5, allNumbers());
        texts[4] = allTriples();
        texts[box].clear();
        SuperFilterRun run = makeRun(QStringLiteral("王"), pool,
                                     std::make_shared<SuperFilterListSlot>(
                                         SuperFilterLists::build(texts[0], texts[1], texts[2], texts[3], texts[4])));
        const Collected c = collect(run);
        QCOMPARE(c.result.tried, 4);
        QCOMPARE(c.result.found, 0);
    }
    // A membership is a whole field: "1" is not in "11,21,".
    QVERIFY(!ListMembership(QStringLiteral("11,21,")).contains(QStringLiteral("1")));
    // The last field counts even without a trailing comma.
    QVERIFY(ListMembership(QStringLiteral("11,1")).contains(QStringLiteral("1")));
}

void TestSuperFilter::elementConditions_data()
{
    // The expected names come from the carried element table; the pool holds a character missing from it (〇).
    QTest::addColumn<QString>("surname");
    // rule selects the case in elementConditions' switch that works out the expected names on its
    // own.
    QTest::addColumn<SuperFilterElementConditions>("conditions");
    QTest::addColumn<int>("rule"); // which rule the kept names must satisfy
    SuperFilterElementConditions none;
    SuperFilterElementConditions secondOnNone;
    secondOnNone.secondOn = true;
    SuperFilterElementConditions secondWood;
    secondWood.secondOn = true;
    secondWood.second = QStringLiteral("木");
    SuperFilterElementConditions thirdWaterFire;
    thirdWaterFire.thirdOn = true;
    thirdWaterFire.third = QStringLiteral("水火");
    SuperFilterElementConditions mustWoodWater;
    mustWoodWater.mustOn = true;
    mustWoodWater.must = QStringLiteral("木水");
    SuperFilterElementConditions mustNotFire;
    mustNotFire.mustNotOn = true;
    mustNotFire.mustNot = QStringLiteral("火");
    QTest::newRow("no condition") << QStringLiteral("王") << none << 0;
    // Switching a row on while choosing no element keeps nothing at all.
    QTest::newRow("second row on, nothing checked") << QStringLiteral("王") << secondOnNone << 1;
    QTest::newRow("second 木") << QStringLiteral("王") << secondWood << 2;
    QTest::newRow("third 水火") << QStringLiteral("王") << thirdWaterFire << 3;
    // must: every chosen element has to appear among the surname's and the given characters'
    // elements. 欧阳 adds two surname elements.
    QTest::newRow("must 木水, compound surname") << QStringLiteral("欧阳") << mustWoodWater << 4;
    // must not: none of the name's elements may be 火, and that includes the surname 林's own
    // element.
    QTest::newRow("must not 火") << QStringLiteral("林") << mustNotFire << 5;
}

void TestSuperFilter::elementConditions()
{
    QFETCH(QString, surname);
    QFETCH(SuperFilterElementConditions, conditions);
    QFETCH(int, rule);
    // Six characters give 6 × 6 = 36 pairs, and every one is tried whatever the conditions.
    const QStringList pool{QStringLiteral("豪"), QStringLiteral("明"), QStringLiteral("林"),
                           QStringLiteral("炎"), QStringLiteral("鑫"), QStringLiteral("〇")};
    const ElementTable &table = *carriedElements();
    // 〇 is not in the table, so its element is 未. Any condition that names real elements therefore
    // cannot be met through it.
    QCOMPARE(table.fiveElement(QStringLiteral("〇")), QStringLiteral("未"));
    SuperFilterRun run = makeRun(surname, pool);
    run.conditions = conditions;
    const Collected c = collect(run);
    QCOMPARE(c.result.tried, 36);
    const QString eS = surnameElements(surname, &table);
    int expected = 0;
    for (const QString &c1 : pool) {
        for (const QString &c2 : pool) {
            const QString e1 = table.fiveElement(c1), e2 = table.fiveElement(c2);
            const QString all = eS + e1 + e2;
            // Base rule: both given characters need a stroke count above 0. The cases below add
            // each condition to it.
            bool keep = kangxiStrokes(c1) > 0 && kangxiStrokes(c2) > 0;
            switch (rule) {
            case 1:
                keep = false;
                break;
            case 2:
                // second tests the element of the first given character, the name's second
                // character. third tests the other given character.
                keep = keep && e1 == QStringLiteral("木");
                break;
            case 3:
                keep = keep && (e2 == QStringLiteral("水") || e2 == QStringLiteral("火"));
                break;
            case 4:
                keep = keep && all.contains(QStringLiteral("木")) && all.contains(QStringLiteral("水"));
                break;
            case 5:
                keep = keep && !all.contains(QStringLiteral("火"));
                break;
            default:
                break;
            }
            QCOMPARE(c.names.contains(surname + c1 + c2), keep);
            expected += keep;
        }
    }
    QCOMPARE(c.result.found, expected);
    if (rule == 0)
        QVERIFY(expected > 0 && expected < 36); // 〇 has no count, so its names are tried but not kept
}

// The sink publishes empty lists after the second kept row. The run takes the slot's newest lists
// before each pair, so the other 7 pairs are tried but fail, leaving tried 9 and found 2.
void TestSuperFilter::newestListsTakenBetweenPairs()
{
    // The window publishes new tables while the worker runs: pairs after the publication use them.
    const QStringList pool{QStringLiteral("豪"), QStringLiteral("博"), QStringLiteral("明")};
    auto slot = lists(allNumbers(), allTriples());
    SuperFilterRun run = makeRun(QStringLiteral("王"), pool, slot);
    int seen = 0;
    SuperFilterSink sink;
    sink.row = [&](const SuperFilterRow &) {
        if (++seen == 2)
            slot->publish(SuperFilterLists::build(QString(), QString(), QString(), QString(), QString()));
    };
    RunControl control;
    const SuperFilterResult r = runSuperFilter(run, sink, control);
    QCOMPARE(r.tried, 9);
    QCOMPARE(r.found, 2);
}

// A 300-character pool gives 90000 pairs. The whole run first sets the counts and the row order
// the paused run must reproduce.
void TestSuperFilter::pauseLosesAndDoublesNothing()
{
    const QStringList pool = servedPool(false).mid(0, 300);
    const auto slot = lists(superFilterGridDefault(), superFilterTalentsDefault());
    const Collected whole = collect(makeRun(QStringLiteral("李"), pool, slot));

    RunControl control;
    std::atomic<int> parkedCount{0};
    QList<SuperFilterRow> rows;
    std::atomic<qint64> lastTried{0};
    SuperFilterSink sink;
    sink.row = [&](const SuperFilterRow &row) {
        rows.append(row);
        // Pausing from inside the sink takes effect before the next pair. The parked callback then
        // fires once, on the worker thread.
        if (rows.size() == 10)
            control.pause(); // held between two pairs
    };
    sink.progress = [&](qint64 tried, qint64, bool) { lastTried = tried; };
    sink.parked = [&] { ++parkedCount; };
    SuperFilterResult result;
    // The run goes on its own thread so this thread can wait for the park, watch it and resume it.
    std::thread worker([&] { result = runSuperFilter(makeRun(QStringLiteral("李"), pool, slot), sink, control); });
    QTRY_COMPARE(parkedCount.load(), 1);
    // Progress is reported when the worker parks, so lastTried is exact at that moment. The 50 ms
    // sleep shows that neither it nor the rows move while paused.
    const qint64 triedAtPause = lastTried;
    QThread::msleep(50);
    QCOMPARE(rows.size(), 10);
    QCOMPARE(lastTried.load(), triedAtPause); // exact at the pause, unchanged while paused
    control.resume();
    worker.join();
    // After resuming, the counts and the order of every row match the uninterrupted run, so no
    // pair was skipped or repeated.
    QCOMPARE(result.tried, whole.result.tried);
    QCOMPARE(result.found, whole.result.found);
    QCOMPARE(rows.size(), whole.rows.size());
    for (int k = 0; k < rows.size(); ++k) {
        QCOMPARE(rows.at(k).first, whole.rows.at(k).first);
        QCOMPARE(rows.at(k).second, whole.rows.at(k).second);
    }

    // Cancelled from a pause: the worker ends and says so.
    RunControl cancel;
    // Paused before it starts, the worker parks before its first pair. The cancel then wakes it,
    // and it returns with tried 0 and cancelled set. The {} sink has no callbacks.
    cancel.pause();
    SuperFilterResult cancelled;
    std::thread second([&] { cancelled = runSuperFilter(makeRun(QStringLiteral("李"), pool, slot), {}, cancel); });
    QThread::msleep(20);
    cancel.cancel();
    second.join();
    QVERIFY(cancelled.cancelled);
    QCOMPARE(cancelled.tried, 0);
}

void TestSuperFilter::runnerReportsAndFailures()
{
    const QString page = QStringLiteral("男{豪/博/明}女{丽}");
    // The carried section text is wrapped between the two markers, followed by 男. The case without
    // 男 shows that a table download lacking it is reported as an element table failure.
    const QString elements = QStringLiteral("汉字五行属性_1[") + sectionText(QStringLiteral("汉字五行属性")) +
                             QStringLiteral("]汉字五行属性_2 男");
    struct Case
    {
        const char *name;
        QByteArray pool, table;
        int failure; // -1 none
    };
    const Case cases[] = {
        {"all there", toGbk(page), toGbk(elements), -1},
        {"element table unreachable", toGbk(page), QByteArray(), int(SuperFilterRunner::Failure::ElementTable)},
        {"element table without 男", toGbk(page), toGbk(QStringLiteral("汉字五行属性_1[{1}“金”：丶]汉字五行属性_2")),
         int(SuperFilterRunner::Failure::ElementTable)},
        {"pool unreachable", QByteArray(), toGbk(elements), int(SuperFilterRunner::Failure::Pool)},
        {"pool without the section", toGbk(QStringLiteral("男 女{丽}")), toGbk(elements),
         int(SuperFilterRunner::Failure::Pool)},
    };
    for (const Case &c : cases) {
        SuperFilterDownloads downloads(
            [&c](const QString &path) { return path == SuperFilterDownloads::poolPath() ? c.pool : c.table; });
        SuperFilterRunner runner;
        QSignalSpy failed(&runner, &SuperFilterRunner::failed);
        QSignalSpy finished(&runner, &SuperFilterRunner::finished);
        QSignalSpy rows(&runner, &SuperFilterRunner::rowsReady);
        SuperFilterStart start;
        start.surname = QStringLiteral("王");
        start.lists = lists(allNumbers(), allTriples());
        start.downloads = &downloads;
        runner.start(start);
        // Exactly one of failed or finished must fire, and after either the runner is no longer
        // active.
        QTRY_VERIFY2(failed.size() + finished.size() == 1, c.name);
        QVERIFY(!runner.isActive());
        if (c.failure < 0) {
            // The two finished arguments are tried and found: 3 × 3 = 9 each.
            QCOMPARE(finished.first().at(0).toLongLong(), 9);
            QCOMPARE(finished.first().at(1).toLongLong(), 9);
            int n = 0;
            for (const auto &signal : rows)
                n += signal.at(0).value<QVector<SuperFilterRow>>().size();
            QCOMPARE(n, 9);
        } else {
            QCOMPARE(int(failed.first().at(0).value<SuperFilterRunner::Failure>()), c.failure);
        }
        // Joins the worker before this iteration's downloads object, which the runner holds by
        // pointer, goes out of scope.
        runner.waitForWorker();
    }
}

void TestSuperFilter::downloadsFetchedOnceAndShared()
{
    std::atomic<int> poolFetches{0}, tableFetches{0};
    std::atomic<bool> reachable{false};
    SuperFilterDownloads downloads([&](const QString &path) -> QByteArray {
        QThread::msleep(30); // long enough for the callers to meet
        if (!reachable)
            return {};
        if (path == QStringLiteral("/P20111229/name2.htm")) {
            ++poolFetches;
            return toGbk(QStringLiteral("男{豪}女{丽}"));
        }
        if (path == QStringLiteral("/vipdata/baobaofile.txt")) {
            ++tableFetches;
            return toGbk(QStringLiteral("男 汉字五行属性_1[{14}“水”：豪]汉字五行属性_2"));
        }
        return {};
    });
    // A failure is not kept: the next caller fetches again.
    QVERIFY(!downloads.elementTable());
    QVERIFY(downloads.poolPage().isEmpty());
    reachable = true;
    std::vector<std::thread> callers;
    std::atomic<int> tables{0};
    // Four threads ask at once. Each gets a table, yet each path is fetched only once, so
    // concurrent callers share the single result.
    for (int k = 0; k < 4; ++k) {
        callers.emplace_back([&] {
            if (downloads.elementTable())
                ++tables;
            downloads.poolPage();
        });
    }
    for (auto &t : callers)
        t.join();
    QCOMPARE(tables.load(), 4);
    QCOMPARE(tableFetches.load(), 1);
    QCOMPARE(poolFetches.load(), 1);
    // The held table is the fetched one, in which the served text gives 豪 the element 水.
    QCOMPARE(downloads.heldElementTable()->fiveElement(QStringLiteral("豪")), QStringLiteral("水"));

    // The bundled content server serves both, through the real client.
    EmbeddedContentServer server;
    QVERIFY(server.start(QStringLiteral(LUMIO_SOURCE_DIR "/content")));
    SuperFilterDownloads served(
        [&server](const QString &path) { return OnlineQuery::getPage(server.baseUrl() + path); });
    // Each pool section on the bundled page holds 1000 characters.
    QCOMPARE(superFilterPool(served.poolPage(), true).size(), 1000);
    QCOMPARE(superFilterPool(served.poolPage(), false).size(), 1000);
    const auto table = served.elementTable();
    QVERIFY(table);
    // The downloaded table has to agree with the built-in fiveElement on these sample characters.
    for (const QString &c : {QStringLiteral("文"), QStringLiteral("豪"), QStringLiteral("林")})
        QCOMPARE(table->fiveElement(c), fiveElement(c));
}

void TestSuperFilter::databaseWrittenOnceAndRead()
{
    QTemporaryDir dir;
    const QString path = SuperFilterDatabase::pathIn(dir.path());
    QVERIFY(path.endsWith(QStringLiteral("/超吉筛选.mdb")));
    // Asking for the numbers creates the file at pathIn when it is missing, so it exists
    // afterwards and is not read from the carried copy.
    const auto numbers = SuperFilterDatabase::numbers(dir.path());
    QVERIFY(QFile::exists(path));
    QVERIFY(!numbers.fromCarried);
    QCOMPARE(numbers.rows.size(), 81);
    for (int n = 1; n <= 81; ++n) {
        QCOMPARE(numbers.rows.at(n - 1).num, QString::number(n));
        // Rows 1 to 81 come in order, and each row's class matches luckClass for its number.
        QCOMPARE(numbers.rows.at(n - 1).jx, luckClass(n));
    }
    QVERIFY(numbers.rows.first().yy.startsWith(QStringLiteral("（太极之数）")));
    // The stored text keeps its "\r<BR>" sequences as they are.
    QVERIFY(numbers.rows.first().content.contains(QStringLiteral("\r<BR>")));

    const auto talents = SuperFilterDatabase::talents(dir.path());
    QCOMPARE(talents.rows.size(), 125);
    QStringList titles;
    QMap<QString, int> classes;
    for (const ThreeTalentEntry &row : talents.rows) {
        titles.append(row.title);
        ++classes[row.jx];
        QCOMPARE(row.jx, talentClasses(row.title).overall);
    }
    QCOMPARE(titles.mid(0, 4), (QStringList{QStringLiteral("金金火"), QStringLiteral("火水木"),
                                            QStringLiteral("火水火"), QStringLiteral("火水土")}));
    // Rows 4 to 42 (39 titles), joined with commas and ending in one, are exactly the default
    // talents list.
    QCOMPARE(titles.mid(4, 39).join(QLatin1Char(',')) + QLatin1Char(','), superFilterTalentsDefault());
    // 26 吉 plus 13 平 makes 39, the same count as the default list. Those are the two overall
    // classes the lucky-set test accepts.
    QCOMPARE(classes.value(QStringLiteral("吉")), 26);
    QCOMPARE(classes.value(QStringLiteral("平")), 13);

    // Never overwritten.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // On an existing file ensureFile reports success and leaves the bytes unchanged.
    QVERIFY(SuperFilterDatabase::ensureFile(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestSuperFilter::databaseOnAFullDiskIsNotLeftCut()
{
    // The disk fills up while the carried copy is written: no cut file stays (it would never be written again), the
    // pickers use the carried copy and say the file could not be written.
    QTemporaryDir dir;
    const QString path = SuperFilterDatabase::pathIn(dir.path());
    {
        // While full is in scope, ensureFile must fail and leave no file at path at all.
        const testing::FileSizeLimit full(64 * 1024);
        QVERIFY(full.isSet());
        QVERIFY(!SuperFilterDatabase::ensureFile(path));
        QVERIFY(!QFile::exists(path));
    }
    // With room again it is written whole.
    const auto numbers = SuperFilterDatabase::numbers(dir.path());
    QVERIFY(!numbers.fromCarried && !numbers.notWritten);
    // Once the limit is gone, the file is written whole, at the same size as the carried resource.
    QCOMPARE(QFileInfo(path).size(), QFile(SuperFilterDatabase::carriedResource()).size());

    // A folder that cannot be made (a file stands in its way): the carried copy, and the reason said.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = dir.filePath(QStringLiteral("blocker/data"));
    // A plain file named blocker means blocker/data cannot become a folder. Both pickers then use
    // the carried copy and set notWritten.
    const auto carriedNumbers = SuperFilterDatabase::numbers(unwritable);
    QVERIFY(carriedNumbers.fromCarried && carriedNumbers.notWritten);
    QCOMPARE(carriedNumbers.rows.size(), 81);
    const auto carriedTalents = SuperFilterDatabase::talents(unwritable);
    QVERIFY(carriedTalents.fromCarried && carriedTalents.notWritten);
    QCOMPARE(carriedTalents.rows.size(), 125);
}

void TestSuperFilter::unreadableDatabaseFallsBackToCarriedCopy()
{
    QTemporaryDir dir;
    const QString path = SuperFilterDatabase::pathIn(dir.path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a database");
    file.close();
    // A file that cannot be read as a database makes both pickers use the carried copy without
    // deleting or rewriting the file.
    const auto numbers = SuperFilterDatabase::numbers(dir.path());
    QVERIFY(numbers.fromCarried);
    QCOMPARE(numbers.rows.size(), 81);
    const auto talents = SuperFilterDatabase::talents(dir.path());
    QVERIFY(talents.fromCarried);
    QCOMPARE(talents.rows.size(), 125);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not a database")); // the file stays
}

void TestSuperFilter::listModelAndExport()
{
    const QStringList pool{QStringLiteral("豪"), QStringLiteral("〇"), QStringLiteral("博")};
    // 〇 has no count, so only the 豪 and 博 pairs are kept: 2 × 2 = 4 rows, in the order 豪豪, 豪博, 博豪,
    // 博博.
    const Collected c = collect(makeRun(QStringLiteral("欧阳"), pool));
    SuperFilterListModel model;
    // The tester checks the model's invariants after every change made below.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // setRun gets the surname's elements and an element index for each pool character, from which
    // the Elements column is built.
    model.setRun(QStringLiteral("欧阳"), pool, surnameElements(QStringLiteral("欧阳"), carriedElements().get()),
                 poolElementIndices(pool, carriedElements().get()));
    model.appendRows(QVector<SuperFilterRow>(c.rows.cbegin(), c.rows.cend()));
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 10);
    QCOMPARE(model.headerData(8, Qt::Horizontal).toString(), QStringLiteral("三才"));
    QCOMPARE(model.headerData(9, Qt::Horizontal).toString(), QStringLiteral("评分"));
    const QString eS = surnameElements(QStringLiteral("欧阳"), carriedElements().get());
    // The Number column counts from 1, so row 1 shows "2".
    QCOMPARE(model.data(model.index(1, SuperFilterListModel::Number)).toString(), QStringLiteral("2"));
    QCOMPARE(model.data(model.index(1, SuperFilterListModel::Name)).toString(), QStringLiteral("欧阳豪博"));
    QCOMPARE(model.data(model.index(1, SuperFilterListModel::Elements)).toString(),
             eS + fiveElement(QStringLiteral("豪")) + fiveElement(QStringLiteral("博")));
    const FiveGrids g = fiveGrids(QStringLiteral("欧阳"), QStringLiteral("豪博"));
    QCOMPARE(model.data(model.index(1, SuperFilterListModel::Outer)).toString(), QString::number(g.outer));
    QCOMPARE(model.data(model.index(1, SuperFilterListModel::Total)).toString(), QString::number(g.total));
    QCOMPARE(model.data(model.index(1, SuperFilterListModel::Talents)).toString(),
             threeTalents(g.heaven, g.person, g.earth));
    QCOMPARE(model.givenName(1), QStringLiteral("豪博"));
    QCOMPARE(model.data(model.index(1, SuperFilterListModel::Score)).toString(),
             scoreText(nameScore(g, threeTalents(g.heaven, g.person, g.earth))));

    QVERIFY(model.names(true).isEmpty());
    // Row 2 is 欧阳博豪. names(true) returns checked rows only, while names(false) returns every row.
    QVERIFY(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(model.names(true), QStringList{QStringLiteral("欧阳博豪")});
    QCOMPARE(model.names(false).size(), 4);
    // Sorting moves the check marks with their rows; the found order comes back.
    const QStringList found = model.names(false);
    model.sort(SuperFilterListModel::Name, Qt::DescendingOrder);
    QCOMPARE(model.names(true), QStringList{QStringLiteral("欧阳博豪")});
    QCOMPARE(model.names(false).size(), 4);
    // Sorting by Number ascending restores the order in which the rows were found.
    model.sort(SuperFilterListModel::Number, Qt::AscendingOrder);
    QCOMPARE(model.names(false), found);

    QTemporaryDir dir;
    const QString path = dir.filePath(superFilterExportFileName());
    QVERIFY(writeSuperFilterExport(path, {QStringLiteral("欧阳豪博"), QStringLiteral("欧阳博豪")}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Names are written in GBK, each followed by a space and CRLF.
    QCOMPARE(file.readAll(), toGbk(QStringLiteral("欧阳豪博 \r\n欧阳博豪 \r\n")));
    QVERIFY(writeSuperFilterExport(path, {}));
    // An empty list truncates the file to zero bytes.
    QCOMPARE(QFileInfo(path).size(), 0);
    // A missing folder is not created, so the write reports failure.
    QVERIFY(!writeSuperFilterExport(dir.filePath(QStringLiteral("missing/x.txt")), {QStringLiteral("王")}));
}

void TestSuperFilter::commandLine()
{
    const QString cli = QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli");
    if (!QFile::exists(cli))
        QSKIP("lumio-cli not built");
    const auto run = [&cli](const QStringList &args, int *code) {
        QProcess p;
        p.start(cli, QStringList{QStringLiteral("superfilter")} + args);
        // waitForFinished gives up after 60 seconds.
        p.waitForFinished(60000);
        *code = p.exitCode();
        // Standard output has one JSON object per line: one per kept name, then a summary line.
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    int code = -1;
    const QStringList lines =
        run({QStringLiteral("--surname"), QStringLiteral("王"), QStringLiteral("--gender"), QStringLiteral("boy"),
             QStringLiteral("--second"), QStringLiteral("金"), QStringLiteral("--must-not"), QStringLiteral("")},
            &code);
    QCOMPARE(code, 0);
    QVERIFY(lines.size() > 1);
    const QJsonObject last = QJsonDocument::fromJson(lines.last().toUtf8()).object();
    // The boy pool holds 1000 characters, so 1000 × 1000 = 1000000 pairs are tried.
    QCOMPARE(last.value(QStringLiteral("tried")).toInteger(), 1000000);
    QCOMPARE(last.value(QStringLiteral("total")).toInteger(), 1000000);
    // found has to equal the number of row lines, which is every line but the summary.
    QCOMPARE(last.value(QStringLiteral("found")).toInteger(), lines.size() - 1);
    const QJsonObject first = QJsonDocument::fromJson(lines.first().toUtf8()).object();
    QCOMPARE(first.value(QStringLiteral("n")).toInt(), 1);
    const QString name = first.value(QStringLiteral("name")).toString();
    const QString elements = first.value(QStringLiteral("elements")).toString();
    // Character 1 of the elements is the first given character's, which --second 金 requires.
    QCOMPARE(elements.at(1), QChar(u'金'));
    // With the single surname 王, the name splits after its first character.
    const FiveGrids g = fiveGrids(name.left(1), name.mid(1));
    const QJsonArray grids = first.value(QStringLiteral("grids")).toArray();
    QCOMPARE(grids.size(), 5);
    QCOMPARE(grids.at(3).toInt(), g.outer);
    QCOMPARE(grids.at(4).toInt(), g.total);
    QCOMPARE(first.value(QStringLiteral("talents")).toString(), threeTalents(g.heaven, g.person, g.earth));

    const QStringList failed =
        run({QStringLiteral("--surname"), QStringLiteral("王"), QStringLiteral("--gender"), QStringLiteral("girl"),
             QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:9")},
            &code);
    // A server nobody listens on gives exit code 1 and a single error line in place of any rows.
    QCOMPARE(code, 1);
    QCOMPARE(failed, QStringList{QStringLiteral("{\"error\":\"网络故障,请检查防火墙设置\"}")});
    const QStringList tooLong = run(
        {QStringLiteral("--surname"), QStringLiteral("司马相如"), QStringLiteral("--gender"), QStringLiteral("girl")},
        &code);
    // A four-character surname is rejected with exit code 1, since only one- and two-character
    // surnames are accepted.
    QCOMPARE(code, 1);
    QCOMPARE(tooLong, QStringList{QStringLiteral("{\"error\":\"姓氏长度不对：单姓一个字，复姓两个字\"}")});
}

// A core application is enough. It provides the event loop that QTRY_ and the signal spies rely
// on.
QTEST_GUILESS_MAIN(TestSuperFilter)
#include "tst_superfilter.moc"
