/*
 * Runs the built lumio-cli as a child process, with XDG_DATA_HOME pointed at a temporary folder so
 * its data stays isolated. The test reads each non-empty stdout line as one JSON object and checks
 * exit codes and fields. The favourites steps run in sequence against one list file, and each step
 * depends on the state the previous one left, so their order must be kept. The attributes and
 * charquery checks cover paging, the written HTML page and the input limit.
 */
#include "base/GbkText.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The favourites, attributes and character-query commands of the built lumio-cli, data in a temporary folder.
class TestDetailsCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    // An exitCode of -1 with no lines means the process did not finish in time.
    struct Run
    {
        int exitCode = -1;
        QList<QJsonObject> lines;
    };

    Run run(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli"), args);
        // Gives up after 30 seconds and returns the default Run.
        if (!p.waitForFinished(30000))
            return {};
        Run r{p.exitCode(), {}};
        // Blank lines are skipped; a line that is not a JSON object becomes an empty object, so
        // the lookups that follow see no fields.
        for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                r.lines.append(QJsonDocument::fromJson(line).object());
        return r;
    }

    // Always targets the list for surname 王 and gender boy, followed by any extra arguments.
    Run favourites(const QString &op, const QStringList &more = {})
    {
        return run(QStringList{QStringLiteral("favourites"), op, QStringLiteral("--surname"), QStringLiteral("王"),
                               QStringLiteral("--gender"), QStringLiteral("boy")} +
                   more);
    }

    // Where the boy list for 王 is expected under the temporary data home; 男 matches the boy gender
    // used by favourites().
    QString listPath() const { return m_home.filePath(QStringLiteral("Namora/Lumio/王_男_真_Name.txt")); }

