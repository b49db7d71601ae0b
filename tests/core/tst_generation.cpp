/*
 * Tests name generation from end to end. It covers the run kinds with their file names and keys,
 * and numerology runs checked against an independent enumeration. It also covers resumption
 * through the SQLite work database after a stop, a killed process or a refused insert, the
 * threaded runner, and the result model's sorting, numbering and export. The remaining parts are
 * classic names fetched from a page and cached, and combination runs over typed characters.
 * enumerate recomputes each expected name and score from the name-science lookups, and most run
 * tests compare their rows with it. init gives each test a fresh temporary directory. initTestCase
 * loads the parameters and, when LUMIO_GEN_KILL_AT is set, turns the process into a child that
 * runs until a mark and exits abruptly.
 */
#include "base/GbkText.h"
#include "base/GenerationParameters.h"
#include "generation/ClassicNames.h"
#include "generation/CombinationMode.h"
#include "generation/FavouritesFile.h"
#include "generation/GenerationEngine.h"
#include "generation/NumerologyRunner.h"
#include "generation/ResultListModel.h"
#include "generation/WorkDatabase.h"
#include "namescience/CharacterData.h"
#include "namescience/NameScore.h"
#include "namescience/Numerology.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>

using namespace lumio;
using namespace Qt::StringLiterals;

namespace {

// Parallel lists: names[i] scored scores[i], both in generation order.
struct Expected
{
    QStringList names;
    QStringList scores;
};

// Every name of a run worked out directly from the name-science lookups, in generation order.
Expected enumerate(const QString &surname, const QStringList &candidates, RunKind kind,
                   const GenerationCharacter &g = {})
{
    // The high-score luck numbers come from the loaded parameters, so loadGenerationParameters
    // must already have run, as it does in initTestCase.
    const GenerationParameters &p = generationParameters();
    Expected e;
    const auto consider = [&](const QString &given) {
        const FiveGrids grids = fiveGrids(surname, given);
        // The all-names kinds only require the person, earth and total grids each to lie in 1 to
        // 81; a total of 82, for example, drops the name.
        const auto inRange = [](int n) { return n >= 1 && n <= 81; };
        const QString triple = threeTalents(grids.heaven, grids.person, grids.earth);
        // High-score runs need all three grids to be high-score luck numbers and the three talents
        // to be rated 吉 overall, and then a score meeting 90.
        if (kind == RunKind::HighScore) {
            if (!p.isHighScoreLuckNumber(grids.person) || !p.isHighScoreLuckNumber(grids.earth) ||
                !p.isHighScoreLuckNumber(grids.total) || talentClasses(triple).overall != QStringLiteral("吉"))
                return;
        } else if (!inRange(grids.person) || !inRange(grids.earth) || !inRange(grids.total)) {
            return;
        }
        const double score = nameScore(grids, triple);
        // Only high-score runs drop names by score; the all-names kinds list every name in range
        // whatever it scores.
        if (kind == RunKind::HighScore && !meetsThreshold(score, 90))
            return;
        e.names += surname + given;
        e.scores += scoreText(score);
    };
    // One-character runs take each candidate alone. Generation-character runs put g.character
    // before the candidate when position is 2 and after it otherwise. High-score runs pair every
    // candidate with every candidate, first character in the outer loop, so n candidates give n ×
    // n names.
    for (const QString &a : candidates) {
        if (kind == RunKind::AllNamesOneCharacter)
            consider(a);
        else if (kind == RunKind::AllNamesGenerationCharacter)
            consider(g.position == 2 ? g.character + a : a + g.character);
        else
            for (const QString &b : candidates)
                consider(a + b);
    }
    return e;
}

// Cell c of each row, as a list: column 1 is the full name and column 7 the score.
QStringList column(const QList<ResultRow> &rows, int c)
{
    QStringList out;
    for (const ResultRow &r : rows)
        out += r.cell(c);
    return out;
}

// The same for the model's rows, in display order.
QStringList column(const ResultListModel &model, int c)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out += model.cell(r, c);
    return out;
}

// lengthIndex 0 asks for a one-character given name and 1 for two characters. Every test uses the
// same birth selection, so keys and file names differ only by surname, sex, length and generation
// character.
GenerationInputs inputsFor(const QString &surname, bool boy, int lengthIndex, GenerationCharacter g = {})
{
    GenerationInputs in;
    in.surname = surname;
    in.boy = boy;
    in.lengthIndex = lengthIndex;
    in.generationCharacter = g;
    setBirthSelection(in, 2008, 9, 10, 15);
    return in;
}

// Reads N from a status that begins "已计算 N / " and returns -1 for any other status. For example,
// "已计算 3600 / 总数 126736 - 2.84%" gives 3600, and "预处理中,稍等..." gives -1. The static regex is
// compiled once.
qint64 computedOf(const QString &status)
{
    static const QRegularExpression re(QStringLiteral("^已计算 (\\d+) / "));
    const QRegularExpressionMatch m = re.match(status);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// Everything a run reported: its rows in arrival order, each non-null status text, and the final
// result.
struct Collected
{
    QList<ResultRow> rows;
    QStringList statuses;
    NumerologyResult result;
};

// When cancelAt is 0 or more, the run is cancelled from the first progress report whose computed
// count reaches it. Counts are reported in steps, so a mark of 3561 is seen at 3600.
Collected runCollecting(const NumerologyRun &run, RunControl &control, qint64 cancelAt = -1)
{
    Collected c;
    NumerologySink sink;
    sink.row = [&c](ResultRow &&row) { c.rows.append(std::move(row)); };
    sink.progress = [&](const QString &status, int) {
        // A progress report with a null status carries no text and is not collected.
        if (!status.isNull())
            c.statuses += status;
        if (cancelAt >= 0 && computedOf(status) >= cancelAt)
            control.cancel();
    };
    c.result = runNumerology(run, sink, control);
    return c;
}

// A row with only the name (column 1) and the score (column 7) filled in; the other six cells are
// null strings.
ResultRow rowWithScore(const QString &name, const QString &score)
{
    return ResultRow{QString(), name, QString(), QString(), QString(), QString(), QString(), score};
}

} // namespace

// The test slots are declared here and defined below, and init replaces m_dir before each of them.
class TestGeneration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void keysAndFileNames();
    void strokeCache();
    void allNamesOneCharacter();
    void allNamesGenerationCharacter();
    void surnameFormInRuns();
    void highScoreRun();
    void resumeAfterStop();
    void resumeAfterKilledProcess();
    void runnerPauseAndContinue();
    void runnerStopKeepsFinishedCharacters();
    void failedStoreKeepsItsCharacterOpen();
    void workDatabaseFile();
    void sortByColumn_data();
    void sortByColumn();
    void renumberAndRemove();
    void exportFormat();
    void classicSectionsAndCache();
    void classicFailures();
    void classicFromContentServer();
    void classicLayout_data();
    void classicLayout();
    void combinationCleaning_data();
    void combinationCleaning();
    void combinationRun();
    void forbiddenCharacterScoresZero();
    void simplifiedTotals_data();
    void simplifiedTotals();
    void sortByHeader_data();
    void sortByHeader();
    void combinationArchiveAndLimit();
    void favourites();

private:
    // Ends with a slash, so paths built as dataDir() + name compare equal to the paths the library
    // returns.
    QString dataDir() const { return m_dir->filePath(QStringLiteral("data/")); }
    // Recreated by init before every test, which deletes the previous directory, so each test
    // starts with empty folders.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestGeneration::initTestCase()
{
    // The parameters hold the candidate lists and luck numbers that every test and enumerate rely
    // on.
    loadGenerationParameters();
    // Child mode of resumeAfterKilledProcess: run until `computed` passes the mark, then die without cleanup.
    const QByteArray killAt = qgetenv("LUMIO_GEN_KILL_AT");
    // In child mode the test slots never get control. The process runs one high-score run for 王
    // into LUMIO_GEN_DIR, and once the mark is reached it exits from the progress callback with
    // code 3. No destructor, commit or other cleanup runs.
    if (!killAt.isEmpty()) {
        const NumerologyRun run = prepareNumerologyRun(inputsFor(QStringLiteral("王"), true, 1), generationParameters(),
                                                       qEnvironmentVariable("LUMIO_GEN_DIR"));
        RunControl control;
        NumerologySink sink;
        const qint64 mark = killAt.toLongLong();
        sink.progress = [mark](const QString &status, int) {
            if (computedOf(status) >= mark)
                std::_Exit(3);
        };
        // The database file is created before the run, as the parent tests do.
        QVERIFY(WorkDatabase::ensureFile(run.databasePath));
        runNumerology(run, sink, control);
        // Exit code 0 means the run finished without reaching the mark, which the parent rejects
        // because it expects 3.
        std::_Exit(0);
    }
}

