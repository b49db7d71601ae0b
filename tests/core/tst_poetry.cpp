// The poetry corpus, its data-server endpoints, the poem grid, name generation and the poem-pick list, on a small
// fixture corpus written for each test.
#include "base/GbkText.h"
#include "generation/FavouritesFile.h"
#include "namescience/CharacterData.h"
#include "namescience/NameScore.h"
#include "online/ContentHandler.h"
#include "online/OnlineQuery.h"
#include "poetry/PoemNaming.h"
#include "poetry/PoemPickDatabase.h"
#include "poetry/PoetryCorpus.h"
#include "poetry/PoetryEndpoints.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumio;

namespace {

// id, collection, dynasty, poet, title, famous, ref, lines
const char16_t *fixture[] = {
    u"1\t全唐诗\t唐\t李白\t静夜思\t1\tquantangshi/"
    u"poet.tang.0.json#1\t床前看月光，疑是地上霜。|举头望明月，低头思故乡。",
    u"2\t全唐诗\t唐\t李白\t望庐山瀑布\t0\tquantangshi/"
    u"poet.tang.0.json#2\t日照香炉生紫烟，遥看瀑布挂前川。|飞流直下三千尺，疑是银河落九天。",
    u"5\t全唐诗\t唐\t杜甫\t梦李白\t1\tquantangshi/poet.tang.0.json#5\t明月照高楼，思远人不归。",
    u"7\t宋词\t宋\t无名氏\t相思\t0\tsongci/ci.song.0.json#0\t思君如明月，远道不可见。|人不寐、月明中；思远<b>。",
    u"9\t全唐诗\t唐\t李白\t峨眉山月歌\t0\tquantangshi/poet.tang.0.json#9\t峨眉山月半轮秋，影入平羌江水流。",
};

// Creates the poetry folder, joins the fixture rows with LF plus a final newline, and writes them
// GBK-encoded to poetry/poems.txt. Returns the temporary directory as the corpus root, or an empty
// string if the write fails.
QString writeFixture(const QTemporaryDir &dir)
{
    QDir(dir.path()).mkpath(QStringLiteral("poetry"));
    QStringList lines;
    for (const char16_t *l : fixture)
        lines.append(QString::fromUtf16(l));
    if (!writeGbkFile(dir.filePath(QStringLiteral("poetry/poems.txt")),
                      lines.join(QLatin1Char('\n')) + QLatin1Char('\n')))
        return {};
    return dir.path();
}

// Builds a bare GET request and passes it to the handler. The target goes out as UTF-8 exactly as
// given, so callers must percent-encode any query values themselves, as the endpoint tests do with
// urlEncodeBytes.
ContentResponse get(const ContentHandler &h, const QString &target)
{
    ContentRequest r;
    r.method = "GET";
    r.target = target.toUtf8();
    return h.handle(r);
}

// Renders a grid as text for comparison. It starts with g.rows empty strings, appends each cell's
// character to its row in cell order, and joins the rows with '/'. For example, cells for rows 0
// and 1 give "床前看月光/疑是地上霜". Every cell's row must be below g.rows, or the index goes out of range.
QString rows(const PoemGrid &g)
{
    QStringList out(g.rows);
    for (const PoemGridCell &c : g.cells)
        out[c.row] += c.character;
    return out.join(QLatin1Char('/'));
}

} // namespace

class TestPoetry : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Built once in initTestCase from the fixture in m_dir and shared read-only by the slots that
    // query the corpus.
    std::shared_ptr<const PoetryCorpus> m_corpus;

