/*
 * Checks the reader lists, the daily reader, the folklore articles and the song pages. Requests go
 * to an in-process ContentHandler over the bundled content tree with the song endpoints added, and
 * a few go through lumio-cli subprocesses. Requests are built as GET ContentRequests and judged by
 * status, content type, GBK-decoded title and body. Several tests compute a result with the
 * library and then require the CLI to print the same one. initTestCase must run first, because
 * every handler request goes through m_handler.
 */
#include "base/GbkText.h"
#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"
#include "readers/FolkloreArticles.h"
#include "readers/ReaderLists.h"
#include "readers/SongLists.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <tuple>

using namespace lumio;

// The article lists, the daily reader, the folklore pages and the songs against the bundled content tree.
class TestReaders : public QObject
{
    Q_OBJECT

    std::shared_ptr<ContentHandler> m_handler;

    // QUrl::toPercentEncoding encodes the path's UTF-8 bytes but leaves "/?=&%." untouched, so the
    // path and query structure, and any escapes already present, pass through unchanged.
    ContentResponse get(const QString &path) const
    {
        ContentRequest r;
        r.method = "GET";
        r.target = QUrl::toPercentEncoding(path, "/?=&%.");
        return m_handler->handle(r);
    }

    // Returns the GBK-decoded text of the first <title>, or an empty string when there is none.
    // The regex is static so it is compiled once across all calls.
    static QString titleOf(const ContentResponse &r)
    {
        static const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
        return title.match(fromGbk(r.body)).captured(1);
    }