void TestGeneration::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(dataDir());
    // XDG_DATA_HOME also points into the fresh directory, so code that uses the user's data
    // location writes there.
    qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("xdg")).toUtf8());
}

// Pins the exact formats of the three names derived from the inputs: the work database file, the
// generation key and the classic cache file. Each is built from surname, sex, length and birth
// selection, and the key writes 真 for a boy and 假 for a girl.
void TestGeneration::keysAndFileNames()
{
    GenerationInputs in = inputsFor(QStringLiteral("王"), true, 1);
    QCOMPARE(workDatabasePath(QStringLiteral("/d/"), in), QStringLiteral("/d/王9120081101.dat"));
    QCOMPARE(generationKey(in), QStringLiteral("王真1388915"));
    QCOMPARE(classicCachePath(QStringLiteral("/r/"), in), QStringLiteral("/r/王真假真200891015.dat"));
    const QString key = generationKey(in);
    // Changing only the month must change the key.
    setBirthSelection(in, 2008, 10, 10, 15);
    QVERIFY(generationKey(in) != key);
    in.boy = false;
    in.lengthIndex = 0;
    setBirthSelection(in, 2008, 9, 10, 24);
    QCOMPARE(generationKey(in), QStringLiteral("王假0388924"));
    QCOMPARE(workDatabasePath(QStringLiteral("/d/"), in), QStringLiteral("/d/王9020080101.dat"));
    // A surname never leads a file out of its folder.
    in.surname = QStringLiteral("../王");
    // A surname holding ../ must not carry it into the path, whatever takes its place.
    QVERIFY(!workDatabasePath(QStringLiteral("/d/"), in).contains(QStringLiteral("../")));

    // Length 0 gives the one-character kind even when a generation character is set. Length 1
    // gives the generation-character kind when a character is set and the high-score kind
    // otherwise.
    QCOMPARE(chooseRunKind(0, {}), RunKind::AllNamesOneCharacter);
    QCOMPARE(chooseRunKind(1, {2, QStringLiteral("玉")}), RunKind::AllNamesGenerationCharacter);
    QCOMPARE(chooseRunKind(1, {3, QString()}), RunKind::HighScore);
    QCOMPARE(chooseRunKind(0, {2, QStringLiteral("玉")}), RunKind::AllNamesOneCharacter);
    // The talent lists of the two kinds are pinned by their comma counts, and the high-score list
    // is the shorter one.
    QCOMPARE(talentListFor(RunKind::HighScore).count(QLatin1Char(',')), 26);
    QCOMPARE(talentListFor(RunKind::AllNamesOneCharacter).count(QLatin1Char(',')), 125);
    // The high-score luck list holds 81 but not 2, and the all-names list does not hold 0.
    QVERIFY(isListMember(luckListFor(RunKind::HighScore, generationParameters()), QStringLiteral("81")));
    QVERIFY(!isListMember(luckListFor(RunKind::HighScore, generationParameters()), QStringLiteral("2")));
    QVERIFY(!isListMember(luckListFor(RunKind::AllNamesOneCharacter, generationParameters()), QStringLiteral("0")));
    // The percentage is computed / total to two places: 3600 / 126736 is 2.84%, and 126736 is 356
    // × 356, every pair of the 356 male candidates. Without the flag no percentage is shown.
    QCOMPARE(computedText(3600, 126736, true), QStringLiteral("已计算 3600 / 总数 126736 - 2.84%"));
    QCOMPARE(computedText(100, 200, false), QStringLiteral("已计算 100 / 总数 200"));
}

void TestGeneration::strokeCache()
{
    // Each entry of the cache string is the character followed by its stroke count in two digits,
    // between bars.
    const QString cache = buildStrokeCache({QStringLiteral("王"), QStringLiteral("鑫"), QStringLiteral("乙")});
    QCOMPARE(cache, QStringLiteral("|王|04|鑫|24|乙|01|"));
    QCOMPARE(cachedStrokes(cache, QStringLiteral("鑫")), 24);
    QCOMPARE(cachedStrokes(cache, QStringLiteral("乙")), 1);
    // A character not in the cache gives 0.
    QCOMPARE(cachedStrokes(cache, QStringLiteral("明")), 0);
}

void TestGeneration::allNamesOneCharacter()
{
    // With length 0 all 356 male candidates are computed, and the listed rows, with their scores,
    // must equal enumerate's.
    const GenerationInputs in = inputsFor(QStringLiteral("王"), true, 0);
    const NumerologyRun run = prepareNumerologyRun(in, generationParameters(), dataDir());
    QCOMPARE(run.kind, RunKind::AllNamesOneCharacter);
    RunControl control;
    const Collected c = runCollecting(run, control);
    QCOMPARE(c.result.total, 356);
    QCOMPARE(c.result.computed, 356);
    const Expected e = enumerate(in.surname, generationParameters().maleCharacters(), run.kind);
    QCOMPARE(column(c.rows, 1), e.names);
    QCOMPARE(column(c.rows, 7), e.scores);
    // Not stored: the all-names kinds leave the database empty.
    QVERIFY(!QFile::exists(run.databasePath) || [&] {
        WorkDatabase db;
        return db.open(run.databasePath) && db.storedCount() == 0;
    }());

    // Sorted by score at the end, highest first, equal scores in reverse generation order.
    ResultListModel model;
    model.appendRows(c.rows);
    model.sortByColumn(ResultListModel::Score, ResultListModel::SortKind::Number);
    model.renumber();
    // Checks every adjacent pair: scores never rise, and for equal scores the upper row comes
    // later in enumerate's list.
    for (int r = 1; r < model.rowCount(); ++r) {
        const double before = model.cell(r - 1, 7).toDouble(), after = model.cell(r, 7).toDouble();
        QVERIFY(before >= after);
        if (before == after)
            QVERIFY(e.names.indexOf(model.cell(r - 1, 1)) > e.names.indexOf(model.cell(r, 1)));
    }
    // renumber writes 1 to n into column 0 in the sorted order.
    QCOMPARE(model.cell(0, 0), QStringLiteral("1"));
    QCOMPARE(model.cell(model.rowCount() - 1, 0), QString::number(model.rowCount()));

    // The row cells are those of a direct evaluation of the name.
    const ResultRow first = c.rows.first();
    // mid(1) strips the one-character surname 王 to get the given name. The direct evaluation must
    // give every cell of the run's row except column 0, the list number.
    const ResultRow direct = evaluateName(in.surname, first.cell(1).mid(1), kangxiStrokes);
    for (int col = 1; col < ResultRow::ColumnCount; ++col)
        QCOMPARE(first.cell(col), direct.cell(col));
}

void TestGeneration::allNamesGenerationCharacter()
{
    // For 欧阳 girls, position 2 puts 玉 before each of the 602 female candidates and position 3
    // after it.
    for (const int position : {2, 3}) {
        const GenerationCharacter g{position, QStringLiteral("玉")};
        const GenerationInputs in = inputsFor(QStringLiteral("欧阳"), false, 1, g);
        const NumerologyRun run = prepareNumerologyRun(in, generationParameters(), dataDir());
        QCOMPARE(run.kind, RunKind::AllNamesGenerationCharacter);
        RunControl control;
        const Collected c = runCollecting(run, control);
        QCOMPARE(c.result.total, 602);
        QCOMPARE(c.result.computed, 602);
        const Expected e = enumerate(in.surname, generationParameters().femaleCharacters(), run.kind, g);
        QCOMPARE(column(c.rows, 1), e.names);
        QCOMPARE(column(c.rows, 7), e.scores);
        // With position 2 every name starts with 欧阳玉; with position 3 only the surname prefix is
        // certain.
        QVERIFY(c.rows.first().cell(1).startsWith(position == 2 ? QStringLiteral("欧阳玉") : QStringLiteral("欧阳")));
    }
}

