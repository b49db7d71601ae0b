/*
 * Drives the built lumio-cli through its score, chars, heaven-grid, check, report and bazi
 * commands, comparing exact output text or JSON fields, exit codes and stderr messages. run sets
 * only XDG_DATA_HOME, pointing it at the fixture's QTemporaryDir, so report files land under
 * Namora/Lumio/ there and later slots such as notChinese can see what an earlier report wrote.
 * Exit code 0 means success, 1 means the input was refused (non-Chinese or too long a name) and 2
 * means a usage error. The report file on disk is GBK text with CRLF line ends and is decoded with
 * lumio::fromGbk before it is compared with stdout.
 */
#include "base/GbkText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The built lumio-cli driven as a user would, with its data directory in a temporary folder.
using namespace Qt::StringLiterals;

class TestNameCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    // exitCode stays -1 and both texts stay empty when the process times out.
    struct Run
    {
        int exitCode = -1;
        // The whole of stdout, kept unsplit so tests can compare it exactly, trailing newline
        // included.
        QString out;
        QString err;
    };

    // Starts lumio-cli with args and waits up to 30 seconds; the data home is m_home itself, and
    // the rest of the environment is inherited.
    Run run(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli"), args);
        if (!p.waitForFinished(30000))
            return {};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli")), "lumio-cli not built");
    }

    // Each row holds the one JSON line score must print: five numbers in grids and the score as a
    // string, for example 56.5 for 张伟. The 死 row scores 0, and the last row shows that spaces
    // around and inside the parts are dropped, giving the same line as 王小明.
    void score_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("line");
        QTest::newRow("王小明") << QStringLiteral("王") << QStringLiteral("小明")
                                << QStringLiteral(
                                       R"({"name":"王小明","grids":[5,7,11,15,9],"talents":"土金木","score":"91"})");
        QTest::newRow("欧阳锋") << QStringLiteral("欧阳") << QStringLiteral("锋")
                                << QStringLiteral(
                                       R"({"name":"欧阳锋","grids":[32,32,16,47,16],"talents":"木木土","score":"99"})");
        QTest::newRow("死 scores 0")
            << QStringLiteral("周") << QStringLiteral("怡死")
            << QStringLiteral(R"({"name":"周怡死","grids":[9,17,15,23,7],"talents":"水金土","score":"0"})");
        QTest::newRow("张伟") << QStringLiteral("张") << QStringLiteral("伟")
                              << QStringLiteral(
                                     R"({"name":"张伟","grids":[12,22,12,22,2],"talents":"木木木","score":"56.5"})");
        QTest::newRow("spaces removed")
            << QStringLiteral(" 王 ") << QStringLiteral("小 明")
            << QStringLiteral(R"({"name":"王小明","grids":[5,7,11,15,9],"talents":"土金木","score":"91"})");
    }
    void score()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, line);
        const Run r = run({QStringLiteral("score"), surname, given});
        QCOMPARE(r.exitCode, 0);
        // The newline is part of the expected text, so the command must print exactly one line and
        // nothing else.
        QCOMPARE(r.out, line + QLatin1Char('\n'));
    }

    void chars()
    {
        // Output is one line per input character, in input order.
        const Run r = run({QStringLiteral("chars"), QStringLiteral("泽钟")});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // The first line is compared as raw text, so its key order matters; the second is parsed
        // and only traditional 鍾 and kangxi 17 are checked.
        QCOMPARE(lines.at(0),
                 QStringLiteral(
                     R"({"char":"泽","simplified":8,"kangxi":17,"element":"水","pinyin":"zé","traditional":"澤"})"));
        const QJsonObject zhong = QJsonDocument::fromJson(lines.at(1).toUtf8()).object();
        QCOMPARE(zhong.value(QStringLiteral("traditional")).toString(), QStringLiteral("鍾"));
        QCOMPARE(zhong.value(QStringLiteral("kangxi")).toInt(), 17);
    }

    // Surname characters in their own traditional form: 范 is 范 (11), not 範 (15), as a surname only.
    void surnameForms()
    {
        // With --surname, 余 keeps 余 as its traditional form with kangxi 7, while the plain chars
        // call below gives kangxi 16 and 餘.
        const Run chars = run({QStringLiteral("chars"), QStringLiteral("--surname"), QStringLiteral("范余")});
        QCOMPARE(chars.exitCode, 0);
        QCOMPARE(
            chars.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            (QStringList{
                QStringLiteral(
                    R"({"char":"范","simplified":8,"kangxi":11,"element":"木","pinyin":"fàn","traditional":"范"})"),
                QStringLiteral(
                    R"({"char":"余","simplified":7,"kangxi":7,"element":"土","pinyin":"yú","traditional":"余"})")}));
        const Run general = run({QStringLiteral("chars"), QStringLiteral("余")});
        QVERIFY2(general.out.contains(QStringLiteral(R"("kangxi":16)")) && general.out.contains(QStringLiteral("餘")),
                 qPrintable(general.out));
        // score takes its first argument as the surname, so the whole line for 范冰冰 is compared
        // with 范 in its surname form.
        QCOMPARE(run({QStringLiteral("score"), QStringLiteral("范"), QStringLiteral("冰冰")}).out,
                 QStringLiteral(R"({"name":"范冰冰","grids":[12,17,12,23,7],"talents":"木金木","score":"75"})") +
                     u'\n');
        // heaven-grid prints the character, 4, 火 and 凶 separated by tabs, ending in one newline.
        QCOMPARE(run({QStringLiteral("heaven-grid"), QStringLiteral("于")}).out, QStringLiteral("于\t4\t火\t凶\n"));
    }

    // flaggedWord is the flagged homophone words joined by commas, empty when none is flagged;
    // rare is the rare characters joined with no separator; tones joins one digit per character
    // with hyphens. For example, 杜子腾 flags 肚子疼 and gives 4-3-2.
    void check_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("flaggedWord");
        QTest::addColumn<QString>("rare");
        QTest::addColumn<QString>("tones");
        QTest::newRow("杜子腾") << QStringLiteral("杜") << QStringLiteral("子腾") << QStringLiteral("肚子疼")
                                << QString() << QStringLiteral("4-3-2");
        QTest::newRow("范统") << QStringLiteral("范") << QStringLiteral("统") << QStringLiteral("饭桶") << QString()
                              << QStringLiteral("4-3");
        QTest::newRow("王小明") << QStringLiteral("王") << QStringLiteral("小明") << QString() << QString()
                                << QStringLiteral("2-3-2");
        QTest::newRow("王龘") << QStringLiteral("王") << QStringLiteral("龘") << QString() << QStringLiteral("龘")
                              << QStringLiteral("2-2");
    }
    void check()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, flaggedWord);
        QFETCH(QString, rare);
        QFETCH(QString, tones);
        const Run r = run({QStringLiteral("check"), surname, given});
        QCOMPARE(r.exitCode, 0);
        // The raw text must begin with the joined name followed by the rare key, so key order is
        // checked here as well as content.
        QVERIFY(r.out.startsWith(QStringLiteral(R"({"name":")") + surname + given + QStringLiteral(R"(","rare":)")));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("tones")).toString(), tones);
        QStringList rareChars;
        for (const QJsonValue v : o.value(QStringLiteral("rare")).toArray())
            rareChars.append(v.toString());
        QCOMPARE(rareChars.join(QString()), rare);
        QStringList flagged;
        // Homophone entries that are present but not flagged are ignored, so only the flagged ones
        // have to match the row.
        for (const QJsonValue v : o.value(QStringLiteral("homophones")).toArray()) {
            if (v.toObject().value(QStringLiteral("flagged")).toBool())
                flagged.append(v.toObject().value(QStringLiteral("word")).toString());
        }
        QCOMPARE(flagged.join(QLatin1Char(',')), flaggedWord);
        QVERIFY(o.value(QStringLiteral("strokes")).toInt() > 0);
        // check with a surname alone is a usage error and exits with 2.
        QCOMPARE(run({QStringLiteral("check"), surname}).exitCode, 2);
    }

    // The readings the checks choose, in the surname and the given-name position: surnames keep their surname
    // reading (召 Shào, 乐 Yuè), given names the reading names use (雅 yǎ, 长 cháng), never the neutral tone.
    void checkReadings_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("readings");
        // Each surname row uses 明 as the given name and expects the surname's pinyin with a tone
        // digit, then ming2; the two-character surname 尉迟 contributes two readings.
        const QList<std::pair<QString, QString>> surnames{
            {u"李"_s, u"li3"_s},   {u"罗"_s, u"luo2"_s},  {u"伍"_s, u"wu3"_s},       {u"俞"_s, u"yu2"_s},
            {u"戚"_s, u"qi1"_s},   {u"卜"_s, u"bu3"_s},   {u"瞿"_s, u"qu2"_s},       {u"卓"_s, u"zhuo2"_s},
            {u"葛"_s, u"ge3"_s},   {u"召"_s, u"shao4"_s}, {u"尉"_s, u"wei4"_s},      {u"折"_s, u"she2"_s},
            {u"薄"_s, u"bo2"_s},   {u"殷"_s, u"yin1"_s},  {u"粘"_s, u"nian2"_s},     {u"乐"_s, u"yue4"_s},
            {u"曾"_s, u"zeng1"_s}, {u"单"_s, u"shan4"_s}, {u"仇"_s, u"qiu2"_s},      {u"解"_s, u"xie4"_s},
            {u"查"_s, u"zha1"_s},  {u"区"_s, u"ou1"_s},   {u"盖"_s, u"ge3"_s},       {u"朴"_s, u"piao2"_s},
            {u"藏"_s, u"zang4"_s}, {u"占"_s, u"zhan1"_s}, {u"尉迟"_s, u"yu4,chi2"_s}};
        // Row names are prefixed with 姓 so they stay distinct from the given-name rows, which use
        // some of the same characters.
        for (const auto &[s, r] : surnames)
            QTest::newRow(qPrintable(u"姓 "_s + s)) << s << u"明"_s << r + u",ming2"_s;
        // Each row uses surname 王, so wang2 comes first. 召 and 乐 appear in both lists with
        // different readings, zhao4 and le4 here against shao4 and yue4 as surnames.
        const QList<std::pair<QString, QString>> given{
            {u"李"_s, u"li3"_s},    {u"雅"_s, u"ya3"_s},    {u"俞"_s, u"yu2"_s},   {u"晟"_s, u"sheng4"_s},
            {u"炅"_s, u"jiong3"_s}, {u"长"_s, u"chang2"_s}, {u"兴"_s, u"xing1"_s}, {u"泊"_s, u"bo2"_s},
            {u"乐"_s, u"le4"_s},    {u"子"_s, u"zi3"_s},    {u"召"_s, u"zhao4"_s}, {u"卜"_s, u"bu3"_s}};
        for (const auto &[c, r] : given)
            QTest::newRow(qPrintable(u"名 "_s + c)) << u"王"_s << c << u"wang2,"_s + r;
    }
    void checkReadings()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, readings);
        const Run r = run({QStringLiteral("check"), surname, given});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QStringList got;
        for (const QJsonValue v : o.value(QStringLiteral("readings")).toArray())
            got.append(v.toString());
        // The readings array is joined with commas and must match in order, one entry per
        // character.
        QCOMPARE(got.join(u','), readings);
        QVERIFY(!o.value(QStringLiteral("tones")).toString().contains(u'5'));
    }

    void report()
    {
        // Both the data home and the report file are shared with the other slots, so this run also
        // leaves the NamePf.txt that notChinese reads.
        const Run r =
            run({QStringLiteral("report"), QStringLiteral("王"), QStringLiteral("小明"), QStringLiteral("2008-08-08")});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split(QLatin1Char('\n'));
        // The first line is a rule of 33 U+2508 characters; the second carries the score 91, the
        // same value score gives for 王小明.
        QCOMPARE(lines.at(0), QString(33, QChar(0x2508)));
        QCOMPARE(lines.at(1), QStringLiteral("『王小明』姓名五格评分：91 分（传统说法，仅供娱乐）"));
        const QString dir = m_home.filePath(QStringLiteral("Namora/Lumio/"));
        QFile txt(dir + QStringLiteral("NamePf.txt"));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        // The file is GBK with CRLF line ends; decoding it and turning CRLF into LF must reproduce
        // stdout exactly.
        QCOMPARE(lumio::fromGbk(txt.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), r.out);
        QVERIFY(QFile::exists(dir + QStringLiteral("NamePf2011.htm")));
    }

    // The report's 拼音 line gives each character's reading as the checks chose it first, then the others.
    void reportReadingsChosenFirst()
    {
        const Run r = run({QStringLiteral("report"), QStringLiteral("卓"), QStringLiteral("强万")});
        QCOMPARE(r.exitCode, 0);
        // Worked example: the line for 卓强万 is zhuó,zhuō, then qiáng,jiàng,qiǎng and wàn,mò. For
        // surname 藏, zàng (the zang4 that check picks) comes before cáng.
        QVERIFY2(r.out.contains(QStringLiteral("拼音：zhuó,zhuō  qiáng,jiàng,qiǎng wàn,mò ")), qPrintable(r.out));
        const Run surname = run({QStringLiteral("report"), QStringLiteral("藏"), QStringLiteral("明")});
        QVERIFY2(surname.out.contains(QStringLiteral("拼音：zàng,cáng  míng ")), qPrintable(surname.out));
    }

    // Anything but Chinese characters in a name part is refused before any report is written.
    void notChinese_data()
    {
        // Rows cover a Latin letter, digits, a full-width letter, punctuation, kana and an emoji,
        // which takes two UTF-16 code units.
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::newRow("Latin letter") << QStringLiteral("王") << QStringLiteral("小A");
        QTest::newRow("digit in the surname") << QStringLiteral("王1") << QStringLiteral("小明");
        QTest::newRow("digits only") << QStringLiteral("12") << QStringLiteral("小明");
        QTest::newRow("full-width letter") << QStringLiteral("王") << QStringLiteral("Ａ明");
        QTest::newRow("punctuation") << QStringLiteral("王") << QStringLiteral("小-明");
        QTest::newRow("kana") << QStringLiteral("王") << QStringLiteral("小の");
        QTest::newRow("emoji surname") << QStringLiteral("😀") << QStringLiteral("小明");
    }
    void notChinese()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        // NamePf.txt may already exist from the report slot, because m_home is shared. Its bytes
        // are saved, or an empty array is used when it is absent, to show that refused calls leave
        // it unchanged.
        QFile previous(m_home.filePath(QStringLiteral("Namora/Lumio/NamePf.txt")));
        const QByteArray before = previous.open(QIODevice::ReadOnly) ? previous.readAll() : QByteArray();
        previous.close();
        // Both commands must refuse with exit 1, print nothing on stdout and name the reason on
        // stderr.
        for (const QString &command : {QStringLiteral("score"), QStringLiteral("report")}) {
            const Run r = run({command, surname, given});
            QCOMPARE(r.exitCode, 1);
            QVERIFY(r.out.isEmpty());
            QVERIFY2(r.err.contains(QStringLiteral("名字只能包含汉字")), qPrintable(r.err));
        }
        QFile after(previous.fileName());
        QCOMPARE(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), before);
    }

    // Too long a part is refused with the reason, never cut to fit.
    void tooLong()
    {
        // The cases are 200 given characters, a three-character given name and a three-character
        // surname. The first two fail with 名字太长 and the last with 姓氏长度不对, so a given name of three
        // characters is already too long.
        const struct
        {
            QString surname, given, reason;
        } cases[] = {{QStringLiteral("杜"), QString(200, u'明'), QStringLiteral("名字太长")},
                     {QStringLiteral("王"), QStringLiteral("小明明"), QStringLiteral("名字太长")},
                     {QStringLiteral("司马相"), QStringLiteral("如"), QStringLiteral("姓氏长度不对")}};
        for (const auto &c : cases) {
            for (const QString &command : {QStringLiteral("score"), QStringLiteral("report")}) {
                const Run r = run({command, c.surname, c.given});
                QCOMPARE(r.exitCode, 1);
                QVERIFY(r.out.isEmpty());
                QVERIFY2(r.err.contains(c.reason), qPrintable(r.err));
            }
        }
    }

    void reportOfForbiddenName()
    {
        // A name containing 死 still produces a report with exit 0; its score line shows 0 and the
        // text names the 死 character as the cause.
        const Run r = run({QStringLiteral("report"), QStringLiteral("周"), QStringLiteral("怡死")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.split(QLatin1Char('\n')).at(1),
                 QStringLiteral("『周怡死』姓名五格评分：0 分（传统说法，仅供娱乐）"));
        QVERIFY(r.out.contains(QStringLiteral("含有“死”字")));
    }

    // Near 立春 2024 (16:27) the minute decides the year and month pillars.
    void baziMinutes_data()
    {
        // Each row gives a time on 2024-02-04 with the expected year and month pillars. A bare
        // hour 16 reads as 16:00, so 16 and 16:26 fall before the change (癸卯, 乙丑), and 16:28 and
        // 17:05 fall after it (甲辰, 丙寅).
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::newRow("16 (16:00)") << QStringLiteral("16") << QStringLiteral("癸卯") << QStringLiteral("乙丑");
        QTest::newRow("16:26") << QStringLiteral("16:26") << QStringLiteral("癸卯") << QStringLiteral("乙丑");
        QTest::newRow("16:28") << QStringLiteral("16:28") << QStringLiteral("甲辰") << QStringLiteral("丙寅");
        QTest::newRow("17:05") << QStringLiteral("17:05") << QStringLiteral("甲辰") << QStringLiteral("丙寅");
    }
    void baziMinutes()
    {
        QFETCH(QString, time);
        // bazi takes a date and a time of day and must return four pillars; QTEST checks the first
        // two against the row's year and month columns.
        const Run r = run({QStringLiteral("bazi"), QStringLiteral("2024-02-04"), time});
        QCOMPARE(r.exitCode, 0);
        const QJsonArray pillars =
            QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("pillars")).toArray();
        QCOMPARE(pillars.size(), 4);
        QTEST(pillars.at(0).toString(), "year");
        QTEST(pillars.at(1).toString(), "month");
    }

    void usageErrors()
    {
        // score with only a surname, minute 60 and a non-digit minute are all usage errors with
        // exit 2.
        QCOMPARE(run({QStringLiteral("score"), QStringLiteral("王")}).exitCode, 2);
        QCOMPARE(run({QStringLiteral("bazi"), QStringLiteral("2024-02-04"), QStringLiteral("16:60")}).exitCode, 2);
        QCOMPARE(run({QStringLiteral("bazi"), QStringLiteral("2024-02-04"), QStringLiteral("16:2x")}).exitCode, 2);
        // A time of day that does not exist: one error, whichever part is out of range.
        const Run minutePast = run({QStringLiteral("bazi"), QStringLiteral("2024-02-04"), QStringLiteral("23:60")});
        const Run hourPast = run({QStringLiteral("bazi"), QStringLiteral("2024-02-04"), QStringLiteral("24")});
        QCOMPARE(minutePast.exitCode, 2);
        QCOMPARE(hourPast.exitCode, 2);
        // 23:60 and 24 must give identical stderr text, so the message does not depend on which
        // field is out of range.
        QCOMPARE(hourPast.err, minutePast.err);
        // Month 13 in the birth date is a usage error, not refused input.
        QCOMPARE(
            run({QStringLiteral("report"), QStringLiteral("王"), QStringLiteral("小明"), QStringLiteral("2008-13-01")})
                .exitCode,
            2);
        // Digits as the given name with no date give exit 1 and empty stdout, so the name check
        // refuses the call.
        const Run none = run({QStringLiteral("report"), QStringLiteral("王"), QStringLiteral("12")});
        QCOMPARE(none.exitCode, 1);
        QVERIFY(none.out.isEmpty());
    }

    // Asking for help or the version succeeds on stdout; an unknown command fails with the usage on stderr.
    void helpAndVersion()
    {
        // The three help spellings all exit 0 with the usage text on stdout, and that text lists
        // the check command.
        for (const QString &ask : {QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("help")}) {
            const Run r = run({ask});
            QCOMPARE(r.exitCode, 0);
            QVERIFY2(r.out.startsWith(QStringLiteral("usage: lumio-cli")) && r.out.contains(QStringLiteral("  check ")),
                     qPrintable(r.out));
        }
        const Run version = run({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        // The version line must begin with lumio-cli followed by at least a major and a minor
        // number.
        QVERIFY2(version.out.contains(QRegularExpression(QStringLiteral("^lumio-cli \\d+\\.\\d+"))),
                 qPrintable(version.out));
        const Run unknown = run({QStringLiteral("--nonsense")});
        QCOMPARE(unknown.exitCode, 2);
        QVERIFY(unknown.out.isEmpty());
        QVERIFY(unknown.err.contains(QStringLiteral("usage: lumio-cli")));
    }
};

QTEST_GUILESS_MAIN(TestNameCli)
#include "tst_namecli.moc"
