// The poetry commands of the built lumio-cli on a small fixture corpus, with the data directory in a temporary
// folder.
#include "base/GbkText.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each row is one tab-separated poem record: id, collection, dynasty, poet, title, a 0/1 field,
// source ref, then the text, whose lines are separated by '|'. The ids are 1, 2 and 5, so id 3 is
// absent; the "unknown poem" row of badArguments relies on that gap. 明月 appears in poem 1 (举头望明月)
// and poem 5 (明月照高楼) but not in poem 2, which is where searchAndPoem's counts come from.
const char16_t *fixture[] = {
    u"1\t全唐诗\t唐\t李白\t静夜思\t1\tquantangshi/"
    u"poet.tang.0.json#1\t床前看月光，疑是地上霜。|举头望明月，低头思故乡。",
    u"2\t全唐诗\t唐\t李白\t望庐山瀑布\t0\tquantangshi/"
    u"poet.tang.0.json#2\t日照香炉生紫烟，遥看瀑布挂前川。|飞流直下三千尺，疑是银河落九天。",
    u"5\t全唐诗\t唐\t杜甫\t梦李白\t1\tquantangshi/poet.tang.0.json#5\t明月照高楼，思远人不归。",
};

} // namespace

// Both temporary folders live as long as the test object, so every slot runs against the same
// fixture and the same user data. poem-pick state written by one run is seen by the next, and
// pickList depends on that within its own sequence of calls.
class TestPoetryCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // The CLI finds poetry/poems.txt under this folder through LUMIO_CONTENT_DIR. m_home is passed
    // as XDG_DATA_HOME, so anything the CLI saves, such as the pick list, goes there and is
    // removed with the folder.
    QTemporaryDir m_content;

    // Outcome of one CLI run. The default exitCode of -1 is what a timed-out run reports, so it
    // can never match the 0, 1 or 2 the tests expect.
    struct Run
    {
        int exitCode = -1;
        // One entry per non-empty stdout line, trailing summary line included. A line that is not
        // a JSON object becomes an empty object rather than being skipped, so the line counts
        // still match the raw output.
        QList<QJsonObject> lines;
        QString out;
        QString err;
    };

    // Starts lumio-cli with the two temporary folders injected into a copy of the system
    // environment, waits for it to finish, and returns its exit code and both output streams.
    Run run(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path());
        env.insert(QStringLiteral("LUMIO_CONTENT_DIR"), m_content.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli"), args);
        // Gives up after 30 seconds and returns a default Run, so a hung CLI fails the comparisons
        // instead of blocking the test.
        if (!p.waitForFinished(30000))
            return {};
        Run r{p.exitCode(),
              {},
              QString::fromUtf8(p.readAllStandardOutput()),
              QString::fromUtf8(p.readAllStandardError())};
        // SkipEmptyParts drops the empty piece after the final newline, so a run with N printed
        // lines yields exactly N entries.
        for (const QString &line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            r.lines.append(QJsonDocument::fromJson(line.toUtf8()).object());
        return r;
    }

private slots:
    // Fails the whole test case when the CLI binary is absent. Otherwise it writes the fixture
    // rows, joined by newlines and encoded as GBK, to poetry/poems.txt.
    void initTestCase()
    {
        QVERIFY2(QFile::exists(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli")), "lumio-cli not built");
        // The poetry subfolder must exist before writeGbkFile can create the file inside it.
        QDir(m_content.path()).mkpath(QStringLiteral("poetry"));
        QStringList lines;
        for (const char16_t *l : fixture)
            lines.append(QString::fromUtf16(l));
        QVERIFY(
            lumio::writeGbkFile(m_content.filePath(QStringLiteral("poetry/poems.txt")), lines.join(QLatin1Char('\n'))));
    }

    // With --limit 1 the search prints one match line and then a summary line. The summary still
    // counts both matching poems and lines (poems 1 and 5) while reporting shown 1. It is compared
    // as raw text, so its key order and compact formatting are fixed.
    void searchAndPoem()
    {
        Run r = run(
            {QStringLiteral("poem-search"), QStringLiteral("--limit"), QStringLiteral("1"), QStringLiteral("明月")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.lines.size(), 2);
        QCOMPARE(r.lines[0].value(QStringLiteral("id")).toInt(), 1);
        QCOMPARE(r.lines[0].value(QStringLiteral("line")).toString(), QStringLiteral("举头望明月"));
        QCOMPARE(r.lines[0].value(QStringLiteral("ref")).toString(), QStringLiteral("quantangshi/poet.tang.0.json#1"));
        QCOMPARE(r.out.split(QLatin1Char('\n')).at(1),
                 QStringLiteral(R"({"query":"明月","poems":2,"lines":2,"shown":1})"));

        // poem 1 splits its two text lines at the punctuation into four five-character clauses for
        // grid. The text array keeps the original '|'-separated lines with their punctuation.
        r = run({QStringLiteral("poem"), QStringLiteral("1")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.lines.size(), 1);
        const QJsonObject p = r.lines[0];
        QCOMPARE(p.value(QStringLiteral("source")).toString(), QStringLiteral("李白《 静夜思 》"));
        QCOMPARE(p.value(QStringLiteral("grid")).toArray().toVariantList().size(), 4);
        QCOMPARE(p.value(QStringLiteral("grid")).toArray().at(0).toString(), QStringLiteral("床前看月光"));
        QCOMPARE(p.value(QStringLiteral("ticked")).toString(), QStringLiteral("月光地霜举望明思乡"));
        QCOMPARE(p.value(QStringLiteral("text")).toArray().at(1).toString(),
                 QStringLiteral("举头望明月，低头思故乡。"));

        // Three rows come back, and the third is poem 5 by 杜甫. In that fixture row, 李白 appears
        // only in the title.
        r = run({QStringLiteral("poet-poems"), QStringLiteral("李白")});
        QCOMPARE(r.lines.size(), 3);
        QCOMPARE(r.lines[2].value(QStringLiteral("poet")).toString(), QStringLiteral("杜甫"));
    }

    // For poem 1 the summary reports 81 pairs and 72 names, which are 9×9 and 9×8 for the nine
    // characters in ticked. The 72 name lines plus the summary give 73 lines, and at(72) is that
    // summary.
    void names()
    {
        Run r =
            run({QStringLiteral("poem-names"), QStringLiteral("1"), QStringLiteral("--surname"), QStringLiteral("孙")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.lines.size(), 73);
        QCOMPARE(r.out.split(QLatin1Char('\n')).at(72),
                 QStringLiteral(R"({"ticked":"月光地霜举望明思乡","pairs":81,"names":72})"));
        const QJsonObject first = r.lines[0];
        QCOMPARE(first.value(QStringLiteral("n")).toInt(), 1);
        QVERIFY(first.value(QStringLiteral("name")).toString().startsWith(QStringLiteral("孙")));
        QCOMPARE(first.value(QStringLiteral("source")).toString(), QStringLiteral("李白《 静夜思 》"));

        // Restricting to 望月 leaves the two orders 孙望月 and 孙月望 plus the summary. Each excerpt lists
        // the clause holding the name's first character, then the clause holding its second. For
        // 孙望月: 望 → 举头望明月, then 月 → 床前看月光.
        r = run({QStringLiteral("poem-names"), QStringLiteral("1"), QStringLiteral("--surname"), QStringLiteral("孙"),
                 QStringLiteral("--chars"), QStringLiteral("望月")});
        QCOMPARE(r.lines.size(), 3);
        for (int i = 0; i < 2; ++i) {
            const QString name = r.lines[i].value(QStringLiteral("name")).toString();
            QCOMPARE(r.lines[i].value(QStringLiteral("excerpt")).toString(),
                     name == QStringLiteral("孙望月") ? QStringLiteral("举头望明月 床前看月光")
                                                      : QStringLiteral("床前看月光 举头望明月"));
        }
        // With --same-line a pair is kept only when both characters share a clause. 望 and 光 share
        // none, so neither order of that pair appears.
        r = run({QStringLiteral("poem-names"), QStringLiteral("1"), QStringLiteral("--surname"), QStringLiteral("孙"),
                 QStringLiteral("--chars"), QStringLiteral("望月光"), QStringLiteral("--same-line")});
        QCOMPARE(r.lines.size(), 5); // 望月 and 月望 (举头望明月), 月光 and 光月 (床前看月光)
    }

    // Exercises the pick list kept under m_home: list, add, duplicate add, page, delete, repeated
    // delete, clear. Each step depends on the state left by the one before.
    void pickList()
    {
        Run r = run(
            {QStringLiteral("poem-pick"), QStringLiteral("list"), QStringLiteral("--surname"), QStringLiteral("孙")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.lines.size(), 0); // the sample rows the file carries are not the user's names

        const QStringList add{QStringLiteral("poem-pick"), QStringLiteral("add"),    QStringLiteral("--surname"),
                              QStringLiteral("孙"),        QStringLiteral("--name"), QStringLiteral("孙明霜"),
                              QStringLiteral("--id"),      QStringLiteral("1")};
        r = run(add);
        QCOMPARE(r.exitCode, 0);
        // The whole stdout is compared, one JSON line with its trailing newline, so the message
        // text and key order are fixed.
        QCOMPARE(r.out, QStringLiteral(R"({"added":true,"message":"成功加入自选列表 [孙明霜]"})") + QLatin1Char('\n'));
        r = run(add);
        QCOMPARE(r.out,
                 QStringLiteral(R"({"added":false,"message":"自选列表中已经存在此名 [孙明霜]"})") + QLatin1Char('\n'));
        r = run(
            {QStringLiteral("poem-pick"), QStringLiteral("list"), QStringLiteral("--surname"), QStringLiteral("孙")});
        QCOMPARE(r.lines.size(), 1);
        QCOMPARE(r.lines[0].value(QStringLiteral("label")).toString(), QStringLiteral("自选 1"));
        QCOMPARE(r.lines[0].value(QStringLiteral("excerpt")).toString(), QStringLiteral("举头望明月 疑是地上霜"));
        QCOMPARE(r.lines[0].value(QStringLiteral("source")).toString(), QStringLiteral("李白《 静夜思 》"));
        // The CLI reports the entry id as a JSON string, distinct from the poem id 1 passed to
        // add. The same string is later passed back to delete.
        const QString id = r.lines[0].value(QStringLiteral("id")).toString();
        QCOMPARE(id, QStringLiteral("34"));

        // The page command reports the path of a written file in the first line's file field. If
        // no line came back, value(0) gives an empty object and the open fails instead of
        // crashing. The file is read back as GBK.
        r = run({QStringLiteral("poem-pick"), QStringLiteral("page"), QStringLiteral("28"), QStringLiteral("--surname"),
                 QStringLiteral("孙")});
        QCOMPARE(r.exitCode, 0);
        QFile page(r.lines.value(0).value(QStringLiteral("file")).toString());
        QVERIFY(page.open(QIODevice::ReadOnly));
        QCOMPARE(lumio::fromGbk(page.readAll()).count(QStringLiteral("<font color=red ><b>月</b></font>")), 2);

        r = run({QStringLiteral("poem-pick"), QStringLiteral("delete"), id, QStringLiteral("--surname"),
                 QStringLiteral("孙")});
        QCOMPARE(r.exitCode, 0);
        // Deleting an id that is already gone exits with 1, unlike the usage errors in
        // badArguments, which exit with 2.
        r = run({QStringLiteral("poem-pick"), QStringLiteral("delete"), id, QStringLiteral("--surname"),
                 QStringLiteral("孙")});
        QCOMPARE(r.exitCode, 1);
        r = run(
            {QStringLiteral("poem-pick"), QStringLiteral("clear"), QStringLiteral("--surname"), QStringLiteral("孙")});
        QCOMPARE(r.exitCode, 0);
        r = run(
            {QStringLiteral("poem-pick"), QStringLiteral("list"), QStringLiteral("--surname"), QStringLiteral("孙")});
        QCOMPARE(r.lines.size(), 0);
    }

    // Each row is an invocation the CLI must reject as a usage error. "chars not in poem" and
    // "pick foreign char" use 花, which poem 1 does not contain. "chars empty" passes an empty
    // argument after --chars, and "poem 3" hits the missing fixture id.
    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("search latin") << QStringList{QStringLiteral("poem-search"), QStringLiteral("abc")};
        QTest::newRow("pair of three") << QStringList{QStringLiteral("poem-search"), QStringLiteral("--pair"),
                                                      QStringLiteral("明月光")};
        QTest::newRow("limit") << QStringList{QStringLiteral("poem-search"), QStringLiteral("--limit"),
                                              QStringLiteral("x"), QStringLiteral("明")};
        QTest::newRow("poem 0") << QStringList{QStringLiteral("poem"), QStringLiteral("0")};
        QTest::newRow("unknown poem") << QStringList{QStringLiteral("poem"), QStringLiteral("3")};
        QTest::newRow("no surname") << QStringList{QStringLiteral("poem-names"), QStringLiteral("1")};
        const QStringList names1{QStringLiteral("poem-names"), QStringLiteral("1"), QStringLiteral("--surname"),
                                 QStringLiteral("孙"), QStringLiteral("--chars")};
        QTest::newRow("chars latin") << names1 + QStringList{QStringLiteral("xyz")};
        QTest::newRow("chars emoji") << names1 + QStringList{QStringLiteral("月😀")};
        QTest::newRow("chars not in poem") << names1 + QStringList{QStringLiteral("月花")};
        QTest::newRow("chars empty") << names1 + QStringList{QString()};
        QTest::newRow("pick gender") << QStringList{QStringLiteral("poem-pick"), QStringLiteral("list"),
                                                    QStringLiteral("--surname"), QStringLiteral("孙"),
                                                    QStringLiteral("--gender"),  QStringLiteral("x")};
        QTest::newRow("pick foreign char") << QStringList{
            QStringLiteral("poem-pick"), QStringLiteral("add"),    QStringLiteral("--surname"), QStringLiteral("孙"),
            QStringLiteral("--name"),    QStringLiteral("孙望花"), QStringLiteral("--id"),      QStringLiteral("1")};
    }
    // A rejected invocation must exit with 2, print nothing on stdout and explain itself on
    // stderr, so no partial JSON reaches a consumer.
    void badArguments()
    {
        QFETCH(QStringList, args);
        const Run r = run(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPoetryCli)
#include "tst_poetrycli.moc"
