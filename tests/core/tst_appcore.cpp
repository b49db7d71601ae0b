/*
 * Tests choosing the data folders, the GBK settings store, the generation parameters, and the
 * helpers that clean names and measure text in GBK. Before each case, init makes a fresh temporary
 * folder and points the XDG data and config homes into it, so every file lands there. Cases that
 * need a permission to fail run again as nobody when the suite runs as root.
 */
#include "AsOrdinaryUser.h"

#include "base/DataFolders.h"
#include "base/GbkText.h"
#include "base/GenerationParameters.h"
#include "base/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lumio;

class TestAppCore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function; replacing the pointer deletes the previous
    // case's folder.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
    }

    void noticeFileAndFolders()
    {
        const DataFolders f = chooseDataFolders();
        QVERIFY(f.preferredRoot);
        // The preferred root is the XDG data home with "Namora/" appended.
        QCOMPARE(f.dataRoot, m_dir->filePath(QStringLiteral("data/Namora/")));
        QCOMPARE(f.settingsFile, f.dataRoot + QStringLiteral("Namorasoft.p"));
        QCOMPARE(f.dataDirectory, f.dataRoot + QStringLiteral("Lumio/"));
        QFile notice(f.dataRoot + QStringLiteral("用户注意.txt"));
        QVERIFY(notice.open(QIODevice::ReadOnly));
        const QByteArray bytes = notice.readAll();
        // GBK bytes of the first characters "本目录" and the CR LF ending.
        QVERIFY(bytes.startsWith(QByteArray::fromHex("b1bec4bfc2bc")));
        QVERIFY(bytes.endsWith("--Vemlor\r\n"));
        QCOMPARE(bytes,
                 toGbk(QStringLiteral(
                     "本目录为数据保存目录,用户请勿手动修改或删除本目录下任何文件,以免相应的软件运行出错--Vemlor")) +
                     "\r\n");
        // A changed notice is restored by the next choice.
        notice.close();
        QVERIFY(notice.open(QIODevice::WriteOnly));
        notice.write("x");
        notice.close();
        // After chooseDataRoot the notice is rewritten, and the root holds no file but the notice;
        // the data folder is a directory and is not listed.
        chooseDataRoot();
        QVERIFY(notice.open(QIODevice::ReadOnly));
        QCOMPARE(notice.readAll(), noticeFileBytes());
        QCOMPARE(QDir(f.dataRoot).entryList(QDir::Files), QStringList{QStringLiteral("用户注意.txt")});
    }

    void fallbackWhenRootNotWritable()
    {
        // A plain file where the data folder should be makes the preferred root unusable.
        QFile blocker(m_dir->filePath(QStringLiteral("data")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The fallback is private: in the user's runtime folder, made for the user alone.
        const QString runtime = m_dir->filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(
            QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // The runtime folder is set only for this call, so later cases never see it.
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        const DataFolders f = chooseDataFolders();
        qunsetenv("XDG_RUNTIME_DIR");
        QVERIFY(!f.preferredRoot);
        QCOMPARE(f.dataRoot, runtime + QStringLiteral("/3d/"));
        // In Qt's permission flags 0x0077 covers every group and other bit, so the fallback root
        // must be reachable by its owner alone.
        QCOMPARE(QFileInfo(f.dataRoot).permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(QFileInfo(f.dataDirectory).isDir());
        // In the fallback the settings file moves to the config home.
        QCOMPARE(f.settingsFile, m_dir->filePath(QStringLiteral("config/Brightel.txt")));
    }

    void settingsRoundTripAsGbk()
    {
        const QString path = m_dir->filePath(QStringLiteral("s.p"));
        SettingsStore s(path);
        QCOMPARE(s.read(QStringLiteral("编辑框1.内容"), QStringLiteral("d")), QStringLiteral("d"));
        QVERIFY(s.write(QStringLiteral("编辑框1.内容"), QStringLiteral("欧阳")));
        QVERIFY(s.writeState(QStringLiteral("单选框1.选中"), false));
        QVERIFY(s.writeIndex(QStringLiteral("组合框2.现行选中项"), -1));
        QVERIFY(s.write(QStringLiteral("编辑框1.内容"), QStringLiteral("张")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Lines end in CR LF, a false state is stored as "假", and the rewritten key 编辑框1.内容 keeps
        // its first place with the new value.
        QCOMPARE(f.readAll(),
                 toGbk(QStringLiteral("[Lumio]\r\n编辑框1.内容=张\r\n单选框1.选中=假\r\n组合框2.现行选中项=-1\r\n")));
        QCOMPARE(s.read(QStringLiteral("编辑框1.内容")), QStringLiteral("张"));
        QCOMPARE(s.readState(QStringLiteral("单选框1.选中"), true), false);
        QCOMPARE(s.readIndex(QStringLiteral("组合框2.现行选中项"), 68), -1);
        QCOMPARE(s.readIndex(QStringLiteral("absent"), 68), 68);
    }

    void settingsValueRules_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("state");
        QTest::addColumn<int>("index");
        QTest::newRow("true") << QStringLiteral("真") << true << 0;
        // Only "真" reads as true. readIndex turns "1" into 1, while an empty or non-numeric value
        // gives 0, not the default 5; only an absent key gives the default.
        QTest::newRow("one is not true") << QStringLiteral("1") << false << 1;
        QTest::newRow("false") << QStringLiteral("假") << false << 0;
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("text") << QStringLiteral("abc") << false << 0;
    }

    void settingsValueRules()
    {
        QFETCH(QString, stored);
        QFETCH(bool, state);
        QFETCH(int, index);
        SettingsStore s(m_dir->filePath(QStringLiteral("s.p")));
        QVERIFY(s.write(QStringLiteral("k"), stored));
        QCOMPARE(s.readState(QStringLiteral("k"), true), state);
        QCOMPARE(s.readIndex(QStringLiteral("k"), 5), index);
    }

    void settingsKeepOtherSectionsAndCutLongValues()
    {
        const QString path = m_dir->filePath(QStringLiteral("s.p"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(toGbk(QStringLiteral("[Other]\r\na=1\r\n[Lumio]\r\nx=2\r\n")));
        f.close();
        SettingsStore s(path);
        // The default store sees only the [Lumio] section, so a key in [Other] reads as empty.
        QCOMPARE(s.read(QStringLiteral("a")), QString());
        QVERIFY(s.write(QStringLiteral("y"), QString(6000, QChar(0x738b)))); // 12,000 bytes
        QCOMPARE(s.read(QStringLiteral("x")), QStringLiteral("2"));
        // 10238 bytes is 5119 two-byte characters, so no character is cut in half.
        QCOMPARE(gbkLength(s.read(QStringLiteral("y"))), 10238); // cut before a split character
        // Opening the same file on the "Other" section shows that writing to [Lumio] kept the
        // other section whole.
        QCOMPARE(SettingsStore(path, QStringLiteral("Other")).read(QStringLiteral("a")), QStringLiteral("1"));
    }

    void settingsWrittenTogetherAndOnlyWhenChanged()
    {
        const QString path = m_dir->filePath(QStringLiteral("batch.p"));
        SettingsStore s(path);
        const QList<std::pair<QString, QString>> first = {{QStringLiteral("a"), QStringLiteral("1")},
                                                          {QStringLiteral("b"), QStringLiteral("二")}};
        // fileWrites is shared by every store, so each check counts from the value taken just
        // before.
        int writes = SettingsStore::fileWrites();
        QVERIFY(s.writeAll(first));
        QCOMPARE(SettingsStore::fileWrites(), writes + 1);
        const QDateTime written = QFileInfo(path).lastModified();

        // The same values again: the file is left alone.
        QVERIFY(s.writeAll(first));
        QVERIFY(s.write(QStringLiteral("a"), QStringLiteral("1")));
        QCOMPARE(SettingsStore::fileWrites(), writes + 1);
        // An unchanged modification time shows that the file was not written again.
        QCOMPARE(QFileInfo(path).lastModified(), written);

        // One changed key among unchanged ones: one rewrite, the others kept as they were.
        writes = SettingsStore::fileWrites();
        QVERIFY(s.writeAll({{QStringLiteral("a"), QStringLiteral("1")},
                            {QStringLiteral("b"), QStringLiteral("三")},
                            {QStringLiteral("c"), QStringLiteral("x\ny")}}));
        QCOMPARE(SettingsStore::fileWrites(), writes + 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A line break inside a value is stored as a space, so "x\ny" becomes "x y".
        QCOMPARE(f.readAll(), toGbk(QStringLiteral("[Lumio]\r\na=1\r\nb=三\r\nc=x y\r\n")));
    }

    void unreadableSettingsFileIsNeverReplaced()
    {
        LUMIO_AS_ORDINARY_USER();
        const QString path = m_dir->filePath(QStringLiteral("s.p"));
        SettingsStore s(path);
        QVERIFY(s.write(QStringLiteral("k"), QStringLiteral("v")));
        // With no permissions left, an ordinary user cannot read the file; the probe skips the
        // case when some right still reads it.
        QFile::setPermissions(path, QFileDevice::Permissions());
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("running with rights that read any file");
        QCOMPARE(s.read(QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
        // The write is refused rather than replacing a file that could not be read, and the old
        // value "v" is still there once reading is allowed again.
        QVERIFY(!s.write(QStringLiteral("k"), QStringLiteral("w")));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(s.read(QStringLiteral("k")), QStringLiteral("v"));
    }

    void unwritableFolderKeepsOldFile()
    {
        LUMIO_AS_ORDINARY_USER();
        const QString sub = m_dir->filePath(QStringLiteral("ro"));
        QDir().mkpath(sub);
        const QString path = sub + QStringLiteral("/s.p");
        SettingsStore s(path);
        QVERIFY(s.write(QStringLiteral("k"), QStringLiteral("v")));
        QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool wrote = s.write(QStringLiteral("k"), QStringLiteral("w"));
        // Write permission comes back before the check, because a failing QVERIFY returns at once
        // and the folder must stay removable.
        QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!wrote);
        QCOMPARE(s.read(QStringLiteral("k")), QStringLiteral("v"));
    }

    void generationParameters()
    {
        const QString text = generationParameterText();
        // 2986 is the length of the parameter text in GBK bytes.
        QCOMPARE(toGbk(text).size(), 2986);
        const GenerationParameters p = parseGenerationParameters(text);
        QCOMPARE(p.continueCaption, QStringLiteral("继续"));
        QCOMPARE(p.luckList.split(QLatin1Char(','), Qt::SkipEmptyParts).size(), 31);
        QCOMPARE(p.maleCharacters().size(), 356);
        QCOMPARE(p.femaleCharacters().size(), 602);
        QCOMPARE(p.maleCharacters().first(), QStringLiteral("依"));
        QCOMPARE(p.maleCharacters().last(), QStringLiteral("枫"));
        QCOMPARE(p.femaleCharacters().first(), QStringLiteral("嫦"));
        QCOMPARE(p.femaleCharacters().last(), QStringLiteral("伶"));
        QCOMPARE(p.fieldSeparator, QStringLiteral("|"));
        QCOMPARE(p.smallDeduction, QStringLiteral("1"));
        QCOMPARE(p.mediumDeduction, QStringLiteral("2"));
        QCOMPARE(p.largeDeduction, QStringLiteral("5"));
        QCOMPARE(p.gridSuffix, QStringLiteral("格"));
        QVERIFY(p.isHighScoreLuckNumber(81));
        QVERIFY(!p.isHighScoreLuckNumber(1 + 1));
        // Empty text gives parameters that report they are not loaded.
        QVERIFY(!parseGenerationParameters(QString()).isLoaded());
    }

    void nameCleaning_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("letters") << QStringLiteral("Ab 张") << QStringLiteral("张");
        QTest::newRow("digit") << QStringLiteral("张1") << QStringLiteral("张");
        QTest::newRow("punct") << QStringLiteral("(欧|阳)+") << QStringLiteral("欧阳");
        // Letters, digits, spaces and ASCII punctuation are dropped, while a full-width comma is
        // kept.
        QTest::newRow("full-width kept") << QStringLiteral("王，") << QStringLiteral("王，");
    }

    void nameCleaning()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(cleanNamePart(in), out);
    }

    void gbkMeasures()
    {
        // A Chinese character counts 2 GBK bytes and ASCII 1. gbkLeft with 5 bytes keeps 欧阳 (4
        // bytes), because 修 would need bytes 5 and 6.
        QCOMPARE(gbkLength(QStringLiteral("欧阳修")), 6);
        QCOMPARE(gbkLength(QStringLiteral("a王")), 3);
        QCOMPARE(gbkLeft(QStringLiteral("欧阳修"), 5), QStringLiteral("欧阳"));
        // Full-width letters, digits and the ideographic space map to their ASCII forms.
        QCOMPARE(toHalfWidth(QStringLiteral("ＡＢ　１")), QStringLiteral("AB 1"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A QCoreApplication main, which also lets rerunAsNobody start this program with the name of one
// test function.
QTEST_GUILESS_MAIN(TestAppCore)
#include "tst_appcore.moc"
