/*
 * Drives the generation pages' widgets under QtTest: the high-score run, the classic run and the
 * combination run, together with the result list's columns, popup menu, quality tooltips, header
 * sorting and export. ResultsPage builds the controls and a GenerationHooks set whose callbacks
 * feed inputs to a run and write status text, opened files and saved paths back into its own
 * fields, so each test clicks buttons and then reads the list model, labels and recorded prompts.
 * RecordingPrompts is installed for the whole test case in initTestCase and removed in
 * cleanupTestCase. init gives every test a fresh temporary data folder and an empty message list,
 * so no test sees another's files or messages. Screenshots are written only when LUMIO_SHOTS names
 * a folder.
 */
#include "RecordingSaveChooser.h"
#include "base/GbkText.h"
#include "base/GenerationParameters.h"
#include "base/Identity.h"
#include "base/Prompts.h"
#include "base/SettingsStore.h"
#include "generation/ClassicRunGui.h"
#include "generation/CombinationRunGui.h"
#include "generation/CombinationWindow.h"
#include "generation/FavouritesFile.h"
#include "generation/HighScoreRunGui.h"
#include "generation/ResultListView.h"
#include "generation/WorkDatabase.h"
#include "namescience/CharacterData.h"
#include "namescience/NameQuality.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

using namespace lumio;
using namespace Qt::StringLiterals;

namespace {

// Saves a grab of the widget into the folder named by LUMIO_SHOTS; with the variable unset or
// empty nothing is written, so tests can call it without checking first.
void shot(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("LUMIO_SHOTS");
    if (!dir.isEmpty())
        w.grab().save(dir + QLatin1Char('/') + name);
}

} // namespace

namespace {

// Message boxes recorded instead of shown.
class RecordingPrompts final : public Prompts
{
public:
    // One recorded call: the title and text a real message box would have shown.
    struct Message
    {
        QString title, text;
    };
    // Kept in call order; tests count its entries to see how many prompts a step raised, and init
    // clears it before every test.
    QList<Message> messages;

    void information(QWidget *, const QString &title, const QString &text) override { messages += {title, text}; }
    // Records the question and always answers yes, so any confirmation the code asks for goes
    // ahead without a user.
    bool question(QWidget *, const QString &title, const QString &text) override
    {
        messages += {title, text};
        return true;
    }
    // Declines every input request and leaves the out string untouched, as if the user had
    // cancelled.
    bool input(QWidget *, const QString &, const QString &, QString *) override { return false; }
};

// A stand-in for the main window's results page: the named controls and the inputs a run reads.
struct ResultsPage
{
    // Owns every control below through the layout and is shown, so the isVisible and isHidden
    // checks in the tests reflect real widget state.
    QWidget window;
    QLineEdit *surnameBox = nullptr;
    ResultListView *list = nullptr;
    QPushButton *generate = nullptr, *exportButton = nullptr, *filter = nullptr;
    QProgressBar *progress = nullptr;
    // Labels for status parts 1 to 3; the status hook writes part N into status[N - 1].
    QLabel *status[3] = {};
    // The settings each run reads; tests change them directly between clicks, for example the
    // birth month, while the surname always comes from surnameBox instead.
    GenerationInputs inputs;
    // Answer of remindNonHighScore; a test sets it false to check that the notice about switching
    // to showing all names is skipped.
    bool remind = true;
    // Paths the run asked to open after an export; stays empty when the export goes through the
    // save dialog.
    QStringList opened;
    // One entry per export through the save dialog, the path written to, or an empty string when
    // the dialog was cancelled.
    QStringList saved;
    // Created last in the constructor, because it takes pointers to the controls above and the
    // hooks capture this.
    std::unique_ptr<HighScoreRunGui> run;

