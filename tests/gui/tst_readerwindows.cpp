/*
 * Tests the article readers, the daily reader and the song window against an in-process content
 * server started once for the whole run. The server serves the bundled content with song endpoints
 * added, and each test points the current server addresses at it in init. The main window's
 * commands that open readers, folklore pages and songs are tested too. Reader windows read and
 * write their selected row through a SettingsStore file in the temporary folder, so tests seed a
 * row, open a window and check currentRow and readIndex. Page loads are confirmed through
 * loadFinished spies and the engine title.
 */
#include "RecordingPrompts.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "base/BrowserView.h"
#include "base/Clock.h"
#include "base/PageViewer.h"
#include "base/ServerAddresses.h"
#include "base/SettingsStore.h"
#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"
#include "readers/ArticleReaderWindow.h"
#include "readers/ReaderLists.h"
#include "readers/SongWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWebEngineView>

#include <unistd.h>

using namespace lumio;

namespace {

// With LUMIO_SHOTS naming a folder, a picture of the screen once the page has loaded.
void saveShot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("LUMIO_SHOTS");
    if (folder.isEmpty())
        return;
    // The 1.5 s wait happens only when pictures are requested, so ordinary runs are not slowed.
    QTest::qWait(1500);
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString selectedTitle(const ArticleReaderWindow *w)
{
    // Gives the current item's first column, or an empty string when no item is selected.
    return w->list()->currentItem() ? w->list()->currentItem()->text(0) : QString();
}

} // namespace

class TestReaderWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    test::RecordingPrompts m_prompts;
    EmbeddedContentServer m_server;

    // Each call builds a new store over the same settings.ini, so a row written through one store
    // is read through another.
    SettingsStore settings() const { return SettingsStore(m_dir.filePath(QStringLiteral("settings.ini"))); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        setPrompts(&m_prompts);
        auto handler = std::make_shared<ContentHandler>(bundledContentDirectory());
        addSongEndpoints(*handler);
        // The server must be running before init reads its baseUrl.
        QVERIFY(m_server.start(handler));
    }
    void init()
    {
        ServerAddresses addresses;
        addresses.contentServer = m_server.baseUrl();
        // Only contentServer is set; every other address keeps its default-constructed value.
        setCurrentServerAddresses(addresses);
    }
    void cleanupTestCase()
    {
        // Clears the clock override set by dailyReaderSelectsTheBabysDay before the prompts are
        // unset and the server is stopped.
        clock::setNow({});
        setPrompts(nullptr);
        m_server.stop();
    }

    void readerRestoresAndStoresItsRow()
    {
        SettingsStore store = settings();
        QVERIFY(store.writeIndex(QStringLiteral("母乳喂养"), 2));
        {
            ArticleReaderWindow *w = ArticleReaderWindow::openList(QStringLiteral("母乳喂养"), store, nullptr);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("母乳喂养"));
            QVERIFY(w->isMaximized());
            // The window restores row 2, which was stored before it opened.
            QCOMPARE(w->currentRow(), 2);
            QSignalSpy loaded(w->browser(), &BrowserView::loadFinished);
            QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 20000);
            // The expected URL joins the server base with readerPagePath for the file of row 2.
            QCOMPARE(w->browser()->url().toString(),
                     m_server.baseUrl() +
                         readerPagePath(QStringLiteral("page10"), readerRows(QStringLiteral("母乳喂养"))[2].file));
            QTRY_COMPARE(w->browser()->engine()->title(), selectedTitle(w));
            saveShot(w, QStringLiteral("reader_muru"));

            w->list()->setCurrentItem(w->list()->topLevelItem(0));
            // Changing the selection stores the new row at once.
            QCOMPARE(store.readIndex(QStringLiteral("母乳喂养"), -1), 0);
            w->close();
        }
        // A stored row outside the list selects the first row.
        QVERIFY(store.writeIndex(QStringLiteral("取名知识"), 5000));
        // The stored row 5000 lies outside the list, so the first row is selected.
        ArticleReaderWindow *w = ArticleReaderWindow::openList(QStringLiteral("取名知识"), store, nullptr);
        QCOMPARE(w->currentRow(), 0);
        QCOMPARE(selectedTitle(w), QStringLiteral("如何为新生儿取名(必看)"));
        QCOMPARE(w->list()->topLevelItemCount(), readerRows(QStringLiteral("取名知识")).size());
        // Row 200 must exist in this list; its page is loaded and titled like the others.
        w->list()->setCurrentItem(w->list()->topLevelItem(200));
        QSignalSpy loaded(w->browser(), &BrowserView::loadFinished);
        QTRY_COMPARE_WITH_TIMEOUT(w->browser()->engine()->title(), selectedTitle(w), 20000);
        saveShot(w, QStringLiteral("reader_naming_character"));
        w->close();
    }

    void dailyReaderSelectsTheBabysDay()
    {
        // The clock is fixed so that the day count against the birth dates is known.
        clock::setNow([] { return QDateTime(QDate(2026, 6, 30), QTime(9, 0)); });
        SettingsStore store = settings();
        QVERIFY(store.writeIndex(dailyRowKey(), 7));
        const QDate today(2026, 6, 30);

        // A birth 300 days back is day 301, counting the birth day as day 1. That selects
        // zero-based row 299, which overrides the stored 7 and is written back.
        ArticleReaderWindow *w = ArticleReaderWindow::openDaily(store, today.addDays(-300), nullptr);
        QCOMPARE(w->windowTitle(), QStringLiteral("育儿知识天天读"));
        QCOMPARE(selectedTitle(w), QStringLiteral("育儿知识天天读_第301天"));
        QCOMPARE(store.readIndex(dailyRowKey(), -1), 299);
        QTRY_COMPARE_WITH_TIMEOUT(w->browser()->engine()->title(), selectedTitle(w), 20000);
        QVERIFY(w->notice().isEmpty());
        saveShot(w, QStringLiteral("reader_daily"));
        w->close();

        // No birthday, or one past the list's last day: the stored row; past the list the window says why.
        const struct
        {
            std::optional<QDate> birth;
            QString notice;
        } cases[] = {{std::nullopt, QString()},
                     {today.addDays(-400), QStringLiteral("宝宝已出生400天，满一周岁了：天天读只写到第365天。")},
                     {today, QStringLiteral("宝宝今天出生")},
                     {today.addDays(30), QStringLiteral("宝宝还没有出生（离生日还有30天）")}};
        for (const auto &c : cases) {
            // Each case reseeds row 7, since opening a window may store a row.
            store.writeIndex(dailyRowKey(), 7);
            w = ArticleReaderWindow::openDaily(store, c.birth, nullptr);
            QCOMPARE(w->currentRow(), 7);
            // Notices are compared by prefix, so text after it may vary.
            QVERIFY2(c.notice.isEmpty() ? w->notice().isEmpty() : w->notice().startsWith(c.notice),
                     qPrintable(w->notice()));
            w->close();
        }
    }

    void songWindowLaysOutAndPlays()
    {
        SongWindow *w = SongWindow::open(QStringLiteral("英文儿歌一"));
        QCOMPARE(w->windowTitle(), QStringLiteral("播放歌曲"));
        // The window has a fixed size of 776×508 and no parent.
        QCOMPARE(w->size(), QSize(776, 508));
        QVERIFY(!w->parentWidget());
        const QList<QPushButton *> &buttons = w->buttons();
        QVERIFY(buttons.size() >= 6);
        // Buttons are 137×40, five to a row, placed 150 pixels apart from x 15, with each new row
        // 45 pixels lower. The sixth button, index 5, starts the second row at (15, 61) and
        // carries song number 6.
        QCOMPARE(buttons[0]->geometry(), QRect(15, 16, 137, 40));
        QCOMPARE(buttons[1]->geometry(), QRect(165, 16, 137, 40));
        QCOMPARE(buttons[4]->geometry(), QRect(615, 16, 137, 40));
        QCOMPARE(buttons[5]->geometry(), QRect(15, 61, 137, 40));
        QCOMPARE(buttons[5]->property("songNumber").toInt(), 6);
        QCOMPARE(buttons[0]->text(), QStringLiteral("Mary Had a Little Lamb"));

        QSignalSpy loaded(w->browser(), &BrowserView::loadFinished);
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        // The status text is set during the click, before the page has loaded.
        QCOMPARE(w->statusText(), QStringLiteral("正在播放:London Bridge Is Falling Down,编号:2,来源:Lumio歌曲库"
                                                 "(随软件安装,无需上网),播放方式:单曲循环"));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 20000);
        QVERIFY(loaded.last().first().toBool());
        QCOMPARE(w->browser()->url().path(), QStringLiteral("/P20111229/music2/play.asp"));
        QTRY_COMPARE(w->browser()->engine()->title(), QStringLiteral("London Bridge Is Falling Down"));
        saveShot(w, QStringLiteral("song_window"));
        w->close();
    }

    // The menus of the main window open the readers, the folklore pages and the songs.
    void menusOpenTheirWindows()
    {
        MainWindow main;
        Application::start(main);
        main.showAtStart();
        // runCommand returns true when it handles the command; the key 家庭教育知识三 opens a reader
        // titled 家庭教育知识3.
        QVERIFY(main.runCommand(Command::ArticleList, QStringLiteral("家庭教育知识三")));
        auto *reader = main.findChild<ArticleReaderWindow *>();
        QVERIFY(reader);
        QCOMPARE(reader->windowTitle(), QStringLiteral("家庭教育知识3"));
        // Each window is deleted at once so the next findChild cannot return it.
        delete reader;

        QVERIFY(main.runCommand(Command::FolklorePage, QStringLiteral("二十四节气表")));
        auto *viewer = main.findChild<PageViewer *>();
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("二十四节气表"));
        QVERIFY(viewer->address().endsWith(QStringLiteral("/P20111229/gzzs/essjqb.htm")));
        QTRY_COMPARE_WITH_TIMEOUT(viewer->browser()->engine()->title(), QStringLiteral("二十四节气表"), 20000);
        saveShot(viewer, QStringLiteral("folklore_terms"));
        delete viewer;

        QVERIFY(main.runCommand(Command::FolklorePage, QStringLiteral("手相学简概")));
        viewer = main.findChild<PageViewer *>();
        QVERIFY(viewer && viewer->address().endsWith(QStringLiteral("/P20111229/qtzs/200992522246129.htm")));
        QTRY_COMPARE_WITH_TIMEOUT(viewer->browser()->engine()->title(), QStringLiteral("手相学简概"), 20000);
        saveShot(viewer, QStringLiteral("fortune_palm"));
        delete viewer;

        // The song window is top-level with no parent, so it is found among top-level widgets
        // rather than with findChild, and their count must grow.
        const int before = int(qApp->topLevelWidgets().size());
        QVERIFY(main.runCommand(Command::Songs, QStringLiteral("摇篮曲")));
        SongWindow *songs = nullptr;
        for (QWidget *top : qApp->topLevelWidgets())
            songs = songs ? songs : qobject_cast<SongWindow *>(top);
        QVERIFY(songs);
        QVERIFY(int(qApp->topLevelWidgets().size()) > before);
        QVERIFY(!songs->buttons().isEmpty());
        songs->close();
    }
};

int main(int argc, char **argv)
{
    // The sandbox is turned off only for root, and a value already in the environment is kept.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Shared OpenGL contexts must be requested before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestReaderWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readerwindows.moc"
