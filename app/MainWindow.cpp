/*
 * Builds and runs the main window and keeps its stored inputs. The constructor builds menus, pages
 * and status bar, binds the built-in commands, and restores the stored controls before
 * connectInputs, so restoring fires none of the input handlers. Settings go through two key
 * tables, matched by object name against each page's stored controls: restoreSettings applies them
 * for one page (at start and whenever setPage places a page), and saveSettings writes every page's
 * values in one writeAll. The start button cleans and checks the surname, then dispatchMode routes
 * the checked mode id to a page or a bound command. shutdown runs once, from the close event or
 * the destructor.
 */
#include "app/MainWindow.h"

#include "app/RepairDialog.h"
#include "base/Clock.h"
#include "base/DesktopGui.h"
#include "base/GbkText.h"
#include "base/GenerationParameters.h"
#include "base/Identity.h"
#include "base/PageViewer.h"
#include "base/Prompts.h"
#include "base/ServerAddresses.h"
#include "base/StartupTrace.h"
#include "base/TextWindow.h"
#include "generation/ClassicPage.h"
#include "generation/HighScorePage.h"
#include "generation/ResultListView.h"
#include "namescience/NameInput.h"
#include "online/OnlineQuery.h"
#include "online/RemoteConfig.h"
#include "scoring/ScoringPage.h"
#include "tools/FunToolsPage.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>

#include <utility>