    /// With `exportSettings` the export offers the save dialog, as in the program.
    explicit ResultsPage(const QString &dataDirectory, SettingsStore *exportSettings = nullptr)
    {
        auto *layout = new QVBoxLayout(&window);
        surnameBox = new QLineEdit(QStringLiteral("王"));
        surnameBox->setObjectName(QStringLiteral("姓式编辑框"));
        list = new ResultListView(QStringLiteral("超级列表框1"));
        generate = new QPushButton(QStringLiteral("生成"));
        generate->setObjectName(QStringLiteral("生成按钮"));
        exportButton = new QPushButton(QStringLiteral("导出名字"));
        exportButton->setObjectName(QStringLiteral("导出按钮"));
        filter = new QPushButton(QStringLiteral("从结果里筛选"));
        filter->setObjectName(QStringLiteral("筛选按钮"));
        progress = new QProgressBar;
        progress->setObjectName(QStringLiteral("进度条2"));
        for (QWidget *w :
             {static_cast<QWidget *>(surnameBox), static_cast<QWidget *>(list), static_cast<QWidget *>(generate),
              static_cast<QWidget *>(exportButton), static_cast<QWidget *>(filter), static_cast<QWidget *>(progress)})
            layout->addWidget(w);
        for (QLabel *&l : status) {
            l = new QLabel;
            layout->addWidget(l);
        }
        // Export and filter start hidden; the tests expect them to appear only while a run is
        // paused or after it ends.
        exportButton->hide();
        filter->hide();
        window.setWindowTitle(fullTitle());
        window.resize(760, 500);
        window.show();

        // Default run: a girl, lengthIndex 1 and the birth selection 2008, 9, 10, 15; the score
        // signal later reports 2008, 9 and 10 taken from it.
        inputs.surname = QStringLiteral("王");
        inputs.boy = false;
        inputs.lengthIndex = 1;
        setBirthSelection(inputs, 2008, 9, 10, 15);

        GenerationHooks hooks;
        // Copies inputs on every call and replaces the surname with the box text, so an edit in
        // surnameBox changes what later steps see without touching inputs.
        hooks.inputs = [this] {
            GenerationInputs in = inputs;
            in.surname = surnameBox->text();
            return in;
        };
        // Parts are numbered from 1, hence the index part - 1.
        hooks.status = [this](int part, const QString &text) { status[part - 1]->setText(text); };
        hooks.focusSurname = [this] { surnameBox->setFocus(); };
        hooks.remindNonHighScore = [this] { return remind; };
        hooks.openFile = [this](const QString &path) { opened += path; };
        // Only with settings does the export offer the save dialog; otherwise offerExport stays
        // unset and the run hands the written file to openFile, which popupMenuAndExport checks
        // through opened.
        if (exportSettings) {
            hooks.offerExport = [this, exportSettings](const ExportContent &content) {
                saved += offerExport(&window, exportSettings, content);
            };
        }
        hooks.dataDirectory = dataDirectory;
        run = std::make_unique<HighScoreRunGui>(
            HighScoreControls{generate, exportButton, filter, list, progress, &window}, hooks);
    }

    // Text of the list model at a row and column; the tests read column 0 as the running number, 1
    // as the full name and 7 as the score.
    QString cell(int row, int column) const { return list->resultModel()->cell(row, column); }
    int rows() const { return list->resultModel()->rowCount(); }
};

// Finds a popup menu action by its exact text, or nullptr when none matches; callers trigger the
// result directly, so the text must match.
QAction *menuAction(ResultListView *list, const QString &text)
{
    for (QAction *a : list->popupMenu()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

// QtTest calls initTestCase once, then init before each private slot in declaration order, and
// cleanupTestCase at the end.
class TestGenerationGui : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Loaded once for all tests, and every prompt is routed to m_prompts until
        // cleanupTestCase.
        loadGenerationParameters();
        setPrompts(&m_prompts);
    }

    // A name that reads like a rude word or holds a character that may not be registrable gets the marker and a
    // tooltip with the findings; other rows keep the plain image and have no tooltip.
    void qualityMarkerAndTooltip()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *list = new ResultListView(QStringLiteral("超级列表框1"));
        layout->addWidget(list);
        // The list gets the surname 杜 from this source, while the rows below carry full names and
        // an empty number.
        list->setSurnameSource([] { return QStringLiteral("杜"); });
        ResultListModel *model = list->resultModel();
        for (const QString &name : {QStringLiteral("杜小明"), QStringLiteral("杜子腾"), QStringLiteral("杜龘")})
            model->appendRow(ResultRow{QString(), name, {}, {}, {}, {}, {}, {}});
        QTRY_VERIFY_WITH_TIMEOUT(nameQualityTablesReady(), 30000); // loaded in the background from the first rows
        // The decoration of the Number column; comparing cacheKey values tells whether two rows
        // show the same image.
        const auto icon = [model](int row) {
            return model->data(model->index(row, ResultListModel::Number), Qt::DecorationRole).value<QIcon>();
        };
        const auto tip = [model](int row) {
            return model->data(model->index(row, ResultListModel::Name), Qt::ToolTipRole).toString();
        };
        QVERIFY(tip(0).isEmpty());
        QVERIFY2(tip(1).contains(QStringLiteral("谐音不雅")) && tip(1).contains(QStringLiteral("肚子疼")),
                 qPrintable(tip(1)));
        QVERIFY2(tip(2).contains(QStringLiteral("生僻字：龘")), qPrintable(tip(2)));
        QVERIFY2(tip(1).startsWith(QStringLiteral("用字提醒：")), qPrintable(tip(1)));
        // The score cell of a flagged name carries the reminder; a clean name's does not.
        const auto scoreText = [model](int row) {
            return model->data(model->index(row, ResultListModel::Score), Qt::DisplayRole).toString();
        };
        QVERIFY(!scoreText(0).contains(QStringLiteral("用字提醒")));
        QVERIFY(scoreText(1).contains(QStringLiteral("用字提醒")));
        // The clean row's image differs from the flagged rows', and both flagged rows, one for the
        // sound and one for the rare character, share a single marker image.
        QVERIFY(icon(0).cacheKey() != icon(1).cacheKey());
        QCOMPARE(icon(1).cacheKey(), icon(2).cacheKey());

        const QString dir = qEnvironmentVariable("LUMIO_SHOTS");
        // Only for screenshots: shows the flagged row's tooltip over its name cell and grabs the
        // screen around the window, 200 by 120 pixels larger so the tooltip fits.
        if (!dir.isEmpty()) {
            window.resize(700, 200);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const QRect cellRect = list->visualRect(model->index(1, ResultListModel::Name));
            QToolTip::showText(list->viewport()->mapToGlobal(cellRect.center()), tip(1), list);
            // Gives the tooltip time to appear before the screen is grabbed.
            QTest::qWait(600);
            if (QScreen *screen = QGuiApplication::primaryScreen())
                screen->grabWindow(0)
                    .copy(window.geometry().adjusted(0, 0, 200, 120))
                    .save(dir + QStringLiteral("/results-quality-tooltip.png"));
        }
    }
    // Unsets the recorder before m_prompts goes away with the test object.
    void cleanupTestCase() { setPrompts(nullptr); }
    void init()
    {
        // Replacing the pointer deletes the previous QTemporaryDir and its files, so each test
        // starts with no work database, favourites or export file.
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompts.messages.clear();
    }

