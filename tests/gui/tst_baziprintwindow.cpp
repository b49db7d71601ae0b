/*
 * Opens the print window on a birth-chart page that has analysed nothing yet. The test checks that
 * opening runs the analysis and writes the printable page. It also checks that a web view shows
 * that page with the chart in its text, and that the close button hides the window. main sets the
 * web engine's environment before the application object exists.
 */
#include "base/Clock.h"
#include "base/SettingsStore.h"
#include "calendar/BaziPage.h"
#include "calendar/BaziPrintWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <unistd.h>

using namespace lumio;

class TestBaziPrintWindow : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheAnalysedPage()
    {
        QTemporaryDir dir;
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        SettingsStore settings(dir.filePath(QStringLiteral("s.p")));
        BirthInfo birth{
            0, QStringLiteral("2008"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("15"), QString()};
        BaziPage page(settings, [&birth] { return birth; });
        // No analysis has run yet, so only opening the window can produce the result.
        QVERIFY(!page.analysis().hasResult());

        BaziPrintWindow window(page);
        // Opening runs the analysis, which writes the page the window shows.
        QVERIFY(page.analysis().lastRunSucceeded());
        QCOMPARE(window.windowTitle(), QStringLiteral("生辰八字打印窗口(生日信息从软件上提取)"));
        QCOMPARE(window.shownFile(), page.pageFolder() + QStringLiteral("生辰八字.htm"));
        auto *view = window.findChild<QWebEngineView *>();
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        window.show();
        // Also accepts a load that finished before the wait began.
        QVERIFY(loaded.wait(20000) || loaded.count() > 0);
        QVERIFY(loaded.last().at(0).toBool());
        QCOMPARE(view->title(), QStringLiteral("生辰八字信息"));
        QString body;
        // toPlainText answers asynchronously, so the check polls until body is filled.
        view->page()->toPlainText([&body](const QString &text) { body = text; });
        QTRY_VERIFY_WITH_TIMEOUT(!body.isEmpty(), 10000);
        QVERIFY2(body.contains(QStringLiteral("八字：戊子 辛酉 癸丑 庚申")), qPrintable(body));

        window.findChild<QPushButton *>(QStringLiteral("关闭"))->click();
        QVERIFY(!window.isVisible());
    }
};

int main(int argc, char **argv)
{
    // The browser's sandbox refuses to start as root, as in CI; the page needs no GPU.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Flags set from outside are kept; only when none are set is the GPU turned off.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // The environment is set before QApplication, so the engine sees it when it starts.
    QApplication app(argc, argv);
    TestBaziPrintWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_baziprintwindow.moc"
