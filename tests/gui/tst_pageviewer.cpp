/*
 * Drives a PageViewer over GBK pages written into a temporary folder. The tests check that a page
 * loads and is decoded, that a clicked link is followed, and that the viewer moves back, forward
 * and home through toolbar actions found by object name. They also check that a link handler can
 * keep the current page and that a page prints to a PDF file. Each test opens a viewer under a
 * local owner widget. Loading, link following and printing finish asynchronously, so the tests
 * wait on BrowserView signals through spies. main prepares the process for the web engine before
 * the QApplication exists.
 */
#include "base/BrowserView.h"
#include "base/GbkText.h"
#include "base/PageViewer.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

#include <unistd.h>

using namespace lumio;

class TestPageViewer : public QObject
{
    Q_OBJECT

private:
    // Holds the written pages and the printed PDF for the whole test object; because all pages
    // share one folder, the relative link b.htm in a.htm resolves to the page written beside it.
    QTemporaryDir m_dir;

    // A page written the way the program writes its pages: GBK bytes declared as gb2312.
    QString writePage(const QString &name, const QString &title, const QString &body)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        // An empty path signals failure, and the callers check it with isEmpty before opening a
        // viewer.
        if (!f.open(QIODevice::WriteOnly))
            return {};
        // The multi-argument arg fills %1 and %2 in one pass, so a title or body that contains %1
        // is not expanded again; the whole HTML text is then converted with toGbk.
        f.write(toGbk(QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                     "charset=gb2312\"><title>%1</title></head><body>%2</body></html>")
                          .arg(title, body)));
        // f closes as it goes out of scope on return, so the page is complete on disk before any
        // viewer loads it.
        return path;
    }

    // A real mouse click: the engine treats script clicks as navigations without a user gesture.
    static void clickLink(BrowserView *browser)
    {
        // The click goes to the engine view's focus proxy, the widget that takes its input events;
        // QVERIFY returns only from this helper, so a failure here surfaces in the caller's later
        // waits.
        QWidget *input = browser->engine()->focusProxy();
        QVERIFY(input);
        // (40, 30) lies inside the absolutely placed 300×120 link at the top left of a.htm.
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(40, 30));
    }

    static QAction *tool(PageViewer *viewer, const QString &caption)
    {
        // findChild searches recursively and returns the first toolbar; the action is matched by
        // its object name, which must equal the caption passed in.
        return viewer->findChild<QToolBar *>()->findChild<QAction *>(caption);
    }