    // Returns stdout only on a clean exit. A timeout or a non-zero exit returns "failed: " plus
    // stderr, which makes the caller's comparison fail with the CLI's message visible.
    static QString cli(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli"), args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QStringLiteral("failed: ") + QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    // An empty bundled directory means the content tree was not found. The song endpoints must be
    // registered before the play-page tests send their requests.
    void initTestCase()
    {
        const QString root = bundledContentDirectory();
        QVERIFY(!root.isEmpty());
        m_handler = std::make_shared<ContentHandler>(root);
        addSongEndpoints(*m_handler);
    }

    // Every row of every list, every menu page and every song answers with a titled page or its audio.
    void everyPageIsServed()
    {
        // The check lambda counts every request and collects failures instead of stopping at the
        // first one. At most ten are reported at the end.
        QStringList failures;
        int pages = 0;
        const auto check = [&](const QString &what, const QString &path) {
            ++pages;
            const ContentResponse r = get(path);
            if (r.status != 200 || !r.contentType.startsWith("text/html") || titleOf(r).isEmpty())
                failures << what + QStringLiteral(" ") + path + QStringLiteral(" -> ") + QString::number(r.status);
        };
        for (const ReaderList &list : readerLists()) {
            const QList<ReaderRow> rows = readerRows(list.name);
            QVERIFY2(!rows.isEmpty(), qPrintable(list.name));
            for (const ReaderRow &row : rows)
                check(list.name, readerPagePath(list.folder, row.file));
        }
        for (const FolkloreArticle &a : folkloreArticles() + fortuneArticles())
            check(a.title, a.path);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 10).join(QLatin1Char('\n'))));
        // The lower bound makes the test fail if the lists come back much shorter than the bundled
        // catalogue, even when every page they do list is served.
        QVERIFY(pages > 800);

        int songs = 0;
        for (const SongList &list : songLists()) {
            for (const QString &file : list.files) {
                ++songs;
                const QString folder = QStringLiteral("/P20111229") + list.folder + QLatin1Char('/');
                const ContentResponse audio = get(folder + file);
                QCOMPARE(audio.status, 200);
                QCOMPARE(audio.contentType, QByteArray("audio/mpeg"));
                // An MP3 body must start either with an ID3 tag or with a 0xFF frame-sync byte.
                QVERIFY(audio.body.startsWith("ID3") || quint8(audio.body.at(0)) == 0xFF);
                ContentRequest play;
                play.method = "GET";
                // songPlayPath already returns a percent-encoded address, so it is sent as raw
                // bytes instead of through get, which would encode it again.
                play.target = songPlayPath(list, songCaption(file)).toUtf8();
                const ContentResponse page = m_handler->handle(play);
                QVERIFY2(page.status == 200, qPrintable(QString::fromLatin1(play.target)));
                QCOMPARE(titleOf(page), songCaption(file));
                QVERIFY(fromGbk(page.body).contains(QStringLiteral(" loop")));
                // The page's audio source resolves to the same file.
                static const QRegularExpression src(QStringLiteral("src=\"([^\"]+)\""));
                // The src attribute is resolved against the list's folder, and fetching it must
                // return exactly the bytes of the direct audio request.
                const QString source = src.match(fromGbk(page.body)).captured(1);
                ContentRequest fetch;
                fetch.method = "GET";
                fetch.target = (folder + source).toUtf8();
                QCOMPARE(m_handler->handle(fetch).body, audio.body);
            }
        }
        QVERIFY(songs >= 10);
        QCOMPARE(songList(QStringLiteral("经典儿歌一")).files.value(0), QStringLiteral("两只老虎.mp3"));
    }

    // Each target must get a 404 whose body has no audio element, no script and no "Lumio]". The
    // rows cover parent-folder escapes (plain, encoded and with backslashes), an absolute path, a
    // song name outside the music folder, a name with markup, a missing u parameter, and an .mp3
    // sent to wmaplay.asp.
    void playPageKeepsToItsFolder_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("parent") << QByteArray("/P20111229/music/play.asp?u=../ver/ver.txt");
        QTest::newRow("encoded parent") << QByteArray("/P20111229/music/play.asp?u=%2E%2E%2F%2E%2E%2Fver%2Fver.txt");
        QTest::newRow("absolute") << QByteArray("/P20111229/music/play.asp?u=/etc/passwd");
        QTest::newRow("backslash") << QByteArray("/P20111229/music/play.asp?u=..%5C..%5Cver%5Cver.txt");
        QTest::newRow("other folder's song") << QByteArray("/P20111229/music/play.asp?u=%C9%FA%C8%D5%BF%EC%C0%D6.mp3");
        QTest::newRow("wrong extension") << QByteArray("/P20111229/music/wmaplay.asp?u=%C1%BD%D6%BB%C0%CF%BB%A2.mp3");
        QTest::newRow("missing") << QByteArray("/P20111229/music2/play.asp");
        QTest::newRow("markup") << QByteArray("/P20111229/music/play.asp?u=%3Cscript%3E.mp3");
    }
    void playPageKeepsToItsFolder()
    {
        QFETCH(QByteArray, target);
        ContentRequest r;
        r.method = "GET";
        r.target = target;
        const ContentResponse page = m_handler->handle(r);
        QCOMPARE(page.status, 404);
        QVERIFY(!page.body.contains("<audio"));
        QVERIFY(!page.body.contains("<script"));
        QVERIFY(!page.body.contains("Lumio]"));
    }

    // songCaption removes only the last extension, whatever its case: "a.mp3.Wma" keeps ".mp3".
    // songPlayPath picks play.asp for the .MP3 file and wmaplay.asp for the .wma file. It also
    // writes the extension in lower case (".mp3" for "两只老虎.MP3") after the percent-encoded name.
    void songAddresses()
    {
        const SongList list{QStringLiteral("经典儿歌一"),
                            QStringLiteral("/music"),
                            {QStringLiteral("两只老虎.MP3"), QStringLiteral("摇篮.wma")}};
        QCOMPARE(songCaption(QStringLiteral("两只老虎.MP3")), QStringLiteral("两只老虎"));
        QCOMPARE(songCaption(QStringLiteral("a.mp3.Wma")), QStringLiteral("a.mp3"));
        QCOMPARE(songPlayPath(list, QStringLiteral("两只老虎")),
                 QStringLiteral("/P20111229/music/play.asp?u=%C1%BD%D6%BB%C0%CF%BB%A2.mp3"));
        QCOMPARE(songPlayPath(list, QStringLiteral("摇篮")),
                 QStringLiteral("/P20111229/music/wmaplay.asp?u=%D2%A1%C0%BA.wma"));
        QCOMPARE(songList(QStringLiteral("英文儿歌二")).folder, QStringLiteral("/music2"));
        QCOMPARE(songList(QStringLiteral("睡前故事")).folder, QStringLiteral("/music3/睡前故事"));
    }

    // The titles run from day 1 to day 365 across only 364 rows, because day 211 has none:
    // rows[209] is day 210 and rows[210] is day 212. The file number is always 364 minus the row
    // index, so it is unaffected by that gap: 364 for row 0, 155 for row 209, 154 for row 210 and
    // 1 for row 363.
    void dailyList()
    {
        const QList<ReaderRow> rows = readerRows(dailyListName());
        QCOMPARE(rows.size(), 364);
        QCOMPARE(rows.first().title, QStringLiteral("育儿知识天天读_第1天"));
        QCOMPARE(rows.first().file, QStringLiteral("2009_05_09_364.htm"));
        QCOMPARE(rows[209].file, QStringLiteral("2009_05_09_155.htm"));
        QCOMPARE(rows[210].title, QStringLiteral("育儿知识天天读_第212天"));
        QCOMPARE(rows[210].file, QStringLiteral("2009_05_09_154.htm"));
        QCOMPARE(rows.last().title, QStringLiteral("育儿知识天天读_第365天"));
        QCOMPARE(rows.last().file, QStringLiteral("2009_05_09_1.htm"));
    }

    // Every day page states the baby's age for that day and names the month whose text it shows: a baby of
    // 360 days is in its twelfth month, not its thirteenth, and has not had its first birthday.
    void dailyPagesStateTheAge()
    {
        // n comes from the title, days is n−1 and month is floor(days / 30.4375) + 1. For day 365,
        // days = 364 and 364 / 30.4375 ≈ 11.96, giving month 12. For day 32, 31 / 30.4375 ≈ 1.02,
        // giving month 2.
        static const QRegularExpression title(QStringLiteral("_第(\\d+)天$"));
        static const QRegularExpression age(QStringLiteral("<p class=\"age\">([^<]+)</p>"));
        QStringList failures;
        const QList<ReaderRow> rows = readerRows(dailyListName());
        for (const ReaderRow &row : rows) {
            const int n = title.match(row.title).captured(1).toInt();
            // All day pages are fetched from the page1 folder.
            const QString page = fromGbk(get(readerPagePath(QStringLiteral("page1"), row.file)).body);
            const QString sentence = age.match(page).captured(1);
            const int days = n - 1;
            const int month = int(days / (365.25 / 12)) + 1; // the month of life, by the average calendar month
            const QString inMonth = QStringLiteral("第%1个月").arg(month);
            const bool ok = !sentence.isEmpty() && sentence.contains(QStringLiteral("第%1天").arg(n)) &&
                            (n == 1 ? sentence.contains(QStringLiteral("出生当天"))
                                    : sentence.contains(QStringLiteral("出生满%1天").arg(days))) &&
                            sentence.contains(QStringLiteral("处在") + inMonth) &&
                            page.contains(QStringLiteral("本页是") + inMonth + QStringLiteral("的文章")) &&
                            !page.contains(QStringLiteral("第13个月")) && !sentence.contains(QStringLiteral("周岁")) &&
                            !sentence.contains(QStringLiteral("满12个月"));
            if (!ok)
                failures << row.title + QStringLiteral(": ") + sentence;
        }
        QCOMPARE(rows.size(), 364);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 5).join(QLatin1Char('\n'))));
    }

    // d is the baby's age in days, since birth is today minus d. Ages 0 and below, and 365 and
    // above, give row -1, so row 0 (day 1) is never picked. Up to 210 the row equals d, except
    // that d = 210 falls back to row 209 because day 211 has no row. From 211 on, the row is d −
    // 1, so 300 gives row 299 (day 301).
    void dailyPickByBabyDay_data()
    {
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::newRow("born today") << 0 << -1 << QString();
        QTest::newRow("future birth") << -5 << -1 << QString();
        QTest::newRow("one day") << 1 << 1 << QStringLiteral("育儿知识天天读_第2天");
        QTest::newRow("day 210") << 209 << 209 << QStringLiteral("育儿知识天天读_第210天");
        QTest::newRow("day 211 shows 210") << 210 << 209 << QStringLiteral("育儿知识天天读_第210天");
        QTest::newRow("day 212") << 211 << 210 << QStringLiteral("育儿知识天天读_第212天");
        QTest::newRow("300 days old") << 300 << 299 << QStringLiteral("育儿知识天天读_第301天");
        QTest::newRow("day 365") << 364 << 363 << QStringLiteral("育儿知识天天读_第365天");
        QTest::newRow("past the list") << 365 << -1 << QString();
    }
    void dailyPickByBabyDay()
    {
        QFETCH(int, d);
        QFETCH(int, row);
        QFETCH(QString, title);
        const QList<ReaderRow> rows = readerRows(dailyListName());
        // A fixed "today" makes the birth dates, and so the picks, the same on every run.
        const QDate today(2026, 3, 1);
        const DailyPick pick = dailyPick(rows, today.addDays(-d), today);
        QCOMPARE(pick.d, d);
        QCOMPARE(pick.row, row);
        if (row >= 0)
            QCOMPARE(rows[row].title, title);
        // The CLI must print the same d, row and title as dailyPick. When row is -1 the title must
        // come back empty.
        const QString line = cli({QStringLiteral("daily-row"), today.addDays(-d).toString(Qt::ISODate),
                                  QStringLiteral("--today"), today.toString(Qt::ISODate)});
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("d")).toInt(), d);
        QCOMPARE(o.value(QStringLiteral("row")).toInt(), row);
        QCOMPARE(o.value(QStringLiteral("title")).toString(), title);
    }

    // Unknown menu items map to an empty list name. parseReaderRows splits at CRLF, drops lines
    // without '|' and splits only at the first '|', so "乙|b|c.htm" keeps "b|c.htm" as its file.
    // validReaderRow keeps a stored index only when it lies in [0, count): (3,10)→3, while
    // (10,10), (-1,10) and (0,0) all give 0.
    void listsAndMenuItems()
    {
        QCOMPARE(readerListForMenuItem(QStringLiteral("取名趣谈")), QStringLiteral("取名知识"));
        QCOMPARE(readerListForMenuItem(QStringLiteral("家庭教育知识三")), QStringLiteral("家庭教育知识3"));
        QCOMPARE(readerListForMenuItem(QStringLiteral("宝宝潜能开发")), QStringLiteral("潜能开发"));
        QCOMPARE(readerListForMenuItem(QStringLiteral("母乳喂养")), QStringLiteral("母乳喂养"));
        QCOMPARE(readerListForMenuItem(QStringLiteral("家庭教育知识六")), QString());
        QCOMPARE(readerRows(QStringLiteral("取名知识")).first().file, QStringLiteral("2009_05_09_398.htm"));
        QCOMPARE(readerRows(QStringLiteral("育儿知识月月读")).first().title, QStringLiteral("新生儿育儿方案"));
        QCOMPARE(readerPagePath(QStringLiteral("page2"), QStringLiteral("a.htm")),
                 QStringLiteral("/P20111229/page2/a.htm"));
        const QList<ReaderRow> parsed = parseReaderRows(QStringLiteral("甲|a.htm\r\n无竖线\r\n乙|b|c.htm\r\n"));
        QCOMPARE(parsed.size(), 2);
        QCOMPARE(parsed[1].file, QStringLiteral("b|c.htm"));
        const std::tuple<int, int, int> rowCases[] = {{3, 10, 3}, {10, 10, 0}, {-1, 10, 0}, {0, 0, 0}};
        for (const auto &[stored, count, row] : rowCases)
            QCOMPARE(validReaderRow(stored, count), row);

        // reader-list prints one JSON line per row of the named list. The first line is compared
        // as text, so the key order title then file is fixed.
        const QStringList lines = cli({QStringLiteral("reader-list"), QStringLiteral("取名知识")})
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), readerRows(QStringLiteral("取名知识")).size());
        QCOMPARE(lines.first(), QStringLiteral(R"x({"title":"如何为新生儿取名(必看)","file":"2009_05_09_398.htm"})x"));
    }
};

QTEST_GUILESS_MAIN(TestReaders)
#include "tst_readers.moc"