namespace lumio {
namespace {

// How a list's selection defaults when its key is absent.
enum class IndexDefault { Fixed, CurrentYear, CurrentMonth, CurrentDay };

// One stored list selection: the settings key, the combo box's object name, and how its default is
// found when the key is absent; `fixed` is read only for IndexDefault::Fixed.
struct IndexKey
{
    const char16_t *key;
    const char16_t *control;
    IndexDefault kind;
    int fixed;
};

// The stored text boxes (key, control) and lists of the main window, in the order they are restored and written.
// Several keys name a control by an older number than it has now; the keys are what is stored.
const std::pair<const char16_t *, const char16_t *> kTextKeys[] = {
    {u"编辑框1.内容", u"姓式编辑框"}, {u"编辑框4.内容", u"编辑框4"},   {u"编辑框5.内容", u"编辑框5"},
    {u"编辑框9.内容", u"编辑框9"},    {u"编辑框10.内容", u"编辑框10"}, {u"编辑框11.内容", u"编辑框11"},
    {u"编辑框3.内容", u"编辑框3"},
};

// The year, month and day lists of both birth dates default to today; an index outside a list's
// range is cleared by selectIndex.
const IndexKey kIndexKeys[] = {
    {u"组合框1.现行选中项", u"组合框1", IndexDefault::Fixed, 0},
    {u"组合框2.现行选中项", u"组合框2", IndexDefault::Fixed, 68}, // 1981
    {u"组合框3.现行选中项", u"组合框3", IndexDefault::Fixed, 0},
    {u"组合框4.现行选中项", u"组合框4", IndexDefault::Fixed, 0},
    {u"组合框7.现行选中项", u"组合框7", IndexDefault::Fixed, 0},
    {u"组合框8.现行选中项", u"组合框8", IndexDefault::Fixed, 0},
    {u"组合框9.现行选中项", u"组合框9", IndexDefault::Fixed, 0},
    {u"组合框10.现行选中项", u"组合框_年", IndexDefault::CurrentYear, 0},
    {u"组合框11.现行选中项", u"组合框_月", IndexDefault::CurrentMonth, 0},
    {u"组合框13.现行选中项", u"组合框_日", IndexDefault::CurrentDay, 0},
    {u"组合框14.现行选中项", u"组合框_时", IndexDefault::Fixed, 0},
    {u"组合框_分.现行选中项", u"组合框_分", IndexDefault::Fixed, 0},
    {u"组合框18.现行选中项", u"组合框18", IndexDefault::CurrentYear, 0},
    {u"组合框21.现行选中项", u"组合框21", IndexDefault::CurrentMonth, 0},
    {u"组合框22.现行选中项", u"组合框22", IndexDefault::CurrentDay, 0},
    {u"组合框23.现行选中项", u"组合框23", IndexDefault::Fixed, 0},
    {u"组合框23分.现行选中项", u"组合框23分", IndexDefault::Fixed, 0},
    {u"组合框15.现行选中项", u"组合框15", IndexDefault::Fixed, 68}, // 1981
    {u"组合框16.现行选中项", u"组合框16", IndexDefault::Fixed, 0},
    {u"组合框17.现行选中项", u"组合框17", IndexDefault::Fixed, 0},
    {u"组合框19.现行选中项", u"组合框19", IndexDefault::Fixed, 0},
    {u"组合框20.现行选中项", u"组合框20", IndexDefault::Fixed, 0},
};

const QString kBoyKey = QStringLiteral("单选框1.选中");
const QString kTwoCharsKey = QStringLiteral("单选框4.选中");
// Written at once by toggleModeNotices, not by saveSettings.
const QString kModeNoticesKey = QStringLiteral("二字名提示模式");
// Written by saveSettings from displayState and read back only by showAtStart.
const QString kDisplayStateKey = QStringLiteral("窗口位置");

// Indexed by the id of the checked button in m_modes, so it must hold one entry for each of the
// ids 0 to 5.
const char16_t *const kModeHelp[] = {
    u"经典模式:高速生成,好听为主",
    u"高分模式:候选字逐一组合，只保留评分90分以上的名字，通常几秒内算完",
    u"诗词模式:收录4800多位诗人共10万多首诗词用于取名",
    u"组合模式:将您自行输入的字进行组合产生名字",
    u"小名，又称'乳名'，主要侧重好听、易记、叫起来顺口。",
    u"宝宝不单要有中文名，还要起个英文名，赢在起跑线上！",
};

// The year default is found by the list's text, the month and day defaults by position: on the
// 15th, CurrentDay gives index 14, and in March CurrentMonth gives 2.
int defaultIndex(const IndexKey &k, const QComboBox *box)
{
    const QDate today = clock::now().date();
    switch (k.kind) {
    case IndexDefault::CurrentYear:
        return box->findText(QString::number(today.year())); // -1 outside the list: no selection
    case IndexDefault::CurrentMonth:
        return today.month() - 1;
    case IndexDefault::CurrentDay:
        return today.day() - 1;
    case IndexDefault::Fixed:
        break;
    }
    return k.fixed;
}

void selectIndex(QComboBox *box, int index)
{
    // Any index outside 0 to count-1, the -1 of a missing year included, clears the selection
    // instead of choosing an item.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    // Changes only the WindowText role of a copy of the palette, which is what colours the marker
    // label's text.
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

} // namespace

// m_settings is built from m_folders.settingsFile, which works only because m_folders is declared
// before m_settings in the class.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_folders(chooseDataFolders())
    , m_settings(m_folders.settingsFile)
{
    startupCheckpoint("main window: settings read");
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(programName());
    buildMenus();
    startupCheckpoint("main window: menus");
    buildPages();
    startupCheckpoint("main window: pages");
    buildStatusBar();
    installBuiltInCommands();

    m_pages->setCurrentIndex(0);
    m_funTools->pages()->setCurrentIndex(0);
    m_funTools->rollUp()->setCurrentRow(0);
    move(50, 50);
    resize(721, 508);
    // The same grey that refreshAfterInputChange uses for an unmarked state.
    setTextColour(m_marker, QColor(192, 192, 192));

    restoreStartSettings();
    m_surname->setFocus();
    connectInputs();
    startupCheckpoint("main window: settings restored");
    // The "(暂缺)" marks read the readers' lists and pages: they are worked out when a menu first opens.
    for (QMenu *menu : std::as_const(m_allMenus))
        connect(menu, &QMenu::aboutToShow, this, [this] {
            // std::exchange sets the flag and returns its old value, so markEmptyItems runs only
            // on the first opening of any of the menus.
            if (!std::exchange(m_itemsMarked, true))
                markEmptyItems();
        });
    // Run once by hand so the selectors' enabled states match the restored birth kind; its refresh
    // does nothing until the parameters are loaded.
    onBirthKindChanged();
}

MainWindow::~MainWindow()
{
    // A window already closed has shut down, and the m_shutDown flag keeps this from saving and
    // stopping a second time.
    shutdown();
}

namespace {

// The control a settings key names, among `controls` (the object names are what the keys store).
template <class T> T *keyed(const QList<T *> &controls, const char16_t *name)
{
    // The first control with that object name wins; null means the page has no such control, and
    // callers then skip the key.
    const QString wanted = QString::fromUtf16(name);
    for (T *control : controls) {
        if (control->objectName() == wanted)
            return control;
    }
    return nullptr;
}

} // namespace

void MainWindow::restoreStartSettings()
{
    // Absent keys default to a boy and a three-character name; each pair of radio buttons is set
    // both ways.
    const bool boy = m_settings.readState(kBoyKey, true);
    m_boy->setChecked(boy);
    m_girl->setChecked(!boy);
    const bool two = m_settings.readState(kTwoCharsKey, false);
    m_twoChars->setChecked(two);
    m_threeChars->setChecked(!two);
    // Index 0 of m_length is two characters and 1 is three, the same mapping isThreeCharacterName
    // reads.
    m_length->setCurrentIndex(two ? 0 : 1);
    for (const form::StoredControls &stored : std::as_const(m_stored))
        restoreSettings(stored);
    const QSignalBlocker quiet(m_modeNotices); // restoring is no change to save
    m_modeNotices->setChecked(m_settings.readState(kModeNoticesKey, true));
}

void MainWindow::restoreSettings(const form::StoredControls &controls)
{
    // The box's current text is the default, so an absent key leaves the box as it was built.
    for (const auto &[key, control] : kTextKeys) {
        if (QLineEdit *box = keyed(controls.texts, control))
            box->setText(m_settings.read(QString::fromUtf16(key), box->text()));
    }
    for (const IndexKey &k : kIndexKeys) {
        if (QComboBox *box = keyed(controls.lists, k.control))
            selectIndex(box, m_settings.readIndex(QString::fromUtf16(k.key), defaultIndex(k, box)));
    }
}

void MainWindow::saveSettings()
{
    // Gathers the stored controls of every placed page, so each page's keys are written with the
    // window's own.
    form::StoredControls controls;
    for (const form::StoredControls &stored : std::as_const(m_stored))
        controls.append(stored);
    // One rewrite of the file for all of them, and none when nothing changed.
    QList<std::pair<QString, QString>> entries;
    for (const auto &[key, control] : kTextKeys) {
        if (QLineEdit *box = keyed(controls.texts, control))
            entries.append({QString::fromUtf16(key), box->text()});
    }
    // Check states are stored as these two strings.
    const auto state = [](bool checked) { return checked ? QStringLiteral("真") : QStringLiteral("假"); };
    entries.append({kBoyKey, state(m_boy->isChecked())});
    entries.append({kTwoCharsKey, state(m_twoChars->isChecked())});
    for (const IndexKey &k : kIndexKeys) {
        if (QComboBox *box = keyed(controls.lists, k.control))
            entries.append({QString::fromUtf16(k.key), QString::number(box->currentIndex())});
    }
    entries.append({kDisplayStateKey, QString::number(displayState())});
    m_settings.writeAll(entries);
}

void MainWindow::connectInputs()
{
    // Surname edits and radio clicks refresh without moving the focus; list changes refresh and
    // put the focus back in the surname box.
    connect(m_surname, &QLineEdit::textChanged, this, [this] { refreshAfterInputChange(false); });
    for (QRadioButton *radio : {m_boy, m_girl, m_twoChars, m_threeChars})
        connect(radio, &QRadioButton::clicked, this, [this] { refreshAfterInputChange(false); });
    // Only indices 0 and 1 update the radio buttons; any other index leaves them as they are.
    connect(m_length, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index == 0 || index == 1) {
            m_twoChars->setChecked(index == 0);
            m_threeChars->setChecked(index == 1);
        }
        refreshAfterInputChange(true);
    });
    for (QComboBox *box : {m_year, m_month, m_day, m_hour})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { refreshAfterInputChange(true); });
    connect(m_birthKind, &QComboBox::currentIndexChanged, this, &MainWindow::onBirthKindChanged);

    connect(m_modes, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Ids outside 0 to 5 and unchecking show nothing, keeping the index inside kModeHelp.
        if (checked && id >= 0 && id < 6)
            setStatusText(1, QString::fromUtf16(kModeHelp[id]));
    });
    connect(m_startButton, &QPushButton::clicked, this, &MainWindow::onStartClicked);
    // Through eventFilter a left click on the marker runs Command::GenerationCharacter.
    m_marker->installEventFilter(this);

    connect(m_pages, &QStackedWidget::currentChanged, this,
            [this](int index) { emit pageShown(static_cast<MainPage>(index)); });
    connect(m_funTools->rollUp(), &QListWidget::currentRowChanged, this, &MainWindow::showFunTool);
    // currentRowChanged does not fire for a click on the row already shown, so this handler emits
    // funToolShown for that case.
    connect(m_funTools->rollUp(), &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // A click on the current item runs its preparation again.
        const int row = m_funTools->rollUp()->row(item);
        if (row == m_funTools->pages()->currentIndex())
            emit funToolShown(row);
    });
}

