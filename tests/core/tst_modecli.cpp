/*
 * Runs the built lumio-cli as a child process for its nickname and English-name commands, then
 * checks exit codes, stderr text and the JSON lines it prints. Each test slot calls run, which
 * points XDG_DATA_HOME and XDG_CONFIG_HOME at subfolders of one QTemporaryDir owned by the
 * fixture, so every run in the class shares that folder and leaves the user's own data alone.
 * Standard output is split into non-empty lines, and json parses each line as one object. In the
 * listing commands the last line is a summary whose rows field must equal the number of item
 * lines. initTestCase stops the whole run if the binary is missing.
 */
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The nickname and English-name commands of the built lumio-cli, with the data folders in a temporary folder.
class TestModeCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    // Outcome of one child process: exitCode stays -1 and both texts stay empty when the process
    // does not finish in time.
    struct Run
    {
        int exitCode = -1;
        // Standard output split on newlines with empty parts dropped, so a trailing newline adds
        // no empty last entry and last() is the final printed line.
        QStringList lines;
        QString err;
    };

    // Starts lumio-cli with args and blocks for up to 30 seconds; every other environment variable
    // is inherited from the test process.
    Run run(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli"), args);
        // On timeout the default Run is returned, so the exit-code comparisons in the callers fail
        // instead of reading partial output.
        if (!p.waitForFinished(30000))
            return {};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Builds the argument list from UTF-8 literals so that Chinese arguments such as 王 reach the
    // process intact.
    static QStringList args(std::initializer_list<const char *> words)
    {
        QStringList out;
        for (const char *w : words)
            out.append(QString::fromUtf8(w));
        return out;
    }

    // A line that is not a JSON object yields an empty QJsonObject, whose values then read as 0 or
    // as empty strings and fail the comparisons.
    static QJsonObject json(const QString &line) { return QJsonDocument::fromJson(line.toUtf8()).object(); }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli")), "lumio-cli not built");
    }

    // Each row is a malformed command line: no --kind, the --kind value zz, no surname, no
    // nickname text, two words for ename-number, gender boy and a non-numeric --max.
    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nicknames without kind") << args({"nicknames", "--surname", "王"});
        QTest::newRow("nicknames bad kind") << args({"nicknames", "--surname", "王", "--kind", "zz"});
        QTest::newRow("nicknames no surname") << args({"nicknames", "--kind", "aa"});
        QTest::newRow("nickname no text") << args({"nickname", "--surname", "王"});
        QTest::newRow("ename-number two words") << args({"ename-number", "a", "b"});
        QTest::newRow("ename-search bad gender") << args({"ename-search", "--given", "晴", "--gender", "boy"});
        QTest::newRow("ename-search bad max")
            << args({"ename-search", "--given", "晴", "--gender", "male", "--max", "x"});
    }
    // Every malformed call must exit with 2 and print text beginning with usage: on stderr; exit 1
    // is kept for input the command understood but refused.
    void badArguments()
    {
        QFETCH(QStringList, args);
        const Run r = run(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.startsWith(QStringLiteral("usage:")));
    }

    void nicknames()
    {
        // The list for surname 王 and kind er ends with a summary object whose lines field must be
        // 904 and whose rows field must count the item lines before it.
        const Run r = run(args({"nicknames", "--surname", "王", "--kind", "er", "--given", "王明月"}));
        QCOMPARE(r.exitCode, 0);
        const QJsonObject last = json(r.lines.last());
        QCOMPARE(last.value(u"lines").toInt(), 904);
        QCOMPARE(last.value(u"rows").toInt(), r.lines.size() - 1);
        bool found = false;
        // Item lines are numbered from 1 in output order, and 明儿 must be among them.
        for (int i = 0; i + 1 < r.lines.size(); ++i) {
            const QJsonObject row = json(r.lines[i]);
            QCOMPARE(row.value(u"no").toInt(), i + 1);
            QCOMPARE(row.value(u"luck").toInt(), row.value(u"total").toInt()); // 王 never passes 81 here
            found = found || row.value(u"nickname").toString() == QStringLiteral("明儿");
        }
        QVERIFY(found);

        // The space in 贝 贝 is dropped, so the nickname is 贝贝 and comes back as a single row
        // numbered 1 with strokes 7+7=14, a total of 18 and luck equal to total.
        const Run one = run(args({"nickname", "--surname", "王", "贝 贝"}));
        QCOMPARE(one.exitCode, 0);
        QCOMPARE(one.lines.size(), 1);
        const QJsonObject bei = json(one.lines.first());
        QCOMPARE(bei.value(u"no").toInt(), 1);
        QCOMPARE(bei.value(u"nickname").toString(), QStringLiteral("贝贝"));
        QCOMPARE(bei.value(u"pinyin").toString(), QStringLiteral("bei bei "));
        QCOMPARE(bei.value(u"elements").toString(), QStringLiteral("水水"));
        QCOMPARE(bei.value(u"strokes").toString(), QStringLiteral("7+7=14"));
        QCOMPARE(bei.value(u"total").toInt(), 18);
        QCOMPARE(bei.value(u"luck").toInt(), 18);
        QCOMPARE(bei.value(u"class").toString(), QStringLiteral("大吉"));
        QCOMPARE(bei.value(u"rank").toInt(), 6);
        // A Latin letter in the nickname is refused with exit 1, and the error text names the
        // letter.
        const Run bad = run(args({"nickname", "--surname", "王", "贝b"}));
        QCOMPARE(bad.exitCode, 1);
        QVERIFY(bad.err.contains(QStringLiteral("b")));
    }

    void englishNumber()
    {
        // For aa the command reports sum 2, start 2 and number 3 with class 大吉, and the title
        // repeats the name as typed.
        const Run r = run(args({"ename-number", "aa"}));
        QCOMPARE(r.exitCode, 0);
        const QJsonObject n = json(r.lines.first());
        QCOMPARE(n.value(u"sum").toInt(), 2);
        QCOMPARE(n.value(u"start").toInt(), 2);
        QCOMPARE(n.value(u"number").toInt(), 3);
        QCOMPARE(n.value(u"class").toString(), QStringLiteral("大吉"));
        QCOMPARE(n.value(u"title").toString(), QStringLiteral("您用英文名aa测得结果如下"));
        // A name with no Latin letters fails with exit 1 and a fixed message that asks for English
        // letters.
        const Run none = run(args({"ename-number", "安娜"}));
        QCOMPARE(none.exitCode, 1);
        QCOMPARE(none.err.trimmed(), QStringLiteral("您输入的英文名有误，请输入英文字母（如 Jenny）"));
    }

    void englishSearch()
    {
        // The page is written to a path inside m_home, so the files it leaves can be checked
        // afterwards.
        const QString page = m_home.filePath(QStringLiteral("ename.htm"));
        const Run r =
            run(args({"ename-search", "--given", "晴", "--gender", "female", "--max", "5", "--page"}) << page);
        QCOMPARE(r.exitCode, 0);
        // The first line is a header: given name 晴 gives key1 ch and key2 q, and female adds xb=女
        // to the search address.
        const QJsonObject head = json(r.lines.first());
        QCOMPARE(head.value(u"key1").toString(), QStringLiteral("ch"));
        QCOMPARE(head.value(u"key2").toString(), QStringLiteral("q"));
        QVERIFY(
            head.value(u"address").toString().endsWith(QStringLiteral("/ename/search123.asp?key1=ch&key2=q&xb=女")));
        // Output is a header, the names and a summary, so rows equals the line count minus 2; more
        // than 3 lines means at least two names came back.
        QCOMPARE(json(r.lines.last()).value(u"rows").toInt(), r.lines.size() - 2);
        QVERIFY(r.lines.size() > 3);
        for (int i = 1; i + 1 < r.lines.size(); ++i) {
            const QString name = json(r.lines[i]).value(u"name").toString();
            // Each name must fit the --max of 5 characters and start with Ch or Q, the keys with
            // their first letter capitalised.
            QVERIFY2(name.size() <= 5 && (name.startsWith(QStringLiteral("Ch")) || name.startsWith(QLatin1Char('Q'))),
                     qPrintable(name));
        }
        QVERIFY(QFile::exists(page));
        // backpic2.gif must appear beside the saved page.
        QVERIFY(QFile::exists(m_home.filePath(QStringLiteral("backpic2.gif"))));

        // Port 1 on the loopback address is used as a server where nothing is expected to listen;
        // the command must exit with 1 and report the failed connection.
        const Run dead =
            run(args({"ename-search", "--given", "晴", "--gender", "male", "--data-server", "http://127.0.0.1:1"}));
        QCOMPARE(dead.exitCode, 1);
        QVERIFY(dead.err.contains(QStringLiteral("连接服务器失败")));
    }
};

QTEST_GUILESS_MAIN(TestModeCli)
#include "tst_modecli.moc"
