// The naming modes driven through the real main window by its controls' object names.
#include "RecordingPrompts.h"

#include "FindChild.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/StartupTask.h"
#include "base/Clock.h"
#include "base/GbkText.h"
#include "base/GenerationParameters.h"
#include "base/Identity.h"
#include "base/ServerAddresses.h"
#include "generation/FavouritesFile.h"
#include "generation/GenerationInputs.h"
#include "generation/HighScoreRunGui.h"
#include "generation/ResultListView.h"
#include "scoring/NameScoringWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <unistd.h>

using namespace lumio;

namespace {

// Fixed moment installed through clock::setNow in init, so every date the window derives reads 17
// May 2024; the ScoreRequest dates and the rebuilt GenerationInputs below depend on it.
QDateTime fixedNow()
{
    return QDateTime(QDate(2024, 5, 17), QTime(10, 30));
}

// Walks every QPushButton under parent and returns the first whose text matches exactly, mnemonic
// ampersand included, as in "确定(&O)"; returns nullptr when no button carries that text, and the
// callers click the result without checking.
QPushButton *buttonWithText(const QWidget &parent, const QString &text)
{
    for (QPushButton *b : parent.findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// With LUMIO_SHOTS set to a folder, pictures of the window at the moments worth looking at.
void saveShot(QWidget *window, const QString &name)
{
    // An unset or empty LUMIO_SHOTS makes the call do nothing, so ordinary runs write no files.
    const QString folder = qEnvironmentVariable("LUMIO_SHOTS");
    if (folder.isEmpty())
        return;
    // Lets pending layout and paint events run first, so the grab shows the state the test has
    // just reached rather than an older frame.
    QCoreApplication::processEvents();
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Aims at the centre of column 1 of the row, mapped by visualRect into viewport coordinates; the
// double-click goes to the viewport because an item view takes its mouse input there.
void doubleClickRow(QTableView *list, int row)
{
    const QRect cell = list->visualRect(list->model()->index(row, 1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

// Each slot runs between init and cleanup, which give it a fresh temporary data and config tree,
// the fixed clock and a prompt recorder, and then take them away again.
class TestMainFlows : public QObject
{
    Q_OBJECT

private:
    // Temporary root that XDG_DATA_HOME and XDG_CONFIG_HOME point into for one slot; cleanup
    // resets it last, which deletes the folder and everything the window wrote there.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Exists only between init and cleanup; while it lives, prompts().shown collects each prompt
    // the window raises and prompts().answers holds the answers it is given.
    std::unique_ptr<test::ScopedPrompts> m_prompts;

    // Dereferences m_prompts, so it is valid only inside a slot, after init has created the
    // recorder.
    test::RecordingPrompts &prompts() { return m_prompts->recorder; }

    // A window as the program opens it, with its parameters loaded, and the surname typed.
    std::unique_ptr<MainWindow> open(const QString &surname)
    {
        // Application::start comes before showAtStart, and the returned window is not yet usable
        // until the loading finishes.
        auto w = std::make_unique<MainWindow>();
        Application::start(*w);
        w->resize(760, 540);
        w->showAtStart();
        auto *start = child<QPushButton>(*w, QStringLiteral("生成按钮OLD"));
        // The start button turning enabled is taken as the sign that the parameters have loaded;
        // after 5 s the helper only warns and returns the window, so a slow load shows up as later
        // failures instead.
        if (!QTest::qWaitFor([&] { return start->isEnabled(); }, 5000))
            qWarning("parameters not loaded");
        child<QLineEdit>(*w, QStringLiteral("姓式编辑框"))->setText(surname);
        return w;
    }

    static ResultListView *list(const MainWindow &w, const QString &name) { return child<ResultListView>(w, name); }

    // The radio is clicked before 生成按钮OLD because the start button dispatches on whichever mode
    // radio is checked at the moment of the click.
    static void startMode(MainWindow &w, const QString &radio)
    {
        child<QRadioButton>(w, radio)->click();
        child<QPushButton>(w, QStringLiteral("生成按钮OLD"))->click();
    }

    // Scoring windows are children of the main window, so the count grows by one for each window
    // opened and stays that way while they live.
    static QList<NameScoringWindow *> scoringWindows(const MainWindow &w)
    {
        return w.findChildren<NameScoringWindow *>();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Both XDG variables are set before any window exists, so the settings, favourites and
        // databases of one slot never reach the next.
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
        clock::setNow(fixedNow);
        m_prompts = std::make_unique<test::ScopedPrompts>();
    }

    void cleanup()
    {
        // Tear-down runs in reverse order: the recorder goes first, the clock and server addresses
        // return to their defaults through empty values, and the folder is removed last.
        m_prompts.reset();
        clock::setNow({});
        setCurrentServerAddresses({});
        m_dir.reset();
    }

    void highScoreModeTwoCharacterBoyRun()
    {
        auto w = open(QStringLiteral("王"));
        // Index 0 of 组合框个数 selects two-character names, the case in which the high-score mode
        // announces its switch.
        child<QComboBox>(*w, QStringLiteral("组合框个数"))->setCurrentIndex(0); // 二字
        auto *generate = child<QPushButton>(*w, QStringLiteral("生成按钮"));
        ResultListView *results = list(*w, QStringLiteral("超级列表框1"));
        QVERIFY(results);
        QCOMPARE(w->resultView(), results);

        startMode(*w, QStringLiteral("单选框8"));
        QCOMPARE(w->currentPage(), MainPage::HighScore);
        // "非高分模式时提醒" is checked: the switch to all names is announced.
        QCOMPARE(prompts().shown.size(), 1);
        QCOMPARE(prompts().shown.first().title, QStringLiteral("提示信息"));
        QCOMPARE(prompts().lastText(),
                 QStringLiteral("提示:二字名可能得不到高分,所以软件自动切换了模式,将显示所有名字"));
        // The run is complete once status field 1 reads 计算完成!; the wait allows up to 30 s.
        QTRY_COMPARE_WITH_TIMEOUT(w->statusText(1), QStringLiteral("计算完成!"), 30000);

        // Field 2 reports computed and total candidates. The row count is bounded by the 356
        // computed, must exceed 100, and field 3 must report exactly that count.
        QCOMPARE(w->statusText(2), QStringLiteral("已计算 356 / 总数 356"));
        const ResultListModel *model = results->resultModel();
        const int rows = model->rowCount();
        QVERIFY(rows > 100 && rows <= 356);
        QCOMPARE(w->statusText(3), QStringLiteral("结果数 ") + QString::number(rows));
        // Starts above any score, so the first row always passes and each later row is compared
        // with the one before it.
        double previous = 1000;
        for (int r = 0; r < rows; ++r) {
            QCOMPARE(model->cell(r, ResultListModel::Number), QString::number(r + 1));
            const QString name = model->cell(r, ResultListModel::Name);
            QVERIFY2(name.size() == 2 && name.startsWith(QStringLiteral("王")), qPrintable(name));
            const double score = model->cell(r, ResultListModel::Score).toDouble();
            QVERIFY2(score <= previous, qPrintable(name)); // highest first
            previous = score;
        }
        QCOMPARE(generate->text(), QStringLiteral("生成"));
        QCOMPARE(w->windowTitle(), fullTitle());
        QVERIFY(child<QPushButton>(*w, QStringLiteral("导出按钮"))->isVisible());
        QVERIFY(child<QPushButton>(*w, QStringLiteral("筛选按钮"))->isVisible());
        QVERIFY(!child<QProgressBar>(*w, QStringLiteral("进度条2"))->isVisible());

        // A double-click hands the name and the naming-time date to a scoring window.
        const QString second = model->cell(1, ResultListModel::Name);
        // Row 1 is used rather than row 0, so the request must name that row's candidate. mid(1)
        // drops the one-character surname, leaving the given name that ScoreRequest carries next
        // to the surname and the fixed date.
        doubleClickRow(results, 1);
        QTRY_COMPARE(scoringWindows(*w).size(), 1);
        QCOMPARE(scoringWindows(*w).first()->request(),
                 (ScoreRequest{QStringLiteral("王"), second.mid(1), 2024, 5, 17}));

        // "表格菜单" is the main window's, acting on the selected row.
        QCOMPARE(results->popupMenu(), w->tableMenu());
        results->selectRow(2);
        const QString third = model->cell(2, ResultListModel::Name);
        // Cleared first, so that text left on the clipboard from earlier cannot satisfy the
        // comparison.
        QGuiApplication::clipboard()->clear();
        w->commandAction(Command::ResultCopy)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), third);

        const QString favourites = FavouritesFile::pathFor(w->folders().dataDirectory, QStringLiteral("王"), true);
        // Adding the same name twice leaves a single GBK line ending in CRLF, so a repeated add
        // does not duplicate the entry in the surname's favourites file.
        w->commandAction(Command::ResultAddFavourite)->trigger();
        w->commandAction(Command::ResultAddFavourite)->trigger();
        QFile file(favourites);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), toGbk(third + QStringLiteral("\r\n")));

        // "名字评分" from the menu hands over no date.
        w->commandAction(Command::ResultScore)->trigger();
        QTRY_COMPARE(scoringWindows(*w).size(), 2);
        // The menu route passes zeros for year, month and day, whereas the double-click above
        // passes 2024, 5, 17.
        QCOMPARE(scoringWindows(*w).last()->request(), (ScoreRequest{QStringLiteral("王"), third.mid(1), 0, 0, 0}));

        // Without the reminder the next run starts silently.
        w->commandAction(Command::ModeNotices)->trigger();
        prompts().shown.clear();
        generate->click();
        QVERIFY(prompts().shown.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(generate->text(), QStringLiteral("生成"), 30000);
        // A second run with the same inputs produces the same number of rows as the first.
        QCOMPARE(model->rowCount(), rows);
    }

    void highScoreModePauseContinueAndChangedInputs()
    {
        auto w = open(QStringLiteral("王"));
        child<QRadioButton>(*w, QStringLiteral("单选框女"))->click();
        auto *generate = child<QPushButton>(*w, QStringLiteral("生成按钮"));
        auto *exportButton = child<QPushButton>(*w, QStringLiteral("导出按钮"));
        auto *filter = child<QPushButton>(*w, QStringLiteral("筛选按钮"));
        const ResultListModel *model = list(*w, QStringLiteral("超级列表框1"))->resultModel();
        // Window titles are compared as the full title plus the suffix that HighScoreRunGui
        // defines for each state, so the checks stay correct if the suffix texts change.
        const QString running = fullTitle() + HighScoreRunGui::runningSuffix();
        const QString paused = fullTitle() + HighScoreRunGui::pausedSuffix();

        // Girl, three characters, no generation character: the high-score run (602 × 602 candidates).
        startMode(*w, QStringLiteral("单选框8"));
        // Three characters for a girl gives no reminder prompt, unlike the two-character boy run.
        QVERIFY(prompts().shown.isEmpty());
        QCOMPARE(generate->text(), QStringLiteral("暂停"));
        QCOMPARE(w->windowTitle(), running);
        QVERIFY(exportButton->isHidden() && filter->isHidden());
        // The whole run takes a fraction of a second: pause it at once, before the test lets any event through,
        // so that it cannot have ended.
        generate->click();
        QCOMPARE(generate->text(), QStringLiteral("继续"));
        QCOMPARE(w->windowTitle(), paused);
        QTRY_VERIFY(exportButton->isVisible());
        QVERIFY(filter->isVisible());
        // Records the row count at the pause and then waits 150 ms: a paused run must add no rows,
        // and field 3 must match the frozen count.
        const int atPause = model->rowCount();
        QTest::qWait(150);
        QCOMPARE(model->rowCount(), atPause);
        QCOMPARE(w->statusText(3), QStringLiteral("结果数 ") + QString::number(atPause));
        saveShot(w.get(), QStringLiteral("wire-results-paused"));

        // Continue with the same inputs goes on; "模式选择" pauses a running run and leaves for the start page.
        generate->click();
        QCOMPARE(generate->text(), QStringLiteral("暂停"));
        QCOMPARE(w->windowTitle(), running);
        QVERIFY(exportButton->isHidden() && filter->isHidden());
        w->commandAction(Command::ModeSelect)->trigger();
        QCOMPARE(generate->text(), QStringLiteral("继续"));
        QCOMPARE(w->windowTitle(), paused);
        QCOMPARE(w->currentPage(), MainPage::Start);
        QVERIFY(!child<QProgressBar>(*w, QStringLiteral("进度条2"))->isVisible());
        QCOMPARE(w->statusText(2), QString());
        QCOMPARE(w->statusText(3), QString());
        QVERIFY(child<QPushButton>(*w, QStringLiteral("生成按钮OLD"))->isVisible());
        // The continued run may add rows before ModeSelect pauses it, so only "not fewer" is
        // required.
        QVERIFY(model->rowCount() >= atPause);

        // A changed month stops the paused run at the next continue.
        auto *month = child<QComboBox>(*w, QStringLiteral("组合框_月"));
        // Moves the month selection one step; with the fixed clock the month starts at 5, so index
        // + 1 always exists.
        month->setCurrentIndex(month->currentIndex() + 1);
        // Returns to the results page directly; the next click on 生成按钮 acts as "继续" on the paused
        // run and is what detects the changed month.
        w->showPage(MainPage::HighScore);
        prompts().shown.clear();
        generate->click();
        QCOMPARE(prompts().shown.size(), 1);
        QCOMPARE(prompts().shown.first().title, QStringLiteral("提示"));
        QCOMPARE(prompts().lastText(), HighScoreRunGui::inputsChangedMessage());
        // Stopping on changed inputs resets the button to 生成, empties the results, restores the
        // plain title and hides export and filter.
        QCOMPARE(generate->text(), QStringLiteral("生成"));
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(w->windowTitle(), fullTitle());
        QVERIFY(exportButton->isHidden() && filter->isHidden());
        QTest::qWait(100);
        QCOMPARE(model->rowCount(), 0); // nothing arrives from the stopped run
    }

    void classicModeFromTheStartButton()
    {
        auto w = open(QStringLiteral("李"));
        auto *start = child<QPushButton>(*w, QStringLiteral("生成按钮OLD"));
        auto *text = child<QPlainTextEdit>(*w, QStringLiteral("编辑框2"));
        // These four buttons appear only after a classic run and are hidden again whenever an
        // input changes.
        const QStringList pageButtons = {QStringLiteral("按钮5"), QStringLiteral("按钮8"), QStringLiteral("按钮20"),
                                         QStringLiteral("按钮22")};
        // Printing the name list stays disabled until a classic run has started.
        QAction *printList = w->commandAction(Command::PrintNameList);
        QVERIFY(!printList->isEnabled());

        startMode(*w, QStringLiteral("单选框7"));
        QVERIFY(printList->isEnabled());
        QVERIFY(!start->isEnabled());
        QVERIFY(child<QProgressBar>(*w, QStringLiteral("进度条2"))->isVisible());
        // The appearance of 按钮5 marks the end of the run; the wait allows up to 15 s.
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(*w, QStringLiteral("按钮5"))->isVisible(), 15000);

        QVERIFY(prompts().shown.isEmpty());
        QCOMPARE(w->currentPage(), MainPage::Classic);
        QVERIFY(start->isHidden());
        QVERIFY(start->isEnabled());
        QVERIFY(!child<QProgressBar>(*w, QStringLiteral("进度条2"))->isVisible());
        for (const QString &name : pageButtons)
            QVERIFY2(child<QPushButton>(*w, name)->isVisible(), qPrintable(name));
        QCOMPARE(child<QPushButton>(*w, QStringLiteral("按钮20"))->text(), QStringLiteral("李的姓氏起源"));
        // Boy, three characters: the names of both sections, each with the user's surname, several on a line.
        const QStringList lines = text->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 10);
        QVERIFY(lines.first().split(QLatin1Char(' '), Qt::SkipEmptyParts).size() > 3);
        // Splitting on any whitespace yields every name; each must have three characters and start
        // with 李.
        const QStringList names =
            text->toPlainText().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        QVERIFY(names.size() > 100);
        for (const QString &name : names)
            QVERIFY2(name.size() == 3 && name.startsWith(QStringLiteral("李")), qPrintable(name));
        saveShot(w.get(), QStringLiteral("wire-classic-after-run"));

        // The run is cached under the data root for the same inputs.
        GenerationInputs in;
        in.surname = QStringLiteral("李");
        setBirthSelection(in, 2024, 5, 17, 0);
        QVERIFY(QFile::exists(classicCachePath(w->folders().dataRoot, in)));
    }

    void classicModeWithoutTheContentServer()
    {
        auto w = open(QStringLiteral("李"));
        // The first address points at port 1 on the loopback interface, where nothing is expected
        // to listen; the other three are left empty.
        setCurrentServerAddresses({QStringLiteral("http://127.0.0.1:1"), QString(), QString(), QString()});
        startMode(*w, QStringLiteral("单选框7"));
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(*w, QStringLiteral("按钮5"))->isVisible(), 15000);
        // A failed content fetch raises exactly one prompt, leaves the text empty, still lands on
        // the classic page and re-enables the start button.
        QCOMPARE(prompts().shown.size(), 1);
        QCOMPARE(prompts().shown.first().title, QStringLiteral("初始化网络数据失败"));
        QCOMPARE(prompts().lastText(), QStringLiteral("请检查您的网络,或将防火墙设置到例外"));
        QCOMPARE(child<QPlainTextEdit>(*w, QStringLiteral("编辑框2"))->toPlainText(), QString());
        QCOMPARE(w->currentPage(), MainPage::Classic);
        QVERIFY(child<QPushButton>(*w, QStringLiteral("生成按钮OLD"))->isEnabled());
    }

    void combinationModeFromTheStartButton()
    {
        auto w = open(QStringLiteral("王"));
        auto *run = child<QPushButton>(*w, QStringLiteral("生成按钮zh"));
        auto *exportButton = child<QPushButton>(*w, QStringLiteral("导出按钮zh"));
        ResultListView *results = list(*w, QStringLiteral("超级列表框2"));
        const ResultListModel *model = results->resultModel();

        // The zero timer fires once the dialog's own event loop runs, while startMode is still
        // inside the click. Checking windowSeen right after startMode shows that the dialog was
        // modal and that the callback ran before the click returned.
        bool windowSeen = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // A failing QVERIFY here returns only from the lambda, not from the slot; windowSeen
            // then stays false and the check after startMode fails.
            QVERIFY(dialog);
            windowSeen = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("组合模式 (将您自行输入的字进行组合产生名字)"));
            // The page's buttons wait for the window.
            QCOMPARE(w->currentPage(), MainPage::Combination);
            QVERIFY(!run->isEnabled());
            QVERIFY(!exportButton->isEnabled());
            // The input mixes a full-width comma and a space. Three characters 天, 佑 and 诚 give 3 ×
            // 3 = 9 two-character combinations, repeats such as 王天天 included, which the count of 9
            // below confirms.
            child<QPlainTextEdit>(*dialog, QStringLiteral("编辑框1"))->setPlainText(QStringLiteral("天，佑 诚"));
            buttonWithText(*dialog, QStringLiteral("确定(&O)"))->click();
        });
        startMode(*w, QStringLiteral("单选框10"));
        QVERIFY(windowSeen);
        QTRY_COMPARE_WITH_TIMEOUT(w->statusText(2), QStringLiteral("运算完成!"), 15000);

        // The results arrive ordered by score, highest first, and numbered from 1.
        QCOMPARE(model->rowCount(), 9);
        QCOMPARE(w->statusText(3), QStringLiteral("结果数 9"));
        QStringList names;
        for (int r = 0; r < 9; ++r) {
            names << model->cell(r, ResultListModel::Name);
            QCOMPARE(model->cell(r, ResultListModel::Number), QString::number(r + 1));
            if (r > 0)
                QVERIFY(model->cell(r, ResultListModel::Score).toDouble() <=
                        model->cell(r - 1, ResultListModel::Score).toDouble());
        }
        for (const QString &name : {QStringLiteral("王天天"), QStringLiteral("王佑诚"), QStringLiteral("王诚佑")})
            QVERIFY2(names.contains(name), qPrintable(names.join(u' ')));
        QCOMPARE(run->text(), QStringLiteral("输入自定义汉字"));
        QVERIFY(run->isEnabled());
        QVERIFY(exportButton->isVisible() && exportButton->isEnabled());
        saveShot(w.get(), QStringLiteral("wire-combination-after-run"));

        // With the run over, a click on "评分" sorts by score, lowest first, and the rows are numbered again.
        QHeaderView *header = results->horizontalHeader();
        // Clicks 10 pixels into the 评分 header section; the Number column is renumbered 1 to 9
        // after the sort, so numbering follows the display order rather than the insertion order.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(ResultListModel::Score) + 10, header->height() / 2));
        for (int r = 0; r < 9; ++r) {
            QCOMPARE(model->cell(r, ResultListModel::Number), QString::number(r + 1));
            if (r > 0)
                QVERIFY(model->cell(r, ResultListModel::Score).toDouble() >=
                        model->cell(r - 1, ResultListModel::Score).toDouble());
        }

        // A double-click scores the name with the naming-time date.
        doubleClickRow(results, 0);
        QTRY_COMPARE(scoringWindows(*w).size(), 1);
        QCOMPARE(scoringWindows(*w).first()->request(),
                 (ScoreRequest{QStringLiteral("王"), model->cell(0, ResultListModel::Name).mid(1), 2024, 5, 17}));

        // "模式选择" stops a running combination run: 100 characters give 10,000 names.
        const QStringList hundred = generationParameters().maleCharacters().mid(0, 100);
        // Ensures the run is large enough to still be going when ModeSelect fires straight after
        // the click.
        QCOMPARE(hundred.size(), 100);
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            child<QPlainTextEdit>(*dialog, QStringLiteral("编辑框1"))->setPlainText(hundred.join(QString()));
            buttonWithText(*dialog, QStringLiteral("确定(&O)"))->click();
        });
        run->click();
        // The button stays disabled while a combination run is in progress.
        QVERIFY(!run->isEnabled()); // the run goes on
        w->commandAction(Command::ModeSelect)->trigger();
        QCOMPARE(run->text(), QStringLiteral("输入自定义汉字"));
        QVERIFY(run->isEnabled());
        // Stopping clears the results at once, and the 200 ms wait shows that no rows from the
        // stopped run arrive later.
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(w->currentPage(), MainPage::Start);
        QTest::qWait(200);
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(run->text(), QStringLiteral("输入自定义汉字"));
    }

    void repairDeletesTheWorkDatabaseOfTheInputs()
    {
        auto w = open(QStringLiteral("赵"));
        auto *generate = child<QPushButton>(*w, QStringLiteral("生成按钮"));
        startMode(*w, QStringLiteral("单选框8"));
        // The run finishes in a fraction of a second, so the click straight after the start is
        // what pauses it.
        generate->click(); // paused at once
        QCOMPARE(generate->text(), QStringLiteral("继续"));

        GenerationInputs in;
        in.surname = QStringLiteral("赵");
        setBirthSelection(in, 2024, 5, 17, 0);
        // The paused run's database sits under the data directory at the path derived from surname
        // 赵 and the fixed date.
        const QString database = workDatabasePath(w->folders().dataDirectory, in);
        QVERIFY2(QFile::exists(database), qPrintable(database));
        // Another surname's database stays.
        GenerationInputs other = in;
        other.surname = QStringLiteral("钱");
        const QString otherDatabase = workDatabasePath(w->folders().dataDirectory, other);
        // Creates an empty file at the path for surname 钱, standing as the database of other
        // inputs that the repair must keep.
        QVERIFY(QFile(otherDatabase).open(QIODevice::WriteOnly));

        // The first true answer accepts opening the repair window; the second, set again before
        // the button click, confirms the deletion.
        prompts().answers = {true};
        w->commandAction(Command::Repair)->trigger();
        auto *repair = w->findChild<QWidget *>(QStringLiteral("检测修复软件"));
        QVERIFY(repair);
        QSignalSpy closed(w.get(), &MainWindow::closed);
        prompts().answers = {true};
        child<QPushButton>(*repair, QStringLiteral("修复高分模式数据库"))->click();
        // Only the database of the current inputs is removed, and the window emits closed exactly
        // once afterwards.
        QVERIFY(!QFile::exists(database));
        QVERIFY(QFile::exists(otherDatabase));
        QCOMPARE(prompts().lastText(), QStringLiteral("修复完成，请重打开软件!"));
        QCOMPARE(closed.count(), 1);
    }

    void baziPageOfTheMainWindow()
    {
        auto w = open(QStringLiteral("王"));
        // Per the trailing notes, these select month 9, day 10 and the 未知 hour. With that
        // selection the bazi text reports 所选时间不存在, while the label still shows the chosen date.
        child<QComboBox>(*w, QStringLiteral("组合框_月"))->setCurrentIndex(8);  // 9
        child<QComboBox>(*w, QStringLiteral("组合框_日"))->setCurrentIndex(9);  // 10
        child<QComboBox>(*w, QStringLiteral("组合框_时"))->setCurrentIndex(24); // 未知
        auto *text = child<QPlainTextEdit>(*w, QStringLiteral("八字编辑框"));
        QVERIFY(text);

        w->commandAction(Command::Bazi)->trigger();
        QCOMPARE(w->currentPage(), MainPage::Bazi);
        QCOMPARE(text->toPlainText(), QStringLiteral("所选时间不存在"));
        QCOMPARE(child<QLabel>(*w, QStringLiteral("透明标签53"))->text(), QStringLiteral("2024年9月10日未知时"));

        // The tab's own date (today from the clock, hour 0) gives the whole analysis.
        child<QRadioButton>(*w, QStringLiteral("单选框2"))->click();
        const QString analysis = text->toPlainText();
        QVERIFY2(analysis.startsWith(QStringLiteral("公历：2024年5月17日0时")), qPrintable(analysis));
        // Each section is searched with its leading newline, so it must start a line of the
        // analysis.
        for (const QString &part : {QStringLiteral("\n农历："), QStringLiteral("\n八字："), QStringLiteral("\n五行："),
                                    QStringLiteral("\n生肖：龙")})
            QVERIFY2(analysis.contains(part), qPrintable(part));
        saveShot(w.get(), QStringLiteral("bazi-page"));
    }
};

int main(int argc, char **argv)
{
    // The scoring windows' browser refuses to run as root with its sandbox.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt requires this attribute before the QApplication is constructed when QtWebEngine views are
    // used, as the scoring windows do.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestMainFlows test;
    // qExec runs the private slots in declaration order, calling init before and cleanup after
    // each one.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainflows.moc"
