/*
 * Tests the name-science core: character lookups (simplified and Kangxi stroke counts, five
 * elements, pinyin, traditional forms), the five grids and their luck, three-talent and relation
 * classes, scoring and verdicts, and the score report with its two written files. The
 * anonymous-namespace helpers decode GBK bytes, read resources and rebuild expected class tables
 * from typed data, which the slots compare with the library's answers. QTest runs the private
 * slots in declaration order, so the first slot sees no parameters loaded and loads them for all
 * later slots. Slots that change process-wide settings (Kangxi corrections, content server base,
 * server addresses, zodiac source, report extras) reset them before they return, so later slots
 * see the defaults.
 */
#include "base/GbkText.h"
#include "base/GenerationParameters.h"
#include "base/Resources.h"
#include "base/ServerAddresses.h"
#include "namescience/CharacterData.h"
#include "namescience/NameScore.h"
#include "namescience/Numerology.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace lumio;
using namespace Qt::StringLiterals;

namespace {

// Lets data rows name a character by its GBK code position, such as the first or last GB2312 code,
// rather than by a literal that would hide which code is meant.
QString gbkChar(const char *hex)
{
    return fromGbk(QByteArray::fromHex(hex));
}

QString readGbk(const QString &path)
{
    // Reports are written in GBK. A file that will not open yields an empty string, so a missing
    // file fails the content checks that follow rather than this helper.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? fromGbk(f.readAll()) : QString();
}

// Empty parts are skipped, so a trailing newline adds no line; the relation check relies on this
// when it counts exactly 100 lines.
QStringList resourceLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Luck classes of 1..81, typed from the numerology tables.
const QList<std::pair<QString, QList<int>>> kLuck = {
    {QStringLiteral("大吉"),
     {1, 3, 5, 11, 13, 15, 16, 18, 21, 23, 24, 25, 31, 32, 33, 35, 37, 39, 41, 45, 47, 48, 52, 57, 61, 63, 65, 67, 81}},
    {QStringLiteral("吉"), {7, 8}},
    {QStringLiteral("半吉"), {6, 17, 26, 27, 29, 30, 38, 49, 51, 55, 58, 71, 72, 75, 77}},
    {QStringLiteral("凶"), {4,  9,  10, 12, 14, 19, 20, 22, 28, 36, 40, 42, 43, 44, 46, 50, 53,
                            54, 56, 59, 60, 62, 64, 66, 68, 69, 70, 73, 74, 76, 78, 79, 80}},
    {QStringLiteral("大凶"), {2, 34}},
};

// Three-talent classes: rows 天格 + 人格 elements, columns the 地格 element 木 火 土 金 水; overall, base, success.
const char *const kTalents = R"(木木 吉吉吉 吉吉吉 吉吉吉 凶凶吉 凶凶吉
木火 吉吉吉 平吉吉 吉吉吉 凶平吉 凶凶吉
木土 凶凶凶 平吉凶 凶吉凶 凶吉凶 凶凶凶
木金 凶凶凶 凶凶凶 凶吉凶 凶凶凶 凶凶凶
木水 吉凶凶 凶凶凶 凶凶凶 凶凶凶 平凶凶
火木 吉吉吉 吉吉吉 吉吉吉 凶凶吉 凶凶吉
火火 吉吉平 平吉平 凶吉平 凶平平 凶凶平
火土 平凶吉 吉吉吉 吉吉吉 凶吉吉 凶凶吉
火金 凶凶凶 凶凶凶 凶吉凶 凶凶凶 凶凶凶
火水 凶凶凶 凶凶凶 凶凶凶 凶凶凶 凶凶凶
土木 平吉凶 平吉凶 凶吉凶 凶凶凶 凶凶凶
土火 吉吉吉 平吉吉 吉吉吉 平平吉 凶凶吉
土土 凶凶吉 吉吉吉 吉吉吉 吉吉吉 凶凶吉
土金 凶凶吉 凶凶吉 吉吉吉 吉凶吉 凶凶吉
土水 凶凶凶 凶凶凶 凶凶凶 凶凶凶 凶凶凶
金木 凶吉凶 凶吉凶 凶吉凶 凶凶凶 凶凶凶
金火 凶吉凶 凶吉凶 凶吉凶 凶平凶 凶凶凶
金土 平凶吉 平吉吉 吉吉吉 吉吉吉 凶凶吉
金金 凶凶凶 凶凶凶 吉吉凶 凶凶凶 凶凶凶
金水 凶凶凶 凶凶凶 凶凶凶 吉凶凶 凶凶凶
水木 吉吉吉 平吉吉 吉吉吉 凶凶吉 凶凶吉
水火 凶吉凶 凶吉凶 凶吉凶 凶平凶 凶凶凶
水土 凶凶平 凶吉平 凶吉平 凶吉平 凶凶平
水金 凶凶吉 凶凶吉 吉吉吉 平凶吉 凶凶吉
水水 凶凶凶 凶凶凶 凶凶凶 凶凶凶 凶凶凶)";

// Relation classes: row = last digit of 人格, column = last digit of 外格.
const char *const kRelations[10] = {"凶平平凶凶平凶平平平", "吉吉吉吉吉吉平平凶吉", "凶吉平吉吉平凶凶凶平",
                                    "凶吉吉吉平吉平平平平", "凶吉吉凶凶吉平凶凶凶", "凶吉平吉吉吉吉吉吉凶",
                                    "凶吉平吉吉吉平吉平凶", "凶平凶凶凶吉吉吉吉吉", "凶吉凶凶凶吉吉平平吉",
                                    "平吉吉平平平平吉吉平"};

// Each key is a row's 天格 and 人格 elements plus one 地格 element, and each value is that cell's three
// classes (overall, base, success). 25 rows of 5 columns give the 125 entries that
// talentClassTable expects; row 木木, column 0 gives key 木木木 with value 吉吉吉.
QHash<QString, QString> talentTable()
{
    QHash<QString, QString> out;
    const QString earth = QStringLiteral("木火土金水");
    for (const QString &line : QString::fromUtf8(kTalents).split(QLatin1Char('\n'))) {
        // Cell 0 is the row key and cells 1 to 5 follow the column order 木火土金水. The raw string has
        // no blank line, so every line splits into six cells.
        const QStringList cells = line.split(QLatin1Char(' '));
        for (int i = 0; i < 5; ++i)
            out.insert(cells.at(0) + earth.at(i), cells.at(i + 1));
    }
    return out;
}

// The report's first and last text lines are this run of 33 box-drawing dashes (U+2508), which
// reportFiles compares exactly.
QString separator()
{
    return QString(33, QChar(0x2508));
}

} // namespace

