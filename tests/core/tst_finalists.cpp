/*
 * Tests the name comparison table, the parsing and refusal of typed name lists, the table's CSV
 * and HTML exports, the element-needs reasoning for a four-pillar chart, name speech synthesis,
 * and the stroke-order data and page. The comparison tests rebuild each table row from the scoring
 * functions (fiveGrids, threeTalents, nameScore, checkNameQuality), so the table has to stay in
 * line with direct scoring. Two local helpers measure the synthesized audio: rms gives the
 * loudness of 16-bit samples, and openingPitch estimates pitch by autocorrelation. Together they
 * let the speech test tell a level tone from a rising one without any reference recording.
 */
#include "calendar/BaziElementNeeds.h"
#include "favourites/NameComparison.h"
#include "namescience/CharacterData.h"
#include "namescience/NameQuality.h"
#include "namescience/NameScore.h"
#include "namescience/NameSpeech.h"
#include "namescience/Numerology.h"
#include "namescience/StrokeOrder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
#include <QtEndian>

#include <cmath>

using namespace lumio;

namespace {

// Builds a ComparedName list from UTF-16 literal pairs of surname and given name, in the order
// given, so each test can write its names as short u"" literals.
QList<ComparedName> names(std::initializer_list<std::pair<const char16_t *, const char16_t *>> list)
{
    QList<ComparedName> out;
    for (const auto &[s, g] : list)
        out.append({QString::fromUtf16(s), QString::fromUtf16(g)});
    return out;
}

// Root mean square of the bytes read as native-endian signed 16-bit samples. An odd trailing byte
// is dropped by the integer halving, and empty input gives 0 instead of dividing by zero; samples
// 300 and -300 give 300.
double rms(const QByteArray &pcm)
{
    const auto *s = reinterpret_cast<const qint16 *>(pcm.constData());
    const qsizetype n = pcm.size() / 2;
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i)
        sum += double(s[i]) * s[i];
    return n > 0 ? std::sqrt(sum / double(n)) : 0;
}

// The mean pitch (Hz, by autocorrelation) of the voiced 600-sample frames starting in the first `ms` milliseconds.
double openingPitch(const SpeechAudio &audio, int ms)
{
    // Reads the PCM the same way as rms: native-endian 16-bit samples, total counting whole
    // samples only.
    const auto *x = reinterpret_cast<const qint16 *>(audio.pcm.constData());
    const qsizetype total = audio.pcm.size() / 2;
    // A frame is 600 samples long, and a new frame starts every rate/50 samples (20 ms); at 22050
    // Hz that is every 441 samples.
    const int rate = audio.sampleRate, n = 600;
    double sum = 0;
    int frames = 0;
    // The millisecond limit becomes a sample count in qsizetype, so rate * ms cannot overflow int.
    // With 100 ms at 22050 Hz the limit is 2205, so frames start at 0, 441, 882, 1323 and 1764.
    for (qsizetype start = 0; start < qsizetype(rate) * ms / 1000; start += rate / 50) {
        // Stops before a frame whose correlation would read past the last sample, because the
        // inner loop reads up to x[start + n - 1 + lag] and lag stays below rate/70.
        if (start + n + rate / 70 >= total)
            break;
        double energy = 0;
        for (int i = 0; i < n; ++i)
            energy += double(x[start + i]) * x[start + i];
        // Skips a frame when its mean square is below 300 squared, i.e. its RMS is below 300. This
        // is the same loudness floor the speech test asks of the whole clip.
        if (energy < double(n) * 300 * 300)
            continue; // silence or breath
        double best = 0;
        int bestLag = 0;
        // Lags run from rate/400 up to just under rate/70, so only pitches between about 70 Hz and
        // 400 Hz are found. At 22050 Hz the lags are 55 to 314, which gives 400.9 Hz to 70.2 Hz.
        for (int lag = rate / 400; lag < rate / 70; ++lag) {
            double c = 0;
            for (int i = 0; i < n; ++i)
                c += double(x[start + i]) * x[start + i + lag];
            // Keeps the lag with the largest positive raw correlation. A frame with no positive
            // correlation leaves bestLag at 0 and is not counted.
            if (c > best) {
                best = c;
                bestLag = lag;
            }
        }
        if (bestLag > 0) {
            // The frame's pitch is the rate divided by its period in samples; for example, 22050 /
            // 147 gives 150 Hz.
            sum += double(rate) / bestLag;
            ++frames;
        }
    }
    // Gives 0 when no frame was voiced, and the speech test's lower bound of 50 Hz rejects that.
    return frames > 0 ? sum / frames : 0;
}

} // namespace

