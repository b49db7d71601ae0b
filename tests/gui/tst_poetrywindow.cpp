// The poetry window driven from the main window by its controls' object names, on the bundled corpus served by
// the in-process data server.
#include "RecordingPrompts.h"
#include "RenderedBox.h"

#include "FindChild.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "base/GbkText.h"
#include "base/PageViewer.h"
#include "base/ServerAddresses.h"
#include "generation/FavouritesFile.h"
#include "poetry/PoemNaming.h"
#include "poetry/PoetryWindow.h"
#include "scoring/NameScoringWindow.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using namespace lumio;

namespace {

// Takes a picture only when the environment variable names a folder; otherwise it returns at once,
// so ordinary runs write no files.
void saveShot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("LUMIO_SHOTS");
    if (folder.isEmpty())
        return;
    // Pending events are processed first so queued paints reach the window before it is grabbed.
    QCoreApplication::processEvents();
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString cell(QTableView *view, int row, int column)
{
    // An out-of-range row or column gives an invalid index, whose data converts to an empty
    // string.
    return view->model()->index(row, column).data().toString();
}

int findRow(QTableView *view, int column, const QString &prefix)
{
    // Returns the first row whose cell starts with prefix, or -1; matching by prefix ignores any
    // text after the poem name.
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        if (cell(view, r, column).startsWith(prefix))
            return r;
    }
    return -1;
}

bool waitIdle(PoetryWindow *w, int ms = 60000)
{
    // The short wait lets a job started by the preceding click set isBusy before polling begins;
    // qWaitFor tests its condition at once, so it could otherwise see the idle state from before
    // the click. The function returns false when the timeout, 60 s by default, runs out.
    QTest::qWait(20);
    return QTest::qWaitFor([w] { return !w->isBusy(); }, ms);
}

} // namespace

class TestPoetryWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Recreated in init for every test, so each test sees only the prompts it caused; it is null
    // outside init and cleanup, where prompts() must not be called.
    std::unique_ptr<test::ScopedPrompts> m_prompts;
    test::RecordingPrompts &prompts() { return m_prompts->recorder; }

