/*
 * Tests the name attribute window, the favourites list and the printable list, all of which show
 * generated HTML pages in a web engine view. The pages are built and loaded asynchronously, so
 * each test waits on pageBuilt, pageLoaded or pdfFinished with long timeouts before touching them.
 * The helpers in the anonymous namespace run a script and wait for its result, and they click
 * links with a real mouse event at the position the page reports. All slots share the data folder
 * under m_dir, which initTestCase creates once, so favourites files and page assets written by one
 * slot are still there in later ones. Each slot captures its prompts with its own ScopedPrompts.
 */
#include "RecordingPrompts.h"
#include "base/BrowserView.h"
#include "base/GbkText.h"
#include "favourites/FavouritesGui.h"
#include "favourites/FavouritesView.h"
#include "favourites/NameAttributeWindow.h"
#include "favourites/PrintableListWindow.h"
#include "generation/FavouritesFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace lumio;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes, so the caller's comparison fails instead
    // of the test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a script in the shown page and waits for its value.
QVariant js(BrowserView *browser, const QString &script)
{
    // runJavaScript returns at once and calls the lambda later; the lambda writes to these locals
    // by reference, which is why the function waits before returning.
    QVariant result;
    bool done = false;
    browser->engine()->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    // If nothing arrives within 10 seconds an invalid QVariant comes back, which converts to an
    // empty list in clickLink.
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return {};
    return result;
}

// A real mouse click on the n-th link whose address starts with `prefix` (script clicks carry no user gesture).
bool clickLink(BrowserView *browser, const QString &prefix, int n = 0)
{
    // The script picks the n-th anchor whose href starts with the prefix, scrolls it into view,
    // and returns its centre in viewport coordinates. If there is no such anchor it returns an
    // empty array.
    const QVariantList at =
        js(browser, QStringLiteral("(function(){var a=[...document.querySelectorAll('a')].filter(e=>e.getAttribute("
                                   "'href').startsWith('%1'))[%2]; if(!a) return []; a.scrollIntoView(); var "
                                   "r=a.getBoundingClientRect(); return [r.left+r.width/2, r.top+r.height/2];})()")
                        .arg(prefix)
                        .arg(n))
            .toList();
    // Anything other than two coordinates means there was no such link or the script timed out.
    if (at.size() != 2)
        return false;
    // The engine view's focus proxy is the widget that takes mouse input, so the click goes to it
    // at the viewport coordinates.
    QWidget *input = browser->engine()->focusProxy();
    if (!input)
        return false;
    // The coordinates are truncated to whole pixels; with the centre of the link as the target,
    // truncation still lands inside it.
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(int(at[0].toDouble()), int(at[1].toDouble())));
    return true;
}

void shoot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("LUMIO_SHOTS");
    if (dir.isEmpty())
        return;
    QTest::qWait(1500); // let the engine paint the page
    w->grab().save(dir + u'/' + name);
}

} // namespace

class TestDetailsWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The trailing slash lets callers append file names by plain concatenation, as in dataDir() +
    // "ok.htm".
    QString dataDir() const { return m_dir.filePath(QStringLiteral("data/")); }

    static QString namesText()
    {
        // 26 names in the classic box's layout: line breaks, double blanks, a compound surname and 堃.
        QStringList names = {QStringLiteral("张<#&>"), QStringLiteral("欧阳堃")};
        // The string has 23 characters, one per name in the loop below; with 张<#&>, 欧阳堃 and 王最后
        // this makes 26 names.
        const QString given = QStringLiteral("明华伟芳秀英敏静丽强磊军洋勇艳杰娟涛超宇航安平");
        for (int i = 0; i < 23; ++i)
            names.append(QStringLiteral("王") + given.at(i));
        names.append(QStringLiteral("王最后"));
        // The first ten names are joined by two blanks, then a blank and CRLF, and the remaining
        // sixteen by one blank each.
        return names.mid(0, 10).join(QStringLiteral("  ")) + QStringLiteral(" \r\n") + names.mid(10).join(u' ');
    }

