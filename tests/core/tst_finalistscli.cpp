/*
 * Runs the built command-line program as a separate process and checks its JSON output, exit codes
 * and written files for the compare, say, bazi and fixed-text commands. Each run goes through cli,
 * which points XDG_DATA_HOME at a temporary directory kept for the life of the test object and
 * waits up to a minute. json parses a run's standard output and prints its standard error when the
 * exit code is not 0. Rejected arguments are expected to exit with 2, and failures while writing
 * with 1.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "FileSizeLimit.h"

#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::StringLiterals;

// lumio-cli compare, say and the element reasoning of bazi, run as a user would.
class TestFinalistsCli : public QObject
{
    Q_OBJECT

    struct Run
    {
        // The exit code of the run, plus its full standard output and standard error.
        int code = -1;
        QByteArray out, err;
    };

    // When inChild is given, it runs in the forked child before the program starts. That is how
    // the disk test limits the file size of the child alone, leaving the test process unaffected.
    Run cli(const QStringList &args, const std::function<void()> &inChild = {})
    {
        QProcess p;
        if (inChild)
            p.setChildProcessModifier(inChild);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Every data file the program writes goes under the temporary directory, which all tests
        // of this object share.
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli"), args);
        p.waitForFinished(60000);
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }

    // Output that is empty or not JSON gives an empty object, so a failed run shows up as missing
    // keys in the caller's checks.
    QJsonObject json(const QStringList &args)
    {
        const Run r = cli(args);
        if (r.code != 0)
            qWarning() << r.err;
        return QJsonDocument::fromJson(r.out).object();
    }

    // Created with the test object and removed with it; the say tests write their wave files here
    // too.
    QTemporaryDir m_dir;

private slots:
    // pairs alternates surname and given name. Each score in the compare table must equal the
    // answer of the score command run separately for the same name.
    void compareMatchesScore()
    {
        const QStringList pairs{u"王"_s, u"小明"_s, u"王"_s, u"明轩"_s, u"欧阳"_s, u"浩然"_s, u"李"_s, u"一"_s};
        const QJsonObject o = json(QStringList{u"compare"_s} + pairs);
        QCOMPARE(o.value(u"names"_s).toArray().size(), 4);
        QJsonObject scoreRow, gridsRow;
        for (const QJsonValue &v : o.value(u"rows"_s).toArray()) {
            if (v.toObject().value(u"key"_s) == QLatin1String("score"))
                scoreRow = v.toObject();
        }
        QVERIFY(!scoreRow.isEmpty());
        for (int i = 0; i < 4; ++i) {
            // Name i sits at positions 2i and 2i+1 of pairs.
            const QJsonObject s = json({u"score"_s, pairs.at(2 * i), pairs.at(2 * i + 1)});
            QCOMPARE(scoreRow.value(u"values"_s).toArray().at(i).toString(), s.value(u"score"_s).toString());
        }
        QVERIFY(!scoreRow.value(u"explanation"_s).toString().isEmpty());
        QVERIFY(scoreRow.value(u"best"_s).isArray());
    }

    void compareWithFavourableElements()
    {
        // The JSON echoes the favourable elements it was given, and the row's best field lists the
        // indices of the marked names, so [0] means only 王林炎 is marked.
        const QJsonObject o = json({u"compare"_s, u"王"_s, u"林炎"_s, u"王"_s, u"鑫"_s, u"--favourable"_s, u"木火"_s});
        QCOMPARE(o.value(u"favourable"_s).toString(), QStringLiteral("木火"));
        bool found = false;
        for (const QJsonValue &v : o.value(u"rows"_s).toArray()) {
            if (v.toObject().value(u"key"_s) == QLatin1String("favourable")) {
                found = true;
                QCOMPARE(v.toObject().value(u"best"_s).toArray(), QJsonArray{0});
            }
        }
        QVERIFY(found);
    }

    // Cases: a single name, an odd argument count that leaves a surname without a given name,
    // seven names, a Latin given name, and a favourable element that is not one of the five.
    void compareRefusesBadInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("one name") << QStringList{u"compare"_s, u"王"_s, u"明"_s};
        QTest::newRow("odd") << QStringList{u"compare"_s, u"王"_s, u"明"_s, u"王"_s};
        QTest::newRow("seven names") << QStringList{u"compare"_s, u"王"_s, u"一"_s, u"王"_s, u"二"_s,
                                                    u"王"_s,      u"三"_s, u"王"_s, u"四"_s, u"王"_s,
                                                    u"五"_s,      u"王"_s, u"六"_s, u"王"_s, u"七"_s};
        QTest::newRow("latin") << QStringList{u"compare"_s, u"王"_s, u"明"_s, u"王"_s, u"Tom"_s};
        QTest::newRow("bad element") << QStringList{u"compare"_s, u"王"_s,           u"明"_s, u"王"_s,
                                                    u"华"_s,      u"--favourable"_s, u"木X"_s};
    }
    // Each refusal must exit with 2, print nothing on standard output and explain itself on
    // standard error.
    void compareRefusesBadInput()
    {
        QFETCH(QStringList, args);
        const Run r = cli(args);
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }

    // say prints JSON with the tone-numbered pinyin and writes the wave to the --out path. Leaving
    // out --out is an argument error (2), while a path inside a missing folder is a write failure
    // (1).
    void sayWritesAWave()
    {
        const QString path = m_dir.filePath(u"name.wav"_s);
        const Run r = cli({u"say"_s, u"王"_s, u"明轩"_s, u"--out"_s, path});
        QCOMPARE(r.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o.value(u"pinyin"_s).toString(), QStringLiteral("wang2 ming2 xuan1"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray wav = f.readAll();
        QVERIFY(wav.startsWith("RIFF"));
        QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));
        QVERIFY(wav.size() > 22050); // more than half a second of 16-bit audio
        QCOMPARE(cli({u"say"_s, u"王"_s, u"明轩"_s}).code, 2);
        QCOMPARE(cli({u"say"_s, u"王"_s, u"明轩"_s, u"--out"_s, m_dir.filePath(u"no/such/dir/x.wav"_s)}).code, 1);
    }

    void sayReportsAFullDisk()
    {
        // The disk fills up part way through the wave: an error and no file, and an older file stays as it was.
        const QString path = m_dir.filePath(u"full.wav"_s);
        // A file already at the path must come through a failed write unchanged.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("older") == 5);
        old.close();
        // The child may write at most 8192 bytes to a file, fewer than a wave of this name needs,
        // so the write fails part way.
        const Run full = cli({u"say"_s, u"王"_s, u"明轩"_s, u"--out"_s, path},
                             [] { lumio::testing::FileSizeLimit::applyInChild(8192); });
        QCOMPARE(full.code, 1);
        QVERIFY2(full.err.contains("cannot write"), full.err.constData());
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The unchanged content shows that a failed run leaves no partial wave in place of the
        // older file.
        QCOMPARE(old.readAll(), QByteArray("older"));
        old.close();

        // A device that is always full (as /dev/full): written in place, its error told, the device left a device.
        const QByteArray device = QFile::encodeName(m_dir.filePath(u"full-device"_s));
        // Making a character device needs privileges; without them the rest of this test is
        // skipped rather than failed.
        if (::mknod(device.constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
            QSKIP("making a device node needs root");
        const Run toDevice = cli({u"say"_s, u"王"_s, u"明轩"_s, u"--out"_s, QFile::decodeName(device)});
        // Zero-initialised before stat fills it in.
        struct stat st
        {
        };
        QCOMPARE(::stat(device.constData(), &st), 0);
        QVERIFY(S_ISCHR(st.st_mode));
        QCOMPARE(toDevice.code, 1);
        // The error reported must carry the system's message for a write with no space left.
        QVERIFY2(toDevice.err.contains("No space left"), toDevice.err.constData());
    }

    // bazi takes a date and an hour and prints the chart with an elementNeeds object. This chart
    // is the strong water chart of the library tests, checked here through the program's JSON: day
    // master, strength, useful element, labels, steps and per-element weights.
    void baziPrintsTheReasoning()
    {
        const QJsonObject o = json({u"bazi"_s, u"2008-09-10"_s, u"15"_s});
        const QJsonObject n = o.value(u"elementNeeds"_s).toObject();
        QCOMPARE(n.value(u"favourable"_s).toString(), QStringLiteral("木火"));
        QCOMPARE(n.value(u"dayMaster"_s).toString(), QStringLiteral("癸"));
        QCOMPARE(n.value(u"strong"_s).toBool(), true);
        QCOMPARE(n.value(u"label"_s).toString(), QStringLiteral("传统说法，仅供娱乐"));
        QVERIFY(n.value(u"method"_s).toString().contains(QStringLiteral("子平法")));
        QVERIFY(n.value(u"steps"_s).toArray().size() >= 10);
        QCOMPARE(n.value(u"useful"_s).toString(), QStringLiteral("火"));
        QCOMPARE(n.value(u"strength"_s).toString(), QStringLiteral("身强"));
        // The weighted strength of each element as a number, for charts.
        const QJsonObject strengths = n.value(u"strengths"_s).toObject();
        // All five elements are keys of strengths, and an element can weigh exactly 0.
        QCOMPARE(strengths.size(), 5);
        QVERIFY(strengths.value(u"金"_s).toDouble() > strengths.value(u"水"_s).toDouble());
        QCOMPARE(strengths.value(u"木"_s).toDouble(), 0.0);
        QVERIFY(n.value(u"support"_s).toDouble() > n.value(u"weaken"_s).toDouble());
        QVERIFY(!n.value(u"answers"_s).toArray().isEmpty());
        // nayin holds one entry per pillar, in the same order as pillars, so index 2 belongs to
        // the day pillar.
        QCOMPARE(o.value(u"nayin"_s).toArray().at(2).toString(), QStringLiteral("桑柘木"));

        // The other 子时 school and the 扶抑-only answer from the command line.
        QCOMPARE(json({u"bazi"_s, u"2000-01-01"_s, u"23"_s}).value(u"pillars"_s).toArray().at(2).toString(),
                 QStringLiteral("己未"));
        // The default and the late 子时 school put hour 23 in different day pillars, 己未 and 戊午. The
        // late run says which school it used and adds a note.
        const QJsonObject late = json({u"bazi"_s, u"2000-01-01"_s, u"23"_s, u"--zi-hour"_s, u"late"_s});
        QCOMPARE(late.value(u"pillars"_s).toArray().at(2).toString(), QStringLiteral("戊午"));
        QCOMPARE(late.value(u"ziHour"_s).toString(), QStringLiteral("late"));
        QVERIFY(late.value(u"ziHourNote"_s).toString().contains(QStringLiteral("晚子时")));
        // --useful balance switches the element reasoning to the 扶抑 school, which is reported in
        // the school field.
        const QJsonObject balance = json({u"bazi"_s, u"2024-01-10"_s, u"8"_s, u"--useful"_s, u"balance"_s});
        QCOMPARE(balance.value(u"elementNeeds"_s).toObject().value(u"school"_s).toString(), QStringLiteral("扶抑"));
        // An unknown --zi-hour value is an argument error.
        QCOMPARE(cli({u"bazi"_s, u"2000-01-01"_s, u"23"_s, u"--zi-hour"_s, u"noon"_s}).code, 2);
        // The lunar date names the lunar year; both ends of the range answer.
        QCOMPARE(json({u"bazi"_s, u"2023-01-25"_s, u"12"_s}).value(u"lunar"_s).toString(),
                 QStringLiteral("癸卯年正月初四日午时"));
        // Years 1880 and 2079 are accepted by bazi and by the auspicious-days text, while 2080 is
        // refused as an argument error.
        QCOMPARE(cli({u"bazi"_s, u"1880-01-01"_s, u"0"_s}).code, 0);
        QCOMPARE(cli({u"bazi"_s, u"2079-12-31"_s, u"22"_s}).code, 0);
        QCOMPARE(cli({u"fixed-text"_s, u"auspicious-days"_s, u"1880"_s}).code, 0);
        QCOMPARE(cli({u"fixed-text"_s, u"auspicious-days"_s, u"2079"_s}).code, 0);
        QCOMPARE(cli({u"fixed-text"_s, u"auspicious-days"_s, u"2080"_s}).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestFinalistsCli)
#include "tst_finalistscli.moc"