// Returning true consumes the left press on the marker; every other event goes on to the base
// filter.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_marker && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        runCommand(Command::GenerationCharacter);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::installBuiltInCommands()
{
    bind(Command::ModeSelect, [this] { selectMode(); });
    bind(Command::Bazi, [this] { showPage(MainPage::Bazi); });
    bind(Command::Scoring, [this] { showPage(MainPage::Scoring); });
    bind(Command::FunTools, [this] { prepareFunTools(); });
    bind(Command::Quit, [this] { close(); });
    bind(Command::OtherPrint, [this] {
        prompts().information(this, QStringLiteral("提示"),
                              QStringLiteral("需要打印各类文章时,只要在文章上点鼠标右键,就有打印按钮"));
    });
    bind(Command::ModeNotices, [this] { toggleModeNotices(m_modeNotices->isChecked()); });
    bind(Command::Repair, [this] { askRepair(); });
    bind(Command::Calculator, [this] {
        if (!desktop::startCalculator())
            showFailure(this, ErrorKind::DataMissing, QStringLiteral("提示"),
                        QStringLiteral("没有找到计算器程序，请先在系统中安装一个计算器"), lcApp());
    });
    // The program's own notepad: no desktop editor is needed.
    bind(Command::TextEditor, [this] { TextWindow::openNotepad(this); });
    bind(Command::ContactSupport, [this] { openContentPage(QStringLiteral("/help/contact.htm")); });
    bind(Command::Help, [this] { openContentPage(QStringLiteral("/help/")); });
    bind(Command::Notice, [this] { openContentPage(QStringLiteral("/notice/")); });
    bind(Command::HomePage, [this] { openContentPage(QStringLiteral("/")); });
    bind(Command::OnlineFortune, [this] { openContentPage(QStringLiteral("/suanming/")); });
    // Forwards to Command::Favourites, which does nothing unless another feature bound it.
    bind(Command::ResultShowFavourites, [this] { runCommand(Command::Favourites); });
}