// Several slots rely on the order in which they are declared: the first loads the generation
// parameters, and birthYearFromCalendar depends on birthYearSection clearing the zodiac source.
class TestNameScience : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing has loaded the parameters yet.
    void reportBeforeParametersLoaded()
    {
        // This holds only while this slot runs before every other slot that builds a report or
        // loads parameters.
        QVERIFY(!generationParametersLoaded());
        QTemporaryDir dir;
        // Before the parameters are loaded, the report carries only a retry message: no page and,
        // as the next checks show, no files.
        const ScoreReport r = buildScoreReport(dir.path(), QStringLiteral("王"), QStringLiteral("小明"));
        QVERIFY(r.page.isEmpty());
        QCOMPARE(r.message, QStringLiteral("初始化暂未完成,请稍后重试!"));
        QVERIFY(QDir(dir.path()).isEmpty());
        // Every later report test needs the parameters. Without this call they would all get the
        // not-yet-initialised message.
        loadGenerationParameters();
    }

    void simplifiedStrokes_data()
    {
        QTest::addColumn<QString>("c");
        QTest::addColumn<int>("strokes");
        // Simplified counts are taken from the given form. Compare 泽 at 8 here with 17 among the
        // Kangxi values.
        QTest::newRow("王") << QStringLiteral("王") << 4;
        QTest::newRow("张") << QStringLiteral("张") << 7;
        QTest::newRow("泽") << QStringLiteral("泽") << 8;
        QTest::newRow("鑫") << QStringLiteral("鑫") << 24;
        QTest::newRow("first GB2312 code 啊") << gbkChar("b0a1") << 10;
        QTest::newRow("last code 齄") << gbkChar("f7fe") << 23;
        QTest::newRow("GBK only 丂 (first byte 81)") << gbkChar("8140") << 2;
        QTest::newRow("GBK only 婼") << QStringLiteral("婼") << 11;
        QTest::newRow("GBK only 珺") << QStringLiteral("珺") << 11;
        // Two failure values are kept apart: -1 for input outside the character rows (extension B,
        // the symbol row, ASCII, empty) and 0 for the unassigned codes inside the GB2312 character
        // rows.
        QTest::newRow("outside GBK") << QString::fromUcs4(U"\U00020000") << -1;
        QTest::newRow("unassigned D7FA") << gbkChar("d7fa") << 0;
        QTest::newRow("unassigned D7FE") << gbkChar("d7fe") << 0;
        QTest::newRow("symbol row (A1)") << gbkChar("a1a2") << -1;
        QTest::newRow("ASCII") << QStringLiteral("A") << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void simplifiedStrokes()
    {
        QFETCH(QString, c);
        QFETCH(int, strokes);
        // The lumio qualifier is needed because this slot has the same name; an unqualified call
        // would find the member function.
        QCOMPARE(lumio::simplifiedStrokes(c), strokes);
    }

    void kangxiKnownValues_data()
    {
        QTest::addColumn<QString>("c");
        QTest::addColumn<int>("strokes");
        // Kangxi counts follow traditional forms and radical order, so 张 is 11 here against 7
        // simplified, and 阳 is 17.
        const QList<std::pair<const char *, int>> known = {
            {"王", 4},
            {"小", 3},
            {"明", 8},
            {"泽", 17},
            {"金", 8},
            {"鑫", 24},
            {"健", 11},
            {"轩", 10},
            {"张", 11},
            {"欧", 15},
            {"阳", 17},
            {"锋", 15},
            {"伟", 11},
            {"一", 1},
            {"陈", 16},
            {"胡", 11},
            {"福", 14},
            {"魏", 18},
            {"四", 4},
            {"五", 5},
            {"六", 6},
            {"十", 10},
            {"骨", 10},
            {"瓶", 11},
            {"骼", 16},
            {"钟", 17},
            {"松", 8},
            {"爨", 30},
            {"滟", 32},
            {"达", 16},
            {"芳", 10},
            {"玥", 9},
            // A radical standing alone counts as in the radical order; its component shapes keep their own count.
            {"鬼", 10},
            {"瓦", 5},
            {"鼎", 13},
            {"才", 4},
            {"氵", 3},
            {"扌", 3}};
        for (const auto &[c, n] : known)
            QTest::newRow(c) << QString::fromUtf8(c) << n;
        // A GBK character found only in the element table still gets a count. Unlike the
        // simplified lookup, every failure here, including two characters at once, gives 0 and
        // never -1.
        QTest::newRow("GBK character only in the element table (丂)") << gbkChar("8140") << 2;
        QTest::newRow("outside every table") << QString::fromUcs4(U"\U00020000") << 0;
        QTest::newRow("ASCII") << QStringLiteral("a") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("two characters") << QStringLiteral("王王") << 0;
    }
    void kangxiKnownValues()
    {
        QFETCH(QString, c);
        QFETCH(int, strokes);
        QCOMPARE(kangxiStrokes(c), strokes);
    }

    // Every GB2312 character has a Kangxi count, an element and a reading.
    void gb2312Coverage()
    {
        // Rows B0 to F7 and columns A1 to FE are the GB2312 character block: 72 rows of 94 codes,
        // 6768 positions. Positions with no simplified count are skipped, and exactly 6763 must
        // remain, each with all four lookups filled.
        QStringDecoder decoder("GB18030");
        int checked = 0;
        for (int b1 = 0xB0; b1 <= 0xF7; ++b1) {
            for (int b2 = 0xA1; b2 <= 0xFE; ++b2) {
                const char bytes[2] = {char(b1), char(b2)};
                const QString c = decoder.decode(QByteArrayView(bytes, 2));
                if (lumio::simplifiedStrokes(c) <= 0)
                    continue;
                ++checked;
                QVERIFY2(kangxiStrokes(c) > 0, qPrintable(c));
                // 未 is the element lookup's answer for an unknown character, as fiveElementReal
                // shows, so any other value means the element was found.
                QVERIFY2(fiveElement(c) != QStringLiteral("未"), qPrintable(c));
                QVERIFY2(!pinyin(c).isEmpty(), qPrintable(c));
                QVERIFY2(!plainPinyin(c).isEmpty(), qPrintable(c));
            }
        }
        QCOMPARE(checked, 6763);
    }

    // Every GBK character the tables know has a simplified count too: no name total is ever one short.
    void gbkSimplifiedCoverage()
    {
        // Scans the whole double-byte GBK range. It skips codes the Kangxi tables don't know and
        // the GB2312 block already covered by gb2312Coverage, so a name total never lacks a
        // simplified count for a character that has a Kangxi one.
        QStringDecoder decoder("GB18030");
        int known = 0;
        for (int b1 = 0x81; b1 <= 0xFE; ++b1) {
            for (int b2 = 0x40; b2 <= 0xFE; ++b2) {
                const char bytes[2] = {char(b1), char(b2)};
                const QString c = decoder.decode(QByteArrayView(bytes, 2));
                // The block test checks b2 >= 0xA1 only, because b2 never exceeds 0xFE in this
                // loop.
                if (kangxiStrokes(c) <= 0 || (b1 >= 0xB0 && b1 <= 0xF7 && b2 >= 0xA1))
                    continue;
                ++known;
                QVERIFY2(lumio::simplifiedStrokes(c) > 0, qPrintable(c));
            }
        }
        QVERIFY(known > 14000);
    }

    void chineseNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("小明") << QStringLiteral("小明") << true;
        // Only ASCII spaces are ignored. The ideographic space on the row below makes the name
        // fail, as punctuation, digits and kana do.
        QTest::newRow("spaces ignored") << QStringLiteral(" 小 明 ") << true;
        QTest::newRow("GBK-only 婼") << QStringLiteral("婼") << true;
        QTest::newRow("extension B") << QString::fromUcs4(U"\U00020000") << true;
        QTest::newRow("Latin letter") << QStringLiteral("小A") << false;
        QTest::newRow("digit") << QStringLiteral("小2") << false;
        QTest::newRow("full-width letter") << QStringLiteral("小Ａ") << false;
        QTest::newRow("Chinese punctuation") << QStringLiteral("小。") << false;
        QTest::newRow("ideographic space") << QStringLiteral("小　明") << false;
        QTest::newRow("kana") << QStringLiteral("の") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("spaces only") << QStringLiteral("  ") << false;
    }
    void chineseNames()
    {
        QFETCH(QString, text);
        // QTEST compares the value with the "chinese" column of the current data row.
        QTEST(isChineseName(text), "chinese");
    }

    void forbiddenCharacter()
    {
        // The grids and triple come from the name with the excluded character, so the comparisons
        // below differ only in the text passed to the scoring overload.
        const FiveGrids g = fiveGrids(QStringLiteral("周"), QStringLiteral("怡死"));
        const QString triple = threeTalents(g.heaven, g.person, g.earth);
        QVERIFY(nameScore(g, triple) > 0);
        // The overload that takes the full name returns 0 when the name holds that character, even
        // though the grids alone score above 0.
        QCOMPARE(nameScore(QStringLiteral("周怡死"), g, triple), 0.0);
        // Given the same grids, a name without the character scores the same as the grid-only
        // overload, so the text adds only the character check and the grids are not recomputed.
        QCOMPARE(nameScore(QStringLiteral("周怡"), g, triple), nameScore(g, triple));
    }

    void kangxiCorrections()
    {
        // A correction string holds entries of the form character, dash, count, slash. Only the
        // characters listed change, so 王 keeps its table value.
        setKangxiCorrections(QStringLiteral("泽-16/"));
        QCOMPARE(kangxiStrokes(QStringLiteral("泽")), 16);
        QCOMPARE(kangxiStrokes(QStringLiteral("王")), 4);
        // The first entry of a character decides; a character followed by no "-" is no entry.
        setKangxiCorrections(QStringLiteral("王/明-9/泽- 20/泽-21/鑫-x/"));
        QCOMPARE(kangxiStrokes(QStringLiteral("王")), 4);
        QCOMPARE(kangxiStrokes(QStringLiteral("明")), 9);
        QCOMPARE(kangxiStrokes(QStringLiteral("泽")), 20);
        QCOMPARE(kangxiStrokes(QStringLiteral("鑫")), 0);
        // An empty string clears every correction and restores the table values. Later slots
        // expect 泽 at 17.
        setKangxiCorrections(QString());
        QCOMPARE(kangxiStrokes(QStringLiteral("泽")), 17);
        QCOMPARE(kangxiStrokes(QStringLiteral("明")), 8);
    }

    // Lookups from worker threads while the corrections change see one of the two values, never anything else.
    void concurrentLookups()
    {
        // Three readers loop until stop is set. Any count other than 16 or 17, or any change in
        // 泽's element while the corrections swap, increases bad.
        std::atomic_bool stop{false};
        std::atomic_int bad{0};
        std::vector<std::thread> readers;
        for (int t = 0; t < 3; ++t) {
            readers.emplace_back([&] {
                while (!stop.load()) {
                    const int n = kangxiStrokes(QStringLiteral("泽"));
                    if ((n != 16 && n != 17) || fiveElement(QStringLiteral("泽")) != QStringLiteral("水"))
                        ++bad;
                }
            });
        }
        for (int i = 0; i < 2000; ++i)
            setKangxiCorrections(i % 2 ? QStringLiteral("泽-16/") : QString());
        stop = true;
        // The readers are joined before bad is read and before the corrections are cleared, so no
        // lookup overlaps the final state change.
        for (auto &t : readers)
            t.join();
        setKangxiCorrections(QString());
        QCOMPARE(bad.load(), 0);
    }

    // The table the build makes gives what a parse of the carried texts gives, for every character of those texts and
    // every GB2312 code: a stale or wrong build step shows here. Longer and odd inputs take the text path.
    void factTableMatchesCarriedTexts()
    {
        // Reads the carried source texts from the resource tree. The fallback check below passes
        // the same reader to the CharacterTables constructor.
        const auto read = [](const QString &name) { return resourceData(u":/data/namescience/"_s + name); };
        const CharacterTableTexts texts = carriedTableTexts(read, SimplifiedPart | KangxiPart);
        // One simplified count per GB2312 position, 72 × 94 = 6768, including the unassigned ones.
        QCOMPARE(texts.simplifiedStrokes.size(), 6768);
        QVERIFY(!texts.kangxiPlain.isEmpty() && !texts.elementTable.isEmpty());
        // parsed is built from the texts alone. built is the process-wide table, which must be
        // backed by the prebuilt fact table for this comparison to test it.
        const CharacterTables parsed(texts);
        const CharacterTables &built = builtinCharacterTables();
        QVERIFY(built.usesFactTable());

        QSet<char32_t> characters;
        QStringDecoder gb("GB18030");
        // i / 94 picks the row from B0 and i % 94 the column from A1, so i runs through every
        // GB2312 code once.
        for (int i = 0; i < 6768; ++i) {
            const char bytes[2] = {char(0xB0 + i / 94), char(0xA1 + i % 94)};
            forEachCodePoint(gb.decode(QByteArrayView(bytes, 2)), [&](char32_t cp, qsizetype) { characters << cp; });
            // The decoder is reset after each pair, so a code that fails to decode cannot carry
            // state into the next pair.
            gb.resetState();
        }
        // Every code point of every carried text is added, punctuation and separators included, so
        // both sides must agree on non-characters too.
        for (const QString *text :
             {&texts.simplifiedExtra, &texts.kangxiPlain, &texts.kangxiVariant, &texts.strokeList, &texts.elementTable})
            forEachCodePoint(*text, [&](char32_t cp, qsizetype) { characters << cp; });
        const CharacterFactTable table(resourceData(u":/data/namescience/character_facts.bin"_s));
        // Adding the fact table's own code points exposes any entry that no text supports, because
        // the parse would answer differently for it.
        for (int i = 0; i < table.size(); ++i) // an entry of no source would differ from the parse
            characters << table.codePointAt(i);
        QVERIFY(table.size() > 6768);

        // Empty, two-character, ASCII, lone-surrogate, extension-B and trailing-space inputs must
        // give the same results on the fact-table path and the text path.
        QStringList inputs = {QString(), u"王明"_s, u"a"_s, QString(QChar(0xD842)), u"金"_s, u"𠀀"_s, u"王 "_s};
        for (const char32_t cp : std::as_const(characters))
            inputs << QString::fromUcs4(&cp, 1);
        QStringList wrong;
        for (const QString &c : std::as_const(inputs)) {
            if (built.simplifiedStrokes(c) != parsed.simplifiedStrokes(c) ||
                built.kangxiStrokes(c) != parsed.kangxiStrokes(c) || built.fiveElement(c) != parsed.fiveElement(c))
                wrong << c;
        }
        // The message gives the number of differing inputs and at most the first 20 of them.
        QVERIFY2(wrong.isEmpty(), qPrintable(u"%1 differ: "_s.arg(wrong.size()) + wrong.mid(0, 20).join(u' ')));

        // Without a usable table the carried texts are parsed.
        const CharacterTables fallback(QByteArray("LUMCHAR1 damaged"), read);
        QVERIFY(!fallback.usesFactTable());
        // Packing the Kangxi count × 100 plus the simplified count lets one comparison cover both.
        // It works because stroke counts stay below 100. The set includes the GBK-only 婼 and 蠼.
        for (const QString &c : {u"王"_s, u"晓"_s, u"婼"_s, u"蠼"_s})
            QCOMPARE(fallback.kangxiStrokes(c) * 100 + fallback.simplifiedStrokes(c),
                     built.kangxiStrokes(c) * 100 + built.simplifiedStrokes(c));
    }

    // Lookup order and first-entry rules on small tables.
    void lookupOrderFixture()
    {
        CharacterTableTexts t;
        // Plain Kangxi lines are √, character, count, each field closed by |. 甲 appears twice to
        // test which entry wins.
        t.kangxiPlain = QStringLiteral("√甲|5|\n√甲|6|\n√乙|3|\n");
        // Variant lines are √, simplified form, traditional form, count. 丙 has two entries, and 丁
        // appears only as a traditional form.
        t.kangxiVariant = QStringLiteral("√乙|乙|9|\n√丙|丁|12|\n√丙|丁|13|\n");
        // Stroke-list entries are a character and a count, with or without a space between them.
        // Trailing spaces end the line, and 哎 appears twice.
        t.strokeList = QStringLiteral("哎 8 戊12 哎11 丁 2 己3  \n");
        // Element-table groups open with {n}, the Kangxi count of the characters below. Each run
        // is a quoted element, a full-width colon and its characters, and runs sharing one line
        // are separated by two ideographic spaces.
        t.elementTable =
            QStringLiteral("{1}\n“土”：一乙\n{4}\n“木”：木戊\n“水”：文水庚\n{26}\n“金”：馋　　 “木”：蠼　　\n");
        const CharacterTables tables(t);
        // The lookup order is plain list, then variant list, then stroke list, then element-table
        // group; within each source the first entry wins.
        QCOMPARE(tables.kangxiStrokes(QStringLiteral("甲")), 5);  // first plain entry
        QCOMPARE(tables.kangxiStrokes(QStringLiteral("乙")), 3);  // plain before variant and element table
        QCOMPARE(tables.kangxiStrokes(QStringLiteral("丙")), 12); // variant: third field, first entry
        QCOMPARE(tables.kangxiStrokes(QStringLiteral("丁")), 2);  // only a traditional form there: stroke list
        QCOMPARE(tables.kangxiStrokes(QStringLiteral("哎")), 8);  // first stroke-list entry
        QCOMPARE(tables.kangxiStrokes(QStringLiteral("己")), 3);  // left-aligned count
        QCOMPARE(tables.kangxiStrokes(QStringLiteral("戊")), 12); // stroke list before the element table
        QCOMPARE(tables.kangxiStrokes(QStringLiteral("庚")), 4);  // element table only: its group
        QCOMPARE(tables.kangxiStrokes(QStringLiteral("蠼")), 26);
        // A character in no source gives 0 strokes, and 未 for its element below.
        QCOMPARE(tables.kangxiStrokes(QStringLiteral("辛")), 0);

        QCOMPARE(tables.fiveElement(QStringLiteral("庚")), QStringLiteral("水"));
        QCOMPARE(tables.fiveElement(QStringLiteral("戊")), QStringLiteral("木"));
        QCOMPARE(tables.fiveElement(QStringLiteral("一")), QStringLiteral("土"));
        QCOMPARE(tables.fiveElement(QStringLiteral("馋")), QStringLiteral("金"));
        QCOMPARE(tables.fiveElement(QStringLiteral("蠼")), QStringLiteral("木")); // runs sharing one line
        QCOMPARE(tables.fiveElement(QStringLiteral("金")), QStringLiteral("金")); // element characters are themselves
        QCOMPARE(tables.fiveElement(QStringLiteral("辛")), QStringLiteral("未"));
    }

    void pinyinFixture()
    {
        CharacterTableTexts t;
        // The 阿 entries give three readings. The 蜮 line has characters but no syllable, and lv/nve
        // use v for ü.
        t.pinyinTable = QStringLiteral("a1 阿啊\na5 阿\ne1 阿\nlv5 驴\nnve4 虐\nyu4 域\n蜮\nzhang1 张\n");
        // Toneless platform readings are used only for characters missing from the numbered table,
        // such as 玉.
        t.platformPinyin = QStringLiteral("a 阿啊\nlv 驴\nyu 玉蜮域\nzhang 张\n");
        const CharacterTables tables(t);
        // Readings are converted to tone marks and joined with commas in table order, so a5
        // becomes the unmarked "a".
        QCOMPARE(tables.pinyin(QStringLiteral("阿")), QStringLiteral("ā,a,ē"));
        QCOMPARE(tables.pinyin(QStringLiteral("驴")), QStringLiteral("lü"));
        QCOMPARE(tables.pinyin(QStringLiteral("虐")), QStringLiteral("nüè"));
        QCOMPARE(tables.pinyin(QStringLiteral("蜮")), QString());            // the line without a syllable
        QCOMPARE(tables.pinyin(QStringLiteral("玉")), QStringLiteral("yu")); // not in the table: platform pinyin as is
        QCOMPARE(tables.pinyin(QString()), QString());
        // The plain form is toneless and keeps v for ü, as 驴 → lv shows.
        QCOMPARE(tables.plainPinyin(QStringLiteral("阿")), QStringLiteral("a"));
        QCOMPARE(tables.plainPinyin(QStringLiteral("驴")), QStringLiteral("lv"));
    }

    void pinyinReal_data()
    {
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("readings");
        QTest::addColumn<QString>("plain");
        QTest::newRow("阿") << QStringLiteral("阿") << QStringLiteral("ā,a,ē") << QStringLiteral("a");
        QTest::newRow("女") << QStringLiteral("女") << QStringLiteral("nǚ") << QStringLiteral("nv");
        QTest::newRow("张") << QStringLiteral("张") << QStringLiteral("zhāng") << QStringLiteral("zhang");
        QTest::newRow("行: first reading, table order")
            << QStringLiteral("行") << QStringLiteral("háng,hàng,xíng,xìng") << QStringLiteral("xing");
        QTest::newRow("驴") << QStringLiteral("驴") << QStringLiteral("lǘ") << QStringLiteral("lv");
        QTest::newRow("玥 (GBK)") << QStringLiteral("玥") << QStringLiteral("yuè") << QStringLiteral("yue");
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void pinyinReal()
    {
        QFETCH(QString, c);
        QFETCH(QString, readings);
        QFETCH(QString, plain);
        QCOMPARE(pinyin(c), readings);
        QCOMPARE(plainPinyin(c), plain);
    }

    void toneMarking_data()
    {
        QTest::addColumn<QString>("numbered");
        QTest::addColumn<QString>("marked");
        // Cases covering the tone-mark placement: a or e takes the mark first, o takes it in ou,
        // otherwise the last vowel does (liu2 → liú, gui4 → guì). v turns into ü, tone 5 drops the
        // digit, m2 and ng3 stay as written, and text without a digit is unchanged.
        const QList<std::pair<const char *, const char *>> cases = {
            {"zhang1", "zhāng"}, {"gui4", "guì"}, {"liu2", "liú"}, {"xiong2", "xióng"}, {"nve4", "nüè"},
            {"lv3", "lǚ"},       {"de5", "de"},   {"lv5", "lü"},   {"lve5", "lüe"},     {"quan2", "quán"},
            {"huai2", "huái"},   {"er3", "ěr"},   {"ou1", "ōu"},   {"yi1", "yī"},       {"m2", "m2"},
            {"ng3", "ng3"},      {"hm5", "hm"},   {"", ""},        {"zhang", "zhang"}};
        for (const auto &[n, m] : cases)
            QTest::newRow(n) << QString::fromUtf8(n) << QString::fromUtf8(m);
    }
    void toneMarking()
    {
        QFETCH(QString, numbered);
        QFETCH(QString, marked);
        QCOMPARE(toneMarked(numbered), marked);
    }

    void fiveElementReal_data()
    {
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("element");
        // The five element characters map to themselves, while others come from their table lines
        // (文 → 水, 锋 → 金).
        const QList<std::pair<const char *, const char *>> cases = {
            {"金", "金"}, {"木", "木"}, {"水", "水"}, {"火", "火"}, {"土", "土"}, {"文", "水"},
            {"一", "土"}, {"乙", "土"}, {"月", "木"}, {"牙", "木"}, {"爨", "金"}, {"鑫", "金"},
            {"江", "水"}, {"明", "火"}, {"林", "木"}, {"峰", "土"}, {"锋", "金"}, {"王", "土"}};
        for (const auto &[c, e] : cases)
            QTest::newRow(c) << QString::fromUtf8(c) << QString::fromUtf8(e);
        QTest::newRow("absent") << QString::fromUcs4(U"\U00020000") << QStringLiteral("未");
        // The table's own full-width colon is not treated as a character of any element.
        QTest::newRow("punctuation of the table") << QStringLiteral("：") << QStringLiteral("未");
    }
    void fiveElementReal()
    {
        QFETCH(QString, c);
        QFETCH(QString, element);
        QCOMPARE(fiveElement(c), element);
    }

    void elementTableRows()
    {
        // sectionText returns the named section of the carried data, and an unknown section gives
        // an empty string (checked in symbols).
        const QString table = sectionText(QStringLiteral("汉字五行属性"));
        QVERIFY(table.startsWith(QStringLiteral("\n{1}\n")));
        QVERIFY(table.contains(QStringLiteral("\n“土”：一乙\n{2}\n")));
        QVERIFY(table.contains(QStringLiteral("\n“木”：卞丐公勾介今斤亢孔木牛亓欠犬牙元月匀\n")));
        QVERIFY(table.contains(QStringLiteral("\n“水”：巴比不歹反方分夫父互户化幻毛爿匹片攴壬卅水文毋勿\n")));
        const qsizetype g30 = table.indexOf(QStringLiteral("{30}"));
        QVERIFY(g30 > 0);
        QVERIFY(table.indexOf(QStringLiteral("“金”：爨")) > g30);
        // Groups rise, and every element character stands only on lines of its own element.
        int last = 0;
        for (const QString &line : table.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1Char('{'))) {
                // The braces are stripped from "{n}", and the group numbers must rise strictly
                // through the section.
                const int n = line.mid(1, line.size() - 2).toInt();
                QVERIFY(n > last);
                last = n;
                continue;
            }
            // A line holding several runs is split on the double ideographic space, so each run is
            // checked on its own.
            for (const QString &run : line.split(QStringLiteral("　　"), Qt::SkipEmptyParts)) {
                const QString r = run.trimmed();
                // Every run must be at least an opening quote, an element, a closing quote, a
                // colon and one character, so the element sits at position 1.
                QVERIFY2(r.size() > 4 && r.at(0) == QChar(0x201C) && r.at(2) == QChar(0x201D), qPrintable(r));
                for (const QChar e : QStringLiteral("金木水火土")) {
                    // The search starts at index 3, after the run's own heading. Any element
                    // character found among the listed characters must then match the run's
                    // element.
                    if (r.indexOf(e, 3) > 0)
                        QCOMPARE(r.at(1), e);
                }
            }
        }
    }

    void traditionalForms_data()
    {
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("t");
        QTest::newRow("钟") << QStringLiteral("钟") << QStringLiteral("鍾");
        QTest::newRow("泽") << QStringLiteral("泽") << QStringLiteral("澤");
        QTest::newRow("王") << QStringLiteral("王") << QStringLiteral("王");
        QTest::newRow("松 is its own form") << QStringLiteral("松") << QStringLiteral("松");
        // Conversion goes character by character through a whole text, and characters whose own
        // form is traditional (王, 松) pass through unchanged.
        QTest::newRow("text") << QStringLiteral("欧阳钟") << QStringLiteral("歐陽鍾");
        QTest::newRow("empty") << QString() << QString();
    }
    void traditionalForms()
    {
        QFETCH(QString, c);
        QFETCH(QString, t);
        QCOMPARE(traditional(c), t);
    }

    void symbols()
    {
        // symbolAt is one-based: indices 1 to 11 are these strings, 12 is the content server base
        // and 13 the page file name, while 0 and 14 give empty strings.
        const QStringList expected = {QStringLiteral("  "),    QStringLiteral(" "),     QStringLiteral("/"),
                                      QStringLiteral("\\"),    QStringLiteral("李"),    QStringLiteral("男2"),
                                      QStringLiteral("女2"),   QStringLiteral("男3_1"), QStringLiteral("男3_2"),
                                      QStringLiteral("女3_1"), QStringLiteral("女3_2")};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(symbolAt(i + 1), expected.at(i));
        QCOMPARE(symbolAt(13), QStringLiteral("name.htm"));
        QCOMPARE(symbolAt(14), QString());
        QCOMPARE(symbolAt(0), QString());
        QCOMPARE(sectionText(QStringLiteral("无此节")), QString());
        const QString carried = symbolAt(12);
        // The default base is a carried http address with no trailing slash.
        QVERIFY(carried.startsWith(QStringLiteral("http://")) && !carried.endsWith(QLatin1Char('/')));
        // An explicit base replaces index 12 until it is set back to empty.
        setContentServerBase(QStringLiteral("http://127.0.0.1:40123"));
        QCOMPARE(symbolAt(12), QStringLiteral("http://127.0.0.1:40123"));
        QCOMPARE(contentServerBase(), QStringLiteral("http://127.0.0.1:40123"));
        setContentServerBase(QString());
        QCOMPARE(symbolAt(12), carried);
        // Without an explicit base the content server in use stands in for the placeholder.
        setCurrentServerAddresses({QStringLiteral("http://127.0.0.1:40999"), {}, {}, {}});
        QCOMPARE(symbolAt(12), QStringLiteral("http://127.0.0.1:40999"));
        setContentServerBase(QStringLiteral("http://127.0.0.1:40123"));
        QCOMPARE(symbolAt(12), QStringLiteral("http://127.0.0.1:40123"));
        setContentServerBase(QString());
        setCurrentServerAddresses({});
        QCOMPARE(symbolAt(12), carried);
    }

    void grids_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("grids");
        QTest::addColumn<QString>("triple");
        // Grid text order is heaven, person, earth, total, outer. For 王4 小3 明8: heaven 4+1=5,
        // person 4+3=7, earth 3+8=11, total 15, outer 15−7+1=9. Elements follow the last digits,
        // so 5, 7 and 11 give 土金木.
        QTest::newRow("王小明") << QStringLiteral("王") << QStringLiteral("小明") << QStringLiteral("5,7,11,15,9")
                                << QStringLiteral("土金木");
        QTest::newRow("欧阳锋") << QStringLiteral("欧阳") << QStringLiteral("锋") << QStringLiteral("32,32,16,47,16")
                                << QStringLiteral("木木土");
        QTest::newRow("张伟") << QStringLiteral("张") << QStringLiteral("伟") << QStringLiteral("12,22,12,22,2")
                              << QStringLiteral("木木木");
        QTest::newRow("欧阳小明") << QStringLiteral("欧阳") << QStringLiteral("小明")
                                  << QStringLiteral("32,20,11,43,23") << QStringLiteral("木水木");
        // A three-character given name contributes no strokes. The person grid is the surname's 4
        // alone, earth is 0 and outer is 1.
        QTest::newRow("three-character given name") << QStringLiteral("王") << QStringLiteral("小明明")
                                                    << QStringLiteral("5,4,0,4,1") << QStringLiteral("土火水");
        // An unknown given character counts as 0: earth is 0+1=1, and the outer grid is 2, as for
        // any one-and-one name.
        QTest::newRow("unknown strokes") << QStringLiteral("王") << QString::fromUcs4(U"\U00020000")
                                         << QStringLiteral("5,4,1,4,2") << QStringLiteral("土火木");
    }
    void grids()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, grids);
        QFETCH(QString, triple);
        const FiveGrids g = fiveGrids(surname, given);
        QCOMPARE(g.text(), grids);
        QCOMPARE(threeTalents(g.heaven, g.person, g.earth), triple);
        // The index form of the three talents must map back to the same text as the direct form.
        QCOMPARE(threeTalentsText(threeTalentsIndex(g.heaven, g.person, g.earth)), triple);
    }

    // A surname counts in its own traditional form (范, not 範); the same character in a given name keeps the
    // general form. Grids worked out by hand: 范 11, 于 3, 余 7, 郁 13 as surnames; 冰 6, 谦 17, 华 14, 达 16,
    // 夫 4, and 余 16 (餘) in a given name.
    void surnameForms_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("grids");
        QTest::addColumn<QString>("triple");
        // 范 as a surname counts 11: heaven 12, person 11+6=17, earth 6+6=12, total 23, outer
        // 23−17+1=7.
        QTest::newRow("范冰冰") << u"范"_s << u"冰冰"_s << u"12,17,12,23,7"_s << u"木金木"_s;
        QTest::newRow("于谦") << u"于"_s << u"谦"_s << u"4,20,18,20,2"_s << u"火水金"_s;
        QTest::newRow("余华") << u"余"_s << u"华"_s << u"8,21,15,21,2"_s << u"金木土"_s;
        QTest::newRow("郁达夫") << u"郁"_s << u"达夫"_s << u"14,29,20,33,5"_s << u"火水水"_s;
        // In a given name 余 takes the general traditional form 餘 at 16: person 4+16=20, earth 17.
        QTest::newRow("余 as given name") << u"王"_s << u"余"_s << u"5,20,17,20,2"_s << u"土水金"_s;
        QTest::newRow("余 in both places") << u"余"_s << u"余"_s << u"8,23,17,23,2"_s << u"金火金"_s;
    }
    void surnameForms()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, grids);
        QFETCH(QString, triple);
        const FiveGrids g = fiveGrids(surname, given);
        QCOMPARE(g.text(), grids);
        QCOMPARE(threeTalents(g.heaven, g.person, g.earth), triple);
    }

    // Each listed surname keeps itself as its surname form and gets its own count, while the
    // general Kangxi lookup still follows the ordinary traditional form.
    void surnameFormLookups()
    {
        // The table's counts follow the radical rule of every count.
        const std::pair<const char16_t *, int> counts[] = {{u"范", 11}, {u"于", 3}, {u"余", 7}, {u"郁", 13},
                                                           {u"后", 6},  {u"朴", 6}, {u"干", 3}, {u"种", 9},
                                                           {u"党", 10}, {u"丑", 4}, {u"咸", 9}, {u"涂", 11}};
        for (const auto &[c, n] : counts) {
            const QString ch = QString::fromUtf16(c);
            QCOMPARE(surnameKangxiStrokes(ch), n);
            QCOMPARE(surnameTraditional(ch), ch);
            QVERIFY(surnameForm(ch).has_value());
            QVERIFY(kangxiStrokes(ch) != n); // the general count stays that of s2t's form
        }
        QCOMPARE(traditional(u"余"_s), u"餘"_s);
        QCOMPARE(kangxiStrokes(u"余"_s), 16);
        // Surnames whose s2t form is their own keep it; the rest of a surname is converted as usual.
        QCOMPARE(surnameTraditional(u"叶钟萧区单陆"_s), u"葉鍾蕭區單陸"_s);
        QCOMPARE(surnameTraditional(u"欧阳"_s), u"歐陽"_s);
        QCOMPARE(surnameKangxiStrokes(u"叶"_s), kangxiStrokes(u"叶"_s));
        QVERIFY(!surnameForm(u"叶"_s));
        // The surname info combines the surname-form count and form with the ordinary simplified
        // count (8 for 范).
        const CharacterInfo info = surnameCharacterInfo(u"范"_s);
        QCOMPARE(info.kangxiStrokes, 11);
        QCOMPARE(info.traditional, u"范"_s);
        QCOMPARE(info.simplifiedStrokes, 8);

        // A remote correction wins over the surname form and over the general count alike.
        setKangxiCorrections(u"范-15/余-8/"_s);
        QCOMPARE(surnameKangxiStrokes(u"范"_s), 15);
        QCOMPARE(fiveGrids(u"范"_s, u"冰冰"_s).text(), u"16,21,12,27,7"_s);
        QCOMPARE(fiveGrids(u"王"_s, u"余"_s).text(), u"5,12,9,12,2"_s);
        // Clearing the corrections restores the surname-form count of 11 for later slots.
        setKangxiCorrections(QString());
        QCOMPARE(surnameKangxiStrokes(u"范"_s), 11);
    }

    void reportUsesSurnameForm()
    {
        QTemporaryDir dir;
        const ScoreReport r = buildScoreReport(dir.path(), u"余"_s, u"余音"_s);
        // The text report uses CRLF line ends, so splitting on CRLF gives the report lines by
        // index.
        const QStringList lines = r.text.split(u"\r\n"_s);
        // Surname 余 (7) then the given name's 餘 (16) and 音 (9).
        QVERIFY2(lines.at(4).startsWith(u"繁体：余餘音 拼音："_s), qPrintable(lines.at(4)));
        // Two spaces separate the surname's count from the given name's counts.
        QVERIFY2(lines.at(4).contains(u" 康熙笔划：7  16 9 字意五行："_s), qPrintable(lines.at(4)));
        // 余7 餘16 音9: heaven 8, person 23, earth 25, total 32, outer 32−23+1=10.
        QCOMPARE(lines.at(6), u"天格：8(金) 人格：23(火) 地格：25(土) 外格：10(水) 总格：32(木)"_s);
        QVERIFY(r.page.contains(u"<tr><td>余</td><td>余</td>"_s));
        QVERIFY(r.page.contains(u"<tr><td>余</td><td>餘</td>"_s));
    }

    void gridsFromStrokesAgree()
    {
        // A fixed stroke source; the direct form must agree with it for every shape of name.
        const StrokeSource source = [](const QString &c) { return c.at(0).unicode() % 31; };
        const QString chars = QStringLiteral("甲乙丙丁戊己庚辛");
        for (int sl = 1; sl <= 2; ++sl) {
            for (int gl = 1; gl <= 2; ++gl) {
                // The surname is taken from the start of chars and the given name from index 4 on,
                // so the two parts never share a character.
                const QString s = chars.left(sl), g = chars.mid(4, gl);
                const FiveGrids a = fiveGrids(s, g, source);
                // 99 stands for an absent second character and must be ignored whenever the
                // matching two-character flag is false.
                const FiveGrids b =
                    fiveGridsFromStrokes(source(s.left(1)), sl == 2 ? source(s.mid(1, 1)) : 99, sl == 2,
                                         source(g.left(1)), gl == 2 ? source(g.mid(1, 1)) : 99, gl == 2);
                QCOMPARE(a, b);
                // A one-character surname with a one-character given name always has outer grid 2,
                // whatever the stroke counts.
                if (sl == 1 && gl == 1)
                    QCOMPARE(a.outer, 2);
            }
        }
    }

    void gridElements_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("element");
        // The element follows the last digit: 1–2 木, 3–4 火, 5–6 土, 7–8 金, 9 and 0 水.
        const char *const names[] = {"水", "木", "木", "火", "火", "土", "土", "金", "金", "水"};
        for (int n = 0; n <= 9; ++n)
            QTest::addRow("%d", n) << n << QString::fromUtf8(names[n]);
        // Numbers above 81 still use their last digit (82 → 木). Negative numbers give 未.
        QTest::newRow("82") << 82 << QStringLiteral("木");
        QTest::newRow("47") << 47 << QStringLiteral("金");
        QTest::newRow("-1") << -1 << QStringLiteral("未");
    }
    void gridElements()
    {
        QFETCH(int, n);
        QFETCH(QString, element);
        QCOMPARE(gridElement(n), element);
    }

    void luckClasses()
    {
        // The typed lists must add up to 81 numbers, and each listed number must get its list's
        // class.
        int count = 0;
        for (const auto &[cls, numbers] : kLuck) {
            for (int n : numbers) {
                QCOMPARE(luckClass(n), cls);
                ++count;
            }
        }
        QCOMPARE(count, 81);
        // Numbers outside 1..81 have no class at all.
        QCOMPARE(luckClass(0), QString());
        QCOMPARE(luckClass(82), QString());
        QCOMPARE(luckClass(-5), QString());
    }

    void talentClassTable()
    {
        const QHash<QString, QString> table = talentTable();
        QCOMPARE(table.size(), 125);
        // threeTalentsText(i) for 0..124 goes through all 5³ triples, so every cell of the typed
        // table is checked.
        for (int i = 0; i < 125; ++i) {
            const QString triple = threeTalentsText(i);
            const TalentClasses c = talentClasses(triple);
            QCOMPARE(c.overall + c.base + c.success, table.value(triple));
        }
        // Row 金金, column 火 is 凶凶凶, so the overall class is 凶.
        QCOMPARE(talentClasses(QStringLiteral("金金火")).overall, QStringLiteral("凶"));
        // A triple with an unknown element has no classes.
        QCOMPARE(talentClasses(QStringLiteral("未木木")).overall, QString());
    }

    void relationClassTable()
    {
        for (int p = 0; p < 10; ++p) {
            const QString row = QString::fromUtf8(kRelations[p]);
            for (int o = 0; o < 10; ++o)
                QCOMPARE(relationClass(p, o), QString(row.at(o)));
        }
        // Only last digits count: 17 and 28 use row 7, column 8, whose entry is 吉.
        QCOMPARE(relationClass(17, 28), relationClass(7, 8));
        QCOMPARE(relationClass(17, 28), QStringLiteral("吉"));
    }

    // The written texts must carry the same classes as the class tables.
    void reportTextsAgreeWithClasses()
    {
        // The long texts may be absent. When present, every number must have complete records that
        // agree with the class tables; when absent, the records must be empty.
        if (QFile::exists(QStringLiteral(":/data/texts/numbers.txt"))) {
            for (int n = 1; n <= 81; ++n) {
                const NumberRecord r = numberRecord(n);
                QVERIFY2(!r.shortVerdict.isEmpty() && !r.longVerdict.isEmpty() && !r.hint.isEmpty(),
                         qPrintable(QString::number(n)));
                // Every short verdict opens with a full-width left parenthesis (U+FF08).
                QVERIFY2(r.shortVerdict.startsWith(QChar(0xFF08)), qPrintable(r.shortVerdict));
                QCOMPARE(r.luckClass, luckClass(n));
            }
        } else {
            for (int n = 1; n <= 81; ++n)
                QVERIFY(numberRecord(n).shortVerdict.isEmpty() && numberRecord(n).luckClass.isEmpty());
        }
        QVERIFY(numberRecord(0).luckClass.isEmpty() && numberRecord(82).luckClass.isEmpty());

        if (QFile::exists(QStringLiteral(":/data/texts/talents.txt"))) {
            for (int i = 0; i < 125; ++i) {
                const QString triple = threeTalentsText(i);
                const TalentRecord r = talentRecord(triple);
                const TalentClasses c = talentClasses(triple);
                QVERIFY2(!r.shortVerdict.isEmpty() && !r.baseText.isEmpty() && !r.successText.isEmpty(),
                         qPrintable(triple));
                QVERIFY2(r.longVerdict.contains(QStringLiteral("1、总论:")) &&
                             r.longVerdict.contains(QStringLiteral("12、老运:")),
                         qPrintable(triple));
                QCOMPARE(r.overallClass, c.overall);
                QCOMPARE(r.baseClass, c.base);
                QCOMPARE(r.successClass, c.success);
            }
        } else {
            for (int i = 0; i < 125; ++i)
                QVERIFY(talentRecord(threeTalentsText(i)).overallClass.isEmpty());
        }

        // The lines are read before the existence check. A missing file yields an empty list,
        // which is used only in the branch where the file exists.
        const QStringList relationLines = resourceLines(QStringLiteral(":/data/texts/relations.txt"));
        if (QFile::exists(QStringLiteral(":/data/texts/relations.txt"))) {
            QCOMPARE(relationLines.size(), 100);
            for (const QString &line : relationLines) {
                const QStringList f = line.split(QLatin1Char('|'));
                // Each relation line has six |-separated fields: 人格 digit at 1, 外格 digit at 2,
                // text at 3, class at 4.
                QCOMPARE(f.size(), 6);
                const int p = f.at(1).toInt(), o = f.at(2).toInt();
                QCOMPARE(f.at(4), relationClass(p, o));
                QCOMPARE(relationText(p, o), f.at(3));
                // Each relation text ends with two ideographic spaces.
                QVERIFY2(f.at(3).endsWith(QStringLiteral("　　")), qPrintable(line));
            }
            for (int p = 0; p < 10; ++p) {
                for (int o = 0; o < 10; ++o)
                    QVERIFY(!relationText(p, o).isEmpty());
            }
        } else {
            for (int p = 0; p < 10; ++p) {
                for (int o = 0; o < 10; ++o)
                    QVERIFY(relationText(p, o).isEmpty());
            }
        }

        const bool personality = QFile::exists(QStringLiteral(":/data/texts/personality.txt"));
        for (int d = 0; d < 10; ++d)
            QCOMPARE(personalityText(d).isEmpty(), !personality);
        // Personality texts also key on the last digit, so 16 reads as 6.
        QCOMPARE(personalityText(16), personalityText(6));
    }

    void scores_data()
    {
        QTest::addColumn<FiveGrids>("grids");
        QTest::addColumn<QString>("triple");
        QTest::addColumn<QString>("score");
        QTest::newRow("王小明") << FiveGrids{5, 7, 11, 15, 9} << QStringLiteral("土金木") << QStringLiteral("91");
        QTest::newRow("欧阳锋") << FiveGrids{32, 32, 16, 47, 16} << QStringLiteral("木木土") << QStringLiteral("99");
        // 张伟 with triple 木木木 scores 56.5, which scoreText prints with its half point.
        QTest::newRow("张伟") << FiveGrids{12, 22, 12, 22, 2} << QStringLiteral("木木木") << QStringLiteral("56.5");
        // Every deduction at its largest: 1 + 15 + 10 + 15 + 2 + 5 + 2 + 2 + 1.
        QTest::newRow("lowest") << FiveGrids{4, 10, 12, 14, 20} << QStringLiteral("火水木") << QStringLiteral("47");
        QTest::newRow("highest") << FiveGrids{11, 11, 11, 11, 11} << QStringLiteral("木木木") << QStringLiteral("100");
        // 人格 0 (unknown strokes) deducts nothing for the grid: 外格 2 (2), 土水木 凶凶凶 (9), relation 0/2 平 (0.5).
        QTest::newRow("人格 0") << FiveGrids{5, 0, 11, 15, 2} << QStringLiteral("土水木") << QStringLiteral("88.5");
        // Grids outside 1..81 deduct nothing; 火水土 凶凶凶 (9), relation 0/3 凶 (1).
        QTest::newRow("grids above 81") << FiveGrids{83, 90, 85, 170, 83} << QStringLiteral("火水土")
                                        << QStringLiteral("90");
    }
    void scores()
    {
        QFETCH(FiveGrids, grids);
        QFETCH(QString, triple);
        QFETCH(QString, score);
        QCOMPARE(threeTalents(grids.heaven, grids.person, grids.earth), triple);
        QCOMPARE(scoreText(nameScore(grids, triple)), score);
        // The overload that takes the triple index must score the same as the one that takes the
        // triple text.
        QCOMPARE(nameScore(grids, threeTalentsIndex(grids.heaven, grids.person, grids.earth)),
                 nameScore(grids, triple));
    }

    void thresholdsAndVerdicts()
    {
        // The threshold allows a tiny floating-point shortfall: 89.99999995 meets 90, while 89.5
        // does not.
        QVERIFY(meetsThreshold(90, 90));
        QVERIFY(!meetsThreshold(89.5, 90));
        QVERIFY(meetsThreshold(89.99999995, 90));
        QVERIFY(meetsThreshold(0, 0));
        // Whole scores print without a decimal part.
        QCOMPARE(scoreText(100), QStringLiteral("100"));
        QCOMPARE(scoreText(56.5), QStringLiteral("56.5"));
        // Bands start at 60, 70, 80 and 90. Below 60 is band 0, so 56.5 and 59.5 share the lowest
        // verdict.
        const QString bands[5] = {scoreVerdict(59.5), scoreVerdict(60), scoreVerdict(70), scoreVerdict(80),
                                  scoreVerdict(90)};
        QCOMPARE(bands[0], QStringLiteral("你的名字可能不是很好。强烈建议你换个名字试试，也许人生会因此而改变的。"));
        QCOMPARE(bands[4],
                 QStringLiteral("你的名字取得非常棒，成功与惊喜将会伴随你的一生。但千万注意不要失去上进心。"));
        QVERIFY(bands[1].startsWith(QStringLiteral("你的名字可能不太好")));
        QVERIFY(bands[2].startsWith(QStringLiteral("你的名字可能不太理想")));
        QVERIFY(bands[3].startsWith(QStringLiteral("你的名字取得不错")));
        QCOMPARE(scoreVerdict(69.5), bands[1]);
        // The same tolerance as meetsThreshold puts 89.99999995 in the top band.
        QCOMPARE(scoreVerdict(89.99999995), bands[4]);
        QCOMPARE(scoreVerdict(56.5), bands[0]);
    }

    void reportFiles()
    {
        QTemporaryDir dir;
        const ScoreReport r = buildScoreReport(dir.path(), QStringLiteral("王"), QStringLiteral("小明"));
        QVERIFY(r.filesWritten);
        QVERIFY(!r.page.isEmpty());

        QFile txt(dir.filePath(QStringLiteral("NamePf.txt")));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        const QByteArray bytes = txt.readAll();
        // The text file is the report text encoded as GBK, byte for byte.
        QCOMPARE(bytes, toGbk(r.text));
        QVERIFY(bytes.endsWith("\r\n"));
        // 53 lines of the numerology report and 8 of the name-quality checks after the grids.
        QCOMPARE(bytes.count("\r\n"), 61);
        QCOMPARE(bytes.count('\n'), 61);
        const QStringList lines = r.text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.at(0), separator());
        QCOMPARE(lines.at(1), QStringLiteral("『王小明』姓名五格评分：91 分（传统说法，仅供娱乐）"));
        QCOMPARE(lines.at(60), separator());
        QCOMPARE(lines.at(3), QStringLiteral("姓名：王小明"));
        QVERIFY(lines.at(4).startsWith(QStringLiteral("繁体：王小明 拼音：")));
        QVERIFY(lines.at(4).contains(QStringLiteral(" 康熙笔划：4  3 8 字意五行：")));
        QCOMPARE(lines.at(6), QStringLiteral("天格：5(土) 人格：7(金) 地格：11(木) 外格：9(水) 总格：15(土)"));
        QVERIFY(lines.contains(QStringLiteral("总评及建议：") + scoreVerdict(91)));
        QCOMPARE(lines.at(59), QStringLiteral("姓名五格评分：91 分"));
        // The quality checks open with a heading line and then list one line per check, with 无
        // where nothing is found.
        QCOMPARE(lines.mid(8, 4), (QStringList{QStringLiteral("名字用字检查："), QStringLiteral("生僻字：无"),
                                               QStringLiteral("多音字：无"), QStringLiteral("声调（2-3-2）：无")}));
        // 小明 sounds like no common word.
        QCOMPARE(lines.at(12), QStringLiteral("谐音：无"));
        QCOMPARE(lines.mid(13, 3), (QStringList{QStringLiteral("拼音缩写（WXM，名XM）：无"),
                                                QStringLiteral("笔画（共15画）：无"), separator()}));
        QVERIFY(lines.at(16).startsWith(QStringLiteral("天格5的解析：")));
        QVERIFY(r.text.contains(QStringLiteral("对三才数理的影响：您的姓名三才配置为：土金木。")));
        QVERIFY(r.text.contains(QStringLiteral(" 来源：Lumio\r\n")));
        // None of the template markers, HTML breaks or non-breaking space entities of the page may
        // leak into the text.
        QVERIFY(!r.text.contains(QStringLiteral("{/")));
        QVERIFY(!r.text.contains(QStringLiteral("<br"), Qt::CaseInsensitive));
        QVERIFY(!r.text.contains(QStringLiteral("&nbsp;")));

        const QString htm = readGbk(dir.filePath(QStringLiteral("NamePf2011.htm")));
        QVERIFY(htm.contains(QStringLiteral("<title>名字评分</title>")));
        QVERIFY(htm.contains(QStringLiteral("charset=gb2312")));
        QVERIFY(htm.contains(QStringLiteral("说明：五格剖象法所用字的笔划以《康熙字典》为准")));
        QVERIFY(htm.contains(QStringLiteral("<td>天格</td><td>-></td><td>5</td><td>(土)</td>")));
        QVERIFY(htm.contains(QStringLiteral("<td class=\"head\" colspan=\"2\">名字用字检查</td>")));
        QVERIFY(htm.contains(QStringLiteral("<tr><td>生僻字</td><td>无</td></tr>")));
        // One row per real character: 王, 小, 明 and no empty row for the absent second surname character.
        for (const QString &c : {QStringLiteral("王"), QStringLiteral("小"), QStringLiteral("明")})
            QVERIFY(htm.contains(QStringLiteral("<tr><td>") + c + QStringLiteral("</td><td>") + c +
                                 QStringLiteral("</td>")));
        QVERIFY(!htm.contains(QStringLiteral("<tr><td></td>")));
        QVERIFY(!htm.contains(QStringLiteral("{/")));
        QVERIFY(!htm.contains(QStringLiteral("<!--{/bmf}-->")));
        // With no birth date the returned page has no extra section, so it matches the written
        // page exactly.
        QCOMPARE(htm, r.page); // no birth data: page and file are the same
    }

    void reportCleansNames()
    {
        QTemporaryDir a, b;
        QVERIFY(buildScoreReport(a.path(), QStringLiteral("王"), QStringLiteral("小明")).filesWritten);
        // Digits, spaces and Latin letters are dropped, and only the first two given characters
        // count. These inputs must therefore write the same bytes as 王 and 小明.
        const ScoreReport r = buildScoreReport(b.path(), QStringLiteral("王 1"), QStringLiteral(" 小(明)x亮"));
        QVERIFY(r.filesWritten);
        for (const char *name : {"NamePf.txt", "NamePf2011.htm"}) {
            QFile fa(a.filePath(QString::fromLatin1(name))), fb(b.filePath(QString::fromLatin1(name)));
            QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
            QCOMPARE(fb.readAll(), fa.readAll()); // "亮" is past the first two characters
        }
    }

    void reportOfNothing()
    {
        QTemporaryDir dir;
        // When either part has no usable Chinese character, the result has no page, no message and
        // no files, unlike the before-parameters case, which sets a message.
        for (const auto &[s, g] : {std::pair{"王", "12 ab"}, std::pair{"1", "小明"}, std::pair{"", ""}}) {
            const ScoreReport r = buildScoreReport(dir.path(), QString::fromUtf8(s), QString::fromUtf8(g));
            QVERIFY(r.page.isEmpty());
            QVERIFY(r.message.isEmpty());
        }
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void reportWriteFailure()
    {
        QTemporaryDir dir;
        // An ordinary file is passed as the output directory, so the writes fail while the page is
        // still built.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const ScoreReport r = buildScoreReport(blocker.fileName(), QStringLiteral("王"), QStringLiteral("小明"));
        QVERIFY(!r.page.isEmpty());
        QVERIFY(!r.filesWritten);
    }

    void birthYearSection()
    {
        QTemporaryDir dir;
        QList<std::tuple<int, int, int>> asked;
        setZodiacAnimalSource([&asked](int y, int m, int d) {
            asked.append({y, m, d});
            return y == 2008 ? QStringLiteral("鼠") : QStringLiteral("鸡");
        });
        setContentServerBase(QStringLiteral("http://127.0.0.1:8123"));

        // With extras off, no birth-year section appears even though a full date is given.
        setScoreReportExtrasEnabled(false);
        QVERIFY(!buildScoreReport(dir.path(), QStringLiteral("王"), QStringLiteral("小明"), 2008, 8, 8)
                     .page.contains(QStringLiteral("本命佛")));

        setScoreReportExtrasEnabled(true);
        const ScoreReport r = buildScoreReport(dir.path(), QStringLiteral("王"), QStringLiteral("小明"), 2008, 8, 8);
        // One report asks the source once, with the exact date passed in.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first(), std::make_tuple(2008, 8, 8));
        QVERIFY(r.page.contains(QStringLiteral("【本命佛┈您的终身守护佛】生肖为鼠的宝宝本命佛是")));
        QVERIFY(r.page.contains(QStringLiteral("千手观音菩萨")));
        // The link is built from the content server base set above plus the animal's id.
        QVERIFY(r.page.contains(QStringLiteral("href=\"http://127.0.0.1:8123/bmf/index.asp?id=1\"")));
        QVERIFY(r.page.contains(QStringLiteral("查看『千手观音菩萨』的相关介绍>>")));
        QVERIFY(r.page.indexOf(QStringLiteral("本命佛")) < r.page.indexOf(QStringLiteral("</body>")));
        const QString htm = readGbk(dir.filePath(QStringLiteral("NamePf2011.htm")));
        // The section goes only into the returned page; neither written file contains it.
        QVERIFY(!htm.contains(QStringLiteral("本命佛")));
        QVERIFY(!readGbk(dir.filePath(QStringLiteral("NamePf.txt"))).contains(QStringLiteral("本命佛")));

        const ScoreReport rooster =
            buildScoreReport(dir.path(), QStringLiteral("王"), QStringLiteral("小明"), 2005, 1, 1);
        QVERIFY(rooster.page.contains(QStringLiteral("不动尊菩萨")) &&
                rooster.page.contains(QStringLiteral("id=10\"")));

        // Missing day: no section and no question asked.
        asked.clear();
        // A day of 0 counts as a missing date, so the source is never asked.
        QVERIFY(!buildScoreReport(dir.path(), QStringLiteral("王"), QStringLiteral("小明"), 2008, 8, 0)
                     .page.contains(QStringLiteral("本命佛")));
        QVERIFY(asked.isEmpty());

        // An empty animal from the source means no section, and an unknown animal name gives an
        // empty section.
        setZodiacAnimalSource([](int, int, int) { return QString(); });
        QVERIFY(!buildScoreReport(dir.path(), QStringLiteral("王"), QStringLiteral("小明"), 2008, 8, 8)
                     .page.contains(QStringLiteral("本命佛")));
        QCOMPARE(lumio::birthYearSection(QStringLiteral("猫")), QString());

        // Every setting changed here is reset. The next slot relies on having no zodiac source
        // set.
        setZodiacAnimalSource({});
        setScoreReportExtrasEnabled(false);
        setContentServerBase(QString());
    }

    // The animal comes from the lunar year of the date: 2008-01-01 still belongs to the year of the pig.
    void birthYearFromCalendar()
    {
        // With no zodiac source set, the animal is taken from the lunar calendar.
        QTemporaryDir dir;
        setScoreReportExtrasEnabled(true);
        const ScoreReport rat = buildScoreReport(dir.path(), QStringLiteral("王"), QStringLiteral("小明"), 2008, 8, 8);
        QVERIFY(rat.page.contains(QStringLiteral("生肖为鼠的宝宝本命佛是")));
        QVERIFY(rat.page.contains(QStringLiteral("/bmf/index.asp?id=1\"")));
        // 1 January 2008 falls before that lunar new year, so the animal is the pig, with id 12.
        const ScoreReport pig = buildScoreReport(dir.path(), QStringLiteral("王"), QStringLiteral("小明"), 2008, 1, 1);
        QVERIFY(
            pig.page.contains(QStringLiteral("生肖为猪的宝宝本命佛是<b><font color=\"#FF0000\">阿弥陀佛</font></b>")));
        QVERIFY(pig.page.contains(QStringLiteral("/bmf/index.asp?id=12\"")));
        // An impossible date still gives a full page, only without the birth-year section.
        const ScoreReport invalid =
            buildScoreReport(dir.path(), QStringLiteral("王"), QStringLiteral("小明"), 2008, 2, 30);
        QVERIFY(!invalid.page.isEmpty() && !invalid.page.contains(QStringLiteral("本命佛")));
        setScoreReportExtrasEnabled(false);
    }
};

// The tests need no GUI, so the generated main sets up a non-GUI Qt application.
QTEST_GUILESS_MAIN(TestNameScience)
#include "tst_namescience.moc"