// Comparison table, folk element reasoning, speech and stroke-order data.
class TestFinalists : public QObject
{
    Q_OBJECT

private slots:
    // Rebuilds each column of the table from the scoring functions. The score, person and total
    // rows must equal the direct results exactly. The talents and tones rows only need to begin
    // with the direct value, which leaves room for text the row adds after it.
    void comparisonRowsAgreeWithScoring()
    {
        const QList<ComparedName> list = names({{u"王", u"小明"}, {u"王", u"明轩"}, {u"欧阳", u"浩然"}});
        const NameComparison c = compareNames(list);
        QCOMPARE(c.names.size(), 3);
        for (int i = 0; i < list.size(); ++i) {
            const ComparedName &n = list.at(i);
            const FiveGrids g = fiveGrids(n.surname, n.given);
            const QString triple = threeTalents(g.heaven, g.person, g.earth);
            QCOMPARE(c.row(QStringLiteral("score"))->values.at(i), scoreText(nameScore(n.full(), g, triple)));
            QCOMPARE(c.row(QStringLiteral("person"))->values.at(i),
                     QString::number(g.person) + QLatin1Char(' ') + luckClass(g.person));
            QCOMPARE(c.row(QStringLiteral("total"))->values.at(i),
                     QString::number(g.total) + QLatin1Char(' ') + luckClass(g.total));
            QVERIFY(c.row(QStringLiteral("talents"))->values.at(i).startsWith(triple));
            const NameQuality q = checkNameQuality(n.surname, n.given);
            QCOMPARE(c.row(QStringLiteral("strokes"))->values.at(i), QString::number(q.strokes));
            QVERIFY(c.row(QStringLiteral("tones"))->values.at(i).startsWith(q.tones));
        }
        // The example of the command-line help: 王小明 scores 91.
        QCOMPARE(c.row(QStringLiteral("score"))->values.at(0), QStringLiteral("91"));
        // For 王明轩, the characters row shows 轩 with its traditional form in full-width brackets,
        // and the pinyin row uses tone marks rather than tone numbers.
        QVERIFY(c.row(QStringLiteral("characters"))->values.at(1).contains(QStringLiteral("轩（軒）")));
        QCOMPARE(c.row(QStringLiteral("pinyin"))->values.at(1), QStringLiteral("wáng míng xuān"));
        // For the compound surname 欧阳, the initials row gives the full-name letters and the
        // given-name letters, separated by " / ".
        QCOMPARE(c.row(QStringLiteral("initials"))->values.at(2), QStringLiteral("OYHR / HR"));
        QVERIFY(!c.row(QStringLiteral("favourable"))); // no chart given
        // Each row must hold one value and one best flag per name, plus a non-empty explanation;
        // if an explanation is empty, the row's key is printed.
        for (const ComparisonRow &r : c.rows) {
            QVERIFY2(!r.explanation.isEmpty(), qPrintable(r.key));
            QCOMPARE(r.values.size(), 3);
            QCOMPARE(r.best.size(), 3);
        }
    }

    // Embarrassing initials are named in the row and lose its mark; 沈蓓 spells "SB".
    void initialsAreJudged()
    {
        // Only the first name's initials are flagged, so the best mark falls on the second name
        // alone.
        const NameComparison c = compareNames(names({{u"沈", u"蓓"}, {u"王", u"明轩"}}));
        const ComparisonRow *initials = c.row(QStringLiteral("initials"));
        QVERIFY2(initials->values.at(0).startsWith(QStringLiteral("SB：全名缩写SB")),
                 qPrintable(initials->values.at(0)));
        QCOMPARE(initials->values.at(1), QStringLiteral("WMX / MX"));
        QCOMPARE(initials->best, (QList<bool>{false, true}));
    }

    void bestValuesAreMarked()
    {
        // 王一 is listed twice, so the strokes row shows two equal best values sharing the mark.
        const NameComparison c = compareNames(names({{u"王", u"一"}, {u"王", u"鑫馨"}, {u"王", u"一"}}));
        // The fewest strokes is best; two equal names both get the mark.
        QCOMPARE(c.row(QStringLiteral("strokes"))->best, (QList<bool>{true, false, true}));
        const ComparisonRow *score = c.row(QStringLiteral("score"));
        const double a = score->values.at(0).toDouble(), b = score->values.at(1).toDouble();
        // The two scores are not fixed here, so the check is conditional: when they differ, 王鑫馨 is
        // marked exactly when it scores higher than 王一.
        if (a != b)
            QCOMPARE(score->best.at(1), b > a);
        // Every name ties: nothing is marked.
        const NameComparison same = compareNames(names({{u"李", u"华"}, {u"李", u"华"}}));
        for (const ComparisonRow &r : same.rows)
            QCOMPARE(r.best, (QList<bool>{false, false}));
    }