void MainWindow::onParametersLoaded()
{
    // Clears status part 1 as well, once the generate buttons are usable.
    setWindowTitle(fullTitle());
    if (HighScorePage *highScore = highScorePage())
        highScore->generateButton()->setEnabled(true);
    m_startButton->setEnabled(true);
    setStatusText(1, {});
    emit parametersLoaded();
}

// Only the value 1 changes anything, and nothing here undoes it; the help-link flag is stored only
// when a configuration was received.
void MainWindow::applyRemoteConfiguration(const RemoteConfig &config)
{
    if (config.babyEntertainment == 1)
        m_songMenu->menuAction()->setVisible(true);
    if (config.networkTrouble == 1 && scoringPage()) {
        for (QPushButton *b : scoringPage()->analyses())
            b->hide();
    }
    if (config.received)
        m_settings.write(QStringLiteral("显示帮助链接"), config.showHelpLinks);
    emit remoteConfigurationApplied();
}

// Pending events are processed first; stored 3 maximises, 1 centres on the available screen area,
// and 0, 2 or any other value shows the window normally.
void MainWindow::showAtStart()
{
    QCoreApplication::processEvents();
    showPage(MainPage::Start);
    switch (m_settings.readIndex(kDisplayStateKey, 0)) {
    case 3:
        showMaximized();
        break;
    case 1:
        if (const QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
        show();
        break;
    default:
        show();
        break;
    }
}

// Minimised is tested first, so a maximised window that is minimised stores 2; the normal state
// stores 0.
int MainWindow::displayState() const
{
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        return 2;
    if (state & Qt::WindowMaximized)
        return 3;
    return 0;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    shutdown();
    event->accept();
    emit closed();
}

// Settings are saved before the workers are stopped, and empty stop functions are skipped.
void MainWindow::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    saveSettings();
    for (const auto &stop : m_hooks.workerStops) {
        if (stop)
            stop();
    }
}