private slots:
    // Runs before every other slot. The size check confirms that all five fixture rows parse,
    // including the 宋词 row whose lines contain '、', '；' and "<b>".
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_corpus = contentPoetryCorpus(writeFixture(m_dir));
        QVERIFY(m_corpus);
        QCOMPARE(m_corpus->size(), 5);
    }

    void titleListPutsThePoetFirstThenTitlesNamingHim()
    {
        // The poet's own poems come first in id order (1, 2, 9). Then come other poets' poems
        // whose title contains the name, such as 梦李白 (id 5).
        QCOMPARE(m_corpus->titleList(QStringLiteral("李白")),
                 (QStringList{QStringLiteral("李白: 静夜思 /1"), QStringLiteral("李白: 望庐山瀑布 /2"),
                              QStringLiteral("李白: 峨眉山月歌 /9"), QStringLiteral("杜甫: 梦李白 /5")}));
        QVERIFY(m_corpus->titleList(QStringLiteral("王维")).isEmpty());
        // poemsOf lists only the poet's own ids, so 梦李白's id 5 is left out even though titleList
        // names it.
        QCOMPARE(m_corpus->poemsOf(QStringLiteral("李白")), (QList<int>{1, 2, 9}));
    }

    void searchFindsLinesOfChineseCharacters()
    {
        // "明月" stands in 静夜思 (famous), 梦李白 (famous) and 相思; 月明 does not count.
        PoemSearchResult r = m_corpus->search(QStringLiteral("明月"), false, 10);
        // poems and lines are separate totals. Here each of the three poems has exactly one
        // matching line, so both totals are 3.
        QCOMPARE(r.poems, 3);
        QCOMPARE(r.lines, 3);
        QCOMPARE(r.hits.size(), 3);
        QCOMPARE(r.hits[0].id, 1);
        // A hit reports the phrase between punctuation marks, not the whole '|' line. 静夜思's match
        // is "举头望明月", not "举头望明月，低头思故乡。".
        QCOMPARE(r.hits[0].line, QStringLiteral("举头望明月"));
        QCOMPARE(r.hits[1].id, 5);
        QCOMPARE(r.hits[2].id, 7);
        // A limit cuts the hits, never the counts.
        r = m_corpus->search(QStringLiteral("明月"), false, 1);
        QCOMPARE(r.hits.size(), 1);
        QCOMPARE(r.poems, 3);

        // Punctuation ends a line: 人不 matches "人不寐" and "思远人不归", not across "、".
        r = m_corpus->search(QStringLiteral("人不"), false, 10);
        QCOMPARE(r.poems, 2);
        // Hits come in id order: poem 5's "思远人不归" before poem 7's "人不寐".
        QCOMPARE(r.hits[0].line, QStringLiteral("思远人不归"));
        QCOMPARE(r.hits[1].line, QStringLiteral("人不寐"));

        // Pairs: both characters in one line, in any order.
        r = m_corpus->search(QStringLiteral("远思"), true, 10);
        QCOMPARE(r.poems, 2);
        // In poem 7 the pair test counts phrases, not '|' lines. "思君如明月" holds only 思 and "远道不可见"
        // only 远, so only the "思远" before "<b>" matches.
        QCOMPARE(r.lines, 2); // 相思: only "思远" (思君如明月 and 远道不可见 are two lines)
        // The second hit is poem 7's phrase "思远", cut at '<', which shows that markup characters
        // end a phrase just as punctuation does.
        QCOMPARE(r.hits[1].line, QStringLiteral("思远"));

        for (const QString &bad :
             {QString(), QStringLiteral("a"), QStringLiteral("明 月"), QStringLiteral("一二三四五六七八九十百")}) {
            QCOMPARE(m_corpus->search(bad, false, 10).poems, 0);
        }
        // In pair mode a three-character query gives nothing, so pair search takes exactly two
        // characters.
        QCOMPARE(m_corpus->search(QStringLiteral("明月光"), true, 10).poems, 0);
    }

    void indexFileAnswersAsTheTextAndBelongsToItsCorpus()
    {
        // Enough poems for several text blocks, so that answers cross block boundaries.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("poetry"));
        const QString chars = QStringLiteral("明月春风花江山水云人不思远归夜秋");
        QStringList lines;
        // Builds 3000 poems with even ids 2 to 6000. Each has four five-character phrases, and
        // "。|" after every second phrase gives two lines per poem. Characters come from the
        // 16-character set by (id*7 + k*3 + j*j) % 16. For id 1 and k 0, j = 0..4 gives indexes 7,
        // 8, 11, 0, 7, which is 水云思明水.
        for (int id = 1; id <= 3000; ++id) {
            QString body;
            for (int k = 0; k < 4; ++k) {
                for (int j = 0; j < 5; ++j)
                    body += chars.at((id * 7 + k * 3 + j * j) % chars.size());
                body += k % 2 ? QStringLiteral("。|") : QStringLiteral("，");
            }
            // The poet is 李白 unless id % 3 == 0. The title is two set characters starting at id %
            // 10, famous is 1 when id % 5 == 0, and the ref ends in the loop id. So poem 5998 (id
            // 2999) carries "#2999", checked below.
            lines.append(QString::number(id * 2) + QStringLiteral("\t全唐诗\t唐\t") +
                         (id % 3 ? QStringLiteral("李白") : QStringLiteral("杜甫")) + QStringLiteral("\t") +
                         chars.mid(id % 10, 2) + QStringLiteral("\t") + QString::number(id % 5 == 0) +
                         QStringLiteral("\tquantangshi/poet.tang.0.json#") + QString::number(id) +
                         QStringLiteral("\t") + body);
        }
        const QString text = dir.filePath(QStringLiteral("poetry/poems.txt"));
        QVERIFY(writeGbkFile(text, lines.join(QLatin1Char('\n')) + QLatin1Char('\n')));
        const QString index = dir.filePath(QStringLiteral("poetry/poems.idx"));
        // Builds the index file from the text file. On failure the error log text becomes the
        // failure message.
        const Result<void> written = PoetryCorpus::writeIndex(text, index);
        QVERIFY2(written, qPrintable(written ? QString() : errorLogText(written.error())));

        QFile textFile(text);
        QVERIFY(textFile.open(QIODevice::ReadOnly));
        const auto parsed = PoetryCorpus::fromText(textFile.readAll());
        // The index is opened against its text file. valueOr(nullptr) turns a failed open into a
        // null pointer that QVERIFY rejects.
        const auto mapped = PoetryCorpus::openIndex(index, text).valueOr(nullptr);
        QVERIFY(mapped);
        QCOMPARE(mapped->size(), 3000);
        QCOMPARE(mapped->poets(), parsed->poets());
        // 4444 and 6000 exist, and 2 is the first poem. 1000 and 3 also appear: 1000 is an even id
        // inside the range, and 3 is odd, so it is absent from both forms and both sides yield an
        // empty list.
        for (const int id : {2, 1000, 4444, 6000, 3})
            QCOMPARE(mapped->poem(id).has_value() ? mapped->poem(id)->lines : QStringList(),
                     parsed->poem(id).has_value() ? parsed->poem(id)->lines : QStringList());
        QCOMPARE(mapped->poem(5998)->ref, QStringLiteral("quantangshi/poet.tang.0.json#2999"));
        // Single characters, a three-character run, a reversed pair and a pair both run in plain
        // and pair mode. Every count and every hit line must match between the indexed and the
        // parsed corpus.
        for (const QString &q : {QStringLiteral("明月"), QStringLiteral("春"), QStringLiteral("风花江"),
                                 QStringLiteral("月明"), QStringLiteral("明远")}) {
            for (const bool pair : {false, true}) {
                const PoemSearchResult a = mapped->search(q, pair, 50), b = parsed->search(q, pair, 50);
                QCOMPARE(a.poems, b.poems);
                QCOMPARE(a.lines, b.lines);
                QCOMPARE(a.hits.size(), b.hits.size());
                for (qsizetype i = 0; i < a.hits.size(); ++i)
                    QCOMPARE(a.hits[i].line, b.hits[i].line);
            }
        }
        QVERIFY(mapped->search(QStringLiteral("明月"), false, 50).poems > 0);
        QCOMPARE(mapped->titleList(QStringLiteral("杜甫")), parsed->titleList(QStringLiteral("杜甫")));
        // "月春" is no poet, but titles starting at id % 10 == 1 are "月春", so this compares the
        // title-naming part of the list.
        QCOMPARE(mapped->titleList(QStringLiteral("月春")), parsed->titleList(QStringLiteral("月春")));

        // Found beside the corpus it was written from; ignored once the corpus changes; a damaged file is refused.
        QCOMPARE((*PoetryCorpus::load(text))->size(), 3000);
        // Rewrites the text with only ten poems. The old index no longer belongs to it: openIndex
        // refuses it as FileDamaged, and load still returns the ten poems from the new text.
        QVERIFY(writeGbkFile(text, lines.mid(0, 10).join(QLatin1Char('\n')) + QLatin1Char('\n')));
        QVERIFY(!PoetryCorpus::openIndex(index, text));
        QCOMPARE(PoetryCorpus::openIndex(index, text).error().kind, ErrorKind::FileDamaged);
        QCOMPARE((*PoetryCorpus::load(text))->size(), 10);
        QFile f(index);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Truncating the index to half its size makes it unreadable even when opened without a
        // text file to check against.
        QVERIFY(f.resize(f.size() / 2));
        f.close();
        QVERIFY(!PoetryCorpus::openIndex(index));
    }

    void endpointsAnswerAsTheDataServer()
    {
        ContentHandler h(m_dir.path());
        addPoetryEndpoints(h);

        // The poet goes out as GBK bytes.
        ContentResponse r =
            get(h, QStringLiteral("/stitlelist2.asp?sname=") + OnlineQuery::urlEncodeBytes(QStringLiteral("杜甫")));
        QCOMPARE(r.status, 200);
        QCOMPARE(fromGbk(r.body), QStringLiteral("杜甫: 梦李白 /5"));

        // The extra v and k parameters do not stop the page from being served. The page title
        // keeps a trailing space after the title, and sourceTitleFromPageTitle turns it into the 《
        // 》 form.
        r = get(h, QStringLiteral("/sword.asp?id=1&v=18.052&k=1"));
        QCOMPARE(r.status, 200);
        const QString page = fromGbk(r.body);
        QCOMPARE(poemPageTitle(page), QStringLiteral("李白: 静夜思 "));
        QCOMPARE(sourceTitleFromPageTitle(poemPageTitle(page)), QStringLiteral("李白《 静夜思 》"));
        // Each '|' line of the poem becomes one body line ending in "<br>\r\n".
        QCOMPARE(poemPageBody(page),
                 QStringLiteral("床前看月光，疑是地上霜。<br>\r\n举头望明月，低头思故乡。<br>\r\n"));
        QVERIFY(page.contains(QStringLiteral("<meta name=\"dynasty\" content=\"唐\">")));
        QVERIFY(page.contains(QStringLiteral("content=\"全唐诗\"")));

        // Markup in a line is text, not markup.
        QVERIFY(fromGbk(get(h, QStringLiteral("/sword.asp?id=7")).body).contains(QStringLiteral("思远&lt;b&gt;。")));

        // A missing id (3), id 0, a non-number, or no id at all gives 404 with an empty body.
        for (const QString &bad : {QStringLiteral("/sword.asp?id=3"), QStringLiteral("/sword.asp?id=0"),
                                   QStringLiteral("/sword.asp?id=x"), QStringLiteral("/sword.asp")}) {
            r = get(h, bad);
            QCOMPARE(r.status, 404);
            QVERIFY(r.body.isEmpty());
        }

        // max=2 limits the listed hits, each written as "poet: title 「phrase」 /id" with CRLF
        // between them. The closing "共3首" still counts all three matching poems.
        r = get(h, QStringLiteral("/poemsearch.asp?q=") + OnlineQuery::urlEncodeBytes(QStringLiteral("明月")) +
                       QStringLiteral("&max=2"));
        QCOMPARE(r.status, 200);
        QCOMPARE(fromGbk(r.body),
                 QStringLiteral("李白: 静夜思 「举头望明月」 /1\r\n杜甫: 梦李白 「明月照高楼」 /5\r\n共3首"));
        r = get(h, QStringLiteral("/poemsearch.asp?pair=1&q=") + OnlineQuery::urlEncodeBytes(QStringLiteral("思远")));
        QVERIFY(fromGbk(r.body).endsWith(QStringLiteral("共2首")));
        // A query without Chinese characters is a bad request (400), not an empty result.
        QCOMPARE(get(h, QStringLiteral("/poemsearch.asp?q=abc")).status, 400);
    }

    void gridFollowsTheTextSteps_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("cleaned");
        // Each data row gives an input body, the expected grid rendered by rows(), and the
        // expected cleaned text with CRLF line breaks.
        QTest::newRow("poem page") << QStringLiteral("床前看月光，疑是地上霜。<br>\r\n举头望明月，低头思故乡。<br>\r\n")
                                   << QStringLiteral("床前看月光/疑是地上霜/举头望明月/低头思故乡")
                                   << QStringLiteral(
                                          "床前看月光\r\n疑是地上霜\r\n\r\n举头望明月\r\n低头思故乡\r\n\r\n");
        // Short lines give no row; a lone LF joins lines; digits (0 too), blanks and brackets go and join what they
        // stood between.
        QTest::newRow("short and joined") << QStringLiteral("春眠，不觉晓\n处处闻啼鸟 [1]2 0夜来！风雨声？")
                                          << QStringLiteral("不觉晓处处闻啼鸟夜/风雨声")
                                          << QStringLiteral("春眠\r\n不觉晓处处闻啼鸟夜来\r\n风雨声\r\n");
        // Other punctuation and symbols break the line instead of becoming cells.
        QTest::newRow("symbols") << QStringLiteral("人不寐、月明中；思远人：《春江》□花月夜")
                                 << QStringLiteral("人不寐/月明中/思远人/花月夜")
                                 << QStringLiteral("人不寐\r\n月明中\r\n思远人\r\n春江\r\n花月夜");
        // Nine cells a row at most.
        QTest::newRow("long line") << QStringLiteral("一二三四五六七八九十百千") << QStringLiteral("一二三四五六七八九")
                                   << QStringLiteral("一二三四五六七八九十百千");
    }

    // Checks the grid and the cleaned text for each row of gridFollowsTheTextSteps_data.
    void gridFollowsTheTextSteps()
    {
        QFETCH(QString, body);
        QFETCH(QString, grid);
        QFETCH(QString, cleaned);
        const PoemGrid g = buildPoemGrid(body);
        QCOMPARE(rows(g), grid);
        QCOMPARE(g.cleanedText, cleaned);
    }

    void gridTicksAndLimits()
    {
        QString many;
        // Twenty-five five-character lines and then a line with 𪩘. The grid stops at 20 rows, so
        // only 100 cells are built and the 𪩘 line is never reached.
        for (int i = 0; i < 25; ++i)
            many += QStringLiteral("明月照高楼，");
        const PoemGrid g = buildPoemGrid(many + QStringLiteral("𪩘山高，"), QStringLiteral("明楼"));
        QCOMPARE(g.rows, 20);
        QCOMPARE(g.cells.size(), 100);
        // Cell 5 is the first cell of the second line, which places it at row 1, column 0.
        QCOMPARE(g.cells[5].row, 1);
        QCOMPARE(g.cells[5].column, 0);
        // Every 明 and 楼 is ticked across the twenty rows, yet the result lists each ticked
        // character once: 明, then 楼.
        QCOMPARE(tickedCharacters(g.cells), (QStringList{QStringLiteral("明"), QStringLiteral("楼")}));

        // A character without a Kangxi count can be shown but not ticked.
        const PoemGrid odd = buildPoemGrid(QStringLiteral("𪩘山高水长"), QStringLiteral("𪩘山"));
        QCOMPARE(odd.cells.size(), 5);
        QCOMPARE(kangxiStrokes(odd.cells[0].character), 0);
        QVERIFY(!odd.cells[0].enabled);
        QVERIFY(!odd.cells[0].ticked);
        QVERIFY(odd.cells[1].ticked);
    }

    void generationFormsEveryOrderedPair()
    {
        // One character cannot form a pair, so no names are produced.
        QCOMPARE(generatePoemNames(QStringLiteral("王"), {QStringLiteral("月")}).size(), 0);

        QList<PoemNameRow> two = generatePoemNames(QStringLiteral("王"), {QStringLiteral("明"), QStringLiteral("月")});
        QCOMPARE(two.size(), 2);
        QStringList names{two[0].name, two[1].name};
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("王明月"), QStringLiteral("王月明")}));

        // Ten characters give 10 × 9 = 90 ordered pairs of different positions. The callback still
        // fires 100 times with total 100, so all 10 × 10 position pairs are walked and
        // same-position pairs produce no row.
        const QStringList chars = textCharacters(QStringLiteral("床前看月光疑是地上霜"));
        int calls = 0, last = 0;
        const QList<PoemNameRow> rows =
            generatePoemNames(QStringLiteral("欧阳"), chars, {}, false, [&](int c, int total) {
                ++calls;
                last = c;
                QCOMPARE(total, 100);
            });
        QCOMPARE(rows.size(), 90);
        QCOMPARE(calls, 100);
        QCOMPARE(last, 100);
        for (int i = 0; i < rows.size(); ++i) {
            // Rows are numbered from 1 and sorted by score, highest first.
            QCOMPARE(rows[i].number, i + 1);
            if (i > 0)
                QVERIFY(rows[i].score <= rows[i - 1].score);
            // The row's columns come from the name science of the whole name.
            const FiveGrids g = fiveGrids(QStringLiteral("欧阳"), rows[i].name.mid(2));
            QCOMPARE(rows[i].grids, g.text());
            QCOMPARE(rows[i].talents, threeTalents(g.heaven, g.person, g.earth));
            QCOMPARE(rows[i].score, int(nameScore(g, rows[i].talents)));
            QCOMPARE(rows[i].elements.size(), 4);
        }
        // Equal scores: the later pair first.
        for (int i = 1; i < rows.size(); ++i) {
            if (rows[i].score != rows[i - 1].score)
                continue;
            const auto pairIndex = [&](const QString &name) {
                // Ranks a pair by the positions of its two given-name characters, position × 10 +
                // position. 前月 (1, 3) gives 13 and 床前 (0, 1) gives 1, so on a tie 前月 must come
                // first.
                return chars.indexOf(name.mid(2, 1)) * 10 + chars.indexOf(name.mid(3, 1));
            };
            QVERIFY(pairIndex(rows[i - 1].name) > pairIndex(rows[i].name));
        }

        // Only characters sharing a line.
        const QString text = QStringLiteral("床前看月光\r\n疑是地上霜");
        const QList<PoemNameRow> same = generatePoemNames(QStringLiteral("王"), chars, text, true);
        // With same-line mode on, only pairs inside one five-character line count: 5 × 4 for each
        // of the two lines, 40 in all instead of 90.
        QCOMPARE(same.size(), 5 * 4 + 5 * 4);
    }

    void excerptAndExport()
    {
        const QString text = QStringLiteral("\r\n床前明月光\r\n疑是地上霜\r\n举头望明月\r\n低头思故乡\r\n\r\n");
        // The excerpt is the first line holding the first character, then the first line holding
        // the second, joined by a space. 望 gives 举头望明月 and 月 gives 床前明月光. When both characters are
        // in one line, as with 明月, that line is given once.
        QCOMPARE(poemExcerpt(text, QStringLiteral("望月")), QStringLiteral("举头望明月 床前明月光"));
        QCOMPARE(poemExcerpt(text, QStringLiteral("明月")), QStringLiteral("床前明月光"));
        QCOMPARE(poemExcerpt(text, QStringLiteral("霜乡")), QStringLiteral("疑是地上霜 低头思故乡"));

        PoemNameRow r;
        r.name = QStringLiteral("孙望月");
        r.elements = QStringLiteral("金水木");
        r.grids = QStringLiteral("11,21,15,25,5");
        r.talents = QStringLiteral("木木土");
        r.score = 91;
        // Header columns are separated by '/', and each value is padded with spaces. The expected
        // string fits widths of 10, 10, 20, 10 and 10 when each Chinese character counts as two.
        QCOMPARE(poemNamesExportText({r}),
                 QStringLiteral("名字/五行/五格/三才/评分\r\n孙望月    金水木    11,21,15,25,5       "
                                "木木土    91        \r\n"));
    }

    void pickListFromAFreshDatabase()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shicizixuan.mdb"));
        // The database file does not exist yet, and open creates it.
        PoemPickDatabase db(path);
        QVERIFY(db.open());

        // The file carries sample rows (赵/钱/李); the list never shows them.
        QList<PoemPickRow> rows = db.load(QStringLiteral("赵"));
        // Sample rows such as id 24 (赵家鹤) are in the file and can be read with row(), but load
        // leaves them out.
        QCOMPARE(rows.size(), 0);
        QString name, source, text;
        QVERIFY(db.row(24, &name, &source, &text));
        QCOMPARE(name, QStringLiteral("赵家鹤"));

        // Nor do they hold a name back: a sample's name is the user's to add, once.
        FavouritesFile fav(dir.filePath(QStringLiteral("fav.txt")));
        // A successful add also records the name in the FavouritesFile.
        PoemPickAdd add = db.add(QStringLiteral("赵"), QStringLiteral("赵星语"), QStringLiteral("99"), {}, {}, &fav);
        QVERIFY(add.added);
        QCOMPARE(fav.names(), QStringList{QStringLiteral("赵星语")});
        // A second add of the same name is refused, with a message and a caption naming it.
        add = db.add(QStringLiteral("赵"), QStringLiteral("赵星语"), QStringLiteral("99"), {}, {}, &fav);
        QVERIFY(!add.added);
        QCOMPARE(add.message, QStringLiteral("自选列表中已经存在此名 [赵星语]"));
        QCOMPARE(add.caption, QStringLiteral("已存在  [赵星语]"));
        // Removing the row just added (id 34) shows that row ids keep counting, so the next adds
        // get 35, 36 and 37.
        QVERIFY(db.remove(34));

        // A long poem text is kept whole; quotes are plain text.
        QString poem = QStringLiteral("\r\n");
        for (int i = 0; i < 40; ++i)
            poem += QStringLiteral("举头望明月'\r\n");
        // A name and a text containing apostrophes are stored and returned unchanged, and all 40
        // lines of text are kept.
        add = db.add(QStringLiteral("赵"), QStringLiteral("赵明'月"), QStringLiteral("95"),
                     QStringLiteral("李白《 静夜思 》"), poem, &fav);
        QVERIFY(add.added);
        QCOMPARE(add.message, QStringLiteral("成功加入自选列表 [赵明'月]"));
        add = db.add(QStringLiteral("赵"), QStringLiteral("赵望月"), QStringLiteral("96"),
                     QStringLiteral("李白《 静夜思 》"), poem, &fav);
        QVERIFY(add.added);
        QVERIFY(db.add(QStringLiteral("钱"), QStringLiteral("钱望月"), QStringLiteral("96"), {}, poem, &fav).added);
        rows = db.load(QStringLiteral("赵"));
        QCOMPARE(rows.size(), 2);
        // Labels number the listed rows by position ("自选 1", "自选 2"), while id is the database row
        // id as a string.
        QCOMPARE(rows[0].label, QStringLiteral("自选 1"));
        QCOMPARE(rows[0].id, QStringLiteral("35"));
        QCOMPARE(rows[1].label, QStringLiteral("自选 2"));
        // The excerpt is the first non-empty line of the stored text.
        QCOMPARE(rows[1].excerpt, QStringLiteral("举头望明月'"));
        QVERIFY(db.row(35, &name, &source, &text));
        QCOMPARE(text, poem);

        QVERIFY(db.remove(36));
        // Removing a row that is already gone returns false.
        QVERIFY(!db.remove(36));
        QCOMPARE(db.load(QStringLiteral("赵")).size(), 1);

        // Clearing removes what the list shows: the samples and this surname's rows, not 钱's.
        QVERIFY(db.clear(QStringLiteral("赵")));
        QCOMPARE(db.load(QStringLiteral("赵")).size(), 0);
        rows = db.load(QStringLiteral("钱"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].label, QStringLiteral("自选 1"));
    }

    void existingDatabasesAreNeverRewritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shicizixuan.mdb"));
        {
            PoemPickDatabase db(path);
            // Clearing in the first session removes the samples from the file itself.
            QVERIFY(db.open());
            QVERIFY(db.clear(QStringLiteral("赵")));
        }
        {
            PoemPickDatabase db(path);
            QVERIFY(db.open());
            // Reopening an existing file does not put the samples back.
            QCOMPARE(db.load(QStringLiteral("赵")).size(), 0); // no samples written back
        }
        const QString broken = dir.filePath(QStringLiteral("broken.mdb"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Thirty bytes that are not an SQLite database, with embedded NULs, so the explicit length
        // is needed.
        f.write("Standard Jet DB\0\0\0 not sqlite", 30);
        f.close();
        PoemPickDatabase db(broken);
        const Result<void> opened = db.open();
        QVERIFY(!opened);
        // open fails with FileDamaged. The add and remove calls after it also fail, and the file's
        // bytes are left exactly as written.
        QCOMPARE(opened.error().kind, ErrorKind::FileDamaged);
        QVERIFY(!db.add(QStringLiteral("赵"), QStringLiteral("赵明月"), QStringLiteral("1"), {}, {}).added);
        QVERIFY(!db.remove(24));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("Standard Jet DB\0\0\0 not sqlite", 30));
    }

    void sourcePageMarksBothCharacters()
    {
        const QString text = QStringLiteral("\r\n床前明月光\r\n疑是地上霜\r\n举头望明月\r\n低头思故乡\r\n\r\n");
        // The page marks every occurrence of the given-name characters 望 and 月 in the text in red
        // bold. 月 occurs twice in the text and 望 once.
        const QString page = poemPickSourcePage(QStringLiteral("孙望月"), QStringLiteral("李白《 静夜思 》"), text);
        QVERIFY(page.contains(QStringLiteral("<title>孙望月的诗词来源</title>")));
        QVERIFY(page.contains(QStringLiteral("[孙望月]的诗词来源")));
        QVERIFY(page.contains(QStringLiteral("<b>李白《 静夜思 》</b>")));
        const QString mark = QStringLiteral("<font color=red ><b>%1</b></font>");
        QCOMPARE(page.count(mark.arg(QStringLiteral("月"))), 2);
        QCOMPARE(page.count(mark.arg(QStringLiteral("望"))), 1);
        QVERIFY(
            page.contains(QStringLiteral("<p>床前明") + mark.arg(QStringLiteral("月")) + QStringLiteral("光<br><br>")));

        // The second row is default-constructed, so its fields are empty, which tests how blank
        // rows are exported.
        const QList<PoemPickRow> rows{{QStringLiteral("演示 1"), QStringLiteral("孙望月"), QStringLiteral("100"),
                                       QStringLiteral("李白《 静夜思 》"), QStringLiteral("举头望明月"),
                                       QStringLiteral("28")},
                                      {}};
        // With details, the header is followed by one padded line per row, and the empty row
        // becomes a line of spaces only. Without details, only names are written, so the empty row
        // becomes an empty line.
        QCOMPARE(poemPickExportText(rows, true),
                 QStringLiteral("名字/评分/来源诗词格/摘录\r\n孙望月    100  李白《 静夜思 》  举头望明月\r\n"
                                "                 \r\n"));
        QCOMPARE(poemPickExportText(rows, false), QStringLiteral("孙望月\r\n\r\n"));
    }
};

// Runs every private slot in declaration order without a GUI application, after initTestCase.
QTEST_GUILESS_MAIN(TestPoetry)
#include "tst_poetry.moc"