    // With 木火 as the favourable elements, the row lists each given-name character whose element is
    // in that set, with the element in brackets, or 无 when there is none. Here it marks the name
    // that has one.
    void favourableCharactersAreShown()
    {
        // 林 is 木, 炎 is 火, 鑫 is 金.
        const NameComparison c = compareNames(names({{u"王", u"林炎"}, {u"王", u"鑫"}}), QStringLiteral("木火"));
        const ComparisonRow *r = c.row(QStringLiteral("favourable"));
        QVERIFY(r);
        // Checks the element lookup for 林 directly, because the row's value depends on it.
        QCOMPARE(fiveElement(QStringLiteral("林")), QStringLiteral("木"));
        QVERIFY(r->values.at(0).contains(QStringLiteral("林（木）")));
        QCOMPARE(r->values.at(1), QStringLiteral("无"));
        QCOMPARE(r->best, (QList<bool>{true, false}));
    }

    // Each row pairs typed text with the expected split, written as surname|given. The separators
    // covered are a space inside a name, a full-width comma, newlines with blank lines, 、 and ;.
    // Compound surnames must be recognised with or without a space.
    void typedNamesAndErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // surname|given
        QTest::newRow("comma and space") << QStringLiteral("王 明轩，王 浩然")
                                         << QStringList{u"王|明轩"_s, u"王|浩然"_s};
        QTest::newRow("lines, no space") << QStringLiteral("王明轩\n李华\n\n") << QStringList{u"王|明轩"_s, u"李|华"_s};
        QTest::newRow("compound with space")
            << QStringLiteral("欧阳 修、司马 光") << QStringList{u"欧阳|修"_s, u"司马|光"_s};
        QTest::newRow("four characters") << QStringLiteral("欧阳浩然;王一") << QStringList{u"欧阳|浩然"_s, u"王|一"_s};
    }
    // Parses twice: once to compare the split, and once to confirm that comparisonError accepts
    // the same result, so parsing and validation agree on these inputs.
    void typedNamesAndErrors()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QStringList got;
        for (const ComparedName &n : parseComparedNames(text))
            got.append(n.surname + u'|' + n.given);
        QCOMPARE(got, expected);
        QVERIFY(!comparisonError(parseComparedNames(text)));
    }

    // The limits: one name is refused with a fixed message, seven are refused and six accepted, a
    // Latin given name gets the Chinese-only message, and a three-character given name is refused
    // as well.
    void refusedComparisons()
    {
        QCOMPARE(comparisonError(names({{u"王", u"明"}})).value_or(QString()), QStringLiteral("请输入2到6个名字"));
        QList<ComparedName> seven;
        for (int i = 0; i < 7; ++i)
            seven.append({QStringLiteral("王"), QStringLiteral("明")});
        QVERIFY(comparisonError(seven));
        QVERIFY(!comparisonError(seven.mid(0, 6)));
        QCOMPARE(comparisonError(names({{u"王", u"明"}, {u"王", u"Tom"}})).value_or(QString()), chineseOnlyMessage());
        QVERIFY(comparisonError(names({{u"王", u"明"}, {u"王", u"明明明"}})));
        // splitFullName is told which surname to use, so 诸葛亮 splits after the two-character
        // surname and leaves 亮.
        QCOMPARE(splitFullName(QStringLiteral("诸葛亮"), QStringLiteral("诸葛")).given, QStringLiteral("亮"));
    }

    // The CSV begins with the UTF-8 byte-order mark and has CRLF line ends. A header line names
    // the item column, each full name and the explanation column, and one line follows per row.
    void csvAndPage()
    {
        const NameComparison c = compareNames(names({{u"王", u"一"}, {u"王", u"鑫馨"}}));
        const QByteArray csv = comparisonCsv(c);
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        // mid(3) skips the three mark bytes before decoding, and SkipEmptyParts drops any empty
        // piece left after a final CRLF.
        const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), c.rows.size() + 1);
        QCOMPARE(lines.first(), QStringLiteral("项目,王一,王鑫馨,说明"));
        const ComparisonRow *strokes = c.row(QStringLiteral("strokes"));
        // The strokes line carries 王一's value of 5 with the best mark ★ in front of it, followed
        // by the other name's value and the row explanation.
        QVERIFY(lines.contains(QStringLiteral("简体总笔画,★5,") + strokes->values.at(1) + u',' + strokes->explanation));
        // A value holding a comma is quoted.
        NameComparison quoted = c;
        quoted.rows.first().values[0] = QStringLiteral("a,\"b\"");
        // Quoting follows the usual CSV rule: the field is wrapped in double quotes, and each
        // quote inside it is doubled.
        QVERIFY(comparisonCsv(quoted).contains("\"a,\"\"b\"\"\""));
        // The HTML page puts each full name in a th cell and writes the best mark with a space
        // before the value, unlike the CSV.
        const QString html = comparisonHtml(c);
        QVERIFY(html.contains(QStringLiteral("<th>王鑫馨</th>")));
        QVERIFY(html.contains(QStringLiteral("★ 5")));
    }

    // Each row is a chart of year, month, day and hour pillars, followed by the expected
    // day-master element, whether it is in season, whether it is strong, the single useful element
    // and the favourable set.
    void elementNeedsOfKnownCharts_data()
    {
        QTest::addColumn<QStringList>("pillars");
        QTest::addColumn<QString>("dayElement");
        QTest::addColumn<bool>("inSeason");
        QTest::addColumn<bool>("strong");
        QTest::addColumn<QString>("useful");
        QTest::addColumn<QString>("favourable");
        // 2008-09-10 15:00: 癸 water in a 酉 metal month, much metal (印): strong through 印, so 财 火 breaks it.
        QTest::newRow("strong water") << QStringList{u"戊子"_s, u"辛酉"_s, u"癸丑"_s, u"庚申"_s} << u"水"_s << true
                                      << true << u"火"_s << u"木火"_s;
        // 庚 metal among summer fire: weak, and a scorched chart wants 水 first, 金 to feed it.
        QTest::newRow("weak metal in summer") << QStringList{u"丙午"_s, u"丙午"_s, u"庚午"_s, u"丙午"_s} << u"金"_s
                                              << false << false << u"水"_s << u"金水"_s;
        // Spring wood with fire: strong, vents through 食伤 火 with 财 土.
        QTest::newRow("spring wood") << QStringList{u"甲子"_s, u"丙寅"_s, u"甲午"_s, u"庚午"_s} << u"木"_s << true
                                     << true << u"火"_s << u"火土"_s;
        // Unknown hour: three pillars.
        QTest::newRow("no hour") << QStringList{u"甲子"_s, u"丙寅"_s, u"甲午"_s, u""_s} << u"木"_s << true << true
                                 << u"火"_s << u"火土"_s;
    }
    // Besides the table values, checks rules every valid result must keep. The useful element must
    // be among the favourable ones, and no favourable element may also be unfavourable. The steps
    // must open with the method name and the entertainment label, end with the note on what the
    // method leaves out, and number at least ten.
    void elementNeedsOfKnownCharts()
    {
        QFETCH(QStringList, pillars);
        const ElementNeeds n = analyseElementNeeds(pillars);
        QVERIFY(n.valid);
        QTEST(n.dayElement, "dayElement");
        QTEST(n.inSeason, "inSeason");
        QTEST(n.strong, "strong");
        QTEST(n.useful, "useful");
        QTEST(n.favourable, "favourable");
        QVERIFY(n.favourable.contains(n.useful));
        for (const QChar e : n.favourable)
            QVERIFY(!n.unfavourable.contains(e));
        // The weighted strengths add up to the support and the weakening.
        double total = 0;
        for (double v : n.strengths)
            total += v;
        QVERIFY(qAbs(total - n.support - n.weaken) < 1e-9);
        QVERIFY(n.steps.first().contains(ElementNeeds::methodName()));
        QVERIFY(n.steps.first().contains(QStringLiteral("传统说法，仅供娱乐")));
        QVERIFY(n.steps.last().contains(QStringLiteral("本方法未计入")));
        QVERIFY(n.steps.size() >= 10);
    }

    // An empty list, a pillar of a single character, and a pillar that is not a stem-branch pair
    // must each give an invalid result.
    void elementNeedsRefuseBrokenCharts()
    {
        QVERIFY(!analyseElementNeeds({}).valid);
        QVERIFY(!analyseElementNeeds({u"戊子"_s, u"辛"_s, u"癸丑"_s, u"庚申"_s}).valid);
        QVERIFY(!analyseElementNeeds({u"戊子"_s, u"辛酉"_s, u"XY"_s, u"庚申"_s}).valid);
    }

    // speechText gives the pinyin with tone numbers that the synthesizer reads. The wave header is
    // then checked at the fixed offsets of the 44-byte canonical layout: the RIFF size at 4 is the
    // file size minus 8, the channel count is at 22, the sample rate at 24, and the data size at
    // 40 equals the PCM length.
    void speechIsAValidWaveWithTheTones()
    {
        // 王 wang2 and 汪 wang1: the same name but for one tone.
        QCOMPARE(speechText(QStringLiteral("王"), QStringLiteral("明轩")), QStringLiteral("wang2 ming2 xuan1"));
        QCOMPARE(speechText(QStringLiteral("汪"), QStringLiteral("明轩")), QStringLiteral("wang1 ming2 xuan1"));
        // A polyphonic surname takes its surname reading.
        QVERIFY(speechText(QStringLiteral("曾"), QStringLiteral("乐")).startsWith(QStringLiteral("zeng1 ")));

        const Result<SpeechAudio> a = synthesizeName(QStringLiteral("王"), QStringLiteral("明轩"));
        // On failure the error text is printed; the ternary makes sure error() is called only on a
        // failed result.
        QVERIFY2(a, qPrintable(a ? QString() : errorText(a.error())));
        const QByteArray wav = a->wav();
        QVERIFY(wav.startsWith("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 4), quint32(wav.size() - 8));
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 22), quint16(1)); // mono
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 24), quint32(a->sampleRate));
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(a->pcm.size()));
        // Three syllables: well over half a second, well under five.
        QVERIFY2(a->durationMs() > 500 && a->durationMs() < 5000, qPrintable(QString::number(a->durationMs())));
        // The whole clip must be louder than RMS 300, the same floor openingPitch uses to tell
        // voiced frames from silence.
        QVERIFY(rms(a->pcm) > 300);

        const auto b = synthesizeName(QStringLiteral("汪"), QStringLiteral("明轩"));
        QVERIFY(b);
        // Different PCM alone could come from any change, so the pitch check below ties the
        // difference to the tone.
        QVERIFY(b->pcm != a->pcm);
        // The difference is the tone: 汪 (first tone, high and level) starts well above 王 (second tone, rising).
        const double rising = openingPitch(*a, 100), level = openingPitch(*b, 100);
        // 王 must give a real pitch above 50 Hz, and the level tone must be at least 4 Hz higher.
        QVERIFY2(rising > 50 && level > rising + 4, qPrintable(QStringLiteral("%1 %2").arg(rising).arg(level)));

        // Text that is not pinyin must fail with a BadInput error, with no audio produced.
        const Result<SpeechAudio> refused = synthesizePinyin(QStringLiteral("rm -rf /"));
        QVERIFY(!refused);
        QCOMPARE(refused.error().kind, ErrorKind::BadInput);
    }

    // strokeOrderData returns the JSON for exactly one character, with strokes and medians arrays
    // of equal length (8 for 明). It returns an empty array for a Latin letter and for more than
    // one character.
    void strokeDataForStandardCharacters()
    {
        // hanzi-writer-data draws 6,866 of the 8,105 standard characters (the generator counts them).
        QCOMPARE(strokeOrderCharacterCount(), 6866);
        const QByteArray ming = strokeOrderData(QStringLiteral("明"));
        const QJsonObject o = QJsonDocument::fromJson(ming).object();
        QCOMPARE(o.value(QStringLiteral("strokes")).toArray().size(), 8);
        QCOMPARE(o.value(QStringLiteral("medians")).toArray().size(), 8);
        QVERIFY(strokeOrderData(QStringLiteral("A")).isEmpty());
        QVERIFY(strokeOrderData(QStringLiteral("明轩")).isEmpty());

        // U+20000 is not among the standard characters: the page says it has no data; nothing loads from outside.
        const QString page = strokeOrderPage(QStringLiteral("明\U00020000"));
        QVERIFY(page.contains(QStringLiteral("暂无“\U00020000”的笔顺数据")));
        QVERIFY(page.contains(QStringLiteral("HanziWriter")));
        // The library's own loader would fetch from the network: the page hands it the carried data instead.
        QVERIFY(page.contains(QStringLiteral("charDataLoader:function(c,done){done(x);}")));
        // No script is loaded by URL.
        QVERIFY(!page.contains(QStringLiteral("<script src")));
    }
};

// Runs with a GUI-less application object, since no test here needs a display.
QTEST_GUILESS_MAIN(TestFinalists)
#include "tst_finalists.moc"