// Pages.

void MainWindow::showPage(MainPage page)
{
    m_pages->setCurrentIndex(static_cast<int>(page));
}

MainPage MainWindow::currentPage() const
{
    return static_cast<MainPage>(m_pages->currentIndex());
}

QWidget *MainWindow::page(MainPage page) const
{
    return m_pages->widget(static_cast<int>(page));
}

// The new widget is inserted before the old one is removed so it keeps the page's index; signals
// are blocked so the swap emits no currentChanged and so no pageShown. The old page is deleted
// only after leaving the stack, and the page's earlier stored controls are replaced and restored
// at once.
void MainWindow::setPage(MainPage page, QWidget *widget, const form::StoredControls &stored)
{
    const int index = static_cast<int>(page);
    QWidget *old = m_pages->widget(index);
    const bool current = m_pages->currentIndex() == index;
    {
        const QSignalBlocker block(m_pages);
        m_pages->insertWidget(index, widget);
        m_pages->removeWidget(old);
        if (current)
            m_pages->setCurrentIndex(index);
    }
    delete old;
    m_stored.insert(index, stored);
    restoreSettings(stored);
}

ClassicPage *MainWindow::classicPage() const
{
    // Null while the stack still holds a page of another type at that index.
    return qobject_cast<ClassicPage *>(page(MainPage::Classic));
}

ScoringPage *MainWindow::scoringPage() const
{
    return qobject_cast<ScoringPage *>(page(MainPage::Scoring));
}

HighScorePage *MainWindow::highScorePage() const
{
    return qobject_cast<HighScorePage *>(page(MainPage::HighScore));
}

QTableView *MainWindow::resultView() const
{
    const HighScorePage *highScore = highScorePage();
    // Null until the high-score page has been placed.
    return highScore ? highScore->list() : nullptr;
}

void MainWindow::showClassicResults()
{
    m_startButton->setEnabled(true);
    m_startButton->hide();
    if (ClassicPage *classic = classicPage())
        classic->showResultButtons(true);
    showPage(MainPage::Classic);
}

// Indices out of range are ignored; the roll-up row is synced with its signals blocked so
// currentRowChanged does not call this again, and funToolShown is emitted on every valid call.
void MainWindow::showFunTool(int index)
{
    QStackedWidget *pages = m_funTools->pages();
    if (index < 0 || index >= pages->count())
        return;
    pages->setCurrentIndex(index);
    if (QListWidget *rollUp = m_funTools->rollUp(); rollUp->currentRow() != index) {
        const QSignalBlocker block(rollUp);
        rollUp->setCurrentRow(index);
    }
    emit funToolShown(index);
}