void TestGeneration::surnameFormInRuns()
{
    // 于 counts 3 as the surname and 8 (於) as a given-name candidate, in the same run.
    const GenerationInputs in = inputsFor(u"于"_s, true, 0);
    const NumerologyRun run = prepareNumerologyRun(in, generationParameters(), dataDir());
    QVERIFY(generationParameters().maleCharacters().contains(u"于"_s));
    // The run's stroke cache must start with the surname entry of 于 and also hold its candidate
    // entry.
    const QString cache = runStrokeCache(run);
    QVERIFY(cache.startsWith(u"|于|03|"_s));
    QVERIFY(cache.contains(u"|于|08|"_s));
    RunControl control;
    const Collected c = runCollecting(run, control);
    const Expected e = enumerate(in.surname, generationParameters().maleCharacters(), run.kind);
    QCOMPARE(column(c.rows, 1), e.names);
    // 于于 has one character in both roles. Its grids follow from 3 and 8: heaven 3+1=4, person
    // 3+8=11, earth 8+1=9, total 11, outer 2, and its Kangxi total is 11.
    const qsizetype at = column(c.rows, 1).indexOf(u"于于"_s);
    QVERIFY(at >= 0);
    const ResultRow &row = c.rows.at(at);
    QCOMPARE(row.cell(ResultListModel::Grids), u"4,11,9,11,2"_s);
    QCOMPARE(row.cell(ResultListModel::KangxiStrokes), u"11"_s);
    const ResultRow direct = evaluateName(u"于"_s, u"于"_s, kangxiStrokes);
    for (int col = 1; col < ResultRow::ColumnCount; ++col)
        QCOMPARE(direct.cell(col), row.cell(col));
}

void TestGeneration::highScoreRun()
{
    const GenerationInputs in = inputsFor(QStringLiteral("王"), true, 1);
    const NumerologyRun run = prepareNumerologyRun(in, generationParameters(), dataDir());
    // Length 1 without a generation character gives the high-score kind. All 356 × 356 pairs are
    // computed, but only names passing enumerate's filters are listed, each scoring at least 90
    // and numbered 1 to n in arrival order.
    QCOMPARE(run.kind, RunKind::HighScore);
    // The database must exist before the run, which stores its rows there.
    QVERIFY(WorkDatabase::ensureFile(run.databasePath));
    RunControl control;
    const Collected c = runCollecting(run, control);
    QCOMPARE(c.result.total, 356 * 356);
    QCOMPARE(c.result.computed, 356 * 356);
    const Expected e = enumerate(in.surname, generationParameters().maleCharacters(), run.kind);
    QVERIFY(!e.names.isEmpty());
    QCOMPARE(column(c.rows, 1), e.names); // generation order, not sorted
    QCOMPARE(column(c.rows, 7), e.scores);
    QCOMPARE(c.rows.last().cell(0), QString::number(e.names.size()));
    for (const QString &s : e.scores)
        QVERIFY(s.toDouble() >= 90);
    // The statuses hold a preparing message and then computed counts such as 100 of 126736, 0.08%.
    QVERIFY(c.statuses.contains(QStringLiteral("预处理中,稍等...")));
    QVERIFY(c.statuses.contains(QStringLiteral("已计算 100 / 总数 126736 - 0.08%")));

    // One stored row per listed name, with the same cells; the whole list of first characters is done.
    WorkDatabase db;
    QVERIFY(db.open(run.databasePath));
    QList<ResultRow> stored;
    QVERIFY(db.readStored([&stored](const ResultRow &r) {
        stored += r;
        return true;
    }));
    QCOMPARE(stored.size(), c.rows.size());
    for (int i = 0; i < stored.size(); ++i)
        for (int col = 1; col < ResultRow::ColumnCount; ++col)
            QCOMPARE(stored[i].cell(col), c.rows[i].cell(col));
    // The word history joins the finished first characters, here every male candidate in order.
    QCOMPARE(db.wordHistory(), generationParameters().maleCharacters().join(QString()));
    db.close();

    // Running it again only lists the stored names.
    RunControl again;
    const Collected second = runCollecting(run, again);
    QCOMPARE(column(second.rows, 1), e.names);
    QCOMPARE(second.result.computed, 356 * 356);
    // The second run reads the stored names back instead of recomputing them. It reports how many
    // it loaded and still counts the whole 356 × 356 as computed.
    QVERIFY(second.statuses.contains(QStringLiteral("载入历史记录.. ") + QString::number(e.names.size())));
}

void TestGeneration::resumeAfterStop()
{
    const GenerationInputs in = inputsFor(QStringLiteral("王"), true, 1);
    const NumerologyRun run = prepareNumerologyRun(in, generationParameters(), dataDir());
    const QStringList male = generationParameters().maleCharacters();
    const Expected e = enumerate(in.surname, male, run.kind);
    QVERIFY(WorkDatabase::ensureFile(run.databasePath));

    // Stopped inside the 11th first character, after the 10th is complete.
    RunControl first;
    // Cancelling at 3561, one past 10 × 356, takes effect at the reported count 3600, inside the
    // 11th first character, so only the first ten are complete.
    const Collected stopped = runCollecting(run, first, 10 * 356 + 1);
    QVERIFY(stopped.result.cancelled);
    QCOMPARE(stopped.result.computed, 3600);
    QStringList firstTen;
    for (int i = 0; i < 10; ++i)
        firstTen += male.at(i);
    qsizetype storedCount = 0;
    {
        WorkDatabase db;
        QVERIFY(db.open(run.databasePath));
        // Only whole first characters are recorded: the history must be exactly the first ten
        // candidates.
        QCOMPARE(db.wordHistory(), firstTen.join(QString()));
        storedCount = db.storedCount();
    }
    qsizetype expectedStored = 0;
    for (const QString &name : e.names)
        expectedStored += firstTen.contains(name.mid(1, 1)) ? 1 : 0;
    QCOMPARE(storedCount, expectedStored);

    // Started again: the stored rows first, then the 11th first character onwards; computed restarts at 10 x 356.
    RunControl second;
    const Collected resumed = runCollecting(run, second);
    QVERIFY(!resumed.result.cancelled);
    QVERIFY(resumed.statuses.contains(QStringLiteral("载入历史记录.. ") + QString::number(expectedStored)));
    // Index of the first status that carries a computed count. If there were none, value() would
    // give an empty string and the comparison below would fail.
    const qsizetype firstComputed = std::find_if(resumed.statuses.cbegin(), resumed.statuses.cend(),
                                                 [](const QString &s) { return computedOf(s) >= 0; }) -
                                    resumed.statuses.cbegin();
    QCOMPARE(resumed.statuses.value(firstComputed), QStringLiteral("已计算 3600 / 总数 126736 - 2.84%"));
    // The resumed list holds every expected name exactly once, so stored rows are not doubled by
    // recomputing the 11th character.
    QCOMPARE(column(resumed.rows, 1), e.names);
    QCOMPARE(resumed.result.rows, e.names.size());
    WorkDatabase db;
    QVERIFY(db.open(run.databasePath));
    QCOMPARE(db.storedCount(), e.names.size());
}

void TestGeneration::resumeAfterKilledProcess()
{
    const GenerationInputs in = inputsFor(QStringLiteral("王"), true, 1);
    const NumerologyRun run = prepareNumerologyRun(in, generationParameters(), dataDir());
    const Expected e = enumerate(in.surname, generationParameters().maleCharacters(), run.kind);
    // Each child dies further into the run (inside a first character each time), resuming its predecessor.
    for (const qint64 mark : {150, 3600, 40100, 99900}) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMIO_GEN_KILL_AT"), QString::number(mark));
        env.insert(QStringLiteral("LUMIO_GEN_DIR"), dataDir());
        child.setProcessEnvironment(env);
        // The child is this same test binary, asked to run a single quick slot. initTestCase runs
        // before it, sees LUMIO_GEN_KILL_AT and takes over.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("strokeCache")});
        QVERIFY(child.waitForFinished(60000));
        // Exit code 3 shows that each child reached its mark rather than finishing the run.
        QCOMPARE(child.exitCode(), 3);
    }
    RunControl control;
    // After four abrupt exits, a normal run must still list every name once and store exactly that
    // many rows.
    const Collected c = runCollecting(run, control);
    QCOMPARE(column(c.rows, 1), e.names);
    QCOMPARE(column(c.rows, 7), e.scores);
    WorkDatabase db;
    QVERIFY(db.open(run.databasePath));
    QCOMPARE(db.storedCount(), e.names.size());
}

