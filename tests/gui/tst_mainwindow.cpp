/*
 * Drives the main window's own behaviour through object names, commands and hooks: start-up
 * loading, settings kept in a GBK text file, the start button's surname checks and mode dispatch,
 * menus and toolbar, fun-tool preparation, mode selection, the repair window, remote configuration
 * and the order of steps at exit. Each slot gets a fresh temporary XDG data and config tree and a
 * clock fixed at 17 May 2024 10:30 from init. cleanup restores the clock, the remote configuration
 * source and the server addresses. Helpers open a window the way the program does and read or
 * preset the settings file under data/Namora. Prompts go to a recorder whose shown list the tests
 * inspect and whose answers they preset.
 */
#include "RecordingPrompts.h"

#include "FindChild.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/RepairDialog.h"
#include "app/StartupTask.h"
#include "base/Clock.h"
#include "base/GbkText.h"
#include "base/Identity.h"
#include "base/PageViewer.h"
#include "base/ServerAddresses.h"
#include "generation/ResultListView.h"
#include "namescience/NameInput.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWebEngineView>

#include <memory>

using namespace lumio;

namespace {

// Receives the addresses QDesktopServices is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Addresses in the order they were opened. QDesktopServices finds the handler by the slot name
    // passed to setUrlHandler, so open must stay a slot with that name and signature.
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls += url; }
};

QDateTime fixedNow()
{
    return QDateTime(QDate(2024, 5, 17), QTime(10, 30));
}