// Inputs.

QString MainWindow::surname() const
{
    return m_surname->text();
}

bool MainWindow::isBoy() const
{
    return m_boy->isChecked();
}

bool MainWindow::isThreeCharacterName() const
{
    // Index 1 only; index 0, and -1 with nothing chosen, count as not three characters.
    return m_length->currentIndex() == 1;
}

BirthInfo MainWindow::namingTimeBirth() const
{
    BirthInfo info;
    // The texts are read as shown even when onBirthKindChanged has disabled their selectors.
    info.kind = m_birthKind->currentIndex();
    info.year = m_year->currentText();
    info.month = m_month->currentText();
    info.day = m_day->currentText();
    info.hour = m_hour->currentText();
    info.minute = m_minute->currentText();
    return info;
}

bool MainWindow::modeNoticesEnabled() const
{
    return m_modeNotices->isChecked();
}

void MainWindow::focusSurname()
{
    m_surname->setFocus();
}

void MainWindow::refreshAfterInputChange(bool focusSurname)
{
    // Nothing changes before the generation parameters are loaded.
    if (!generationParametersLoaded())
        return;
    if (ClassicPage *classic = classicPage())
        classic->showResultButtons(false);
    m_startButton->show();
    // The marker turns orange only for a three-character name whose hook exists and reports a
    // generation character; otherwise it stays grey.
    const bool marked = isThreeCharacterName() && m_hooks.generationCharacterSet && m_hooks.generationCharacterSet();
    setTextColour(m_marker, marked ? QColor(255, 128, 0) : QColor(192, 192, 192));
    m_marker->setToolTip(marked ? QStringLiteral("设置辈份字(已设置辈份字)") : QStringLiteral("设置辈份字"));
    if (focusSurname)
        m_surname->setFocus();
}

void MainWindow::onBirthKindChanged()
{
    const int kind = m_birthKind->currentIndex();
    // Kind 0 enables every selector, 1 the date without hour and minute, 2 none of them; any other
    // kind, such as -1, leaves them as they are.
    if (kind >= 0 && kind <= 2) {
        for (QComboBox *box : {m_year, m_month, m_day})
            box->setEnabled(kind != 2);
        m_hour->setEnabled(kind == 0);
        m_minute->setEnabled(kind == 0);
    }
    emit birthKindChanged();
    refreshAfterInputChange(true);
}

// Commands.

void MainWindow::onStartClicked()
{
    // The cleaned surname is written back before the check, so the box shows what was checked.
    const QString cleaned = cleanNamePart(m_surname->text());
    m_surname->setText(cleaned);
    const QString problem = surnameProblem(cleaned);
    if (!problem.isEmpty()) {
        showFailure(this, ErrorKind::BadInput, QStringLiteral("提示"), problem, lcApp());
        showPage(MainPage::Start);
        m_surname->setFocus();
        return;
    }
    dispatchMode();
}

void MainWindow::dispatchMode()
{
    // Classic and combination return before touching the window when unbound; the other commands
    // simply do nothing when unbound.
    switch (m_modes->checkedId()) {
    case 0: // 经典模式
        if (!isBound(Command::ClassicMode))
            return;
        if (ClassicPage *classic = classicPage())
            classic->surnameOrigin()->setText(surname() + QStringLiteral("的姓氏起源"));
        // The start button stays disabled through the classic run; showClassicResults enables it
        // again.
        m_startButton->setEnabled(false);
        m_progress->setValue(0);
        m_progress->show();
        runCommand(Command::ClassicMode);
        break;
    case 1: // 高分模式: the results page's own button runs it
        showPage(MainPage::HighScore);
        // Events are processed so the page is shown before its button's click starts the run.
        QCoreApplication::processEvents();
        if (HighScorePage *highScore = highScorePage())
            highScore->generateButton()->click();
        break;
    case 2:
        runCommand(Command::PoetryMode);
        break;
    case 3: // 组合模式: the mode's modal input window holds the page's buttons while it is open
        if (!isBound(Command::CombinationMode))
            return;
        showPage(MainPage::Combination);
        runCommand(Command::CombinationMode);
        break;
    case 4:
        runCommand(Command::NicknameMode);
        break;
    case 5:
        runCommand(Command::EnglishNameMode);
        break;
    default:
        break;
    }
}

