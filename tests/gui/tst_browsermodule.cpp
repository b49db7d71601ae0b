// The program links no web engine: the main window starts without it, and the first page shown loads the engine
// module from beside the program. This test links the module neither, as the program.
#include "WindowFixture.h"

#include "app/Application.h"
#include "app/MainWindow.h"
#include "base/BrowserView.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

using namespace lumio;

namespace {

bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

} // namespace

class TestBrowserModule : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowStartsWithoutTheEngine()
    {
        test::WindowFixture fixture;
        MainWindow window;
        Application::start(window);
        window.showAtStart();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!engineMapped());
    }

    void firstPageLoadsTheEngine()
    {
        BrowserView view;
        view.resize(320, 200);
        QVERIFY(!view.hasEngine() && !engineMapped());
        QSignalSpy loaded(&view, &BrowserView::loadFinished);
        QSignalSpy titles(&view, &BrowserView::titleChanged);
        view.show();
        view.setHtml(QStringLiteral("<html><head><title>浏览组件</title></head><body>页</body></html>"));
        QVERIFY(view.hasEngine() && engineMapped());
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
        QVERIFY(loaded.last().first().toBool());
        QTRY_VERIFY(!titles.isEmpty() && titles.last().first().toString() == QStringLiteral("浏览组件"));
        QCOMPARE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), ::geteuid() == 0);
    }
};

int main(int argc, char **argv)
{
    // The engine refuses to start its sandbox for root and ends the process: the program itself must start it the
    // way root is allowed, with nothing set from outside.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags.replace("--no-sandbox", "");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    QApplication app(argc, argv);
    TestBrowserModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browsermodule.moc"