// Flattens a menu to its item texts, with separators as "-", so whole menu layouts can be compared
// as string lists.
QStringList menuItems(const QMenu *menu)
{
    QStringList items;
    for (const QAction *a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return items;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::ScopedPrompts> m_prompts;

    test::RecordingPrompts &prompts() { return m_prompts->recorder; }

    // Lies under the data folder that init points XDG_DATA_HOME at; writeSettings and settingsText
    // both use this path, so the presets and the checks see the same file.
    QString settingsPath() const { return m_dir->filePath(QStringLiteral("data/Namora/Namorasoft.p")); }

    void writeSettings(const QString &body)
    {
        // The folder may not exist before the first window has run, so it is created first. The
        // body must bring its own CRLF line ends after the [Lumio] header, and the whole text is
        // stored as GBK.
        QDir().mkpath(m_dir->filePath(QStringLiteral("data/Namora")));
        QFile f(settingsPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(toGbk(QStringLiteral("[Lumio]\r\n") + body));
    }

    // The whole screen as a user sees it, when LUMIO_SHOTS names a folder.
    static void shot(QWidget &w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("LUMIO_SHOTS");
        // Skipped without a folder or when the widget has no screen. The 800 ms wait lets the
        // window manager place and paint the window, and grabWindow(0) captures the whole screen
        // rather than only the widget.
        if (dir.isEmpty() || !w.screen())
            return;
        QTest::qWait(800);
        w.screen()->grabWindow(0).save(dir + QLatin1Char('/') + name);
    }

    QString settingsText() const
    {
        QFile f(settingsPath());
        // A missing file reads as an empty string, so contains checks simply fail instead of
        // reading stale data.
        return f.open(QIODevice::ReadOnly) ? fromGbk(f.readAll()) : QString();
    }

    // A window as the program opens it, with its parameters loaded.
    std::unique_ptr<MainWindow> open()
    {
        auto w = std::make_unique<MainWindow>();
        Application::start(*w);
        w->showAtStart();
        auto *button = child<QPushButton>(*w, QStringLiteral("生成按钮OLD"));
        // The start button turning enabled marks loaded parameters; after 5 s the helper only
        // warns and returns the window anyway.
        if (!QTest::qWaitFor([&] { return button->isEnabled(); }, 5000))
            qWarning("parameters not loaded");
        return w;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
        clock::setNow(fixedNow);
        m_prompts = std::make_unique<test::ScopedPrompts>();
    }

    void cleanup()
    {
        m_prompts.reset();
        clock::setNow({});
        setRemoteConfigurationSource({});
        setCurrentServerAddresses({});
        m_dir.reset();
    }

    void generateButtonsEnabledOnlyAfterLoading()
    {
        MainWindow w;
        Application::start(w);
        auto *start = child<QPushButton>(w, QStringLiteral("生成按钮OLD"));
        auto *generate = child<QPushButton>(w, QStringLiteral("生成按钮"));
        // The start-up task reports through the event loop, so nothing is enabled before it runs.
        QVERIFY(!start->isEnabled());
        QVERIFY(!generate->isEnabled());
        QCOMPARE(w.windowTitle(), QStringLiteral("Lumio"));
        w.setStatusText(1, QStringLiteral("x"));
        QSignalSpy loaded(&w, &MainWindow::parametersLoaded);
        w.showAtStart();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 5000);
        QVERIFY(start->isEnabled());
        QVERIFY(generate->isEnabled());
        // Loading also sets the versioned title and clears status field 1, which was filled just
        // before to prove that clearing.
        QCOMPARE(w.windowTitle(), QStringLiteral("Lumio v18.052"));
        QCOMPARE(w.statusText(1), QString());
        // No browser engine is started with the window.
        QVERIFY(w.findChildren<QWebEngineView *>().isEmpty());
    }

    void firstStartDefaults()
    {
        // Guarantees a true first start: no settings file exists in the fresh folder.
        QVERIFY(!QFile::exists(settingsPath()));
        auto w = open();
        const auto text = [&](const char16_t *name) {
            return child<QComboBox>(*w, QString::fromUtf16(name))->currentText();
        };
        QCOMPARE(text(u"组合框_年"), QStringLiteral("2024"));
        QCOMPARE(text(u"组合框_月"), QStringLiteral("5"));
        QCOMPARE(text(u"组合框_日"), QStringLiteral("17"));
        QCOMPARE(text(u"组合框_时"), QStringLiteral("0"));
        QCOMPARE(text(u"组合框9"), QStringLiteral("生日"));
        QCOMPARE(text(u"组合框2"), QStringLiteral("1981"));
        QCOMPARE(text(u"组合框15"), QStringLiteral("1981"));
        QCOMPARE(text(u"组合框个数"), QStringLiteral("三字"));
        QCOMPARE(text(u"组合框7"), QStringLiteral("18"));
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框男"))->isChecked());
        QVERIFY(!child<QRadioButton>(*w, QStringLiteral("单选框女"))->isChecked());
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框三字"))->isChecked());
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框7"))->isChecked());
        QVERIFY(w->modeNoticesEnabled());
        QCOMPARE(w->currentPage(), MainPage::Start);
        QVERIFY(!w->isMaximized());
        // The window opens at its default width of 721, not maximised, on the start page, with
        // focus in the surname box.
        QCOMPARE(w->width(), 721);
        QCOMPARE(w->surname(), QString());
        QCOMPARE(w->focusWidget(), child<QLineEdit>(*w, QStringLiteral("姓式编辑框")));
        const BirthInfo birth = w->namingTimeBirth();
        // Kind 0 matches 组合框9 showing 生日. Date and hour come from the fixed clock, with hour 0 as
        // the first-start value.
        QCOMPARE(birth.labelText(), QStringLiteral("2024年5月17日0时"));
        QCOMPARE(birth.kind, 0);
        // The "▼" beside 名字个数 is drawn as a button and says what it does.
        auto *marker = child<QLabel>(*w, QStringLiteral("透明标签68"));
        QCOMPARE(marker->toolTip(), QStringLiteral("设置辈份字"));
        QVERIFY(marker->frameShape() == QFrame::Panel);
        if (const QString dir = qEnvironmentVariable("LUMIO_SHOTS"); !dir.isEmpty()) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            w->grab().save(dir + QStringLiteral("/start-page.png"));
        }
    }

    void yearOutsideTheListStartsWithoutSelection()
    {
        // 2040 is not in the year list, so the year box has no selection, while the month still
        // follows the clock; the 1981 default of 组合框2 is unaffected.
        clock::setNow([] { return QDateTime(QDate(2040, 3, 2), QTime(8, 0)); });
        auto w = open();
        QCOMPARE(child<QComboBox>(*w, QStringLiteral("组合框_年"))->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(*w, QStringLiteral("组合框_月"))->currentText(), QStringLiteral("3"));
        QCOMPARE(child<QComboBox>(*w, QStringLiteral("组合框2"))->currentText(), QStringLiteral("1981"));
    }

    void settingsRestoredAfterRestart()
    {
        {
            auto w = open();
            child<QLineEdit>(*w, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("欧阳"));
            child<QRadioButton>(*w, QStringLiteral("单选框女"))->click();
            child<QComboBox>(*w, QStringLiteral("组合框个数"))->setCurrentIndex(0);
            child<QLineEdit>(*w, QStringLiteral("编辑框4"))->setText(QStringLiteral("王"));
            child<QLineEdit>(*w, QStringLiteral("编辑框11"))->setText(QStringLiteral("13800138000"));
            child<QComboBox>(*w, QStringLiteral("组合框2"))->setCurrentIndex(10);
            child<QComboBox>(*w, QStringLiteral("组合框_年"))->setCurrentIndex(3);
            child<QComboBox>(*w, QStringLiteral("组合框_时"))->setCurrentIndex(24); // 未知
            // The minute box lists 60 values starting at 00; index 28 reads back as "28", both in
            // the box and in BirthInfo::minute.
            QCOMPARE(child<QComboBox>(*w, QStringLiteral("组合框_分"))->count(), 60);
            QCOMPARE(child<QComboBox>(*w, QStringLiteral("组合框_分"))->currentText(), QStringLiteral("00"));
            child<QComboBox>(*w, QStringLiteral("组合框_分"))->setCurrentIndex(28);
            child<QComboBox>(*w, QStringLiteral("组合框9"))->setCurrentIndex(2);
            child<QComboBox>(*w, QStringLiteral("组合框20"))->setCurrentIndex(30);
            QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框二字"))->isChecked());

            // The reminder item is written the moment it is toggled, not at exit.
            w->commandAction(Command::ModeNotices)->trigger();
            QVERIFY(settingsText().contains(QStringLiteral("二字名提示模式=假")));
            QVERIFY(!settingsText().contains(QStringLiteral("编辑框1.内容")));
            w->close();
        }
        // Values are stored as GBK text.
        QFile f(settingsPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains(toGbk(QStringLiteral("编辑框1.内容=欧阳\r\n"))));
        QVERIFY(bytes.contains(toGbk(QStringLiteral("单选框1.选中=假\r\n"))));
        QVERIFY(bytes.contains(toGbk(QStringLiteral("组合框10.现行选中项=3\r\n"))));
        QVERIFY(bytes.contains(toGbk(QStringLiteral("窗口位置=0\r\n"))));
        QVERIFY(bytes.contains(toGbk(QStringLiteral("组合框_分.现行选中项=28\r\n"))));

        auto w = open();
        QCOMPARE(w->surname(), QStringLiteral("欧阳"));
        QVERIFY(!w->isBoy());
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框女"))->isChecked());
        QVERIFY(!w->isThreeCharacterName());
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框二字"))->isChecked());
        QCOMPARE(child<QLineEdit>(*w, QStringLiteral("编辑框4"))->text(), QStringLiteral("王"));
        QCOMPARE(child<QLineEdit>(*w, QStringLiteral("编辑框11"))->text(), QStringLiteral("13800138000"));
        QCOMPARE(child<QComboBox>(*w, QStringLiteral("组合框2"))->currentText(), QStringLiteral("1923"));
        QCOMPARE(child<QComboBox>(*w, QStringLiteral("组合框20"))->currentText(), QStringLiteral("31"));
        QVERIFY(!w->modeNoticesEnabled());
        // Kind 2 comes from 组合框9 index 2. The label shows the restored year, the clock's month and
        // day, and 未知 for the hour.
        const BirthInfo birth = w->namingTimeBirth();
        QCOMPARE(birth.kind, 2);
        QCOMPARE(birth.labelText(), QStringLiteral("1973年5月17日未知时"));
        QCOMPARE(child<QComboBox>(*w, QStringLiteral("组合框_分"))->currentText(), QStringLiteral("28"));
        QCOMPARE(birth.minute, QStringLiteral("28"));
        // "未知" disables the selectors once the kind handler has run at start.
        QVERIFY(!child<QComboBox>(*w, QStringLiteral("组合框_年"))->isEnabled());
    }

    void closeWritesTheSettingsFileOnceAndOnlyWhenChanged()
    {
        {
            auto w = open();
            child<QLineEdit>(*w, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("孙"));
            child<QLineEdit>(*w, QStringLiteral("编辑框5"))->setText(QStringLiteral("悟空"));
            child<QComboBox>(*w, QStringLiteral("组合框3"))->setCurrentIndex(4);
            // fileWrites counts every write of the settings file, so the difference shows that one
            // close with changes writes exactly once.
            const int before = SettingsStore::fileWrites();
            w->close();
            QCOMPARE(SettingsStore::fileWrites(), before + 1);
        }
        QVERIFY(settingsText().contains(QStringLiteral("编辑框5.内容=悟空\r\n")));
        QVERIFY(settingsText().contains(QStringLiteral("组合框3.现行选中项=4\r\n")));
        // Reopened and closed with nothing changed: the file stays as it was.
        auto w = std::make_unique<MainWindow>();
        Application::start(*w);
        // Waits for remoteConfigurationApplied rather than the start button, so that any settings
        // write from the remote configuration has happened before the count is taken.
        QSignalSpy applied(w.get(), &MainWindow::remoteConfigurationApplied);
        w->showAtStart();
        QTRY_COMPARE_WITH_TIMEOUT(applied.count(), 1, 5000);
        const int before = SettingsStore::fileWrites();
        w->close();
        QCOMPARE(SettingsStore::fileWrites(), before);
    }

    void storedValuesOtherThanTheTrueTextOrAnIndex()
    {
        // Presets values in unusual forms: "1" for checked states, an index of 999 and a
        // non-numeric index.
        writeSettings(QStringLiteral("单选框1.选中=1\r\n单选框4.选中=真\r\n二字名提示模式=1\r\n"
                                     "组合框2.现行选中项=999\r\n组合框3.现行选中项=abc\r\n"));
        auto w = open();
        // Only "真" is checked: "1" restores as unchecked.
        QVERIFY(!w->isBoy());
        QVERIFY(!w->modeNoticesEnabled());
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框二字"))->isChecked());
        QCOMPARE(child<QComboBox>(*w, QStringLiteral("组合框个数"))->currentText(), QStringLiteral("二字"));
        // An index outside the list leaves no selection; a non-number reads as 0.
        QCOMPARE(child<QComboBox>(*w, QStringLiteral("组合框2"))->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(*w, QStringLiteral("组合框3"))->currentIndex(), 0);
        w->close();
        // The empty selection is written back at close as -1, not as the 999 that was read.
        QVERIFY(settingsText().contains(QStringLiteral("组合框2.现行选中项=-1\r\n")));
    }

    void maximisedWindowReopensMaximised()
    {
        {
            auto w = open();
            w->showMaximized();
            QTRY_VERIFY(w->isMaximized());
            w->close();
        }
        // A maximised window stores 窗口位置=3 and reopens maximised; after showNormal the next close
        // stores 0 again.
        QVERIFY(settingsText().contains(QStringLiteral("窗口位置=3\r\n")));
        auto w = open();
        QVERIFY(w->isMaximized());
        w->showNormal();
        QTRY_VERIFY(!w->isMaximized());
        w->close();
        QVERIFY(settingsText().contains(QStringLiteral("窗口位置=0\r\n")));
    }

    // Closed while minimised (超吉筛选 minimises it), the window still opens normally next time.
    void neverStartsMinimised()
    {
        {
            auto w = open();
            // runCommand returns true when the command ran; 超吉筛选 minimises the main window, and
            // closing it then stores 窗口位置=2.
            QVERIFY(w->runCommand(Command::SuperFilter));
            QTRY_VERIFY(w->isMinimized());
            shot(*w, QStringLiteral("superfilter-open.png"));
            w->close();
        }
        QVERIFY(settingsText().contains(QStringLiteral("窗口位置=2\r\n")));
        auto w = open();
        QVERIFY(w->isVisible());
        // Despite the stored 2, the reopened window is visible and not minimised.
        QVERIFY(!w->isMinimized());
        shot(*w, QStringLiteral("restart-after-superfilter.png"));
        w->close();
    }

    void startButtonChecksTheSurname_data()
    {
        // typed is what goes into the surname box, cleaned is what the box holds after the start
        // click, and message is the expected prompt, or empty when the mode should start.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cleaned");
        QTest::addColumn<QString>("message");
        // ASCII letters, digits, spaces and punctuation are stripped before checking. Input that
        // leaves nothing behind gives 请输入姓氏, and three characters are rejected as the wrong
        // length.
        QTest::newRow("letters and space") << QStringLiteral("Ab 张") << QStringLiteral("张") << QString();
        QTest::newRow("digit") << QStringLiteral("张1") << QStringLiteral("张") << QString();
        QTest::newRow("punctuation") << QStringLiteral("(欧阳)") << QStringLiteral("欧阳") << QString();
        QTest::newRow("empty") << QString() << QString() << QStringLiteral("请输入姓氏");
        QTest::newRow("nothing left") << QStringLiteral(" a1-") << QString() << QStringLiteral("请输入姓氏");
        QTest::newRow("three characters") << QStringLiteral("欧阳修") << QStringLiteral("欧阳修")
                                          << QStringLiteral("姓氏长度不对：单姓一个字，复姓两个字");
        // The full non-Chinese message comes from surnameProblem itself, and only its opening is
        // pinned here. The underscore, emoji and full-width letter stay in the box unchanged and
        // are all refused with it.
        const QString onlyChinese = surnameProblem(QStringLiteral("_"));
        QVERIFY(onlyChinese.startsWith(QStringLiteral("姓氏只能是汉字")));
        QTest::newRow("one byte") << QStringLiteral("_") << QStringLiteral("_") << onlyChinese;
        QTest::newRow("emoji") << QStringLiteral("😀") << QStringLiteral("😀") << onlyChinese;
        QTest::newRow("emoji after a character") << QStringLiteral("王😀") << QStringLiteral("王😀") << onlyChinese;
        QTest::newRow("full-width letter") << QStringLiteral("Ｗ") << QStringLiteral("Ｗ") << onlyChinese;
    }

    void startButtonChecksTheSurname()
    {
        QFETCH(QString, typed);
        QFETCH(QString, cleaned);
        QFETCH(QString, message);
        auto w = open();
        QStringList started;
        // Binding ClassicMode to a recorder lets the click's effect be seen without running the
        // mode. Starting from the scoring page shows that a refused surname brings the window back
        // to the start page.
        w->bind(Command::ClassicMode, [&] { started << w->surname(); });
        w->showPage(MainPage::Scoring);
        auto *box = child<QLineEdit>(*w, QStringLiteral("姓式编辑框"));
        box->setText(typed);
        prompts().shown.clear();
        child<QPushButton>(*w, QStringLiteral("生成按钮OLD"))->click();
        QCOMPARE(box->text(), cleaned);
        if (message.isEmpty()) {
            QVERIFY(prompts().shown.isEmpty());
            // A surname that is accepted starts the mode exactly once, with the cleaned text, and
            // also renames 按钮20, disables the start button and shows the progress bar.
            QCOMPARE(started, QStringList{cleaned});
            QCOMPARE(child<QPushButton>(*w, QStringLiteral("按钮20"))->text(), cleaned + QStringLiteral("的姓氏起源"));
            QVERIFY(!child<QPushButton>(*w, QStringLiteral("生成按钮OLD"))->isEnabled());
            QVERIFY(child<QProgressBar>(*w, QStringLiteral("进度条2"))->isVisible());
        } else {
            QCOMPARE(prompts().shown.size(), 1);
            QCOMPARE(prompts().shown.first().title, QStringLiteral("提示"));
            QCOMPARE(prompts().shown.first().text, message);
            QVERIFY(started.isEmpty());
            QCOMPARE(w->currentPage(), MainPage::Start);
            QCOMPARE(w->focusWidget(), box);
        }
    }

    void startButtonDispatchesOnTheMode()
    {
        auto w = open();
        child<QLineEdit>(*w, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("张"));
        auto *start = child<QPushButton>(*w, QStringLiteral("生成按钮OLD"));
        auto *progress = child<QProgressBar>(*w, QStringLiteral("进度条2"));

        // A mode whose feature is not there does nothing visible.
        child<QRadioButton>(*w, QStringLiteral("单选框9"))->click();
        start->click();
        QVERIFY(start->isEnabled());
        QVERIFY(!progress->isVisible());
        QCOMPARE(w->currentPage(), MainPage::Start);

        QStringList ran;
        const std::pair<Command, QString> modes[] = {{Command::PoetryMode, QStringLiteral("诗词模式")},
                                                     {Command::NicknameMode, QStringLiteral("起小名")},
                                                     {Command::EnglishNameMode, QStringLiteral("起英文名")}};
        for (const auto &[id, mode] : modes)
            w->bind(id, [&ran, mode] { ran << mode; });
        // The combination mode shows its page before its command runs, which this check inside the
        // handler proves.
        w->bind(Command::CombinationMode, [&] {
            ran << QStringLiteral("组合模式");
            QCOMPARE(w->currentPage(), MainPage::Combination);
        });
        QSignalSpy generate(child<QPushButton>(*w, QStringLiteral("生成按钮")), &QPushButton::clicked);

        // 单选框8 presses 生成按钮 instead of calling a bound command, so generate counts 1, and ran
        // holds only the four bound modes in radio order.
        const char16_t *radios[] = {u"单选框8", u"单选框9", u"单选框10", u"单选框11", u"单选框12"};
        for (const char16_t *radio : radios) {
            child<QRadioButton>(*w, QString::fromUtf16(radio))->click();
            start->click();
        }
        QCOMPARE(generate.count(), 1);
        QCOMPARE(ran, (QStringList{QStringLiteral("诗词模式"), QStringLiteral("组合模式"), QStringLiteral("起小名"),
                                   QStringLiteral("起英文名")}));
        QVERIFY(prompts().shown.isEmpty());

        // 高分模式 shows the results page before it presses the page's own button. The run started above holds
        // that button disabled while its worker lists the names stored before, which it starts after the press:
        // wait until the run counts pairs.
        auto *generateButton = child<QPushButton>(*w, QStringLiteral("生成按钮"));
        QTRY_VERIFY(w->statusText(2).startsWith(QStringLiteral("已计算")) && generateButton->isEnabled());
        // A second start in 高分模式 from the start page again switches to the results page and
        // presses the page's button once more.
        child<QRadioButton>(*w, QStringLiteral("单选框8"))->click();
        w->showPage(MainPage::Start);
        start->click();
        QCOMPARE(w->currentPage(), MainPage::HighScore);
        QCOMPARE(generate.count(), 2);
    }

    void modeButtonsShowTheirHelp()
    {
        auto w = open();
        const char16_t *expected[][2] = {
            {u"单选框8", u"高分模式:候选字逐一组合，只保留评分90分以上的名字，通常几秒内算完"},
            {u"单选框9", u"诗词模式:收录4800多位诗人共10万多首诗词用于取名"},
            {u"单选框10", u"组合模式:将您自行输入的字进行组合产生名字"},
            {u"单选框11", u"小名，又称'乳名'，主要侧重好听、易记、叫起来顺口。"},
            {u"单选框12", u"宝宝不单要有中文名，还要起个英文名，赢在起跑线上！"},
            {u"单选框7", u"经典模式:高速生成,好听为主"},
        };
        // Each mode radio puts its help text in status field 1. The list ends on 单选框7, leaving the
        // mode it has at first start.
        for (const auto &e : expected) {
            auto *radio = child<QRadioButton>(*w, QString::fromUtf16(e[0]));
            radio->click();
            QVERIFY(radio->isChecked());
            QCOMPARE(w->statusText(1), QString::fromUtf16(e[1]));
        }
    }

    void inputChangeRefreshesThePage()
    {
        auto w = open();
        bool characterSet = true;
        // Replaces the hook that reports whether a generation character is set, so the marker
        // colour can be checked for both answers.
        w->hooks().generationCharacterSet = [&] { return characterSet; };
        auto *start = child<QPushButton>(*w, QStringLiteral("生成按钮OLD"));
        const QStringList classicButtons = {QStringLiteral("按钮5"), QStringLiteral("按钮8"), QStringLiteral("按钮20"),
                                            QStringLiteral("按钮22")};
        // Fakes the state after a classic run: the four result buttons shown and the start button
        // hidden. refreshed checks the reverse, which every input change must bring back.
        const auto afterARun = [&] {
            for (const QString &name : classicButtons)
                child<QPushButton>(*w, name)->show();
            start->hide();
        };
        const auto refreshed = [&] {
            for (const QString &name : classicButtons) {
                if (!child<QPushButton>(*w, name)->isHidden())
                    return false;
            }
            return !start->isHidden();
        };
        const auto markerColour = [&] {
            return child<QLabel>(*w, QStringLiteral("透明标签68"))->palette().color(QPalette::WindowText);
        };
        auto *length = child<QComboBox>(*w, QStringLiteral("组合框个数"));

        afterARun();
        child<QLineEdit>(*w, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("李"));
        QVERIFY(refreshed());
        // Orange means three-character names with a generation character set.
        QCOMPARE(markerColour(), QColor(255, 128, 0));

        afterARun();
        length->setCurrentIndex(0);
        QVERIFY(refreshed());
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框二字"))->isChecked());
        // Two-character names show the marker in grey even when a character is set.
        QCOMPARE(markerColour(), QColor(192, 192, 192));

        afterARun();
        length->setCurrentIndex(1);
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框三字"))->isChecked());
        characterSet = false;
        child<QComboBox>(*w, QStringLiteral("组合框_日"))->setCurrentIndex(0);
        QVERIFY(refreshed());
        // With three characters but no generation character the marker is also grey, and the date
        // change returns focus to the surname box.
        QCOMPARE(markerColour(), QColor(192, 192, 192));
        QCOMPARE(w->focusWidget(), child<QLineEdit>(*w, QStringLiteral("姓式编辑框")));

        afterARun();
        child<QRadioButton>(*w, QStringLiteral("单选框女"))->click();
        QVERIFY(refreshed());

        // The "▼" marker opens the generation-character window.
        int opened = 0;
        w->bind(Command::GenerationCharacter, [&] { ++opened; });
        QTest::mouseClick(child<QLabel>(*w, QStringLiteral("透明标签68")), Qt::LeftButton);
        QCOMPARE(opened, 1);
    }

    void birthKindEnablesTheSelectors_data()
    {
        // kind is the 组合框9 index; date and hour say whether the year, month and day boxes and the
        // hour box stay enabled.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("date");
        QTest::addColumn<bool>("hour");
        QTest::newRow("生日") << 0 << true << true;
        QTest::newRow("预产期") << 1 << true << false;
        QTest::newRow("未知") << 2 << false << false;
    }

    void birthKindEnablesTheSelectors()
    {
        QFETCH(int, kind);
        QFETCH(bool, date);
        QFETCH(bool, hour);
        auto w = open();
        QSignalSpy changed(w.get(), &MainWindow::birthKindChanged);
        child<QComboBox>(*w, QStringLiteral("组合框_时"))->setCurrentIndex(15);
        auto *kindBox = child<QComboBox>(*w, QStringLiteral("组合框9"));
        // Stepping to a different kind first (1 when the target is 2, else 2) makes both index
        // changes real from the start index of 0, so birthKindChanged must count exactly 2.
        kindBox->setCurrentIndex(kind == 2 ? 1 : 2);
        kindBox->setCurrentIndex(kind);
        QCOMPARE(changed.count(), 2);
        for (const char16_t *name : {u"组合框_年", u"组合框_月", u"组合框_日"})
            QCOMPARE(child<QComboBox>(*w, QString::fromUtf16(name))->isEnabled(), date);
        QCOMPARE(child<QComboBox>(*w, QStringLiteral("组合框_时"))->isEnabled(), hour);
        // Disabled selectors still give their values.
        QCOMPARE(w->namingTimeBirth().labelText(), QStringLiteral("2024年5月17日15时"));
        QCOMPARE(w->namingTimeBirth().kind, kind);
    }

    void menusToolbarAndPopup()
    {
        auto w = std::make_unique<MainWindow>();
        Application::start(*w);
        QSignalSpy applied(w.get(), &MainWindow::remoteConfigurationApplied);
        w->showAtStart();
        // Menu visibility depends on the remote configuration, so the layout is read only after it
        // has been applied.
        QTRY_COMPARE_WITH_TIMEOUT(applied.count(), 1, 5000);
        QStringList titles;
        // Only visible menu-bar entries are gathered, so menus hidden by the configuration drop
        // out of the comparison.
        for (const QAction *a : w->menuBar()->actions()) {
            if (a->isVisible())
                titles << a->text();
        }
        // The bundled configuration served by our own content server shows the song menu.
        QCOMPARE(titles, (QStringList{QStringLiteral("[&C]快速菜单"), QStringLiteral("[&H]育儿知识"),
                                      QStringLiteral("[&S]听儿歌"), QStringLiteral("[&M]民俗知识"),
                                      QStringLiteral("[&Z]占卜算命"), QStringLiteral("[&P]其他功能"),
                                      QStringLiteral("[&A]帮助")}));
        auto *songs = w->findChild<QMenu *>(QStringLiteral("[&S]听儿歌"));
        QVERIFY(songs->menuAction()->isVisible());
        QCOMPARE(menuItems(songs).size(), 15);
        QCOMPARE(menuItems(w->findChild<QMenu *>(QStringLiteral("[&C]快速菜单"))),
                 QStringList({QStringLiteral("自选列表"), QStringLiteral("名字对比"), QStringLiteral("-"),
                              QStringLiteral("取名知识"), QStringLiteral("生辰八字"), QStringLiteral("名字评分"),
                              QStringLiteral("汉字字典"), QStringLiteral("育儿知识"), QStringLiteral("趣味工具"),
                              QStringLiteral("-"), QStringLiteral("超吉筛选"), QStringLiteral("-"),
                              QStringLiteral("退出程序")}));
        const QStringList folk = menuItems(w->findChild<QMenu *>(QStringLiteral("[&M]民俗知识")));
        QCOMPARE(folk.size(), 25);
        QCOMPARE(folk.first(), QStringLiteral("姓氏起源"));
        QCOMPARE(folk.at(19), QStringLiteral("绕口令选集"));
        QCOMPARE(folk.last(), QStringLiteral("在线算命"));
        // Submenus are found by an object name equal to their title, and the expected item counts
        // are kept as text next to the names.
        const QStringList fortuneSizes[] = {{QStringLiteral("家居风水"), QStringLiteral("4")},
                                            {QStringLiteral("面相与生活"), QStringLiteral("21")},
                                            {QStringLiteral("面相与财运"), QStringLiteral("15")},
                                            {QStringLiteral("手相占卜"), QStringLiteral("26")},
                                            {QStringLiteral("易学原文"), QStringLiteral("22")}};
        for (const QStringList &f : fortuneSizes)
            QCOMPARE(QString::number(menuItems(w->findChild<QMenu *>(f.at(0))).size()), f.at(1));
        QCOMPARE(menuItems(w->findChild<QMenu *>(QStringLiteral("[&P]其他功能"))),
                 QStringList({QStringLiteral("打印生辰八字"), QStringLiteral("打印名字列表"),
                              QStringLiteral("其他打印"), QStringLiteral("提醒设置"), QStringLiteral("修复软件"),
                              QStringLiteral("-"), QStringLiteral("计算器"), QStringLiteral("记事本")}));
        QCOMPARE(menuItems(w->tableMenu()),
                 QStringList({QStringLiteral("名字评分"), QStringLiteral("-"), QStringLiteral("复制此名"),
                              QStringLiteral("-"), QStringLiteral("加入自选"), QStringLiteral("查看自选"),
                              QStringLiteral("-"), QStringLiteral("对比所选名字")}));
        // The table menu serves only as the results popup and never appears in the menu bar.
        QVERIFY(!w->menuBar()->actions().contains(w->tableMenu()->menuAction()));

        auto *toolbar = w->findChild<QToolBar *>(QStringLiteral("工具条1"));
        QStringList tools;
        for (const QAction *a : toolbar->actions())
            tools << a->text();
        QCOMPARE(tools, QStringList({QStringLiteral("模式选择"), QStringLiteral("生辰八字"), QStringLiteral("名字评分"),
                                     QStringLiteral("自选列表"), QStringLiteral("汉字字典"), QStringLiteral("趣味工具"),
                                     QStringLiteral("退出程序")}));
        // Toolbar buttons and menu items of the same text are one command.
        QVERIFY(toolbar->actions().contains(w->commandAction(Command::FunTools)));
        QVERIFY(w->findChild<QMenu *>(QStringLiteral("[&C]快速菜单"))
                    ->actions()
                    .contains(w->commandAction(Command::FunTools)));

        // Page commands; commands of features that are not there do nothing.
        w->commandAction(Command::Bazi)->trigger();
        QCOMPARE(w->currentPage(), MainPage::Bazi);
        w->commandAction(Command::Scoring)->trigger();
        QCOMPARE(w->currentPage(), MainPage::Scoring);
        // Dictionary is already bound after start. Binding again replaces the handler, so toolbar
        // action 4, 汉字字典, reaches the counter.
        QVERIFY(w->isBound(Command::Dictionary)); // the online tools install it
        int dictionary = 0;
        w->bind(Command::Dictionary, [&] { ++dictionary; });
        toolbar->actions().at(4)->trigger();
        QCOMPARE(dictionary, 1);

        w->commandAction(Command::OtherPrint)->trigger();
        // OtherPrint shows only one 提示 prompt with a printing hint.
        QCOMPARE(prompts().shown.size(), 1);
        QCOMPARE(prompts().shown.first().title, QStringLiteral("提示"));
        QCOMPARE(prompts().lastText(), QStringLiteral("需要打印各类文章时,只要在文章上点鼠标右键,就有打印按钮"));
    }

    void funToolsArePreparedTheSameFromMenuAndToolbar()
    {
        auto w = open();
        // The text set here is what the preparation puts back into 编辑框6 each time the fun tools
        // open.
        w->setAuspiciousDaysText(QStringLiteral("2012年黄道吉日表"));
        auto *fortunes = child<QComboBox>(*w, QStringLiteral("组合框12"));
        auto *days = child<QPlainTextEdit>(*w, QStringLiteral("编辑框6"));
        auto *rollUp = child<QListWidget>(*w, QStringLiteral("卷帘式菜单1"));
        auto *toolbar = w->findChild<QToolBar *>(QStringLiteral("工具条1"));
        QCOMPARE(rollUp->count(), 14);
        QCOMPARE(child<QStackedWidget>(*w, QStringLiteral("高级选择夹2"))->count(), 14);

        // Pass 0 uses 快速菜单 item 8 and pass 1 uses toolbar action 5; both are 趣味工具 in the layouts
        // checked above, and the same state must result either way.
        for (int source = 0; source < 2; ++source) {
            // Disturb what the preparation restores.
            fortunes->clear();
            days->setPlainText(QStringLiteral("x"));
            rollUp->item(5)->setText(QStringLiteral("y"));
            w->showPage(MainPage::Start);
            if (source == 0)
                w->findChild<QMenu *>(QStringLiteral("[&C]快速菜单"))->actions().at(8)->trigger();
            else
                toolbar->actions().at(5)->trigger();
            QCOMPARE(w->currentPage(), MainPage::FunTools);
            QCOMPARE(fortunes->count(), 12);
            QCOMPARE(fortunes->currentIndex(), 0);
            QCOMPARE(fortunes->itemText(0), QStringLiteral("生肖鼠的2012年运程"));
            QCOMPARE(fortunes->itemText(4), QStringLiteral("生肖龙的2012年运程"));
            QCOMPARE(fortunes->itemText(11), QStringLiteral("生肖猪的2012年运程"));
            QCOMPARE(days->toPlainText(), QStringLiteral("2012年黄道吉日表"));
            QCOMPARE(rollUp->item(5)->text(), QStringLiteral("2012年十二生肖运程"));
            QCOMPARE(child<QLabel>(*w, QStringLiteral("透明标签26"))->text(),
                     QStringLiteral("介绍：下面是2012年（壬辰龙年）的十二生肖运程，按民间生肖冲合之说编写，"
                                    "说的是2012年，不是今年；仅供娱乐。"));
        }

        // Roll-up item i shows page i.
        QSignalSpy shown(w.get(), &MainWindow::funToolShown);
        // Row 13 shows page 13 of 高级选择夹2, the page holding 超级列表框_年龄, and emits funToolShown once
        // with 13.
        rollUp->setCurrentRow(13);
        QCOMPARE(child<QStackedWidget>(*w, QStringLiteral("高级选择夹2"))->currentWidget(),
                 child<QTableView>(*w, QStringLiteral("超级列表框_年龄"))->parentWidget());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.first().first().toInt(), 13);
    }

    void modeSelectionStopsRunsAndReturnsToTheStartPage()
    {
        auto w = open();
        child<QLineEdit>(*w, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("张"));
        auto *generate = child<QPushButton>(*w, QStringLiteral("生成按钮"));
        int combinationStops = 0;
        // Counts calls that stop the combination run; ModeSelect makes one on every trigger,
        // whether or not a run is in progress.
        w->hooks().stopCombinationRun = [&] { ++combinationStops; };
        w->showPage(MainPage::HighScore);
        generate->click();
        QCOMPARE(generate->text(), QStringLiteral("暂停"));
        QVERIFY(child<QProgressBar>(*w, QStringLiteral("进度条2"))->isVisible());
        // Status field 2 is filled and the start button hidden by hand, so that returning to the
        // start page must clear and show them again.
        w->setStatusText(2, QStringLiteral("已计算 3 / 总数 9"));
        child<QPushButton>(*w, QStringLiteral("生成按钮OLD"))->hide();

        w->commandAction(Command::ModeSelect)->trigger();
        QCOMPARE(generate->text(), QStringLiteral("继续")); // the running high-score run is paused
        QCOMPARE(combinationStops, 1);
        QCOMPARE(w->currentPage(), MainPage::Start);
        QVERIFY(!child<QProgressBar>(*w, QStringLiteral("进度条2"))->isVisible());
        QCOMPARE(w->statusText(2), QString());
        QCOMPARE(w->statusText(3), QString());
        QVERIFY(child<QPushButton>(*w, QStringLiteral("生成按钮OLD"))->isVisible());

        // Paused: the run button is left alone.
        w->commandAction(Command::ModeSelect)->trigger();
        QCOMPARE(generate->text(), QStringLiteral("继续"));
        QCOMPARE(combinationStops, 2);
    }

    void copyThisNameFromTheTableMenu()
    {
        auto w = open();
        // The result view is 超级列表框1: 8 columns, the last headed 评分(双击查看). Rows appended directly
        // stand in for results of a run.
        auto *view = qobject_cast<ResultListView *>(w->resultView());
        QVERIFY(view);
        QCOMPARE(view->objectName(), QStringLiteral("超级列表框1"));
        QCOMPARE(view->model()->columnCount(), 8);
        QCOMPARE(view->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("评分(双击查看)"));
        // ResultRow is built positionally, with the name in the second field; the copy takes the
        // Name column of the selected row.
        view->resultModel()->appendRow(ResultRow{QString(), QStringLiteral("张三丰")});
        view->resultModel()->appendRow(ResultRow{QString(), QStringLiteral("张无忌")});
        view->selectRow(1);
        QGuiApplication::clipboard()->clear();
        w->commandAction(Command::ResultCopy)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("张无忌"));

        int favourites = 0;
        w->bind(Command::Favourites, [&] { ++favourites; });
        // 查看自选 from the table menu runs the Favourites command.
        w->commandAction(Command::ResultShowFavourites)->trigger();
        QCOMPARE(favourites, 1);
    }

    void repairWindow()
    {
        auto w = open();
        const QString question = QStringLiteral("当软件发生错误时,使用此选项可检测修复软件,是否使用？");
        const auto repairWindow = [&] { return w->findChild<QWidget *>(QStringLiteral("检测修复软件")); };

        // A false answer to the 询问 question means the repair window is never created.
        prompts().answers = {false};
        w->commandAction(Command::Repair)->trigger();
        QCOMPARE(prompts().shown.last().title, QStringLiteral("询问"));
        QCOMPARE(prompts().shown.last().text, question);
        QVERIFY(!repairWindow());

        // The check asks the project's own content server on a loopback port.
        EmbeddedContentServer server;
        QVERIFY(server.start(QStringLiteral(LUMIO_SOURCE_DIR "/content")));
        setCurrentServerAddresses({server.baseUrl(), server.baseUrl(), server.baseUrl(), server.baseUrl()});
        bool deleted = false;
        // The hook stands in for the deletion, so confirming the repair deletes no real file here.
        w->hooks().deleteWorkDatabase = [&] { deleted = true; };
        prompts().answers = {true};
        w->commandAction(Command::Repair)->trigger();
        QWidget *repair = repairWindow();
        QVERIFY(repair);
        QCOMPARE(repair->windowTitle(), QStringLiteral("检测修复软件"));
        auto *check = repair->findChild<QPushButton *>(QStringLiteral("检测我的网络是否正常"));

        prompts().shown.clear();
        check->click();
        // The check button stays disabled while the check runs and is enabled again once a single
        // 测试结果 prompt has been shown.
        QVERIFY(!check->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(check->isEnabled(), 15000);
        QCOMPARE(prompts().shown.size(), 1);
        QCOMPARE(prompts().shown.last().title, QStringLiteral("测试结果"));
        // Only this computer was reached: the answer says so rather than vouching for the network.
        QVERIFY2(
            prompts().lastText().startsWith(QStringLiteral("软件自带的本机内容服务器工作正常（") + server.baseUrl()),
            qPrintable(prompts().lastText()));
        QVERIFY(prompts().lastText().contains(QStringLiteral("没有检测外网")));
        QVERIFY(!prompts().lastText().contains(QStringLiteral("您的网络正常")));
        // For an address that is not on this computer, networkCheckText reports the plain network
        // result in both directions.
        QCOMPARE(RepairDialog::networkCheckText(true, QStringLiteral("http://names.example.org")),
                 QStringLiteral("您的网络正常！"));
        QCOMPARE(RepairDialog::networkCheckText(false, QStringLiteral("http://names.example.org")),
                 QStringLiteral("您的网络有问题，无法访问<Lumio>数据服务器！"));

        server.stop(); // nobody listens there any more
        check->click();
        QTRY_VERIFY_WITH_TIMEOUT(check->isEnabled(), 15000);
        QVERIFY2(prompts().lastText().startsWith(QStringLiteral("无法连到软件自带的本机内容服务器")),
                 qPrintable(prompts().lastText()));

        // The repair says what it deletes, and that the program closes, before it does either.
        QSignalSpy closed(w.get(), &MainWindow::closed);
        prompts().answers = {false};
        repair->findChild<QPushButton *>(QStringLiteral("修复高分模式数据库"))->click();
        // Declining the question leaves the database and the window untouched: no deletion and no
        // closed signal.
        QCOMPARE(prompts().shown.last().kind, QStringLiteral("question"));
        QVERIFY(prompts().lastText().contains(QStringLiteral("软件会关闭")));
        QVERIFY(!deleted);
        QCOMPARE(closed.count(), 0);
        prompts().answers = {true};
        repair->findChild<QPushButton *>(QStringLiteral("修复高分模式数据库"))->click();
        // Confirming calls the deletion hook, shows the completion prompt and emits closed once.
        QVERIFY(deleted);
        QCOMPARE(prompts().shown.last().title, QStringLiteral("提示"));
        QCOMPARE(prompts().lastText(), QStringLiteral("修复完成，请重打开软件!"));
        QCOMPARE(closed.count(), 1);
    }

    // "联系客服" and "在线算命" open pages that say what they are: no support staff, no online service.
    void supportAndFortunePagesSayWhatTheyAre()
    {
        auto w = open();
        EmbeddedContentServer server;
        QVERIFY(server.start(QStringLiteral(LUMIO_SOURCE_DIR "/content")));
        setCurrentServerAddresses({server.baseUrl(), server.baseUrl(), server.baseUrl(), server.baseUrl()});
        UrlRecorder recorder;
        // Sends http addresses to the recorder instead of a browser. Removing the handler right
        // after the two commands keeps later openings normal, and the recorded paths show which
        // page each command asked for.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        QVERIFY(w->runCommand(Command::ContactSupport));
        QVERIFY(w->runCommand(Command::OnlineFortune));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(recorder.urls.size(), 2);
        QCOMPARE(recorder.urls.at(0).path(), QStringLiteral("/help/contact.htm"));
        QCOMPARE(recorder.urls.at(1).path(), QStringLiteral("/suanming/"));
        // Without a desktop browser the program's own viewer shows them, captioned by the page.
        const struct
        {
            QUrl url;
            QString title, says;
        } pages[] = {{recorder.urls.at(0), QStringLiteral("联系客服 - Lumio"), QStringLiteral("Lumio 没有客服人员")},
                     {recorder.urls.at(1), QStringLiteral("在线算命 - Lumio（本机的命理工具，不联网）"),
                      QStringLiteral("这里没有联网的算命服务")}};
        for (const auto &page : pages) {
            // Each page is fetched as GBK from the local server and must carry its statement. The
            // viewer's title comes from the loaded page, so the wait allows up to 30 s.
            QVERIFY(fromGbk(OnlineQuery::getPage(page.url.toString())).contains(page.says));
            PageViewer *viewer = PageViewer::open(w.get(), programName(), page.url.toString());
            QTRY_COMPARE_WITH_TIMEOUT(viewer->windowTitle(), page.title, 30000);
            viewer->close();
        }
    }

    void remoteConfigurationFromTheContentServer()
    {
        EmbeddedContentServer server;
        QVERIFY(server.start(QStringLiteral(LUMIO_SOURCE_DIR "/content")));
        // All four addresses point at the embedded server, so the configuration request at start
        // goes to the bundled content.
        setCurrentServerAddresses({server.baseUrl(), server.baseUrl(), server.baseUrl(), server.baseUrl()});
        auto w = std::make_unique<MainWindow>();
        Application::start(*w);
        QSignalSpy applied(w.get(), &MainWindow::remoteConfigurationApplied);
        w->showAtStart();
        QTRY_COMPARE_WITH_TIMEOUT(applied.count(), 1, 15000);
        // The bundled configuration shows the songs, keeps the analyses and asks for the help links.
        QVERIFY(w->findChild<QMenu *>(QStringLiteral("[&S]听儿歌"))->menuAction()->isVisible());
        QVERIFY(!child<QPushButton>(*w, QStringLiteral("人物分析"))->isHidden());
        // The configuration's help-link value is stored in the settings file as 显示帮助链接=1.
        QVERIFY(settingsText().contains(QStringLiteral("显示帮助链接=1\r\n")));
    }

    void networkTroubleHidesTheAnalyses()
    {
        // Injects a configuration that counts as received, reports network trouble and carries
        // help-link value "0", so no server is involved.
        setRemoteConfigurationSource([] {
            RemoteConfig c;
            c.received = true;
            c.networkTrouble = 1;
            c.showHelpLinks = QStringLiteral("0");
            return c;
        });
        auto w = std::make_unique<MainWindow>();
        Application::start(*w);
        QSignalSpy applied(w.get(), &MainWindow::remoteConfigurationApplied);
        w->showAtStart();
        QTRY_COMPARE_WITH_TIMEOUT(applied.count(), 1, 5000);
        QVERIFY(!w->findChild<QMenu *>(QStringLiteral("[&S]听儿歌"))->menuAction()->isVisible());
        // Network trouble hides these three analysis buttons but leaves 今日运势 shown, and it also
        // hides the song menu.
        for (const QString &name : {QStringLiteral("人物分析"), QStringLiteral("事业分析"), QStringLiteral("其他分析")})
            QVERIFY(child<QPushButton>(*w, name)->isHidden());
        QVERIFY(!child<QPushButton>(*w, QStringLiteral("今日运势"))->isHidden());
        QVERIFY(settingsText().contains(QStringLiteral("显示帮助链接=0\r\n")));
    }

    void withoutRemoteConfigurationEverythingStaysAtDefault()
    {
        // A content server address where nothing listens: the configuration request fails.
        writeSettings(QStringLiteral("ContentServer=http://127.0.0.1:1\r\n"));
        auto w = std::make_unique<MainWindow>();
        Application::start(*w);
        QSignalSpy applied(w.get(), &MainWindow::remoteConfigurationApplied);
        w->showAtStart();
        // A failed request still emits remoteConfigurationApplied once. The songs stay hidden, the
        // analyses shown, and no help-link value is written.
        QTRY_COMPARE_WITH_TIMEOUT(applied.count(), 1, 5000);
        QVERIFY(!w->findChild<QMenu *>(QStringLiteral("[&S]听儿歌"))->menuAction()->isVisible());
        QVERIFY(!child<QPushButton>(*w, QStringLiteral("人物分析"))->isHidden());
        QVERIFY(!settingsText().contains(QStringLiteral("显示帮助链接")));
    }

    void exitSavesSettingsBeforeStoppingWorkers()
    {
        auto w = open();
        child<QLineEdit>(*w, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("赵"));
        QStringList seen;
        // workerStops run in order at exit; the first hook reads the settings file, showing it has
        // already been written with the surname and window position before any worker is stopped.
        w->hooks().workerStops.push_back([&] { seen << settingsText(); });
        w->hooks().workerStops.push_back([&] { seen << QStringLiteral("second"); });
        QSignalSpy closed(w.get(), &MainWindow::closed);
        w->commandAction(Command::Quit)->trigger();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen.first().contains(QStringLiteral("编辑框1.内容=赵\r\n")));
        QVERIFY(seen.first().contains(QStringLiteral("窗口位置=")));
        // Destroying the already closed window runs neither hook again, so seen still holds two
        // entries.
        w.reset(); // destroying the closed window saves nothing twice and stops nothing twice
        QCOMPARE(seen.size(), 2);
    }

    void baziPageTakesItsPlaceAndItsStoredDate()
    {
        // Presets the year and month boxes and leaves the day out. Year index 30 in a list
        // starting at 1970 gives 2000, month index 1 gives 2, and the missing day falls back to
        // the clock's 17.
        writeSettings(QStringLiteral("组合框18.现行选中项=30\r\n组合框21.现行选中项=1\r\n"));
        auto w = open();
        auto *bazi = new QWidget;
        bazi->setObjectName(QStringLiteral("BaziPage"));
        const auto list = [bazi](const QString &name, int from, int to) {
            auto *box = new QComboBox(bazi);
            box->setObjectName(name);
            for (int i = from; i <= to; ++i)
                box->addItem(QString::number(i));
            return box;
        };
        QComboBox *year = list(QStringLiteral("组合框18"), 1970, 2030);
        QComboBox *month = list(QStringLiteral("组合框21"), 1, 12);
        QComboBox *day = list(QStringLiteral("组合框22"), 1, 31);
        // The page takes its place in the main window, and its boxes are restored from the
        // settings file at once.
        w->setPage(MainPage::Bazi, bazi, {{}, {year, month, day}});
        QCOMPARE(w->page(MainPage::Bazi), bazi);
        QCOMPARE(year->currentText(), QStringLiteral("2000"));
        QCOMPARE(month->currentText(), QStringLiteral("2"));
        QCOMPARE(day->currentText(), QStringLiteral("17")); // absent: today
        w->runCommand(Command::Bazi);
        QCOMPARE(w->currentPage(), MainPage::Bazi);
        QVERIFY(bazi->isVisible());
        day->setCurrentIndex(3);
        w->close();
        // Index 3 of the page's day box is stored under its own object name at close.
        QVERIFY(settingsText().contains(QStringLiteral("组合框22.现行选中项=3\r\n")));
    }
};

int main(int argc, char **argv)
{
    // Set before the QApplication exists, as QtWebEngine requires; the window is checked to start
    // no browser view, but page viewers may create one.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