    // A fresh list must have eight columns with these headers and widths, and a menu in this
    // order.
    void listColumnsAndMenu()
    {
        ResultListView list(QStringLiteral("超级列表框1"));
        QCOMPARE(list.objectName(), QStringLiteral("超级列表框1"));
        QCOMPARE(list.model()->columnCount(), 8);
        const QStringList headers{QStringLiteral("编号"),     QStringLiteral("姓名"),
                                  QStringLiteral("简体笔画"), QStringLiteral("康熙笔画"),
                                  QStringLiteral("五行"),     QStringLiteral("五格"),
                                  QStringLiteral("三才"),     QStringLiteral("评分(双击查看)")};
        const int widths[] = {55, 80, 80, 80, 75, 100, 75, 120};
        for (int c = 0; c < 8; ++c) {
            QCOMPARE(list.model()->headerData(c, Qt::Horizontal).toString(), headers.at(c));
            QCOMPARE(list.columnWidth(c), widths[c]);
        }
        QCOMPARE(list.popupMenu()->objectName(), QStringLiteral("表格菜单"));
        QStringList items;
        for (QAction *a : list.popupMenu()->actions())
            items += a->isSeparator() ? QStringLiteral("-") : a->text();
        QCOMPARE(items, (QStringList{QStringLiteral("名字评分"), QStringLiteral("-"), QStringLiteral("复制此名"),
                                     QStringLiteral("-"), QStringLiteral("加入自选"), QStringLiteral("查看自选")}));
        // A row with only a name: the number column still gets an image, the name column none.
        list.resultModel()->appendRow(ResultRow{QString(), QStringLiteral("王小明")});
        QVERIFY(!list.model()->data(list.model()->index(0, 0), Qt::DecorationRole).isNull());
        QVERIFY(list.model()->data(list.model()->index(0, 1), Qt::DecorationRole).isNull());
    }

    // The button text follows the run: 生成 to start, 暂停 while running, 继续 while paused, and 生成
    // again once it finishes.
    void pauseAndContinue()
    {
        ResultsPage page(m_dir->path() + QLatin1Char('/'));
        QSignalSpy finished(page.run.get(), &HighScoreRunGui::finished);
        page.generate->click();
        QCOMPARE(page.generate->text(), QStringLiteral("暂停"));
        QCOMPARE(page.window.windowTitle(), fullTitle() + QStringLiteral(" - 程序运行中,稍等!"));
        QVERIFY(page.run->isRunning());
        QVERIFY(page.filter->isHidden() && page.exportButton->isHidden());

        page.generate->click();
        QCOMPARE(page.generate->text(), QStringLiteral("继续"));
        QCOMPARE(page.window.windowTitle(), fullTitle() + QStringLiteral(" - 程序已被用户暂停,请点'继续'以恢复运行!"));
        // QTRY_VERIFY polls the event loop, so the buttons may appear some time after the click
        // rather than at once.
        QTRY_VERIFY(page.exportButton->isVisible());
        QVERIFY(page.filter->isVisible());
        // The row count must stay the same for 150 ms while paused, and no finished signal may
        // come.
        const int atPause = page.rows();
        QTest::qWait(150);
        QCOMPARE(page.rows(), atPause);
        QVERIFY(finished.isEmpty());

        // Continue with unchanged inputs resumes.
        page.generate->click();
        QCOMPARE(page.generate->text(), QStringLiteral("暂停"));
        QVERIFY(page.filter->isHidden() && page.exportButton->isHidden());
        // The resumed run must end within 30 seconds.
        QVERIFY(finished.wait(30000));
        QCOMPARE(page.generate->text(), QStringLiteral("生成"));
        QCOMPARE(page.window.windowTitle(), fullTitle());
        QCOMPARE(page.status[0]->text(), QStringLiteral("计算完成!"));
        // At the end the processed count equals the total.
        QCOMPARE(page.status[1]->text(), QStringLiteral("已计算 362404 / 总数 362404"));
        QCOMPARE(page.status[2]->text(), QStringLiteral("结果数 ") + QString::number(page.rows()));
        QVERIFY(page.rows() > 1000);
        // The last row's number equals the row count, so numbers run 1 to n without gaps.
        QCOMPARE(page.cell(page.rows() - 1, 0), QString::number(page.rows()));
        QVERIFY(page.exportButton->isVisible() && page.filter->isVisible() && page.progress->isHidden());
        QVERIFY(!page.run->isRunning());
        QVERIFY(m_prompts.messages.isEmpty());

        // The same inputs again list the stored names and end with the same list.
        const QString last = page.cell(page.rows() - 1, 1);
        const int count = page.rows();
        // Clicking again with unchanged inputs must end with the same count and the same last
        // name.
        page.generate->click();
        QVERIFY(finished.wait(30000));
        QCOMPARE(page.rows(), count);
        QCOMPARE(page.cell(count - 1, 1), last);
    }

