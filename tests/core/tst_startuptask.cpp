#include "app/GbkText.h"
#include "app/GenerationParameters.h"
#include "app/StartupTask.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace lumio;

class TestStartupTask : public QObject
{
    Q_OBJECT

private slots:
    void readsTheKeysOfTheRemoteConfiguration()
    {
        QTemporaryDir tmp;
        qputenv("TMPDIR", tmp.path().toUtf8());
        const RemoteConfiguration c = readRemoteConfiguration(toGbk(QStringLiteral(
            "[其他]\r\n宝宝娱乐=7\r\n[Lumio]\r\nver=18.060\r\nkang=说-14/\r\n评分附加信息=2天\r\n宝宝娱乐=1\r\n"
            "网络异常a=abc\r\n显示帮助链接=真\r\n")));
        QVERIFY(c.received);
        QCOMPARE(c.kangxiCorrections, QStringLiteral("说-14/"));
        QCOMPARE(c.scoreReportExtra, 2); // leading digits, as the profile functions read numbers
        QCOMPARE(c.babyEntertainment, 1);
        QCOMPARE(c.networkIssueA, 0);
        QCOMPARE(c.showHelpLinks, QStringLiteral("真"));
        // The copy on disk is gone again.
        QVERIFY(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
        qunsetenv("TMPDIR");

        const RemoteConfiguration none = readRemoteConfiguration({});
        QVERIFY(!none.received);
        QCOMPARE(none.babyEntertainment, 0);
        QVERIFY(none.kangxiCorrections.isEmpty());
        const RemoteConfiguration otherSection = readRemoteConfiguration("[Other]\r\nkang=x\r\n");
        QVERIFY(otherSection.received);
        QVERIFY(otherSection.kangxiCorrections.isEmpty());
    }

    void taskLoadsParametersBeforeItFetches()
    {
        QStringList order;
        setRemoteConfigurationSource([&] {
            order << QStringLiteral("fetch");
            return toGbk(QStringLiteral("[Lumio]\r\n评分附加信息=1\r\n"));
        });
        int extra = -1;
        setRemoteConfigurationConsumer([&](const RemoteConfiguration &c) {
            order << QStringLiteral("apply");
            extra = c.scoreReportExtra;
        });
        const RemoteConfiguration c = runStartupTask([&] {
            order << QStringLiteral("loaded");
            QVERIFY(generationParametersLoaded());
            QCOMPARE(generationParameters().continueCaption, QStringLiteral("继续"));
        });
        QCOMPARE(order, (QStringList{QStringLiteral("loaded"), QStringLiteral("fetch"), QStringLiteral("apply")}));
        QCOMPARE(extra, 1);
        QCOMPARE(c.scoreReportExtra, 1);

        // Without a source every value keeps its default and the consumer still sees them.
        setRemoteConfigurationSource({});
        extra = -1;
        QVERIFY(!runStartupTask({}).received);
        QCOMPARE(extra, 0);
        setRemoteConfigurationConsumer({});
    }
};

QTEST_GUILESS_MAIN(TestStartupTask)
#include "tst_startuptask.moc"