void TestGeneration::runnerPauseAndContinue()
{
    const GenerationInputs in = inputsFor(QStringLiteral("王"), true, 1);
    const NumerologyRun run = prepareNumerologyRun(in, generationParameters(), dataDir());
    QVERIFY(WorkDatabase::ensureFile(run.databasePath));
    const Expected e = enumerate(in.surname, generationParameters().maleCharacters(), run.kind);

    // The runner delivers rows through rowsReady, and the model tester checks every change the
    // model reports for consistency.
    NumerologyRunner runner;
    ResultListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    connect(&runner, &NumerologyRunner::rowsReady, &model,
            [&model](const ResultRows &rows) { model.appendRows(rows); });
    QSignalSpy parked(&runner, &NumerologyRunner::parked);
    QSignalSpy finished(&runner, &NumerologyRunner::finished);
    runner.start(run);
    // Pausing right after start must lead to parked within 5 s, with the run not yet finished.
    runner.pause();
    QVERIFY(parked.wait(5000));
    QVERIFY(finished.isEmpty());
    // Parked: every row found so far is in the list, and no more come.
    const int atPause = model.rowCount();
    // No new rows during 150 ms shows that parked means halted, not merely slowed.
    QTest::qWait(150);
    QCOMPARE(model.rowCount(), atPause);
    QVERIFY(atPause < e.names.size());
    runner.resume();
    QVERIFY(finished.wait(20000));
    // finished carries the computed count as its first argument: all 356 × 356.
    QCOMPARE(finished.first().at(0).toLongLong(), 356 * 356);
    QCOMPARE(column(model, 1), e.names);
    QCOMPARE(model.cell(model.rowCount() - 1, 0), QString::number(e.names.size()));
    QVERIFY(!runner.isActive());
}

void TestGeneration::runnerStopKeepsFinishedCharacters()
{
    const GenerationInputs in = inputsFor(QStringLiteral("王"), true, 1);
    const NumerologyRun run = prepareNumerologyRun(in, generationParameters(), dataDir());
    QVERIFY(WorkDatabase::ensureFile(run.databasePath));
    const Expected e = enumerate(in.surname, generationParameters().maleCharacters(), run.kind);

    auto runner = std::make_unique<NumerologyRunner>();
    QSignalSpy parked(runner.get(), &NumerologyRunner::parked);
    QSignalSpy finished(runner.get(), &NumerologyRunner::finished);
    runner->start(run);
    runner->pause();
    QVERIFY(parked.wait(5000));
    // After stop, isActive is false at once, and waitForWorker waits for the worker to end. The 50
    // ms wait lets any queued signal arrive before checking that finished stayed empty.
    runner->stop();
    QVERIFY(!runner->isActive());
    runner->waitForWorker();
    QTest::qWait(50);
    QVERIFY(finished.isEmpty()); // a stopped run reports nothing more

    // The stopped run left the database usable; the next run completes the list once.
    RunControl control;
    // A plain run afterwards must produce exactly the expected list from what the stopped run left
    // behind.
    const Collected c = runCollecting(run, control);
    QCOMPARE(column(c.rows, 1), e.names);
}

void TestGeneration::failedStoreKeepsItsCharacterOpen()
{
    const GenerationInputs in = inputsFor(QStringLiteral("王"), true, 1);
    const NumerologyRun run = prepareNumerologyRun(in, generationParameters(), dataDir());
    const QStringList male = generationParameters().maleCharacters();
    const Expected e = enumerate(in.surname, male, run.kind);
    QVERIFY(WorkDatabase::ensureFile(run.databasePath));
    // The store refuses one name in the middle of the run, as a full disk would.
    const QString refused = e.names.at(e.names.size() / 2);
    // The index of the refused name's first given character. It must not be the first candidate,
    // so that some characters finish before the failure.
    const qsizetype refusedFirst = male.indexOf(refused.mid(1, 1));
    QVERIFY(refusedFirst > 0);
    // Opens a separate SQLite connection named trigger and removes it afterwards. The handle is
    // reset before removeDatabase so that the connection is no longer in use when removed.
    const auto sql = [&run](const QString &statement) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trigger"));
        db.setDatabaseName(run.databasePath);
        const bool ok = db.open() && QSqlQuery(db).exec(statement);
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("trigger"));
        return ok;
    };
    // The trigger aborts any insert into GfNameCom whose 姓名 column holds exactly the refused full
    // name.
    QVERIFY(sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON GfNameCom WHEN NEW.\"姓名\" = '") + refused +
                QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'refused'); END")));

    RunControl control;
    const Collected failed = runCollecting(run, control);
    // stored is false because of the refused insert, yet every row is still delivered to the sink.
    QVERIFY(!failed.result.stored);
    QCOMPARE(column(failed.rows, 1), e.names); // the list itself is complete
    // Only whole first characters before the refused one are recorded, each with all of its rows.
    QStringList done;
    qsizetype stored = 0;
    {
        WorkDatabase db;
        QVERIFY(db.open(run.databasePath));
        // done collects the recorded characters before the refused one. The history must equal
        // both their concatenation and a prefix of the male list.
        const QString history = db.wordHistory();
        for (const QString &c : male.mid(0, refusedFirst))
            if (history.contains(c))
                done += c;
        QCOMPARE(history, done.join(QString()));
        QCOMPARE(history, male.mid(0, done.size()).join(QString()));
        stored = db.storedCount();
    }
    qsizetype expected = 0;
    for (const QString &name : e.names)
        expected += done.contains(name.mid(1, 1)) ? 1 : 0;
    QCOMPARE(stored, expected);

    // Once the store works again, the next run completes the list without losing or doubling a row.
    QVERIFY(sql(QStringLiteral("DROP TRIGGER refuse")));
    RunControl again;
    const Collected resumed = runCollecting(run, again);
    QVERIFY(resumed.result.stored);
    QCOMPARE(column(resumed.rows, 1), e.names);
    WorkDatabase db;
    QVERIFY(db.open(run.databasePath));
    QCOMPARE(db.storedCount(), e.names.size());
    // The history now covers every male candidate.
    QCOMPARE(db.wordHistory(), male.join(QString()));
}