private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(dataDir())); }

    void attributeWindow()
    {
        test::ScopedPrompts prompts;
        const QString favourites = FavouritesFile::pathFor(dataDir(), QStringLiteral("王"), true);
        // The surname is given with a trailing blank; the names text comes from namesText and the
        // favourites path is inside the data folder.
        NameAttributeWindow w({QStringLiteral("王 "), namesText(), dataDir(), favourites});
        QStringList dictionary;
        w.setDictionary([&](const QString &c) { dictionary.append(c); });
        QSignalSpy built(&w, &NameAttributeWindow::pageBuilt);
        QSignalSpy loaded(&w, &NameAttributeWindow::pageLoaded);
        w.show();
        QVERIFY(w.isMaximized());
        w.resize(1100, 800); // no window manager under Xvfb to maximise it
        // Once the window is shown, these page assets must be in the data folder, because the
        // generated page refers to them there.
        for (const char *f : {"ok.htm", "zidian.htm", "arrow_200.gif", "button_prvs.gif"})
            QVERIFY2(QFile::exists(dataDir() + QLatin1String(f)), f);
        // 26 names give two pages. Page 2 carries one add link (checked below), so page 1 holds
        // the other 25.
        QCOMPARE(w.names().size(), 26);
        // The spies were created before show, so the first build and load are counted even if they
        // finish quickly.
        QTRY_COMPARE_WITH_TIMEOUT(built.count(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 20000);
        auto *previous = w.findChild<QPushButton *>(QStringLiteral("按钮3"));
        auto *next = w.findChild<QPushButton *>(QStringLiteral("按钮4"));
        auto *choice = w.findChild<QComboBox *>(QStringLiteral("组合框1"));
        auto *notice = w.findChild<QLabel *>(QStringLiteral("标签_提示"));
        auto *browser = w.findChild<BrowserView *>(QStringLiteral("超文本浏览框1"));
        QVERIFY(previous && next && choice && notice && browser);
        QCOMPARE(w.windowTitle(), QStringLiteral("查看各名字属性 (当前页 1 / 总页数 2) "));
        QCOMPARE(choice->count(), 2);
        QVERIFY(!previous->isEnabled());
        QVERIFY(next->isEnabled());
        QTRY_COMPARE(browser->engine()->title(), QStringLiteral("查看各名字属性"));
        shoot(&w, QStringLiteral("attributes_page1.png"));

        // The add link of a name with markup characters, clicked in the real page.
        QVERIFY(clickLink(browser, QStringLiteral("ok.htm"), 0));
        QTRY_COMPARE(FavouritesFile(favourites).names(), QStringList{QStringLiteral("张<#&>")});
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("提示：张<#&> 成功加入到自选列表"));
        // The confirmation is a box the user closes, titled after the list.
        QCOMPARE(prompts.recorder.shown.size(), 1);
        QCOMPARE(prompts.recorder.shown.first().title, QStringLiteral("自选列表"));
        QCOMPARE(prompts.recorder.lastText(), QStringLiteral("张<#&> 成功加入到自选列表"));
        // Adding the same name again adds no duplicate; the notice and prompt report it instead.
        QVERIFY(clickLink(browser, QStringLiteral("ok.htm"), 0));
        QTRY_COMPARE(notice->text(), QStringLiteral("提示：张<#&> 已存在于自选列表中！"));
        QCOMPARE(prompts.recorder.lastText(), QStringLiteral("张<#&> 已存在于自选列表中！"));
        // Link index 1 is 欧阳堃, the second name, which makes two favourites.
        QVERIFY(clickLink(browser, QStringLiteral("ok.htm"), 1));
        QTRY_COMPARE(FavouritesFile(favourites).names().size(), 2);
        // A dictionary link opens the dictionary and keeps the page.
        QVERIFY(clickLink(browser, QStringLiteral("zidian.htm"), 6)); // 张<#&> has five character links
        QTRY_COMPARE(dictionary, QStringList{QStringLiteral("阳")});
        // The dictionary link is handled by the callback, and the browser stays on namelist.htm.
        QCOMPARE(browser->url().fileName(), QStringLiteral("namelist.htm"));

        // Page 2 is built anew, so built counts 2 while the load spy is not waited on again.
        next->click();
        QTRY_COMPARE_WITH_TIMEOUT(built.count(), 2, 10000);
        QCOMPARE(w.windowTitle(), QStringLiteral("查看各名字属性 (当前页 2 / 总页数 2) "));
        QVERIFY(previous->isEnabled());
        QVERIFY(!next->isEnabled());
        QCOMPARE(choice->currentIndex(), 1);
        // The page file is GBK-encoded and is rewritten for each page, so after the build it holds
        // page 2.
        const QString page2 = fromGbk(readAll(dataDir() + QStringLiteral("namelist.htm")));
        // The last name may appear either as the bare name in a tag or followed by an opening
        // parenthesis.
        QVERIFY(page2.contains(QStringLiteral(">王最后<")) || page2.contains(QStringLiteral("王(")));
        QCOMPARE(page2.count(QStringLiteral("ok.htm?name=")), 1);

        // Requests while a build runs: only the newest waiting one is built.
        w.requestPage(1);
        w.requestPage(2);
        w.requestPage(1);
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBuilding(), 10000);
        QCOMPARE(w.currentPage(), 1);

        // The favourites tab: its caption, a real remove link.
        auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("选择夹1"));
        // The favourites view lives in the second tab; the window title follows the selected tab.
        FavouritesView *view = w.favouritesView();
        QSignalSpy viewLoaded(view, &FavouritesView::pageLoaded);
        tabs->setCurrentIndex(1);
        QCOMPARE(w.windowTitle(), QStringLiteral("自选列表 (个数 2)"));
        QTRY_COMPARE_WITH_TIMEOUT(viewLoaded.count(), 1, 20000);
        shoot(&w, QStringLiteral("attributes_favourites_tab.png"));
        // On the favourites tab the first ok.htm link removes 张<#&>, leaving 欧阳堃 and a count of 1
        // in the title.
        QVERIFY(clickLink(view->browser(), QStringLiteral("ok.htm"), 0));
        QTRY_COMPARE(FavouritesFile(favourites).names(), QStringList{QStringLiteral("欧阳堃")});
        QTRY_COMPARE(w.windowTitle(), QStringLiteral("自选列表 (个数 1)"));
        tabs->setCurrentIndex(0);
        QCOMPARE(w.windowTitle(), QStringLiteral("查看各名字属性 (当前页 1 / 总页数 2) "));
    }

    void attributeWindowWithoutNamesAndFailedAdd()
    {
        test::ScopedPrompts prompts;
        // With no names the title reports 0 pages; both page buttons are off and the page chooser
        // is empty.
        NameAttributeWindow empty(
            {QStringLiteral("王"), QString(), dataDir(), dataDir() + QStringLiteral("x_Name.txt")});
        QSignalSpy built(&empty, &NameAttributeWindow::pageBuilt);
        QTRY_COMPARE_WITH_TIMEOUT(built.count(), 1, 10000);
        QCOMPARE(empty.windowTitle(), QStringLiteral("查看各名字属性 (当前页 1 / 总页数 0) "));
        QVERIFY(!empty.findChild<QPushButton *>(QStringLiteral("按钮3"))->isEnabled());
        QVERIFY(!empty.findChild<QPushButton *>(QStringLiteral("按钮4"))->isEnabled());
        QCOMPARE(empty.findChild<QComboBox *>(QStringLiteral("组合框1"))->count(), 0);

        // The favourites "folder" is a file: the add fails and the notice says so.
        QFile plain(m_dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        NameAttributeWindow w({QStringLiteral("王"), QStringLiteral("王明"), dataDir(),
                               m_dir.filePath(QStringLiteral("plain/王_男_真_Name.txt"))});
        QSignalSpy loaded(&w, &NameAttributeWindow::pageLoaded);
        w.show();
        w.resize(1100, 800);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 20000);
        auto *browser = w.findChild<BrowserView *>(QStringLiteral("超文本浏览框1"));
        QVERIFY(clickLink(browser, QStringLiteral("ok.htm")));
        auto *notice = w.findChild<QLabel *>(QStringLiteral("标签_提示"));
        QTRY_VERIFY2_WITH_TIMEOUT(notice->text().contains(QStringLiteral("未能加入自选列表")),
                                  qPrintable(notice->text()), 10000);
        // The notice names the path that could not be written, so the user can see where it
        // failed.
        QVERIFY(notice->text().contains(QStringLiteral("plain")));
        QVERIFY(prompts.recorder.lastText().contains(QStringLiteral("未能加入自选列表")));
    }

    void favouritesWindow()
    {
        test::ScopedPrompts prompts;
        const QString path = FavouritesFile::pathFor(dataDir(), QStringLiteral("欧阳"), false);
        // Two names are added through the file class before the window opens, so the title starts
        // at 2.
        QVERIFY(FavouritesFile(path).add(QStringLiteral("欧阳明月")));
        QVERIFY(FavouritesFile(path).add(QStringLiteral("欧阳堃")));
        QWidget owner;
        // The view is opened as its own top-level window, with owner as its owner.
        FavouritesView *view = openFavouritesWindow(&owner, dataDir(), path);
        QStringList opened;
        view->setOpenFile([&](const QString &p) { opened.append(p); });
        QSignalSpy loaded(view, &FavouritesView::pageLoaded);
        QVERIFY(view->isWindow());
        QCOMPARE(view->windowTitle(), QStringLiteral("自选列表 (个数 2)"));
        QVERIFY(view->browser()->landscape());
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 20000);
        shoot(view, QStringLiteral("favourites_window.png"));

        // Export with attributes: a four-character first name widens the columns.
        // The export says where it went and opens the folder on request.
        prompts.recorder.answers = {true, true};
        view->findChild<QPushButton *>(QStringLiteral("按钮2"))->click();
        // The export goes to a fixed file name in the data folder.
        const QString exported = dataDir() + QStringLiteral("导出列表.txt");
        QCOMPARE(prompts.recorder.shown.size(), 2);
        QCOMPARE(prompts.recorder.shown.at(0).text, QStringLiteral("是否同时导出拼音、笔画、五行等属性？"));
        QCOMPARE(prompts.recorder.shown.at(1).title, QStringLiteral("已保存"));
        QVERIFY2(prompts.recorder.lastText().contains(QDir::toNativeSeparators(QFileInfo(exported).absoluteFilePath())),
                 qPrintable(prompts.recorder.lastText()));
        // The open-file callback receives the folder, not the file.
        QCOMPARE(opened, QStringList{QFileInfo(exported).absolutePath()});
        const QStringList lines = fromGbk(readAll(exported)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        // Widths are counted in GBK bytes, two for each Chinese character, so this checks the
        // padded column layout rather than the number of characters.
        QCOMPARE(gbkLength(lines.at(1)), 10 + 30 + 26 + 26 + 26);

        // PDF of the shown list.
        const QString pdf = m_dir.filePath(QStringLiteral("favourites.pdf"));
        QSignalSpy pdfDone(view->browser(), &BrowserView::pdfFinished);
        view->exportPdf(pdf);
        QTRY_COMPARE_WITH_TIMEOUT(pdfDone.count(), 1, 20000);
        // The second argument of pdfFinished reports success.
        QVERIFY(pdfDone.first().at(1).toBool());
        QVERIFY(readAll(pdf).startsWith("%PDF"));

        // A dictionary link never leaves the list.
        QStringList dictionary;
        view->setDictionary([&](const QString &c) { dictionary.append(c); });
        QVERIFY(clickLink(view->browser(), QStringLiteral("zidian.htm"), 0));
        QTRY_COMPARE(dictionary, QStringList{QStringLiteral("欧")});
        QCOMPARE(view->browser()->url().fileName(), QStringLiteral("namelist2.htm"));

        // Clear: No keeps the list; Yes empties it and the window shows the empty caption.
        prompts.recorder.answers = {false};
        view->findChild<QPushButton *>(QStringLiteral("按钮5"))->click();
        QCOMPARE(prompts.recorder.lastText(), QStringLiteral("是否清空自选列表？"));
        QCOMPARE(FavouritesFile(path).names().size(), 2);
        prompts.recorder.answers = {true};
        view->findChild<QPushButton *>(QStringLiteral("按钮5"))->click();
        QCOMPARE(FavouritesFile(path).names(), QStringList());
        QCOMPARE(view->windowTitle(), QStringLiteral("自选列表 (生成名字后，可选择加入自选列表;目前您的自选列表为空)"));
        view->close();
    }

    void favouritesWindowOnDamagedFile()
    {
        const QString path = dataDir() + QStringLiteral("坏_男_真_Name.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The byte literal holds a NUL, so its length of 4 is given explicitly; without it the
        // construction would stop at the NUL. This gives one valid GBK line followed by damaged
        // bytes.
        f.write(toGbk(QStringLiteral("王明\r\n")) + QByteArray("\0\x01\r\n", 4));
        f.close();
        QWidget owner;
        FavouritesView *view = openFavouritesWindow(&owner, dataDir(), path);
        auto *notice = view->findChild<QLabel *>(QStringLiteral("自选提示"));
        QVERIFY(notice->isVisible());
        // The notice mentions a .damaged- copy, and the title counts only the one readable name.
        QVERIFY(notice->text().contains(QStringLiteral(".damaged-")));
        QCOMPARE(view->windowTitle(), QStringLiteral("自选列表 (个数 1)"));
        view->close();
    }

    void printableList()
    {
        test::ScopedPrompts prompts;
        QWidget owner;
        // Empty text opens no window, returns null, and shows a prompt.
        QVERIFY(!openPrintableList(&owner, m_dir.path() + u'/', QString()));
        QCOMPARE(prompts.recorder.lastText(), QStringLiteral("没有可打印的内容,请生成名字后再打印"));

        // The text includes <b>; the page title must show it literally, not as markup.
        PrintableListWindow *w = openPrintableList(&owner, m_dir.path() + u'/', QStringLiteral("王明 李<b>华 欧阳堃"));
        QVERIFY(w);
        QSignalSpy loaded(w, &PrintableListWindow::pageLoaded);
        QCOMPARE(w->windowTitle(), PrintableListWindow::caption());
        // The page is written as tmp.htm into the folder passed in, which ends with a slash.
        QCOMPARE(w->pagePath(), m_dir.filePath(QStringLiteral("tmp.htm")));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 20000);
        QTRY_COMPARE(w->browser()->engine()->title(), QStringLiteral("王明 李<b>华 欧阳堃"));
        shoot(w, QStringLiteral("printable_list.png"));

        const QString pdf = m_dir.filePath(QStringLiteral("list.pdf"));
        QSignalSpy pdfDone(w->browser(), &BrowserView::pdfFinished);
        w->exportPdf(pdf);
        QTRY_COMPARE_WITH_TIMEOUT(pdfDone.count(), 1, 20000);
        QVERIFY(readAll(pdf).startsWith("%PDF"));

        QSignalSpy destroyed(w, &QObject::destroyed);
        // Button 2 closes the window and deletes it, which the destroyed spy confirms.
        w->findChild<QPushButton *>(QStringLiteral("按钮2"))->click();
        QTRY_COMPARE(destroyed.count(), 1);
    }
};

// QTEST_MAIN creates the application and runs the private slots in order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDetailsWindows)
#include "tst_detailswindows.moc"