    void damagedWorkDatabaseIsShown()
    {
        // A run whose work database is not one lists its names but says they were not kept.
        ResultsPage page(m_dir->path() + QLatin1Char('/'));
        // The file the run will use for these inputs; plain text written there cannot be read as a
        // database.
        const QString path = workDatabasePath(m_dir->path() + QLatin1Char('/'), page.inputs);
        const QByteArray text("not a database, just some text\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(text), text.size());
        }
        QSignalSpy finished(page.run.get(), &HighScoreRunGui::finished);
        page.generate->click();
        QVERIFY(finished.wait(30000));
        QVERIFY(page.rows() > 1000);
        // The completion text must not appear, and exactly one error prompt must mention the
        // damage.
        QVERIFY(page.status[0]->text() != QStringLiteral("计算完成!"));
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages.first().title, QStringLiteral("错误"));
        QVERIFY2(m_prompts.messages.first().text.contains(QStringLiteral("损坏")),
                 qPrintable(m_prompts.messages.first().text));
        // The run leaves the damaged file exactly as it was written.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text);
    }

    void continueAfterInputChangeStops()
    {
        ResultsPage page(m_dir->path() + QLatin1Char('/'));
        QSignalSpy finished(page.run.get(), &HighScoreRunGui::finished);
        // Two quick clicks start the run and pause it.
        page.generate->click();
        page.generate->click();
        QTRY_VERIFY(page.exportButton->isVisible());
        setBirthSelection(page.inputs, 2008, 10, 10, 15); // the month changed while paused
        // Continuing after the change raises one prompt, discards the run and empties the list
        // instead of resuming.
        page.generate->click();
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages.first().title, QStringLiteral("提示"));
        QCOMPARE(m_prompts.messages.first().text, HighScoreRunGui::inputsChangedMessage());
        QVERIFY(m_prompts.messages.first().text.startsWith(
            QStringLiteral("在『高分模式』运行过程中,您修改了宝宝信息设置!")));
        QCOMPARE(page.generate->text(), QStringLiteral("生成"));
        QCOMPARE(page.rows(), 0);
        QVERIFY(page.filter->isHidden() && page.exportButton->isHidden() && page.progress->isHidden());
        QCOMPARE(page.window.windowTitle(), fullTitle());
        QVERIFY(!page.run->isRunning());
        // Waits 100 ms to make sure no signal or row of the stopped run comes later.
        QTest::qWait(100);
        QVERIFY(finished.isEmpty());
        QCOMPARE(page.rows(), 0); // nothing of the stopped run arrives later
    }

    void allNamesKindNoticeSortAndDoubleClick()
    {
        ResultsPage page(m_dir->path() + QLatin1Char('/'));
        // A boy with lengthIndex 0 makes the run switch to listing all names and show the notice
        // once.
        page.inputs.boy = true;
        page.inputs.lengthIndex = 0;
        QSignalSpy finished(page.run.get(), &HighScoreRunGui::finished);
        QSignalSpy score(page.run.get(), &HighScoreRunGui::scoreRequested);
        page.generate->click();
        QVERIFY(finished.wait(20000));
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages.first().title, QStringLiteral("提示信息"));
        QCOMPARE(m_prompts.messages.first().text,
                 QStringLiteral("提示:二字名可能得不到高分,所以软件自动切换了模式,将显示所有名字"));
        QCOMPARE(page.status[1]->text(), QStringLiteral("已计算 356 / 总数 356"));
        QVERIFY(page.rows() > 300);
        // Rows come sorted by score from high to low and are numbered from 1 in that order.
        for (int r = 1; r < page.rows(); ++r) {
            QVERIFY(page.cell(r - 1, 7).toDouble() >= page.cell(r, 7).toDouble());
            QCOMPARE(page.cell(r, 0), QString::number(r + 1));
        }
        QVERIFY(page.list->isEnabled());

        // Double-click hands surname, given name and the birth numbers to the scoring window.
        const QModelIndex second = page.list->model()->index(1, 1);
        QTest::mouseDClick(page.list->viewport(), Qt::LeftButton, {}, page.list->visualRect(second).center());
        // The signal carries surname, given name, year, month and day.
        QCOMPARE(score.size(), 1);
        QCOMPARE(score.first().at(0).toString(), QStringLiteral("王"));
        QCOMPARE(QStringLiteral("王") + score.first().at(1).toString(), page.cell(1, 1));
        QCOMPARE(score.first().at(2).toInt(), 2008);
        QCOMPARE(score.first().at(3).toInt(), 9);
        QCOMPARE(score.first().at(4).toInt(), 10);
        // Not after the surname box changed, and not while "生成按钮" is disabled.
        page.surnameBox->setText(QStringLiteral("李"));
        QTest::mouseDClick(page.list->viewport(), Qt::LeftButton, {}, page.list->visualRect(second).center());
        page.surnameBox->setText(QStringLiteral("王"));
        page.generate->setEnabled(false);
        QTest::mouseDClick(page.list->viewport(), Qt::LeftButton, {}, page.list->visualRect(second).center());
        // Still one signal after the two blocked double-clicks.
        QCOMPARE(score.size(), 1);
        page.generate->setEnabled(true);

        // No notice when "非高分模式时提醒" is not checked.
        page.remind = false;
        page.generate->click();
        QVERIFY(finished.wait(20000));
        // The second run adds no prompt while remind is false.
        QCOMPARE(m_prompts.messages.size(), 1);
    }

    void popupMenuAndExport()
    {
        const QString dir = m_dir->path() + QLatin1Char('/');
        ResultsPage page(dir);
        QSignalSpy finished(page.run.get(), &HighScoreRunGui::finished);
        QSignalSpy score(page.run.get(), &HighScoreRunGui::scoreRequested);
        page.generate->click();
        // No event has run since the click, so the run is still running and its rows are still to come.
        page.list->resultModel()->appendRow(ResultRow{QString(), QStringLiteral("王小明")});
        // The menu actions act on the selected row.
        page.list->selectRow(0);
        // "名字评分" during a run pauses it first; only the export button shows; no birth numbers.
        menuAction(page.list, QStringLiteral("名字评分"))->trigger();
        QCOMPARE(page.generate->text(), QStringLiteral("继续"));
        QCOMPARE(score.size(), 1);
        QCOMPARE(score.first().at(1).toString(), QStringLiteral("小明"));
        QCOMPARE(score.first().at(2).toInt(), 0);
        QTRY_VERIFY(page.exportButton->isVisible());
        QVERIFY(page.filter->isHidden());

        const QString name = page.cell(0, 1);
        menuAction(page.list, QStringLiteral("复制此名"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), name);
        // Adding the same name twice keeps a single entry in the favourites file for these inputs.
        menuAction(page.list, QStringLiteral("加入自选"))->trigger();
        menuAction(page.list, QStringLiteral("加入自选"))->trigger();
        QCOMPARE(FavouritesFile(dir + QStringLiteral("王_女_真_Name.txt")).names(), QStringList{name});
        QSignalSpy favourites(page.run.get(), &HighScoreRunGui::favouritesWindowRequested);
        menuAction(page.list, QStringLiteral("查看自选"))->trigger();
        QCOMPARE(favourites.size(), 1);

        // Export while paused: the file of the rows listed so far, opened for the user.
        page.exportButton->click();
        QCOMPARE(page.status[1]->text(), QStringLiteral("导出完成!"));
        QCOMPARE(page.opened, QStringList{dir + QStringLiteral("名字导出.txt")});
        QFile file(dir + QStringLiteral("名字导出.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The kept file is GB-encoded; decoded with fromGbk it must equal namesExportText of the
        // rows listed so far.
        QCOMPARE(fromGbk(file.readAll()), namesExportText(*page.list->resultModel()));
        QVERIFY(page.generate->isEnabled() && page.list->isEnabled());

        // Lets the paused run finish before the page is destroyed.
        page.generate->click();
        QVERIFY(finished.wait(30000));
    }

    // After the file of the data folder is written, the list is offered through the save dialog in three formats.
    void exportThroughSaveDialog()
    {
        const QString dir = m_dir->path() + QLatin1Char('/');
        SettingsStore settings(dir + QStringLiteral("export-settings.ini"));
        ResultsPage page(dir, &settings);
        // Three evaluated rows; the third has a different surname and a name with a reminder.
        page.list->resultModel()->appendRows(
            {evaluateName(QStringLiteral("王"), QStringLiteral("小明"), kangxiStrokes),
             evaluateName(QStringLiteral("王"), QStringLiteral("婼"), kangxiStrokes),
             evaluateName(QStringLiteral("杜"), QStringLiteral("子腾"), kangxiStrokes)});
        page.exportButton->show();
        // The text without reminders; the file in the data folder must equal its GB encoding after
        // every export below.
        const QString kept = namesExportText(*page.list->resultModel());
        // The saved file keeps the list's "用字提醒" marks: 杜子腾 sounds like 肚子疼.
        const QString reminder = page.list->qualityReminderOf(2);
        QVERIFY2(reminder.startsWith(QStringLiteral("用字提醒：")) && reminder.contains(QStringLiteral("肚子疼")),
                 qPrintable(reminder));
        QVERIFY(page.list->qualityReminderOf(0).isEmpty());
        // With a reminder callback the text marks a flagged name with ※ after its score and ends
        // with the name and its reminder.
        const QString text =
            namesExportText(*page.list->resultModel(), [&page](int row) { return page.list->qualityReminderOf(row); });
        QVERIFY(text.contains(QStringLiteral("杜子腾(") + page.cell(2, 7) + QStringLiteral(")※")));
        QVERIFY(text.endsWith(QStringLiteral("杜子腾  ") + reminder + QStringLiteral("\r\n")));
        const QString out = dir + QStringLiteral("exports/");
        QVERIFY(QDir().mkpath(out));
        // The test sets the filter and path the chooser answers with, then reads back the title,
        // filters and suggested path it was given.
        test::RecordingSaveChooser chooser;

        // One export: the filter chosen, the path answered, the file expected to be written and
        // its expected bytes.
        struct Case
        {
            QString filter, answer, file;
            QByteArray bytes;
        };
        // The five grids hold commas and are quoted; 王婼's simplified total counts 婼 (11 strokes).
        const ResultListModel &model = *page.list->resultModel();
        QCOMPARE(model.cell(1, 2), QStringLiteral("15"));
        // The expected CSV, built by hand: the eight headers plus a reminder column, the five-grid
        // cell in quotes, and CRLF line ends.
        QString table = QStringLiteral("编号,姓名,简体笔画,康熙笔画,五行,五格,三才,评分(双击查看),用字提醒\r\n");
        for (int r = 0; r < 3; ++r) {
            QStringList cells;
            for (int c = 0; c < 8; ++c)
                cells << (c == 5 ? QLatin1Char('"') + model.cell(r, c) + QLatin1Char('"') : model.cell(r, c));
            cells << page.list->qualityReminderOf(r);
            table += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        }
        QVERIFY(table.contains(QStringLiteral("1,王小明,15,15,")));
        // The CSV file starts with these three bytes, then the UTF-8 table.
        const QByteArray csv = QByteArray("\xEF\xBB\xBF") + table.toUtf8();
        const QList<Case> cases{
            {QStringLiteral("UTF-8 文本 (*.txt)"), out + QStringLiteral("名字.txt"), out + QStringLiteral("名字.txt"),
             text.toUtf8()},
            // A name without an extension gets the format's.
            {QStringLiteral("CSV 表格, UTF-8 (*.csv)"), out + QStringLiteral("表格"), out + QStringLiteral("表格.csv"),
             csv},
            {QStringLiteral("GB18030 文本 (*.txt)"), out + QStringLiteral("gb.txt"), out + QStringLiteral("gb.txt"),
             toGbk(text)},
        };
        for (const Case &c : cases) {
            chooser.answerFilter = c.filter;
            chooser.answerPath = c.answer;
            page.exportButton->click();
            QCOMPARE(page.status[1]->text(), QStringLiteral("导出完成!"));
            QCOMPARE(chooser.title, QStringLiteral("导出"));
            QCOMPARE(chooser.filters,
                     (QStringList{QStringLiteral("UTF-8 文本 (*.txt)"), QStringLiteral("CSV 表格, UTF-8 (*.csv)"),
                                  QStringLiteral("GB18030 文本 (*.txt)")}));
            // The path reported as saved is the file actually written; for the CSV case the answer
            // had no extension and .csv was added.
            QCOMPARE(page.saved.last(), c.file);
            QFile file(c.file);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QCOMPARE(bytes, c.bytes);
            // The file the other features read stays in the data folder, in GB18030.
            QFile keptFile(dir + QStringLiteral("名字导出.txt"));
            QVERIFY(keptFile.open(QIODevice::ReadOnly));
            QCOMPARE(keptFile.readAll(), toGbk(kept));
        }
        // Exports through the save dialog never hand a file to openFile.
        QVERIFY(page.opened.isEmpty());
        // The folder is remembered for the next export.
        QCOMPARE(settings.read(QStringLiteral("导出文件夹")), QDir(out).absolutePath());
        QCOMPARE(chooser.suggestedPath, QDir(out).filePath(QStringLiteral("名字导出.txt")));

        // Cancelled: nothing is written, the list's controls come back.
        chooser.answerPath.clear();
        page.exportButton->click();
        QCOMPARE(page.saved.last(), QString());
        QVERIFY(page.generate->isEnabled() && page.list->isEnabled() && page.exportButton->isEnabled());
        // Still only the three files written by the cases.
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 3);
    }

    // A click on a column header sorts the list (numbers as numbers, names by pinyin), never during a run.
    void headerSort()
    {
        ResultsPage page(m_dir->path() + QLatin1Char('/'));
        // Read by the sort permission; while running is true a header click leaves the order
        // alone.
        bool running = false;
        page.list->setHeaderSortAllowed([&running] { return !running; });
        ResultRows rows;
        for (const QString &given :
             {QStringLiteral("小明"), QStringLiteral("安"), QStringLiteral("子"), QStringLiteral("乐")})
            rows.push_back(evaluateName(QStringLiteral("张"), given, kangxiStrokes));
        // Scores whose text order differs from their number order: as text "100" sorts before
        // "56", as numbers the ascending order is 9.5, 56, 91, 100, giving 小明, 乐, 子, 安.
        rows[0].setCell(7, QStringLiteral("9.5"));
        rows[1].setCell(7, QStringLiteral("100"));
        rows[2].setCell(7, QStringLiteral("91"));
        rows[3].setCell(7, QStringLiteral("56"));
        page.list->resultModel()->appendRows(rows);
        QHeaderView *header = page.list->horizontalHeader();
        const auto clickHeader = [header](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
        };
        const auto names = [&page] {
            QStringList n;
            for (int r = 0; r < page.rows(); ++r)
                n << page.cell(r, 1);
            return n;
        };
        const auto numbers = [&page] {
            QStringList n;
            for (int r = 0; r < page.rows(); ++r)
                n << page.cell(r, 0);
            return n;
        };
        const QStringList inOrder{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};

        clickHeader(7);
        QCOMPARE(names(), (QStringList{u"张小明"_s, u"张乐"_s, u"张子"_s, u"张安"_s}));
        // The numbers stay 1 to 4 by position after every sort, so the number column is not
        // carried along with its row.
        QCOMPARE(numbers(), inOrder);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // A second click on the same header reverses the order.
        clickHeader(7);
        QCOMPARE(names(), (QStringList{u"张安"_s, u"张子"_s, u"张乐"_s, u"张小明"_s}));
        QCOMPARE(numbers(), inOrder);
        // Given names by pinyin: an, le, xiao, zi.
        clickHeader(1);
        QCOMPARE(names(), (QStringList{u"张安"_s, u"张乐"_s, u"张小明"_s, u"张子"_s}));
        QCOMPARE(numbers(), inOrder);

        running = true;
        // With running true the click changes nothing, so the pinyin order stays.
        clickHeader(7);
        QCOMPARE(names(), (QStringList{u"张安"_s, u"张乐"_s, u"张小明"_s, u"张子"_s}));
        shot(page.window, QStringLiteral("header-sort.png"));
    }

    void classicRun()
    {
        const QString root = m_dir->path() + QLatin1Char('/');
        QWidget window;
        auto *box = new QPlainTextEdit(&window);
        box->setObjectName(QStringLiteral("编辑框2"));
        box->setGeometry(0, 0, 668, 300);
        auto *bar = new QProgressBar(&window);
        window.show();
        GenerationInputs in;
        in.surname = QStringLiteral("张");
        in.boy = false;
        in.lengthIndex = 1;
        setBirthSelection(in, 2010, 1, 2, 3);
        // A fixed page for the fetch: the girl sections give 30 names 小 plus a character and one
        // more, 雨涵, 31 in all; the boy section is not listed.
        QString page = QStringLiteral("男2{明}女3_1{");
        for (int i = 0; i < 30; ++i)
            page += QStringLiteral("小") + QChar(u'一' + i) + QLatin1Char('/');
        page += QStringLiteral("}女3_2{雨涵}");
        int fetches = 0;
        ClassicRunGui classic(box, bar, [&in] { return in; });
        // Counts each call and returns the page GB-encoded, so the test can tell whether the
        // server was asked again.
        classic.setFetch([&](const QString &) {
            ++fetches;
            return toGbk(page);
        });
        QSignalSpy finished(&classic, &ClassicRunGui::finished);
        // Runs on its own and reports finished with false here; the offline run below reports
        // true.
        classic.start(root);
        QVERIFY(classic.isRunning());
        QVERIFY(bar->isVisible());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), false);
        QVERIFY(bar->isHidden());
        QVERIFY(!classic.isRunning());
        const QStringList lines = box->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Thirteen names per line gives 13 + 13 + 5 for 31 names.
        QCOMPARE(lines.size(), 3); // 31 names, 13 on a line at 668 pixels
        QCOMPARE(lines.first().split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), 13);
        QVERIFY(lines.last().contains(QStringLiteral("张雨涵")));
        const QString first = classic.classicText();

        // The same inputs give the same order (cache file), without asking the server again.
        classic.start(root, 12345);
        QVERIFY(finished.wait(10000));
        QCOMPARE(classic.classicText(), first);
        QCOMPARE(fetches, 1);

        // A generation character is applied by the layout, the stored text stays.
        in.generationCharacter = {3, QStringLiteral("玉")};
        // Only the shown names change; the two expected names show that names that became equal
        // appear once, while classicText keeps the original text.
        classic.layoutClassicText();
        QCOMPARE(box->toPlainText().trimmed(), QStringLiteral("张小玉  张雨玉"));
        QCOMPARE(classic.classicText(), first);
        // A narrower box lays the text out again.
        in.generationCharacter = {};
        // Resizing alone makes the box lay the text out again in more lines.
        box->resize(300, 300);
        QVERIFY(box->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() > 3);

        // A server that does not answer: the message, an empty result.
        setBirthSelection(in, 2011, 1, 2, 3);
        ClassicRunGui offline(box, bar, [&in] { return in; });
        // An empty answer counts as no answer: one prompt and an empty box.
        offline.setFetch([](const QString &) { return QByteArray(); });
        QSignalSpy offlineDone(&offline, &ClassicRunGui::finished);
        offline.start(root);
        QVERIFY(offlineDone.wait(10000));
        QCOMPARE(offlineDone.first().at(0).toBool(), true);
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages.first().title, QStringLiteral("初始化网络数据失败"));
        QCOMPARE(m_prompts.messages.first().text, QStringLiteral("请检查您的网络,或将防火墙设置到例外"));
        QCOMPARE(box->toPlainText(), QString());
    }

    void combinationWindowAndRun()
    {
        const QString dir = m_dir->path() + QLatin1Char('/');
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *list = new ResultListView(QStringLiteral("超级列表框2"));
        auto *runButton = new QPushButton(QStringLiteral("输入自定义汉字"));
        runButton->setObjectName(QStringLiteral("生成按钮zh"));
        auto *exportButton = new QPushButton(QStringLiteral("导出名字"));
        exportButton->setObjectName(QStringLiteral("导出按钮zh"));
        layout->addWidget(list);
        layout->addWidget(runButton);
        layout->addWidget(exportButton);
        window.show();
        // Three status parts, written at part - 1 like the page's labels.
        QStringList status(3);
        QStringList opened;
        GenerationInputs in;
        in.surname = QStringLiteral("王");
        setBirthSelection(in, 2008, 9, 10, 15);
        GenerationHooks hooks;
        hooks.inputs = [&in] { return in; };
        hooks.status = [&status](int part, const QString &text) { status[part - 1] = text; };
        hooks.openFile = [&opened](const QString &path) { opened += path; };
        hooks.dataDirectory = dir;
        CombinationRunGui combination({list, runButton, exportButton, &window}, hooks);
        QSignalSpy finished(&combination, &CombinationRunGui::finished);

        // The window: design text first; 101 characters are refused and the window stays open.
        QString hundredOne;
        // 101 distinct characters, every third code point from 一, one more than the window
        // accepts.
        for (int i = 0; i < 101; ++i)
            hundredOne += QChar(u'一' + i * 3);
        bool refusedStayedOpen = false;
        // openInputWindow blocks in the modal dialog, so this zero timer runs inside its event
        // loop, checks the dialog and fills it.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<CombinationWindow *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("组合模式 (将您自行输入的字进行组合产生名字)"));
            QVERIFY(!runButton->isEnabled() && !exportButton->isEnabled());
            auto *box = dialog->findChild<QPlainTextEdit *>(QStringLiteral("编辑框1"));
            QCOMPARE(box->toPlainText(), QStringLiteral("圣诚杰泽鹤轩辉皓君玮豪博鼎楷国益佑天南泰宇"));
            box->setPlainText(hundredOne);
            QPushButton *ok = nullptr;
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("确定(&O)"))
                    ok = b;
            // The first OK is refused: one prompt with the character count, and the dialog stays
            // open.
            ok->click();
            refusedStayedOpen = dialog->isVisible();
            // Punctuation, spaces and the repeated 天 are dropped, leaving 天佑诚, which the archive
            // later holds.
            box->setPlainText(QStringLiteral("天, 佑；诚 天"));
            ok->click();
        });
        // Returns once the dialog is closed by the second OK, which starts the run.
        combination.openInputWindow();
        QVERIFY(refusedStayedOpen);
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages.first().title, QStringLiteral("提示"));
        QVERIFY(m_prompts.messages.first().text.endsWith(QStringLiteral("当前字数:101")));

        QVERIFY(finished.wait(10000));
        // Nine rows from the three characters, sorted by score and numbered to 9.
        QCOMPARE(list->resultModel()->rowCount(), 9);
        QCOMPARE(runButton->text(), QStringLiteral("输入自定义汉字"));
        QVERIFY(runButton->isEnabled());
        QCOMPARE(status[1], QStringLiteral("运算完成!"));
        QCOMPARE(status[2], QStringLiteral("结果数 9"));
        for (int r = 1; r < 9; ++r)
            QVERIFY(list->resultModel()->cell(r - 1, 7).toDouble() >= list->resultModel()->cell(r, 7).toDouble());
        QCOMPARE(list->resultModel()->cell(8, 0), QStringLiteral("9"));
        QCOMPARE(readCombinationArchive(dir), QStringLiteral("天佑诚"));

        // The next opening shows the archive; cancelling starts nothing.
        QTimer::singleShot(0, this, [] {
            auto *dialog = qobject_cast<CombinationWindow *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->findChild<QPlainTextEdit *>(QStringLiteral("编辑框1"))->toPlainText(),
                     QStringLiteral("天佑诚"));
            dialog->reject();
        });
        combination.openInputWindow();
        QVERIFY(runButton->isEnabled());
        QCOMPARE(list->resultModel()->rowCount(), 9);

        // Export and double-click of "超级列表框2".
        exportButton->click();
        QCOMPARE(opened, QStringList{dir + QStringLiteral("名字导出.txt")});
        QSignalSpy score(&combination, &CombinationRunGui::scoreRequested);
        const QModelIndex cell = list->model()->index(0, 1);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
        QCOMPARE(score.size(), 1);
        QCOMPARE(score.first().at(1).toString().size(), 2);

        // "模式选择" stops a run and empties the list.
        combination.startRun(extractCombinationCharacters(hundredOne.left(100)));
        combination.stop();
        QCOMPARE(list->resultModel()->rowCount(), 0);
        QCOMPARE(runButton->text(), QStringLiteral("输入自定义汉字"));
        QTest::qWait(100);
        QCOMPARE(list->resultModel()->rowCount(), 0);
    }

private:
    // Installed as the prompts for the whole test case; init clears its messages before each test.
    RecordingPrompts m_prompts;
    // Replaced in init, so each test gets its own empty folder, deleted with it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Creates the QApplication the widgets need and runs every private slot of TestGenerationGui.
QTEST_MAIN(TestGenerationGui)
#include "tst_generation_gui.moc"
