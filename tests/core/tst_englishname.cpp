// English-name keys, answer parsing, the result page, the numerology and the search endpoint.
#include "base/GbkText.h"
#include "englishnames/EnglishName.h"
#include "englishnames/EnglishNameSearch.h"
#include "namescience/Numerology.h"
#include "online/ContentHandler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumio;

namespace {

// Builds a bare GET request for ContentHandler::handle; only the method and the target are set,
// and every other field keeps its default.
ContentRequest get(const QByteArray &target)
{
    ContentRequest r;
    r.method = "GET";
    r.target = target;
    return r;
}

// A string of letters whose alphabet places add up to `sum`.
QString lettersWithSum(int sum)
{
    QString s;
    // Adds one 'z' (26) for each full 26, then ends on the letter for what is left. So 30 gives
    // "zd" and 81 gives "zzzc". A multiple of 26 leaves the loop with 26 remaining and ends in
    // 'z', so 52 gives "zz". The sum must be at least 1.
    for (; sum > 26; sum -= 26)
        s += QLatin1Char('z');
    return s + QChar(u'a' + sum - 1);
}

QString sourceDir()
{
    // LUMIO_SOURCE_DIR comes from the build, and carriedTable reads the content tree below it.
    return QString::fromUtf8(LUMIO_SOURCE_DIR);
}

} // namespace