void TestGeneration::workDatabaseFile()
{
    const QString path = dataDir() + QStringLiteral("王9120081101.dat");
    QVERIFY(WorkDatabase::ensureFile(path));
    {
        // The empty database the build made: SQLite's header, 16 KB pages, and the write-ahead log already set
        // (bytes 18 and 19), so no open has to convert the file.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The first 100 bytes are SQLite's file header. The page size is a big-endian 16-bit
        // number at offsets 16 and 17, so bytes 0x40 0x00 give 16384.
        const QByteArray header = file.read(100);
        QVERIFY(header.startsWith(QByteArrayLiteral("SQLite format 3\0")));
        QCOMPARE(quint8(header.at(16)) << 8 | quint8(header.at(17)), 16384);
        QCOMPARE(int(header.at(18)), 2);
        QCOMPARE(int(header.at(19)), 2);
        // No file matching *.new-* remains beside the database after ensureFile.
        QVERIFY(QDir(dataDir()).entryList({QStringLiteral("*.new-*")}, QDir::Files).isEmpty());
    }
    {
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        sql.setDatabaseName(path);
        QVERIFY(sql.open());
        const auto columns = [&sql](const QString &table) {
            QSqlQuery q(sql);
            q.exec(QStringLiteral("PRAGMA table_info(") + table + QLatin1Char(')'));
            QStringList out;
            while (q.next())
                out += q.value(1).toString();
            return out.join(QLatin1Char(','));
        };
        QCOMPARE(columns(QStringLiteral("GfNameCom")),
                 QStringLiteral("id,姓名,简体笔画,康熙笔画,五行,五格,三才,评分,AAAAA,BBBBB,CCCCC,DDDDD,EEEEE"));
        QCOMPARE(columns(QStringLiteral("WordHs")), QStringLiteral("id,WordHistory,AAAAA,BBBBB,CCCCC,DDDDD"));
        for (const QString &t :
             {QStringLiteral("UsWord"), QStringLiteral("GfAAA"), QStringLiteral("GfBBB"), QStringLiteral("GfCCC")})
            QVERIFY(columns(t).startsWith(QStringLiteral("id,")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));

    // Values are bound: quotes are data, and characters of every UTF-8 length come back as they went in. A finished
    // character is recorded once.
    {
        WorkDatabase db;
        QVERIFY(db.open(path));
        QVERIFY(db.begin());
        QVERIFY(db.insertName(ResultRow{QString(), QStringLiteral("王é𠀀'); DROP TABLE WordHs; --"),
                                        QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));
        // Recording 依 twice must succeed both times yet leave it in the history once. The first
        // name stays stored after the rollback below, so finishFirstCharacter has committed it.
        QVERIFY(db.finishFirstCharacter(QStringLiteral("依")));
        QVERIFY(db.finishFirstCharacter(QStringLiteral("依")));
        QVERIFY(db.begin());
        QVERIFY(db.insertName(rowWithScore(QStringLiteral("王豪雷"), QStringLiteral("95"))));
        // The rollback drops 王豪雷, leaving one stored row.
        db.rollback();
        QCOMPARE(db.wordHistory(), QStringLiteral("依"));
        QCOMPARE(db.storedCount(), 1);

        // The history a transaction holds: another connection's record between two transactions is kept, a
        // rolled-back record is dropped, and an empty cell is stored as an empty text.
        WorkDatabase other;
        QVERIFY(other.open(path));
        QVERIFY(other.finishFirstCharacter(QStringLiteral("乙")));
        QVERIFY(db.begin());
        QVERIFY(db.insertName(ResultRow{QString(), QStringLiteral("王乙"), QString(), QStringLiteral("1"),
                                        QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                        QStringLiteral("5")}));
        // recordFirstCharacter writes inside the open transaction, unlike finishFirstCharacter. So
        // db sees 乙 (recorded by other before begin) plus its own 丙, and the rollback removes 丙
        // again.
        QVERIFY(db.recordFirstCharacter(QStringLiteral("丙")));
        QCOMPARE(db.wordHistory(), QStringLiteral("依乙丙"));
        db.rollback();
        QCOMPARE(db.wordHistory(), QStringLiteral("依乙"));
        QCOMPARE(other.wordHistory(), QStringLiteral("依乙"));
        QVERIFY(db.begin());
        QVERIFY(db.insertName(ResultRow{QString(), QStringLiteral("王丁"), QString(), QStringLiteral("1"),
                                        QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                        QStringLiteral("5")}));
        QVERIFY(db.recordFirstCharacter(QStringLiteral("丁")));
        // The commit makes 王丁 and its first character 丁 visible to the other connection. 王乙 was
        // rolled back, so two rows are stored.
        QVERIFY(db.commit());
        QCOMPARE(other.wordHistory(), QStringLiteral("依乙丁"));
        QCOMPARE(other.storedCount(), 2);
    }
    {
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        sql.setDatabaseName(path);
        QVERIFY(sql.open());
        QSqlQuery q(sql);
        // typeof tells an empty text apart from NULL, which toString alone would not.
        QVERIFY(
            q.exec(QStringLiteral("SELECT typeof(\"简体笔画\"), \"简体笔画\" FROM GfNameCom WHERE \"姓名\" = '王丁'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("text"));
        QCOMPARE(q.value(1).toString(), QString());
        // The row is deleted so that the check below sees only the first name.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM GfNameCom WHERE \"姓名\" = '王丁'")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    // Never overwritten: an existing file keeps its rows.
    QVERIFY(WorkDatabase::ensureFile(path));
    WorkDatabase db;
    QVERIFY(db.open(path));
    QStringList names;
    db.readStored([&names](const ResultRow &r) {
        names += r.cell(1);
        return true;
    });
    QCOMPARE(names, QStringList{QStringLiteral("王é𠀀'); DROP TABLE WordHs; --")});
    db.close();

    // The repair action removes the file of the inputs.
    const GenerationInputs in = inputsFor(QStringLiteral("王"), true, 1);
    QCOMPARE(workDatabasePath(dataDir(), in), path);
    QVERIFY(deleteWorkDatabase(dataDir(), in));
    QVERIFY(!QFile::exists(path));
    // A folder that cannot be written reports the failure.
    QVERIFY(!WorkDatabase::ensureFile(m_dir->filePath(QStringLiteral("missing/x.dat"))));
}

void TestGeneration::sortByColumn_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("order");
    // Descending by number: 100, then 99, then the two 95s with the later row first.
    QTest::newRow("scores") << QStringList{u"95"_s, u"99"_s, u"95"_s, u"100"_s} << 0 << u"dbca"_s;
    QTest::newRow("equal keys reversed") << QStringList{u"90"_s, u"90"_s, u"90"_s} << 0 << u"cba"_s;
    // x and the empty key both count as 0 and sit between 0.5 and -1, the later of them first.
    QTest::newRow("non-numeric counts 0") << QStringList{u"x"_s, u""_s, u"-1"_s, u"0.5"_s} << 0 << u"dbac"_s;
    // 90.00000001 and 90 count as equal and so come out reversed, ahead of 89.9.
    QTest::newRow("within tolerance") << QStringList{u"90.00000001"_s, u"90"_s, u"89.9"_s} << 0 << u"bac"_s;
    // Text is compared upper-cased and descending: C, then b, then a and A, the two equal keys
    // reversed.
    QTest::newRow("text upper-cased") << QStringList{u"b"_s, u"A"_s, u"a"_s, u"C"_s} << 1 << u"dacb"_s;
    // GBK order (pinyin for level-1 characters): 张 after 王 after 李.
    QTest::newRow("text as GBK") << QStringList{u"王"_s, u"张"_s, u"李"_s} << 1 << u"bac"_s;
}

void TestGeneration::sortByColumn()
{
    QFETCH(QStringList, keys);
    QFETCH(int, kind);
    QFETCH(QString, order);
    ResultListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int i = 0; i < keys.size(); ++i)
        model.appendRow(rowWithScore(QString(QChar(u'a' + i)), keys.at(i)));
    model.sortByColumn(ResultListModel::Score,
                       kind == 0 ? ResultListModel::SortKind::Number : ResultListModel::SortKind::Text);
    QCOMPARE(column(model, 1).join(QString()), order);
    // Every cell moved with its row.
    QCOMPARE(model.cell(0, 7), keys.at(order.at(0).unicode() - u'a'));
    QCOMPARE(model.cell(0, 0), QString::number(order.at(0).unicode() - u'a' + 1));
}

// Numbers are given on append and kept through removals until renumber. After a and c are removed,
// b keeps 2, and the appended d gets the new row count, also 2.
void TestGeneration::renumberAndRemove()
{
    ResultListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.appendRows({rowWithScore(QStringLiteral("a"), QStringLiteral("1")),
                      rowWithScore(QStringLiteral("b"), QStringLiteral("2")),
                      rowWithScore(QStringLiteral("c"), QStringLiteral("3"))});
    QCOMPARE(column(model, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    model.removeRowAt(0);
    model.removeRowsIf([](const ResultRow &r) { return r.cell(1) == QStringLiteral("c"); });
    model.appendRow(rowWithScore(QStringLiteral("d"), QStringLiteral("4")));
    QCOMPARE(column(model, 0), (QStringList{u"2"_s, u"2"_s}));
    model.renumber();
    QCOMPARE(column(model, 0), (QStringList{u"1"_s, u"2"_s}));
    // setCell changes one cell only; the score in column 7 keeps its value.
    model.setCell(1, 5, QStringLiteral("12,25,24,36,13"));
    QCOMPARE(model.cell(1, 5), QStringLiteral("12,25,24,36,13"));
    QCOMPARE(model.cell(1, 7), QStringLiteral("4"));
    // The score header text, the width of column 5 and the image role of column 0 are fixed
    // presentation values.
    QCOMPARE(model.headerData(7, Qt::Horizontal).toString(), QStringLiteral("评分(双击查看)"));
    QCOMPARE(ResultListModel::columnWidth(5), 100);
    QCOMPARE(model.data(model.index(0, 0), ResultListModel::ImageIndexRole).toInt(), 32);
}

// Each entry is the name, then the score in brackets padded with spaces to six bytes, then two
// separating spaces; (100) takes one padding space and (56.5) none. Five entries go on each line,
// lines end in CRLF, there is no line end after the last line, and the file is encoded in GBK.
void TestGeneration::exportFormat()
{
    ResultListModel model;
    const QStringList scores{u"91"_s, u"100"_s, u"56.5"_s, u"99"_s, u"90"_s, u"95"_s, u"100"_s};
    const QStringList names{u"王小明"_s, u"王乙"_s, u"王丙"_s, u"王丁"_s, u"王戊"_s, u"王己"_s, u"王庚"_s};
    for (int i = 0; i < scores.size(); ++i)
        model.appendRow(rowWithScore(names.at(i), scores.at(i)));
    const QString text = namesExportText(model);
    const QString path = writeNamesExport(dataDir(), text);
    // The export file name is fixed: 名字导出.txt in the given folder.
    QCOMPARE(path, dataDir() + QStringLiteral("名字导出.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray expected =
        toGbk(QStringLiteral("王小明(91)    王乙(100)   王丙(56.5)  王丁(99)    王戊(90)    \r\n"
                             "王己(95)    王庚(100)   "));
    QCOMPARE(bytes, expected);
    // The 91 entry: name, four bytes "(91)", two padding spaces, two separating spaces.
    QVERIFY(bytes.startsWith(QByteArray(toGbk(QStringLiteral("王小明")) + "(91)    ")));
    QVERIFY(!bytes.endsWith("\r\n"));
    // Replaced on every export.
    QVERIFY(!writeNamesExport(dataDir(), QStringLiteral("x")).isEmpty());
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("x"));
}

// The classic page holds sections written as label{a/b/c}. classicSections picks the labels for a
// sex and length: 女3_1 then 女3_2 for a girl with two given characters, and 男2 for a boy with one.
// classicSectionList returns a section's raw text, or nothing when the label is absent.
void TestGeneration::classicSectionsAndCache()
{
    // symbolAt(5) is handed to the shuffle, and it must not appear in the final text.
    const QString sample = symbolAt(5);
    QVERIFY(!sample.isEmpty());
    QCOMPARE(classicSections(false, 1), (QStringList{QStringLiteral("女3_1"), QStringLiteral("女3_2")}));
    QCOMPARE(classicSections(true, 0), QStringList{QStringLiteral("男2")});
    const QString page =
        QStringLiteral("<html>男2{明/亮//}女2{丽}男3_1{子轩/浩然}男3_2{}女3_1{雨涵/梓涵/欣怡/}女3_2{诗琪/梦瑶}</html>");
    QCOMPARE(classicSectionList(page, QStringLiteral("女3_1")),
             std::optional<QString>(QStringLiteral("雨涵/梓涵/欣怡/")));
    QVERIFY(!classicSectionList(page, QStringLiteral("女9")).has_value());

    GenerationInputs in = inputsFor(QStringLiteral("欧阳"), false, 1);
    int fetches = 0;
    // The fake fetch answers only this path, with the page in GBK, and counts every call.
    ClassicPageSource source([&](const QString &path) {
        ++fetches;
        return path == QStringLiteral("/P20111229/name.htm") ? toGbk(page) : QByteArray();
    });
    const auto pageFn = [&source] { return source.page(); };
    // Nothing is cached yet, so this text comes from the fetched page, shuffled with seed 1.
    const ClassicResult first = classicNameText(in, dataDir(), pageFn, 1);
    QVERIFY(!first.failed);
    QVERIFY(!first.fromCache);
    const QStringList names = first.text.split(QStringLiteral("  "), Qt::SkipEmptyParts);
    // All of 女3_1 (shuffled) before all of 女3_2 (shuffled), each with the user's surname.
    QCOMPARE(names.size(), 5);
    QCOMPARE(QSet<QString>(names.begin(), names.begin() + 3),
             (QSet<QString>{QStringLiteral("欧阳雨涵"), QStringLiteral("欧阳梓涵"), QStringLiteral("欧阳欣怡")}));
    QCOMPARE(QSet<QString>(names.begin() + 3, names.end()),
             (QSet<QString>{QStringLiteral("欧阳诗琪"), QStringLiteral("欧阳梦瑶")}));
    // Every name, the last included, is followed by two spaces.
    QVERIFY(first.text.endsWith(QStringLiteral("  ")));
    QVERIFY(!first.text.contains(sample));

    // The cache gives the same order again, whatever the random seed.
    for (quint32 seed : {2u, 3u, 4u}) {
        const ClassicResult again = classicNameText(in, dataDir(), pageFn, seed);
        QVERIFY(again.fromCache);
        QCOMPARE(again.text, first.text);
    }
    // Four calls, one fetch: the cached text answered the other three.
    QCOMPARE(fetches, 1);
    QFile cache(classicCachePath(dataDir(), in));
    QVERIFY(cache.open(QIODevice::ReadOnly));
    // The cache file holds the same text in GBK.
    QCOMPARE(cache.readAll(), toGbk(first.text));

    // Without the cache, other seeds give other orders of a larger section; the page is not fetched again.
    in.boy = true;
    in.lengthIndex = 0;
    QString big = QStringLiteral("男2{");
    for (int i = 0; i < 40; ++i)
        big += QChar(u'一' + i) + QStringLiteral("/");
    big += QStringLiteral("}");
    // Generators seeded 1 and 2 give different orders of the 40-item section. mid(3, size - 4)
    // strips the leading 男2{ and the closing brace.
    std::mt19937 a(1), b(2);
    QVERIFY(shuffleClassicSection(big.mid(3, big.size() - 4), sample, a) !=
            shuffleClassicSection(big.mid(3, big.size() - 4), sample, b));
    // The boys' text comes from the page already held, with no new fetch: 男2{明/亮//} gives two
    // names, the empty item being skipped.
    const ClassicResult boys = classicNameText(in, dataDir(), pageFn, 5);
    QCOMPARE(boys.text.split(QStringLiteral("  "), Qt::SkipEmptyParts).size(), 2);
    QCOMPARE(fetches, 1);
    QVERIFY(source.holdsPage());
}

// An empty fetch is a failure: nothing is cached and no page is kept, so the next call to page()
// fetches again.
void TestGeneration::classicFailures()
{
    const GenerationInputs in = inputsFor(QStringLiteral("王"), false, 1);
    // Unreachable server: no page kept, failure, no cache file.
    int fetches = 0;
    ClassicPageSource source([&fetches](const QString &) {
        ++fetches;
        return QByteArray();
    });
    const ClassicResult r = classicNameText(
        in, dataDir(), [&source] { return source.page(); }, 1);
    QVERIFY(r.failed);
    QVERIFY(r.text.isEmpty());
    QVERIFY(!QFile::exists(classicCachePath(dataDir(), in)));
    QVERIFY(!source.holdsPage());
    source.page();
    QCOMPARE(fetches, 2); // tried again next time
    // A page without "男" is not usable.
    ClassicPageSource noMale([](const QString &) { return toGbk(QStringLiteral("女3_1{丽}")); });
    QVERIFY(noMale.page().isEmpty());
    // Missing second section: first half only, no failure.
    const ClassicResult half = classicNameText(
        in, dataDir(), [] { return QStringLiteral("男2{明}女3_1{丽丽}"); }, 1);
    QVERIFY(!half.failed);
    QCOMPARE(half.text, QStringLiteral("王丽丽  "));
}

void TestGeneration::classicFromContentServer()
{
    // The classic page as the bundled content server serves it, through the real client.
    EmbeddedContentServer server;
    QVERIFY(server.start(QStringLiteral(LUMIO_SOURCE_DIR "/content")));
    ClassicPageSource source([&server](const QString &path) { return OnlineQuery::getPage(server.baseUrl() + path); });
    const QString page = source.page();
    QVERIFY(page.contains(QStringLiteral("男")));
    // All four combinations of sex and length must list every item of each section, grouped in
    // section order. With the two-character surname 欧阳, names have 3 characters for length 0 and 4
    // for length 1.
    for (const bool boy : {true, false}) {
        for (const int length : {0, 1}) {
            const GenerationInputs in = inputsFor(QStringLiteral("欧阳"), boy, length);
            const ClassicResult r = classicNameText(
                in, dataDir(), [&source] { return source.page(); }, 7);
            QVERIFY(!r.failed);
            const QStringList names = r.text.split(QStringLiteral("  "), Qt::SkipEmptyParts);
            // Every item of the gender's sections, in section order, each with the user's surname.
            const QStringList sections = classicSections(boy, length);
            qsizetype at = 0;
            for (const QString &section : sections) {
                const QStringList items =
                    classicSectionList(page, section)->split(QLatin1Char('/'), Qt::SkipEmptyParts);
                QVERIFY(!items.isEmpty());
                QSet<QString> expected;
                for (const QString &item : items)
                    expected.insert(QStringLiteral("欧阳") + item);
                QCOMPARE(QSet<QString>(names.begin() + at, names.begin() + at + items.size()), expected);
                at += items.size();
            }
            QCOMPARE(at, names.size());
            for (const QString &n : names)
                QCOMPARE(textCharacters(n).size(), length == 0 ? 3 : 4);
        }
    }
}

// stored is the cached text with names separated by two spaces, and shown is its layout for a box
// width in pixels. A CRLF follows every full line, so with room for one name per line there is a
// CRLF after the last name too.
void TestGeneration::classicLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QString many;
    QString manyShown;
    for (int i = 0; i < 14; ++i) {
        many += QStringLiteral("王小%1  ").arg(QChar(u'一' + i));
        manyShown += QStringLiteral("王小%1  ").arg(QChar(u'一' + i));
        if (i == 12)
            manyShown += QStringLiteral("\r\n");
    }
    QTest::newRow("668 px holds 13 three-character names") << 668 << 0 << many << manyShown;
    // At position 2, each name's second character becomes 玉 and repeats are shown once: 王小明 and
    // 王大明 both become 王玉明.
    QTest::newRow("generation character at 2, once")
        << 668 << 2 << QStringLiteral("王小明  王大明  王小华  ") << QStringLiteral("王玉明  王玉华  ");
    // At position 3 the third character is replaced, so both names become 王小玉, shown once.
    QTest::newRow("generation character at 3")
        << 668 << 3 << QStringLiteral("王小明  王小华  ") << QStringLiteral("王小玉  ");
    QTest::newRow("narrow box") << 40 << 0 << QStringLiteral("王明  李华  ") << QStringLiteral("王明  \r\n李华  \r\n");
    QTest::newRow("two per line") << 60 << 0 << QStringLiteral("王明  李华  张三  ")
                                  << QStringLiteral("王明  李华  \r\n张三  ");
}

void TestGeneration::classicLayout()
{
    QFETCH(int, width);
    QFETCH(int, position);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // layoutClassicNames rewrites text in place, leaving the same names in the same order,
    // separated by single spaces.
    QString text = stored;
    const GenerationCharacter g{position, position ? QStringLiteral("玉") : QString()};
    // The third argument is the length index; 1 lets the generation character apply.
    QCOMPARE(layoutClassicNames(text, width, 1, g), shown);
    QVERIFY(!text.contains(QStringLiteral("  "))); // the stored text keeps single spaces
    QCOMPARE(text.split(QLatin1Char(' '), Qt::SkipEmptyParts), stored.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    // "二字" ignores the generation character.
    QString two = stored, plain = stored;
    QCOMPARE(layoutClassicNames(two, width, 0, g), layoutClassicNames(plain, width, 1, {}));
}

// Cleaning followed by extraction keeps Chinese characters once each, in first-seen order. It
// drops punctuation, spaces, line ends, brackets and full-width digits and letters.
void TestGeneration::combinationCleaning_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("characters");
    const QStringList three{QStringLiteral("天"), QStringLiteral("佑"), QStringLiteral("诚")};
    QTest::newRow("plain") << QStringLiteral("天佑诚") << three;
    QTest::newRow("marks and repeats") << QStringLiteral("天, 佑；诚 天") << three;
    QTest::newRow("full-width digits and letters") << QStringLiteral("１２天ＡＢ佑ｃ诚３") << three;
    // … survives cleaning and is listed as a character, while —— does not.
    QTest::newRow("lines and brackets") << QStringLiteral("【天】\r\n《佑》\n（诚）——…")
                                        << (three + QStringList{QStringLiteral("…")});
    QTest::newRow("nothing Chinese") << QStringLiteral("abc 123 ?!") << QStringList{};
}

void TestGeneration::combinationCleaning()
{
    QFETCH(QString, input);
    QFETCH(QStringList, characters);
    QCOMPARE(extractCombinationCharacters(cleanCombinationInput(input)), characters);
}

// 死 scores 0 in a combination run as on the scoring tab; the other names keep their scores.
void TestGeneration::forbiddenCharacterScoresZero()
{
    // Two characters give 2 × 2 = 4 names. Three of them contain 死 and score 0: 周怡死, 周死怡 and 周死死.
    RunControl control;
    QList<ResultRow> rows;
    CombinationSink sink;
    sink.row = [&rows](ResultRow &&r) { rows += r; };
    QVERIFY(runCombination(QStringLiteral("周"), {QStringLiteral("怡"), QStringLiteral("死")}, sink, control));
    QCOMPARE(rows.size(), 4);
    for (const ResultRow &r : std::as_const(rows)) {
        const QString name = r.cell(1);
        const FiveGrids g = fiveGrids(QStringLiteral("周"), name.mid(1));
        const QString expected = name.contains(QStringLiteral("死"))
                                     ? QStringLiteral("0")
                                     : scoreText(nameScore(g, threeTalents(g.heaven, g.person, g.earth)));
        QCOMPARE(r.cell(7), expected);
    }
    QCOMPARE(column(rows, 7).count(QStringLiteral("0")), 3);
    // 周怡死 would score 94 by its grids alone.
    const FiveGrids g = fiveGrids(QStringLiteral("周"), QStringLiteral("怡死"));
    QVERIFY(nameScore(g, threeTalents(g.heaven, g.person, g.earth)) > 90);

    // A numerology run over candidates with 死 lists it at 0 as well.
    NumerologyRun run =
        prepareNumerologyRun(inputsFor(QStringLiteral("周"), false, 0), generationParameters(), dataDir());
    // The candidates are replaced after preparation, so the numerology run considers only these
    // two; with length 0 it lists 周怡 and then 周死.
    run.candidates = {QStringLiteral("怡"), QStringLiteral("死")};
    const Collected c = runCollecting(run, control);
    QCOMPARE(column(c.rows, 1), (QStringList{QStringLiteral("周怡"), QStringLiteral("周死")}));
    QVERIFY(c.rows.at(0).cell(7) != QStringLiteral("0"));
    QCOMPARE(c.rows.at(1).cell(7), QStringLiteral("0"));
}

// total is the simplified stroke count of the whole name: 王 4 + 小 3 + 明 8 = 15, 王 4 + 婼 11 = 15,
// and 王 4 + 婼 11 + 珺 11 = 26.
void TestGeneration::simplifiedTotals_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("total");
    QTest::newRow("王小明, GB2312") << QStringLiteral("王") << QStringLiteral("小明") << QStringLiteral("15");
    // 婼 and 珺 lie outside GB2312 and have 11 strokes each.
    QTest::newRow("王婼") << QStringLiteral("王") << QStringLiteral("婼") << QStringLiteral("15");
    QTest::newRow("王珺") << QStringLiteral("王") << QStringLiteral("珺") << QStringLiteral("15");
    QTest::newRow("王婼珺") << QStringLiteral("王") << QStringLiteral("婼珺") << QStringLiteral("26");
    // A character no table knows leaves the total empty rather than one short.
    QTest::newRow("unknown character") << QStringLiteral("王") << QString::fromUcs4(U"\U00020000") << QString();
}

void TestGeneration::simplifiedTotals()
{
    QFETCH(QString, surname);
    QFETCH(QString, given);
    QTEST(evaluateName(surname, given, kangxiStrokes).cell(ResultListModel::SimplifiedStrokes), "total");
}

// Columns 7 and 2 sort as numbers and the others as text. An empty count comes first in ascending
// order, names sort by pinyin, equal keys keep their order, and grid lists compare number by
// number, so 5,7,9 comes before 5,7,11, which comes before 12,1,1.
void TestGeneration::sortByHeader_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("sorted");
    const QStringList scores{u"95"_s, u"100"_s, u"9.5"_s, u"99"_s};
    QTest::newRow("scores ascending, as numbers") << 7 << int(Qt::AscendingOrder) << scores << u"cadb"_s;
    QTest::newRow("scores descending") << 7 << int(Qt::DescendingOrder) << scores << u"bdac"_s;
    QTest::newRow("equal keys keep their order")
        << 7 << int(Qt::DescendingOrder) << QStringList{u"90"_s, u"95"_s, u"90"_s} << u"bac"_s;
    QTest::newRow("an unknown count first")
        << 2 << int(Qt::AscendingOrder) << QStringList{u"15"_s, QString(), u"3"_s} << u"bca"_s;
    // Pinyin order: an, li, wang, zhang.
    QTest::newRow("names by pinyin") << 1 << int(Qt::AscendingOrder) << QStringList{u"张"_s, u"王"_s, u"安"_s, u"李"_s}
                                     << u"cdba"_s;
    QTest::newRow("GBK-only character by pinyin")
        << 1 << int(Qt::AscendingOrder) << QStringList{u"珺"_s, u"阿"_s, u"昊"_s} << u"bca"_s;
    QTest::newRow("grids with numbers") << 5 << int(Qt::AscendingOrder)
                                        << QStringList{u"5,7,11"_s, u"5,7,9"_s, u"12,1,1"_s} << u"bac"_s;
}

void TestGeneration::sortByHeader()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, cells);
    QFETCH(QString, sorted);
    const int sortColumn = column;
    ResultListModel model;
    for (int i = 0; i < cells.size(); ++i) {
        // Column 7 starts as the row index so it always holds a number; the tested column then
        // overwrites its own cell.
        ResultRow row = rowWithScore(QString(QChar(u'a' + i)), QString::number(i));
        row.setCell(sortColumn, cells.at(i));
        // The row's identity rides in column 6.
        row.setCell(6, QString(QChar(u'a' + i)));
        model.appendRow(row);
    }
    model.sortByHeader(sortColumn, Qt::SortOrder(order));
    QCOMPARE(ResultListModel::isNumberColumn(sortColumn), sortColumn == 7 || sortColumn == 2);
    QStringList identities;
    for (int r = 0; r < model.rowCount(); ++r) {
        identities << model.cell(r, 6);
        // Numbered again in the new order.
        QCOMPARE(model.cell(r, 0), QString::number(r + 1));
    }
    QCOMPARE(identities.join(QString()), sorted);
}

// Three characters give all 3 × 3 = 9 ordered pairs, repeats such as 王天天 included, and progress
// ends at 9 of 9.
void TestGeneration::combinationRun()
{
    RunControl control;
    QList<ResultRow> rows;
    qint64 lastDone = 0, lastTotal = 0;
    CombinationSink sink;
    sink.row = [&rows](ResultRow &&r) { rows += r; };
    sink.progress = [&](qint64 done, qint64 total) {
        lastDone = done;
        lastTotal = total;
    };
    // The trailing space of "王 " is dropped: the names start with 王 alone and match the direct
    // evaluation with 王.
    QVERIFY(runCombination(QStringLiteral("王 "), {QStringLiteral("天"), QStringLiteral("佑"), QStringLiteral("诚")},
                           sink, control));
    QCOMPARE(rows.size(), 9);
    QCOMPARE(lastDone, 9);
    QCOMPARE(lastTotal, 9);
    const QStringList names = column(rows, 1);
    for (const QString &n : {QStringLiteral("王天天"), QStringLiteral("王佑诚"), QStringLiteral("王诚佑")})
        QVERIFY(names.contains(n));
    ResultListModel model;
    model.appendRows(rows);
    model.sortByColumn(ResultListModel::Score, ResultListModel::SortKind::Number);
    model.renumber();
    for (int r = 1; r < model.rowCount(); ++r)
        QVERIFY(model.cell(r - 1, 7).toDouble() >= model.cell(r, 7).toDouble());
    // Every cell as the scoring of the name itself.
    const ResultRow direct = evaluateName(QStringLiteral("王"), QStringLiteral("佑诚"), kangxiStrokes);
    const ResultRow listed = rows.at(names.indexOf(QStringLiteral("王佑诚")));
    for (int c = 1; c < ResultRow::ColumnCount; ++c)
        QCOMPARE(listed.cell(c), direct.cell(c));
    // The score cell equals nameScore of the grids together with the three-talents cell, column 6.
    QCOMPARE(direct.cell(7),
             scoreText(nameScore(fiveGrids(QStringLiteral("王"), QStringLiteral("佑诚")), direct.cell(6))));

    // An empty set lists nothing.
    rows.clear();
    QVERIFY(runCombination(QStringLiteral("王"), {}, sink, control));
    QVERIFY(rows.isEmpty());
    control.cancel();
    // With the control cancelled, runCombination returns false.
    QVERIFY(!runCombination(QStringLiteral("王"), {QStringLiteral("天")}, sink, control));
}

void TestGeneration::combinationArchiveAndLimit()
{
    // Before any write there is no archive, and reading it gives an empty string.
    QCOMPARE(readCombinationArchive(dataDir()), QString());
    QVERIFY(writeCombinationArchive(dataDir(), {QStringLiteral("天"), QStringLiteral("佑")}));
    QFile f(combinationArchivePath(dataDir()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), toGbk(QStringLiteral("天佑")));
    QCOMPARE(readCombinationArchive(dataDir()), QStringLiteral("天佑"));
    QCOMPARE(combinationLimitMessage(101), QStringLiteral("为保证正常运行,请不要输入超过100个汉字.当前字数:101"));
    QString hundredOne;
    // 101 distinct characters, 3 code points apart from 一, all pass cleaning: the 100-character
    // limit only produces a message and does not cut the input.
    for (int i = 0; i < 101; ++i)
        hundredOne += QChar(u'一' + i * 3);
    QCOMPARE(extractCombinationCharacters(cleanCombinationInput(hundredOne)).size(), 101);
}

// There is one file per surname and sex in the data folder. Adding a name already present still
// succeeds but keeps it once. The file is GBK with CRLF after each name, a name in one sex's file
// is not in the other's, and clear empties the list but keeps the file.
void TestGeneration::favourites()
{
    const QString boyPath = FavouritesFile::pathFor(dataDir(), QStringLiteral("王"), true);
    QCOMPARE(boyPath, dataDir() + QStringLiteral("王_男_真_Name.txt"));
    QVERIFY(boyPath != FavouritesFile::pathFor(dataDir(), QStringLiteral("王"), false));
    FavouritesFile fav(boyPath);
    QVERIFY(fav.names().isEmpty());
    QVERIFY(fav.add(QStringLiteral("王明月")));
    QVERIFY(fav.add(QStringLiteral("王明")));
    QVERIFY(fav.add(QStringLiteral("王明")));
    QCOMPARE(fav.names(), (QStringList{QStringLiteral("王明月"), QStringLiteral("王明")}));
    QFile file(boyPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), toGbk(QStringLiteral("王明月\r\n王明\r\n")));
    file.close();
    QVERIFY(fav.remove(QStringLiteral("王明")));
    QCOMPARE(fav.names(), QStringList{QStringLiteral("王明月")});
    QVERIFY(!FavouritesFile(FavouritesFile::pathFor(dataDir(), QStringLiteral("王"), false))
                 .contains(QStringLiteral("王明月")));
    QVERIFY(fav.clear());
    QVERIFY(QFile::exists(boyPath));
    QVERIFY(fav.names().isEmpty());
}

QTEST_GUILESS_MAIN(TestGeneration)
#include "tst_generation.moc"