void MainWindow::selectMode()
{
    // Both hooks are optional; an empty one is skipped.
    if (m_hooks.pauseHighScoreRun)
        m_hooks.pauseHighScoreRun();
    if (m_hooks.stopCombinationRun)
        m_hooks.stopCombinationRun();
    showPage(MainPage::Start);
    m_progress->hide();
    setStatusText(2, {});
    setStatusText(3, {});
    m_startButton->show();
}

void MainWindow::prepareFunTools()
{
    static const char16_t animals[] = u"鼠牛虎兔龙蛇马羊猴鸡狗猪";
    QComboBox *fortunes = m_funTools->zodiac().animals;
    fortunes->clear();
    // Rebuilt on every preparation from the twelve characters of `animals`, one item each, with
    // the first item selected.
    for (int i = 0; i < 12; ++i)
        fortunes->addItem(QStringLiteral("生肖") + QChar(animals[i]) + QStringLiteral("的2012年运程"));
    fortunes->setCurrentIndex(0);
    // Puts back the text kept by setAuspiciousDaysText.
    m_funTools->auspiciousDays()->setPlainText(m_auspiciousDays);
    m_funTools->rollUp()->item(FunToolsPage::ZodiacFortunes)->setText(QStringLiteral("2012年十二生肖运程"));
    m_funTools->zodiac().intro->setText(
        QStringLiteral("介绍：下面是2012年（壬辰龙年）的十二生肖运程，按民间生肖冲合之说编写，"
                       "说的是2012年，不是今年；仅供娱乐。"));
    showPage(MainPage::FunTools);
}

void MainWindow::toggleModeNotices(bool checked)
{
    m_settings.writeState(kModeNoticesKey, checked);
}

void MainWindow::askRepair()
{
    if (!prompts().question(this, QStringLiteral("询问"),
                            QStringLiteral("当软件发生错误时,使用此选项可检测修复软件,是否使用？")))
        return;
    const auto rootPage = [] {
        return OnlineQuery::responseText(OnlineQuery::getPage(contentAddress(QStringLiteral("/"))));
    };
    // The root page is fetched only when the dialog calls `rootPage`; the delete hook may be
    // empty, and the close callback lets the dialog end the program.
    auto *dialog = new RepairDialog(this, rootPage, m_hooks.deleteWorkDatabase, [this] { close(); });
    // The dialog deletes itself when closed; nothing else holds it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

// Status bar and viewers.

void MainWindow::setStatusText(int part, const QString &text)
{
    // Parts 1 to 3 map to m_statusParts[0] to [2]; any other part is ignored, and statusText
    // returns an empty string for it.
    if (part >= 1 && part <= 3)
        m_statusParts[part - 1]->setText(text);
}

QString MainWindow::statusText(int part) const
{
    return part >= 1 && part <= 3 ? m_statusParts[part - 1]->text() : QString();
}

PageViewer *MainWindow::openPageViewer(const QString &title, const QString &address)
{
    return PageViewer::open(this, title, address);
}

bool MainWindow::openContentPage(const QString &path)
{
    // Without a content server nothing is opened and false is returned.
    if (currentServerAddresses().contentServer.isEmpty())
        return false;
    const QString address = contentAddress(path);
    if (desktop::openInBrowser(address))
        return true;
    // No browser on this desktop: the program's own page window shows it.
    return openPageViewer(programName(), address) != nullptr;
}

void MainWindow::setAuspiciousDaysText(const QString &text)
{
    // Kept so that prepareFunTools can put the text back on later preparations.
    m_auspiciousDays = text;
    m_funTools->auspiciousDays()->setPlainText(text);
}

} // namespace lumio