private slots:
    void initTestCase()
    {
        // LUMIO_BINARY_DIR is fixed at build time, and every later test needs the binary.
        QVERIFY2(QFile::exists(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli")), "lumio-cli not built");
    }

    void favouritesCommands()
    {
        Run r = favourites(QStringLiteral("list"));
        QCOMPARE(r.exitCode, 0);
        // An empty list prints only its summary line.
        QCOMPARE(r.lines.size(), 1);
        QCOMPARE(r.lines[0].value(QStringLiteral("count")).toInt(), 0);
        QCOMPARE(r.lines[0].value(QStringLiteral("encoding")).toString(), QStringLiteral("none"));

        r = favourites(QStringLiteral("add"), {QStringLiteral("王明月")});
        QCOMPARE(r.lines.value(0).value(QStringLiteral("changed")).toBool(), true);
        r = favourites(QStringLiteral("add"), {QStringLiteral("王明")});
        QCOMPARE(r.lines.value(0).value(QStringLiteral("count")).toInt(), 2);
        r = favourites(QStringLiteral("add"), {QStringLiteral("王明")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.lines.value(0).value(QStringLiteral("changed")).toBool(), false);
        QCOMPARE(r.lines.value(0).value(QStringLiteral("op")).toString(), QStringLiteral("add"));
        QCOMPARE(r.lines.value(0).value(QStringLiteral("name")).toString(), QStringLiteral("王明"));
        r = favourites(QStringLiteral("remove"), {QStringLiteral("王明")});
        QCOMPARE(r.lines.value(0).value(QStringLiteral("changed")).toBool(), true);
        QCOMPARE(r.lines.value(0).value(QStringLiteral("count")).toInt(), 1);

        r = favourites(QStringLiteral("list"));
        // A list prints one line per name, then a summary line with the encoding and path.
        QCOMPARE(r.lines.size(), 2);
        QCOMPARE(r.lines[0].value(QStringLiteral("name")).toString(), QStringLiteral("王明月"));
        QCOMPARE(r.lines[1].value(QStringLiteral("encoding")).toString(), QStringLiteral("gb18030"));
        QCOMPARE(QDir::fromNativeSeparators(r.lines[1].value(QStringLiteral("path")).toString()), listPath());

        r = favourites(QStringLiteral("export"), {QStringLiteral("--attributes")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.lines.value(0).value(QStringLiteral("lines")).toInt(), 1);
        QFile exported(r.lines.value(0).value(QStringLiteral("path")).toString());
        QVERIFY(exported.fileName().endsWith(QStringLiteral("导出列表.txt")));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        // One short name gives one line of 10+24+20+20+20 = 94 columns once the CR LF is chopped.
        QCOMPARE(lumio::gbkLength(lumio::fromGbk(exported.readAll()).chopped(2)), 10 + 24 + 20 + 20 + 20);

        // A UTF-8 list from another program is listed as such.
        QFile f(listPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("王芳\n王伟\n").toUtf8());
        f.close();
        r = favourites(QStringLiteral("list"));
        // Two names plus the summary line.
        QCOMPARE(r.lines.size(), 3);
        QCOMPARE(r.lines[2].value(QStringLiteral("encoding")).toString(), QStringLiteral("utf-8"));

        r = favourites(QStringLiteral("clear"));
        QCOMPARE(r.lines.value(0).value(QStringLiteral("count")).toInt(), 0);
        // Clearing leaves a zero-byte file rather than removing it.
        QCOMPARE(QFileInfo(listPath()).size(), 0);

        // An unreadable list (a directory) is reported and left alone.
        QVERIFY(QFile::remove(listPath()));
        QVERIFY(QDir().mkpath(listPath()));
        r = favourites(QStringLiteral("add"), {QStringLiteral("王明")});
        // A refused operation exits with 1 and still reports the path.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.lines.value(0).contains(QStringLiteral("error")));
        QCOMPARE(QDir::fromNativeSeparators(r.lines.value(0).value(QStringLiteral("path")).toString()), listPath());
        QVERIFY(QFileInfo(listPath()).isDir());
        QVERIFY(QDir(listPath()).removeRecursively());

        // An unknown gender value exits with 2.
        QCOMPARE(run({QStringLiteral("favourites"), QStringLiteral("add"), QStringLiteral("--surname"),
                      QStringLiteral("王"), QStringLiteral("--gender"), QStringLiteral("x"), QStringLiteral("王明")})
                     .exitCode,
                 2);
    }

    void attributesCommand()
    {
        QStringList names;
        for (int i = 0; i < 26; ++i)
            names.append(QStringLiteral("王") + QChar(0x4E00 + 0x100 + i));
        const QString html = m_home.filePath(QStringLiteral("page.htm"));
        Run r = run({QStringLiteral("attributes"), QStringLiteral("--page"), QStringLiteral("2"),
                     QStringLiteral("--html"), html, names.join(QStringLiteral("  "))});
        QCOMPARE(r.exitCode, 0);
        // At 25 names per page, page 2 holds only the last name, followed by the paging line.
        QCOMPARE(r.lines.size(), 2);
        QCOMPARE(r.lines[0].value(QStringLiteral("name")).toString(), names.last());
        const QJsonObject paging = r.lines[1];
        QCOMPARE(paging.value(QStringLiteral("page")).toInt(), 2);
        QCOMPARE(paging.value(QStringLiteral("pages")).toInt(), 2);
        QCOMPARE(paging.value(QStringLiteral("prev")).toBool(), true);
        QCOMPARE(paging.value(QStringLiteral("next")).toBool(), false);
        QCOMPARE(paging.value(QStringLiteral("caption")).toString(),
                 QStringLiteral("查看各名字属性 (当前页 2 / 总页数 2) "));
        QFile page(html);
        QVERIFY(page.open(QIODevice::ReadOnly));
        // The HTML page is written as GBK and declares gb2312.
        QVERIFY(lumio::fromGbk(page.readAll()).contains(QStringLiteral("charset=gb2312")));

        r = run({QStringLiteral("attributes"), QStringLiteral("王明")});
        // Without --page or --html, the single row still reports counts: 4 + 8 = 12.
        QCOMPARE(r.lines[0].value(QStringLiteral("kangxi")).toString(), QStringLiteral("王(4)明(8)"));
        QCOMPARE(r.lines[0].value(QStringLiteral("kangxiTotal")).toInt(), 12);
    }

    void charqueryCommand()
    {
        Run r = run({QStringLiteral("charquery"), QStringLiteral("kangxi"), QStringLiteral("王 明a")});
        QCOMPARE(r.exitCode, 0);
        // The letter is dropped and the space is kept.
        QCOMPARE(r.lines.value(0).value(QStringLiteral("result")).toString(), QStringLiteral("王(4) 明(8)"));
        // 101 copies of 王 go over the limit and exit with 1.
        r = run({QStringLiteral("charquery"), QStringLiteral("element"), QString(101, QChar(0x738B))});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.lines.value(0).value(QStringLiteral("error")).toString(), QStringLiteral("输入的文字不能超过100个"));
    }
};

QTEST_GUILESS_MAIN(TestDetailsCli)
#include "tst_detailscli.moc"
