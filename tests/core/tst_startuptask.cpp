/*
 * Checks the order runStartupTask keeps. It runs the given callback first, with generation
 * parameters already loaded, then asks the remote configuration source, passes the result to the
 * consumer and returns it. The lambdas record each step, and the source is then reset to its
 * default.
 */
#include "app/StartupTask.h"
#include "base/GenerationParameters.h"

#include <QTest>

using namespace lumio;

class TestStartupTask : public QObject
{
    Q_OBJECT

private slots:
    void taskLoadsParametersBeforeItFetches()
    {
        QStringList order;
        setRemoteConfigurationSource([&] {
            order << QStringLiteral("fetch");
            RemoteConfig c;
            c.received = true;
            c.scoreExtraInfo = 1;
            return c;
        });
        int extra = -1;
        setRemoteConfigurationConsumer([&](const RemoteConfig &c) {
            order << QStringLiteral("apply");
            extra = c.scoreExtraInfo;
        });
        const RemoteConfig c = runStartupTask([&] {
            order << QStringLiteral("loaded");
            QVERIFY(generationParametersLoaded());
            QCOMPARE(generationParameters().continueCaption, QStringLiteral("继续"));
        });
        QCOMPARE(order, (QStringList{QStringLiteral("loaded"), QStringLiteral("fetch"), QStringLiteral("apply")}));
        QCOMPARE(extra, 1);
        QCOMPARE(c.scoreExtraInfo, 1);

        // The default source asks the current content server; without one every value keeps its default.
        setRemoteConfigurationSource({});
        extra = -1;
        QVERIFY(!runStartupTask({}).received);
        // The consumer still runs when nothing was received, so extra goes from -1 to the default
        // 0.
        QCOMPARE(extra, 0);
        // Cleared so nothing can call a lambda that refers to this function's locals after it
        // returns.
        setRemoteConfigurationConsumer({});
    }
};

QTEST_GUILESS_MAIN(TestStartupTask)
#include "tst_startuptask.moc"