private slots:
    void browsesFollowsLinksAndGoesBack()
    {
        const QString second = writePage(QStringLiteral("b.htm"), QStringLiteral("第二页"), QStringLiteral("二"));
        // The query holds the UTF-8 percent-encoding of 张, which the check on the followed URL
        // decodes back.
        const QString first = writePage(
            QStringLiteral("a.htm"), QStringLiteral("历史上的今天五月"),
            QStringLiteral(
                "<a id=\"next\" style=\"display:block;position:absolute;left:0;top:0;width:300px;height:120px\" "
                "href=\"b.htm?name=%E5%BC%A0\">下一页</a>"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());

        QWidget owner;
        // The window title comes from the caption argument, not from the page's own title.
        PageViewer *viewer = PageViewer::open(&owner, QStringLiteral("五月十七日"), first);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("五月十七日"));
        QVERIFY(viewer->isMaximized());
        QCOMPARE(viewer->parentWidget(), &owner);
        BrowserView *browser = viewer->browser();
        QSignalSpy loaded(browser, &BrowserView::loadFinished);
        QSignalSpy followed(browser, &BrowserView::linkFollowed);
        // A web engine start can be slow, so the first load gets a 20 s timeout.
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 20000);
        // loadFinished carries the success flag as its first argument.
        QVERIFY(loaded.last().first().toBool());
        // The GBK page is decoded by its declared charset.
        QTRY_COMPARE(browser->engine()->title(), QStringLiteral("历史上的今天五月"));

        clickLink(browser);
        // The click must produce a second loadFinished, for b.htm, and exactly one linkFollowed
        // with the clicked URL.
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, 10000);
        QCOMPARE(followed.count(), 1);
        const QUrl link = followed.first().first().toUrl();
        QCOMPARE(link.fileName(), QStringLiteral("b.htm"));
        QCOMPARE(link.query(QUrl::FullyDecoded), QStringLiteral("name=张"));
        QCOMPARE(browser->url().fileName(), QStringLiteral("b.htm"));

        // Back leaves b.htm in forward history, which canGoForward confirms; 返回首页 then returns
        // from b.htm to a.htm, the page the viewer was opened with.
        tool(viewer, QStringLiteral("后退"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(browser->url().fileName(), QStringLiteral("a.htm"), 10000);
        QVERIFY(browser->canGoForward());
        tool(viewer, QStringLiteral("前进"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(browser->url().fileName(), QStringLiteral("b.htm"), 10000);
        tool(viewer, QStringLiteral("返回首页"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(browser->url().fileName(), QStringLiteral("a.htm"), 10000);

        // A link handler can keep the page (the program does so for links that open its own windows).
        QTRY_COMPARE_WITH_TIMEOUT(browser->engine()->title(), QStringLiteral("历史上的今天五月"), 10000);
        QList<QUrl> handled;
        // Returning true from the handler keeps the viewer on a.htm, while linkFollowed still
        // fires.
        browser->setLinkHandler([&handled](const QUrl &url) {
            handled << url;
            return true;
        });
        // This is the baseline for the load count; the later check allows at most one further
        // loadFinished without requiring one.
        const int loads = loaded.count();
        clickLink(browser);
        QTRY_COMPARE_WITH_TIMEOUT(handled.size(), 1, 10000);
        QCOMPARE(followed.count(), 2);
        // The fixed wait gives an unwanted navigation time to happen before the URL is asserted
        // unchanged.
        QTest::qWait(300);
        QCOMPARE(browser->url().fileName(), QStringLiteral("a.htm"));
        QVERIFY(loaded.count() <= loads + 1);

        QSignalSpy destroyed(viewer, &QObject::destroyed);
        // The 关闭 action must destroy the viewer, not just hide it.
        tool(viewer, QStringLiteral("关闭"))->trigger();
        QTRY_COMPARE(destroyed.count(), 1);
    }

    void designCaptionWithoutTitleAndLazyEngine()
    {
        // A BrowserView creates its engine only on demand: a view never shown has none, and back()
        // must not create one.
        BrowserView hidden;
        QVERIFY(!hidden.hasEngine());
        hidden.back(); // harmless before anything was shown
        QVERIFY(!hidden.hasEngine());

        QWidget owner;
        PageViewer *viewer =
            PageViewer::open(&owner, QString(), writePage(QStringLiteral("c.htm"), QStringLiteral("c"), {}));
        // An empty caption falls back to the fixed title 历史上的今天, not the page title c.
        QCOMPARE(viewer->windowTitle(), QStringLiteral("历史上的今天"));
        QVERIFY(viewer->browser()->hasEngine());
        viewer->close();
    }

    // Every page has "打印本页..." in its right-click menu; a PDF file printer gets text, not page pictures.
    void printMenuAndTextPdf()
    {
        QWidget owner;
        QString body;
        for (int i = 0; i < 60; ++i)
            body += QStringLiteral("<p>王小明 91 分 Lumio score report line %1</p>").arg(i);
        PageViewer *viewer = PageViewer::open(&owner, QStringLiteral("评分"),
                                              writePage(QStringLiteral("report.htm"), QStringLiteral("r"), body));
        QSignalSpy loaded(viewer->browser(), &BrowserView::loadFinished);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 20000);
        // The viewer keeps a minimum size of at least 400×300.
        QVERIFY(viewer->minimumWidth() >= 400 && viewer->minimumHeight() >= 300);

        // The test takes ownership of the returned menu and deletes it at scope end.
        std::unique_ptr<QMenu> menu(viewer->browser()->createContextMenu());
        QAction *print = menu->findChild<QAction *>(QStringLiteral("打印本页"));
        QVERIFY(print);
        QVERIFY(print->isEnabled());

        // With PdfFormat and an output file name, QPrinter writes a PDF file instead of going to a
        // device.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_dir.filePath(QStringLiteral("report.pdf"));
        printer.setOutputFileName(pdf);
        QSignalSpy printed(viewer->browser(), &BrowserView::printFinished);
        // Printing is asynchronous; printFinished reports success as its first argument.
        viewer->browser()->printWith(&printer);
        QTRY_COMPARE_WITH_TIMEOUT(printed.count(), 1, 30000);
        QVERIFY(printed.first().first().toBool());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // Text with its fonts, and small: a picture of each page would be megabytes.
        QVERIFY(bytes.contains("/Font"));
        // On failure, QVERIFY2 reports the actual byte count.
        QVERIFY2(bytes.size() < 500 * 1024, QByteArray::number(bytes.size()).constData());
        viewer->close();
    }
};

int main(int argc, char **argv)
{
    // The browser engine refuses to start its sandbox for root.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt WebEngine needs shared OpenGL contexts, and this attribute must be set before the
    // QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestPageViewer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pageviewer.moc"