class TestEnglishName : public QObject
{
    Q_OBJECT

private slots:
    // Each row maps a given name to its first letter and two search keys: q gives ch/q, x gives
    // sh/x, a gives a/i, z gives z/th, and any other letter is used for both keys. Blanks around
    // and between characters are ignored. A three-character given name, or one with no reading,
    // gives three empty strings.
    void keys_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("key1");
        QTest::addColumn<QString>("key2");
        QTest::newRow("q") << "晴"
                           << "q"
                           << "ch"
                           << "q";
        QTest::newRow("x two chars, blanks") << " 小 雪 "
                                             << "x"
                                             << "sh"
                                             << "x";
        QTest::newRow("a") << "安"
                           << "a"
                           << "a"
                           << "i";
        QTest::newRow("z") << "子涵"
                           << "z"
                           << "z"
                           << "th";
        QTest::newRow("other") << "美"
                               << "m"
                               << "m"
                               << "m";
        QTest::newRow("three chars") << "欧阳娜"
                                     << ""
                                     << ""
                                     << "";
        QTest::newRow("no reading") << "Ab"
                                    << ""
                                    << ""
                                    << "";
    }
    void keys()
    {
        QFETCH(QString, given);
        const EnglishNameKeys k = englishNameKeys(given);
        QTEST(k.letter, "letter");
        QTEST(k.key1, "key1");
        QTEST(k.key2, "key2");
    }

    void searchAddress()
    {
        // key1 and key2 go into the query in that order under /ename/search123.asp, and Neutral
        // appears as 中性 unencoded in the expected address.
        QCOMPARE(englishNameSearchAddress(QStringLiteral("http://h:1"), englishNameKeys(QStringLiteral("晴")),
                                          EnglishGender::Neutral),
                 QStringLiteral("http://h:1/ename/search123.asp?key1=ch&key2=q&xb=中性"));
    }

    void parsingAndNotes()
    {
        // The header "共2个" is followed by slash-separated lines. The expectations hold when each
        // <br>, in any letter case, splits a field. Bob's line then has six fields with an empty
        // source, Anna's trailing x becomes a seventh field that is not read, and the five-field
        // "short" line is dropped, leaving two entries.
        const QString answer =
            QStringLiteral("共2个\r\nAnna/安娜/3/圣经人名/某某/注<BR>x\r\nBob/鲍勃<br>1<Br>/名人/说明\r\n"
                           "short/a/b/c/d\r\n");
        const QList<EnglishNameEntry> e = parseEnglishNames(answer);
        QCOMPARE(e.size(), 2);
        QCOMPARE(e[0].name, QStringLiteral("Anna"));
        QCOMPARE(e[0].notes, QStringLiteral("注"));
        // Notes are "来源：" plus the source and "名人：" plus the person, each followed by a space,
        // then the notes and a space. An empty source leaves its part out, as Bob's expectation
        // shows.
        QCOMPARE(englishNameNotes(e[0]), QStringLiteral("来源：圣经人名 名人：某某 注 "));
        QCOMPARE(e[1].reading, QStringLiteral("鲍勃"));
        QCOMPARE(e[1].source, QString());
        QCOMPARE(englishNameNotes(e[1]), QStringLiteral("名人：名人 说明 "));
    }

    void pageFiltersByLengthAndEscapes()
    {
        const QList<EnglishNameEntry> entries{
            {QStringLiteral("Al"), QStringLiteral("艾尔"), {}, {}, {}, {}},
            {QStringLiteral("Ann a"), QStringLiteral("安娜"), {}, {}, {}, {}},
            {QStringLiteral("Ann<img src=x onerror=alert(1)>"), QStringLiteral("<b>"), {}, QStringLiteral("&"), {}, {}},
        };
        // With shortest 3 and longest 40, "Al" (2 characters) is left out, while "Ann a" (5,
        // counting the space) is kept.
        const QString page = englishNamePage(entries, 3, 40);
        QVERIFY(page.contains(QStringLiteral("<title>英文名</title>")));
        QVERIFY(page.contains(QStringLiteral("background=\"backpic2.gif\"")));
        QVERIFY(page.contains(QStringLiteral("charset=gb2312")));
        QVERIFY(!page.contains(QStringLiteral(">Al<")));
        QVERIFY(page.contains(QStringLiteral(">Ann a<")));
        // Name, reading and source are HTML-escaped, so the injected tag appears only as text.
        QVERIFY(!page.contains(QStringLiteral("<img")));
        QVERIFY(page.contains(QStringLiteral("Ann&lt;img src=x onerror=alert(1)&gt;")));
        QVERIFY(page.contains(QStringLiteral("&lt;b&gt;")));
        QVERIFY(page.contains(QStringLiteral("来源：&amp; ")));
        // A shortest length above the longest leaves the table without rows.
        const QString empty = englishNamePage(entries, 10, 4);
        // Two <tr> remain even when no entry passes the length window of 10 to 4.
        QCOMPARE(empty.count(QStringLiteral("<tr>")), 2);

        QTemporaryDir dir;
        // The page is stored in GBK, so reading it back through fromGbk must give the same text. A
        // folder that does not exist makes the write fail rather than being created.
        QVERIFY(writeEnglishNamePage(dir.path(), page));
        QFile f(dir.filePath(englishNamePageFile()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(fromGbk(f.readAll()), page);
        QVERIFY(!writeEnglishNamePage(dir.filePath(QStringLiteral("missing/folder")), page));

        QVERIFY(writeEnglishNameBackground(dir.path()));
        QFile gif(dir.filePath(englishNameBackgroundFile()));
        QVERIFY(gif.open(QIODevice::ReadOnly));
        const QByteArray bytes = gif.readAll();
        QVERIFY(bytes.startsWith("GIF89a"));
        // A GIF stores the logical screen width and height as little-endian 16-bit words in bytes
        // 6–9; here they are 233 and 144.
        QCOMPARE(quint8(bytes[6]) | quint8(bytes[7]) << 8, 233);
        QCOMPARE(quint8(bytes[8]) | quint8(bytes[9]) << 8, 144);
    }

    void numerology_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("sum");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("number");
        // start is the letter sum wrapped into 1..81 (82 gives 1, 162 gives 81). number moves
        // start forward when start is unlucky and even: aa sums to 2 and moves to 3, Jenny
        // (10+5+14+14+25 = 68) moves to 71, and Tom (20+15+13 = 48) stays.
        QTest::newRow("aa: 2 is 大凶, even, moves to 3") << "aa"
                                                         << "aa" << 2 << 2 << 3;
        QTest::newRow("c") << "c"
                           << "c" << 3 << 3 << 3;
        QTest::newRow("Jenny") << "Jenny"
                               << "Jenny" << 68 << 68 << 71;
        QTest::newRow("Tom") << "Tom"
                             << "Tom" << 48 << 48 << 48;
        QTest::newRow("tom") << "tom"
                             << "tom" << 48 << 48 << 48;
        // Only ASCII letters count, in either case. "A-nn a" keeps Anna and sums 1+14+14+1 = 30.
        // The full-width Ａ, é, 安 and the digit drop out, leaving nn = 28, which moves to 29.
        QTest::newRow("A-nn a") << "A-nn a"
                                << "Anna" << 30 << 30 << 30;
        QTest::newRow("full-width and accented ignored") << "Ａnné安1"
                                                         << "nn" << 28 << 28 << 29;
        QTest::newRow("81") << lettersWithSum(81) << lettersWithSum(81) << 81 << 81 << 81;
        QTest::newRow("82") << lettersWithSum(82) << lettersWithSum(82) << 82 << 1 << 1;
        QTest::newRow("162") << lettersWithSum(162) << lettersWithSum(162) << 162 << 81 << 81;
    }
    void numerology()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        const EnglishNameNumber n = englishNameNumber(text);
        QVERIFY(n.isValid());
        QTEST(n.letters, "letters");
        QTEST(n.sum, "sum");
        QTEST(n.start, "start");
        QCOMPARE(n.number, number);
        // The luck class must match numberRecord of the final number, not of start.
        const NumberRecord r = numberRecord(number);
        QCOMPARE(n.luckClass, r.luckClass);
        QCOMPARE(n.title, QStringLiteral("您用英文名") + n.letters + QStringLiteral("测得结果如下"));
        // The number judged is stated first.
        QVERIFY(n.text.startsWith(QStringLiteral("英文名数理：") + QString::number(number) + QStringLiteral("（")));
        // After the opening, the verdict and its luck class sit between blank lines; line breaks
        // are CRLF, never <BR>.
        QVERIFY(n.text.contains(QStringLiteral("）\r\n\r\n") + n.verdict + QStringLiteral(" （") + r.luckClass +
                                QStringLiteral("）\r\n\r\n")));
        QVERIFY(!n.text.contains(QStringLiteral("<BR>"), Qt::CaseInsensitive));
        QVERIFY(!n.verdict.contains(QStringLiteral("。")));
    }

    void unluckyCorrectionOnlyForEvenLastDigit()
    {
        int checked = 0;
        // Walks every number in 1..81 whose luck class contains 凶. Odd sums must stay where they
        // are. Even sums must land on a class without 凶, and every number passed on the way must
        // itself be unlucky; m % 81 + 1 wraps 81 back to 1.
        for (int sum = 1; sum <= 81; ++sum) {
            if (!numberRecord(sum).luckClass.contains(QStringLiteral("凶")))
                continue;
            const EnglishNameNumber n = englishNameNumber(lettersWithSum(sum));
            if (sum % 2 == 1) {
                QCOMPARE(n.number, sum);
            } else {
                QVERIFY(!n.luckClass.contains(QStringLiteral("凶")));
                for (int m = sum; m != n.number; m = m % 81 + 1)
                    QVERIFY(numberRecord(m).luckClass.contains(QStringLiteral("凶")));
            }
            ++checked;
        }
        // Makes sure the loop really checked something: more than ten unlucky numbers must exist.
        QVERIFY(checked > 10);
        // Text with no ASCII letter, such as Chinese, digits and full-width letters, gives an
        // invalid result.
        QVERIFY(!englishNameNumber(QStringLiteral("安娜 123-")).isValid());
        QVERIFY(!englishNameNumber(QStringLiteral("ＡＢＣ")).isValid());
    }

    void endpointAnswers()
    {
        QTemporaryDir root;
        QDir().mkpath(root.filePath(QStringLiteral("ename")));
        QFile table(root.filePath(QStringLiteral("ename/names.txt")));
        QVERIFY(table.open(QIODevice::WriteOnly));
        // The columns are tab-separated: name, comma-separated genders, reading, source, person
        // and notes, in GBK with CRLF lines.
        table.write(toGbk(QStringLiteral("Isabella\t女\t伊莎贝拉\t\t\t第1\r\n"
                                         "Adam\t男\t亚当\t圣经人名\t某人（A/B，1900-）\t注\r\n"
                                         "avery\t女,中性\t埃弗里\t\t\t<script>\r\n"
                                         "Chloe\t女\t克洛伊\t\t\t\r\n"
                                         "Alex\t男,中性\t亚历克斯\t\t\t\r\n")));
        table.close();
        ContentHandler handler(root.path());
        addEnglishNameEndpoints(handler);

        // 女, percent-encoded GBK.
        ContentResponse r = handler.handle(get("/ename/search123.asp?key1=a&key2=i&xb=%C5%AE"));
        QCOMPARE(r.status, 200);
        QString text = fromGbk(r.body);
        QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), QStringLiteral("共2个"));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[1].startsWith(QStringLiteral("Isabella/伊莎贝拉/1/")));
        QVERIFY(lines[2].startsWith(QStringLiteral("avery/埃弗里/2/")));
        // The <script> note is removed, and each answer line has exactly six slash-separated
        // fields, so parseEnglishNames reads them back.
        QVERIFY(!text.contains(QLatin1Char('<')));
        for (const QString &line : lines.mid(1))
            QCOMPARE(line.count(QLatin1Char('/')), 5);
        QCOMPARE(parseEnglishNames(text).size(), 2);

        // Raw GBK bytes, missing keys match all of the gender; the "/" of a field is replaced.
        r = handler.handle(get("/ename/search123.asp?xb=" + toGbk(QStringLiteral("男"))));
        lines = fromGbk(r.body).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), QStringLiteral("共2个"));
        QCOMPARE(lines[1].count(QLatin1Char('/')), 5);
        // Adam's person field contains a slash, which is sent as a full-width slash so the line
        // keeps six fields.
        QVERIFY(lines[1].contains(QStringLiteral("A／B")));

        r = handler.handle(get("/ename/search123.asp?key1=x&key2=y&xb=%D6%D0%D0%D4"));
        // When nothing matches, the body is only the zero-count header.
        QCOMPARE(fromGbk(r.body), QStringLiteral("共0个\r\n"));
        QVERIFY(parseEnglishNames(fromGbk(r.body)).isEmpty());

        // A missing xb, or one that names no gender, is rejected with status 400.
        QCOMPARE(handler.handle(get("/ename/search123.asp?key1=a")).status, 400);
        QCOMPARE(handler.handle(get("/ename/search123.asp?xb=boy")).status, 400);

        // A root without ename/names.txt gives a server error, not an empty answer.
        ContentHandler empty(root.filePath(QStringLiteral("nothing")));
        addEnglishNameEndpoints(empty);
        QVERIFY(empty.handle(get("/ename/search123.asp?xb=%C5%AE")).status >= 500);
    }

    void carriedTable()
    {
        ContentHandler handler(sourceDir() + QStringLiteral("/content"));
        addEnglishNameEndpoints(handler);
        // Empty keys act like missing keys and return every 女 entry of the shipped table.
        const ContentResponse r = handler.handle(get("/ename/search123.asp?key1=&key2=&xb=%C5%AE"));
        QCOMPARE(r.status, 200);
        const QList<EnglishNameEntry> entries = parseEnglishNames(fromGbk(r.body));
        QVERIFY(entries.size() > 500);
        for (const EnglishNameEntry &e : entries) {
            // Every shipped entry must have a name of 3 to 20 characters and a non-empty reading.
            // The page built with lengths 3..10 must still have more than 500 rows.
            QVERIFY2(e.name.size() >= 3 && e.name.size() <= 20, qPrintable(e.name));
            QVERIFY2(!e.reading.isEmpty(), qPrintable(e.name));
        }
        QVERIFY(englishNamePage(entries, 3, 10).count(QStringLiteral("<tr>")) > 500);
    }
};

QTEST_GUILESS_MAIN(TestEnglishName)
#include "tst_englishname.moc"