private slots:
    void init()
    {
        // A fresh folder per test, with XDG data and config pointing into it, gives every
        // MainWindow empty data and settings; this must happen before the window that reads them
        // is built.
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
        m_prompts = std::make_unique<test::ScopedPrompts>();
    }

    void cleanup()
    {
        // Prompts are released first. The addresses are reset to a default-constructed
        // ServerAddresses so that the dead data server set at the end of poemToNamesToPickList
        // does not reach later tests. The folder is removed last.
        m_prompts.reset();
        setCurrentServerAddresses({});
        m_dir.reset();
    }

    // Under a dark theme the poem stays dark ink on its paper picture.
    void poemReadableUnderDarkTheme()
    {
        // The original palette is restored before the assertions, so a failing check does not
        // leave the dark palette for later tests.
        const QPalette before = QApplication::palette();
        QPalette dark = before;
        // All three colour groups are darkened so inactive and disabled widgets are dark as well.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            dark.setColor(group, QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
            dark.setColor(group, QPalette::WindowText, Qt::white);
            dark.setColor(group, QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
            dark.setColor(group, QPalette::Text, Qt::white);
            dark.setColor(group, QPalette::Button, QColor(0x35, 0x35, 0x35));
            dark.setColor(group, QPalette::ButtonText, Qt::white);
        }
        QApplication::setPalette(dark);
        auto main = std::make_unique<MainWindow>();
        Application::start(*main);
        main->showAtStart();
        auto *start = child<QPushButton>(*main, QStringLiteral("生成按钮OLD"));
        // The start button becomes enabled only later, so the test polls up to 10 s before using
        // it.
        QVERIFY(QTest::qWaitFor([&] { return start->isEnabled(); }, 10000));
        child<QLineEdit>(*main, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("孙"));
        child<QRadioButton>(*main, QStringLiteral("单选框9"))->click();
        // With surname 孙 and radio button 单选框9 chosen, the start button opens a PoetryWindow as a
        // child of the main window, which findChild then locates.
        start->click();
        auto *w = main->findChild<PoetryWindow *>();
        QVERIFY(w);
        QVERIFY(waitIdle(w));
        auto *browser = child<QTextBrowser>(*w, QStringLiteral("超文本浏览框1"));
        // The poem is wrapped by poemDisplayPage, whose output must show dark text on a light
        // picture whatever the palette.
        browser->setHtml(
            poemDisplayPage(QStringLiteral("<html><head><title>李白:静夜思</title></head><body>"
                                           "<font size=5>床前明月光，疑是地上霜。<br>举头望明月，低头思故乡。"
                                           "</font></body></html>")));
        QCoreApplication::processEvents();
        const QImage image = browser->viewport()->grab().toImage();
        qsizetype ink = 0, paper = 0;
        // Pixels are classed by HSL lightness from 0 to 255: below 90 is ink, above 170 is paper,
        // and mid tones count as neither.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int l = QColor(image.pixel(x, y)).lightness();
                ink += l < 90;
                paper += l > 170;
            }
        }
        saveShot(w, QStringLiteral("poetry_dark"));
        QApplication::setPalette(before);
        // More than half the pixels must be paper; for a 500×200 viewport that means at least
        // 50,001 of 100,000.
        QVERIFY2(paper > image.width() * image.height() / 2, "the box is light paper");
        QVERIFY2(ink > 200, "the poem is drawn in dark ink");
    }

    void poemToNamesToPickList()
    {
        auto main = std::make_unique<MainWindow>();
        Application::start(*main);
        // A fixed size gives the screenshots the same layout on every run.
        main->resize(760, 540);
        main->showAtStart();
        auto *start = child<QPushButton>(*main, QStringLiteral("生成按钮OLD"));
        QVERIFY(QTest::qWaitFor([&] { return start->isEnabled(); }, 10000));
        child<QLineEdit>(*main, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("孙"));
        child<QRadioButton>(*main, QStringLiteral("单选框9"))->click();
        start->click();
        auto *w = main->findChild<PoetryWindow *>();
        QVERIFY(w);
        QVERIFY(waitIdle(w));

        auto *poets = child<QTableView>(*w, QStringLiteral("超级列表框xp1"));
        auto *poems = child<QTableView>(*w, QStringLiteral("超级列表框xp2"));
        // The three tables' model is checked by Qt's tester through everything that follows.
        for (QTableView *view : w->findChildren<QTableView *>())
            new QAbstractItemModelTester(view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                         view->model());
        QCOMPARE(w->windowTitle(), QStringLiteral("自选诗词取名"));
        // At start the first poet, 李白, is current, and the poet and poem tables hold the carried
        // lists.
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("当前诗人:李白"));
        QCOMPARE(poets->model()->rowCount(), carriedPoetList().size());
        QCOMPARE(cell(poets, 0, 1), QStringLiteral("李白"));
        QCOMPARE(poems->model()->rowCount(), carriedDefaultPoemList().size());
        // dataDirectory is joined to file names without a separator, so it must already end with
        // one.
        const QString dataDirectory = main->folders().dataDirectory;
        QVERIFY(QFile::exists(dataDirectory + QStringLiteral("backpic.gif")));
        QVERIFY(QFile::exists(dataDirectory + QStringLiteral("shicizixuan.mdb")));
        saveShot(w, QStringLiteral("poetry_loaded"));

        // Before any poem, using one is refused.
        child<QPushButton>(*w, QStringLiteral("按钮5"))->setEnabled(true);
        // The button is forced enabled so the click reaches its handler, which must refuse with a
        // prompt because no poem has been chosen.
        child<QPushButton>(*w, QStringLiteral("按钮5"))->click();
        QCOMPARE(prompts().lastText(), QStringLiteral("请先选择一首诗词"));

        // 静夜思 through the line search.
        child<QLineEdit>(*w, QStringLiteral("编辑框诗句"))->setText(QStringLiteral("疑是地上霜"));
        child<QPushButton>(*w, QStringLiteral("按钮诗句查找"))->click();
        QVERIFY(waitIdle(w));
        // On failure, the status text at that moment is printed.
        QVERIFY2(w->statusBar()->currentMessage().startsWith(QStringLiteral("找到")),
                 qPrintable(w->statusBar()->currentMessage()));
        // Poem rows read as "poet: title" in column 1.
        const int row = findRow(poems, 1, QStringLiteral("李白: 静夜思"));
        QVERIFY(row >= 0);
        // Selecting the row starts an asynchronous query; the status 查询完成! marks its end.
        poems->setCurrentIndex(poems->model()->index(row, 1));
        QVERIFY(waitIdle(w));
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("查询完成!"));
        QVERIFY(child<QTextBrowser>(*w, QStringLiteral("超文本浏览框1"))
                    ->toPlainText()
                    .contains(QStringLiteral("疑是地上霜")));
        // Showing the poem also writes word_temp.htm into the data directory.
        QVERIFY(QFile::exists(dataDirectory + QStringLiteral("word_temp.htm")));

        auto *use = child<QPushButton>(*w, QStringLiteral("按钮5"));
        QVERIFY(use->isEnabled());
        use->click();
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("【诗词名称】李白《 静夜思 》"));
        // Using the poem switches the tab widget to its second page, the grid.
        QCOMPARE(child<QTabWidget>(*w, QStringLiteral("选择夹1"))->currentIndex(), 1);
        const QList<PoemGridCell> cells = w->gridCells();
        // 静夜思 has four lines of five characters, so there are 20 grid cells, and 9 of them start
        // ticked.
        QCOMPARE(cells.size(), 20);
        const int n = int(tickedCharacters(cells).size());
        QCOMPARE(n, 9);
        saveShot(w, QStringLiteral("poetry_grid"));

        auto *generate = child<QPushButton>(*w, QStringLiteral("按钮1"));
        QVERIFY(generate->isEnabled());
        generate->click();
        QVERIFY(waitIdle(w));
        // The generated count appears in the window title and equals the name table's row count.
        QCOMPARE(w->windowTitle(), QStringLiteral("生成完成！72个名字"));
        auto *names = child<QTableView>(*w, QStringLiteral("超级列表框1"));
        QCOMPARE(names->model()->rowCount(), 72);
        QVERIFY(child<QPushButton>(*w, QStringLiteral("按钮9"))->isEnabled());

        // 孙望月 is a sample row of the pick list: take the first other name.
        const int pick = cell(names, 0, 1) == QStringLiteral("孙望月") ? 1 : 0;
        names->setCurrentIndex(names->model()->index(pick, 1));
        const QString full = cell(names, pick, 1);
        QVERIFY(full.startsWith(QStringLiteral("孙")));
        auto *add = child<QPushButton>(*w, QStringLiteral("按钮3"));
        QVERIFY(add->isEnabled());
        // The add button's caption repeats the selected name in brackets.
        QCOMPARE(add->text(), QStringLiteral("⑦ 加入自选列表[") + full + QLatin1Char(']'));
        int lit = 0;
        // Every highlighted checkbox must show one of the name's given characters; full.right(2)
        // drops the one-character surname, so 孙望月 gives 望月. At least two boxes must be lit.
        for (QCheckBox *box : w->findChildren<QCheckBox *>()) {
            if (box->property("highlighted").toBool()) {
                ++lit;
                QVERIFY(full.right(2).contains(box->text()));
            }
        }
        QVERIFY(lit >= 2);
        saveShot(w, QStringLiteral("poetry_selected"));

        // 筛选 keeps the names scoring at least the asked number; 0 shows them all again.
        auto *filter = child<QPushButton>(*w, QStringLiteral("按钮10"));
        // The recorder answers the next input dialog with the queued 95.
        prompts().inputs = {QStringLiteral("95")};
        filter->click();
        QCOMPARE(prompts().shown.last().kind, QStringLiteral("input"));
        const int kept = names->model()->rowCount();
        QVERIFY(kept > 0 && kept < 72);
        // Column 5 holds the score, so every kept row scores 95 or more.
        for (int r = 0; r < kept; ++r)
            QVERIFY(cell(names, r, 5).toInt() >= 95);
        // The title starts with 筛选后 followed by the kept count.
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("筛选后") + QString::number(kept)));
        prompts().inputs = {QStringLiteral("0")};
        // An answer of 0 brings back all 72 names.
        filter->click();
        QCOMPARE(names->model()->rowCount(), 72);

        // 导出以上所有名字 says where the file went.
        prompts().answers = {false};
        // The save notice is a question, answered with the queued false; the file temp.txt goes to
        // dataRoot, not dataDirectory.
        child<QPushButton>(*w, QStringLiteral("按钮9"))->click();
        QCOMPARE(prompts().shown.last().kind, QStringLiteral("question"));
        QCOMPARE(prompts().shown.last().title, QStringLiteral("已保存"));
        QVERIFY2(prompts().lastText().contains(QStringLiteral("temp.txt")), qPrintable(prompts().lastText()));
        QVERIFY(QFile::exists(main->folders().dataRoot + QStringLiteral("temp.txt")));

        names->setCurrentIndex(names->model()->index(pick, 1));
        add->click();
        // The success text is shown both as a prompt and as the window title.
        QCOMPARE(prompts().lastText(), QStringLiteral("成功加入自选列表 [") + full + QLatin1Char(']'));
        QCOMPARE(w->windowTitle(), QStringLiteral("成功加入自选列表 [") + full + QLatin1Char(']'));
        // Only the user's own names are listed (no sample rows), without the program's row key.
        auto *picks = child<QTableView>(*w, QStringLiteral("超级列表框3"));
        QCOMPARE(picks->model()->rowCount(), 1);
        // Picks are numbered from 自选 1; column 3 holds the poet and the poem title.
        QCOMPARE(cell(picks, 0, 0), QStringLiteral("自选 1"));
        QCOMPARE(cell(picks, 0, 1), full);
        QCOMPARE(cell(picks, 0, 3), QStringLiteral("李白《 静夜思 》"));
        // Column 6 holds the row key and stays hidden.
        QVERIFY(picks->isColumnHidden(6));
        // The name is also stored in the favourites file chosen by surname 孙 and the main window's
        // isBoy setting.
        QVERIFY(
            FavouritesFile(FavouritesFile::pathFor(dataDirectory, QStringLiteral("孙"), main->isBoy())).contains(full));
        // The box that says so is drawn, not a black rectangle.
        const test::RenderedBox box = test::renderedBox([add] { add->click(); }, &prompts());
        QCOMPARE(box.text, QStringLiteral("自选列表中已经存在此名 [") + full + QLatin1Char(']'));
        QVERIFY(!box.image.isNull());
        QVERIFY2(box.darkShare < 0.3, qPrintable(QString::number(box.darkShare)));
        child<QTabWidget>(*w, QStringLiteral("选择夹1"))->setCurrentIndex(2);
        saveShot(w, QStringLiteral("poetry_picklist"));

        // A double click shows the name's source page in the program's own viewer, both characters marked.
        picks->setCurrentIndex(picks->model()->index(0, 1));
        // The signal is emitted directly, without a real mouse double click.
        emit picks->doubleClicked(picks->model()->index(0, 1));
        QFile source(dataDirectory + QStringLiteral("shici.htm"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString sourcePage = fromGbk(source.readAll());
        // shici.htm is read back as GBK, and the name's characters must be wrapped in red bold
        // font tags at least twice.
        QVERIFY(sourcePage.count(QStringLiteral("<font color=red ><b>")) >= 2);
        // The viewer opens as a child of the poetry window and may appear a little later, so the
        // count is polled.
        QTRY_COMPARE(w->findChildren<PageViewer *>().size(), 1);
        PageViewer *viewer = w->findChildren<PageViewer *>().first();
        QCOMPARE(viewer->windowTitle(), full + QStringLiteral("的诗词来源"));
        QVERIFY(viewer->isVisible());
        saveShot(viewer, QStringLiteral("poetry_shici"));
        viewer->close();

        // 查看选中名字的综合评述: the scoring window of the name.
        auto *review = child<QPushButton>(*w, QStringLiteral("按钮2"));
        QVERIFY(review->isEnabled());
        review->click();
        // The scoring window is a child of the poetry window and is closed once found.
        QTRY_COMPARE(w->findChildren<NameScoringWindow *>().size(), 1);
        w->findChildren<NameScoringWindow *>().first()->close();

        // The pick export says where it went.
        prompts().answers = {false, false};
        // Two declining answers are queued for the questions the pick export asks.
        child<QPushButton>(*w, QStringLiteral("按钮6"))->click();
        QCOMPARE(prompts().shown.last().title, QStringLiteral("已保存"));

        // Deleting a name asks first.
        prompts().answers = {true};
        picks->setCurrentIndex(picks->model()->index(0, 1));
        // The queued true confirms the deletion question, and the pick list then becomes empty.
        child<QPushButton>(*w, QStringLiteral("按钮7"))->click();
        QCOMPARE(prompts().shown.last().text, QStringLiteral("是否删除 ") + full + QLatin1Char('?'));
        QCOMPARE(picks->model()->rowCount(), 0);

        // A dead data server: the poem and its grid stay.
        ServerAddresses dead = currentServerAddresses();
        // The data server address is switched to one where the test expects the query to fail.
        dead.dataServer = QStringLiteral("http://127.0.0.1:9");
        setCurrentServerAddresses(dead);
        child<QTabWidget>(*w, QStringLiteral("选择夹1"))->setCurrentIndex(0);
        // Clearing the current index first makes reselecting the same row a real change, so the
        // poem is queried again.
        poems->setCurrentIndex(QModelIndex());
        poems->setCurrentIndex(poems->model()->index(row, 1));
        QVERIFY(waitIdle(w));
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("连接服务器失败,请检测您的网络或稍后再试"));
        // After the failed query, the poem used earlier stays: its button remains enabled and the
        // grid keeps 20 cells.
        QVERIFY(use->isEnabled());
        QCOMPARE(w->gridCells().size(), 20);
        // Switching poet also fails, which leaves an empty poem list and a failure title.
        poets->setCurrentIndex(poets->model()->index(1, 1));
        QVERIFY(waitIdle(w));
        QCOMPARE(poems->model()->rowCount(), 0);
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("查询失败,请检查您的网络!")));
        w->close();
    }
};

QTEST_MAIN(TestPoetryWindow)
#include "tst_poetrywindow.moc"
