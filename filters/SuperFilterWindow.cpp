/*
 * Builds the super filter window and drives runs from it. The surname, gender, element check boxes
 * (looked up by number in m_checks) and the number lists are gathered into a SuperFilterStart and
 * handed to the runner. The runner reports back through signals: prepared sets up the model and
 * counter, rowsReady fills the model, progress updates the counter and title, and finished or
 * failed set the state. That state (Idle, Running, Paused, Finished) decides what the start button
 * does and which inputs are enabled. The lists go to a shared slot on every edit, and the element
 * table, fetched in the background, fixes the surname's own elements in the must-have and must-not
 * rows.
 */
#include "filters/SuperFilterWindow.h"

#include "base/DesktopGui.h"
#include "base/GbkText.h"
#include "base/Prompts.h"
#include "base/SettingsStore.h"
#include "filters/FilterWindowControls.h"
#include "filters/SuperFilterListModel.h"
#include "filters/SuperFilterPickersDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace lumio {
namespace {

// Settings keys for the surname text and the gender index, read at opening and written on the
// first close.
const QString kSurnameKey = QStringLiteral("zy_set1");
const QString kGenderKey = QStringLiteral("zy_set3");
const QString kNetworkFault = QStringLiteral("网络故障,请检查防火墙设置");
const QString kDefaultHint = QStringLiteral("提示:五行平衡是取名时最基本,也是最重要的原则");

// First box numbers of the must-have and must-not rows. Each row is five boxes in elementCaptions
// order, so 20–24 and 26–30; boxes 19 and 25 are the switches whose state becomes mustOn and
// mustNotOn.
constexpr int kMustHaveFirst = 20;
constexpr int kMustNotFirst = 26;

QString principleText()
{
    return QStringLiteral(
        "软件把自带字库（随软件安装在本机，不需要上网）里的常用取名字两两组合，与姓氏组成三字名，逐个检验：\n"
        "1. 五行：按所选条件检验第二、第三个字的五行，以及全名(含姓)必须带或不能带的五行；\n"
        "2. 五格：人格、地格、外格、总格(按康熙笔画计算)必须在所设的数字里，天格只与姓氏有关，不作筛选；\n"
        "3. 三才：天格、人格、地格的五行组合必须在所设的三才里。\n"
        "默认设置只保留大吉、吉、半吉的数和吉、平的三才，所以叫超“吉”筛选。以上为传统姓名学说法，仅供娱乐。");
}

} // namespace

SuperFilterWindow::SuperFilterWindow(SuperFilterSetup setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("SuperFilterWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(baseTitle());
    // Later code dereferences m_setup.downloads without a check, so this fallback must stay ahead
    // of any use.
    if (!m_setup.downloads)
        m_setup.downloads = &SuperFilterDownloads::shared();
    if (!m_setup.openFolder)
        m_setup.openFolder = [](const QString &folder) { desktop::openFile(folder); };
    m_runner = new SuperFilterRunner(this);
    buildControls();

    // prepared arrives before any rows, so the model knows the run's surname and pool first. The
    // total counts ordered pairs over the pool: a pool of 3000 characters gives 3000 × 3000 =
    // 9,000,000.
    connect(m_runner, &SuperFilterRunner::prepared, this,
            [this](const QStringList &pool, const QString &surnameElements, const QList<quint8> &poolElements) {
                m_model->setRun(m_runSurname, pool, surnameElements, poolElements);
                const qint64 total = qint64(pool.size()) * pool.size();
                m_counter->setText(QStringLiteral("0/") + QString::number(total));
            });
    // The runner reports in the owner's thread, so rows go straight into the model without a
    // queued hop of their own.
    connect(m_runner, &SuperFilterRunner::rowsReady, m_model, &SuperFilterListModel::appendRows);
    connect(m_runner, &SuperFilterRunner::progress, this, &SuperFilterWindow::onProgress);
    connect(m_runner, &SuperFilterRunner::failed, this, &SuperFilterWindow::onFailed);
    // The finished counters are exact, so they overwrite whatever the last throttled progress
    // showed before the title, state and result line change.
    connect(m_runner, &SuperFilterRunner::finished, this, [this](qint64 tried, qint64 total, qint64 found) {
        onProgress(tried, total, found);
        setWindowTitle(finishedTitle());
        setState(State::Finished);
        showResult(tried, found);
    });
    // The ok flag is not read here: applySurnameElement uses whatever table the downloads hold at
    // that moment.
    connect(this, &SuperFilterWindow::elementTableFetched, this, [this] { applySurnameElement(); });

    // Opening: the stored surname and gender, focus on the surname, the element table fetched in the background.
    if (m_setup.settings) {
        m_surname->setText(m_setup.settings->read(kSurnameKey));
        // Any stored index other than 1, including a missing one read as 0, selects the first
        // item.
        m_gender->setCurrentIndex(m_setup.settings->readIndex(kGenderKey, 0) == 1 ? 1 : 0);
    }
    // A gender handed over by the caller overrides the stored one.
    if (m_setup.boy)
        m_gender->setCurrentIndex(*m_setup.boy ? 0 : 1);
    m_surname->setFocus();
    // Switching the must-have row on already runs applySurnameElement, and that may fix the
    // surname's boxes if the table is held. The loop then leaves those fixed boxes alone and
    // checks each other box whose caption occurs in mustElements.
    if (!m_setup.mustElements.isEmpty()) {
        m_checks[19]->setChecked(true);
        enableElementRow(kMustHaveFirst, true);
        const QStringList captions = FilterWindowControls::elementCaptions();
        for (int i = 0; i < 5; ++i) {
            QCheckBox *box = m_checks[kMustHaveFirst + i];
            if (!m_fixed.contains(box))
                box->setChecked(m_setup.mustElements.contains(captions.at(i)));
        }
    }
    // Started last, so that an arriving table is applied to the opening state set above.
    fetchElementTableInBackground();
}

SuperFilterWindow::~SuperFilterWindow()
{
    // Stopping and waiting lets the worker finish before the model and widgets it reports to are
    // destroyed.
    m_runner->stop();
    m_runner->waitForWorker();
}

void SuperFilterWindow::buildControls()
{
    m_surname = new QLineEdit;
    m_surname->setObjectName(QStringLiteral("姓式编辑框"));
    m_surname->setMaximumWidth(90);
    m_gender = new QComboBox;
    m_gender->setObjectName(QStringLiteral("组合框1"));
    m_gender->addItems({QStringLiteral("男"), QStringLiteral("女")});
    connect(m_gender, &QComboBox::activated, this, [this] { m_surname->setFocus(); });

    m_start = new QPushButton(QStringLiteral("生成"));
    m_start->setObjectName(QStringLiteral("按钮1"));
    connect(m_start, &QPushButton::clicked, this, &SuperFilterWindow::onStartClicked);
    m_counter = new QPushButton(QStringLiteral("已运算/总计"));
    m_counter->setObjectName(QStringLiteral("按钮9"));
    m_counter->setEnabled(false);
    m_counter->setFixedWidth(170); // a growing count must not lay the window out again

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("姓氏")));
    top->addWidget(m_surname);
    top->addWidget(new QLabel(QStringLiteral("性别")));
    top->addWidget(m_gender);
    top->addSpacing(12);
    top->addWidget(m_start);
    top->addWidget(m_counter);
    top->addWidget(new QLabel(QStringLiteral("(以上显示软件运算进度)")));
    top->addStretch(1);

    // Element rows, shared with the result filter.
    auto *elements = new QGroupBox(QStringLiteral("五行设定"));
    elements->setObjectName(QStringLiteral("分组框_五行"));
    // The factory records each box under its number in m_checks, and every later lookup such as
    // m_checks[19] depends on those numbers. The toggler enables a five-box row starting at the
    // given number.
    QGridLayout *rows = buildElementRows(
        this,
        [this](int number, const QString &caption) {
            auto *box = new QCheckBox(caption);
            box->setObjectName(QStringLiteral("选择框") + QString::number(number));
            m_checks[number] = box;
            return box;
        },
        [this](int first, bool on) { enableElementRow(first, on); });
    m_hint = new QLabel(kDefaultHint);
    m_hint->setObjectName(QStringLiteral("透明标签2"));
    auto *elementsLayout = new QVBoxLayout(elements);
    elementsLayout->addLayout(rows);
    elementsLayout->addWidget(m_hint);
    elementsLayout->addStretch(1);

    // Number lists with their pickers.
    auto *numbers = new QGroupBox(QStringLiteral("五格、三才设定"));
    numbers->setObjectName(QStringLiteral("分组框_五格三才"));
    auto *numbersLayout = new QGridLayout(numbers);
    auto *advice = new QLabel(QStringLiteral("建议使用默认设置，不要改动"));
    advice->setObjectName(QStringLiteral("标签_五格建议"));
    m_advice = advice;
    numbersLayout->addWidget(advice, 6, 0, 1, 3);
    // Six lists in grid rows 0–5, numbered 2–7: box 2 is the first caption's list and is disabled.
    // Boxes 3–6 are the four grid lists and box 7 is the three talents list; object names end in
    // these numbers.
    const char16_t *captions[] = {u"天格", u"人格", u"地格", u"外格", u"总格", u"三才"};
    const QString texts[] = {superFilterHeavenDefault(), superFilterGridDefault(), superFilterGridDefault(),
                             superFilterGridDefault(),   superFilterGridDefault(), superFilterTalentsDefault()};
    for (int i = 0; i < 6; ++i) {
        const int box = 2 + i;
        auto *edit = new QLineEdit(texts[i]);
        edit->setObjectName(QStringLiteral("编辑框") + QString::number(box));
        edit->setCursorPosition(0);
        m_lists[box] = edit;
        auto *pick = new QPushButton(QStringLiteral("..."));
        pick->setObjectName(QStringLiteral("按钮") + QString::number(box));
        pick->setFixedWidth(32);
        m_pickerButtons[box] = pick;
        connect(pick, &QPushButton::clicked, this, [this, box] { openPicker(box); });
        numbersLayout->addWidget(new QLabel(QString::fromUtf16(captions[i])), i, 0);
        numbersLayout->addWidget(edit, i, 1);
        numbersLayout->addWidget(pick, i, 2);
        // Only boxes 3–7 republish; box 2 is never part of the published lists.
        if (box > 2)
            connect(edit, &QLineEdit::textChanged, this, [this] { publishLists(); });
    }
    m_lists[2]->setEnabled(false);
    m_listSlot = std::make_shared<SuperFilterListSlot>(nullptr);
    // Publishing once here means a run started with no edits finds the defaults in the slot.
    publishLists();

    auto *notes = new QLabel(QStringLiteral("（1）字库里的字两两组合，名字很多；运算进度显示在上方。\r\n"
                                            "（2）五行中缺少的元素，使用所有的字必须带五行(含姓)来补救\r\n"
                                            "（3）双击名字可看评分，根据评分和是否好听，选择你要的名字。"));
    notes->setObjectName(QStringLiteral("标签_说明"));
    notes->setWordWrap(true);
    auto *principle = new QGroupBox(QStringLiteral("超“吉”筛选原理"));
    principle->setObjectName(QStringLiteral("分组框_原理"));
    auto *principleLabel = new QLabel(principleText());
    principleLabel->setWordWrap(true);
    (new QVBoxLayout(principle))->addWidget(principleLabel);

    auto *middle = new QHBoxLayout;
    middle->addWidget(elements, 1);
    middle->addWidget(numbers, 1);
    auto *lower = new QHBoxLayout;
    lower->addWidget(notes, 1);
    lower->addWidget(principle, 1);

    m_model = new SuperFilterListModel(this);
    m_view = new QTableView;
    m_view->setObjectName(QStringLiteral("超级列表框1"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    m_view->horizontalHeader()->setToolTip(QStringLiteral("运算完成后，点击列标题排序"));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    // A fixed row height keeps a list of a million rows cheap to lay out.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Ten widths, one per column, so ColumnCount must not exceed ten.
    const int widths[] = {80, 90, 70, 50, 50, 50, 50, 50, 60, 60};
    for (int c = 0; c < SuperFilterListModel::ColumnCount; ++c)
        m_view->setColumnWidth(c, widths[c]);
    m_view->horizontalHeader()->setStretchLastSection(true);
    // The surname comes from the model, which holds the run's surname, not the edit box's current
    // text.
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && m_setup.openScoring)
            m_setup.openScoring(m_model->surname(), m_model->givenName(index.row()));
    });

    m_menu = new QMenu(QStringLiteral("我的菜单"), this);
    m_menu->setObjectName(QStringLiteral("我的菜单"));
    QAction *checked = m_menu->addAction(QStringLiteral("导出已勾选的名字"));
    m_menu->addSeparator();
    QAction *all = m_menu->addAction(QStringLiteral("导出所有名字"));
    connect(checked, &QAction::triggered, this, [this] { exportNames(true); });
    connect(all, &QAction::triggered, this, [this] { exportNames(false); });
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QTableView::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(m_view->viewport()->mapToGlobal(at)); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(lower);
    layout->addWidget(m_view, 1);
    m_result = new QLabel;
    m_result->setObjectName(QStringLiteral("标签_结果"));
    m_result->setWordWrap(true);
    layout->addWidget(m_result);
    setMinimumSize(760, 560);
    desktop::resizeWithinScreen(this, QSize(960, 760));
    // Called after m_hint and m_advice exist, since it styles both.
    colourHints();
}

void SuperFilterWindow::colourHints()
{
    // Dark blue reads on a light window only: a dark theme gets a light blue.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    const QString style = dark ? QStringLiteral("color: #9cc3ff") : QStringLiteral("color: #0000c0");
    m_hint->setStyleSheet(style);
    m_advice->setStyleSheet(style);
}

void SuperFilterWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A palette change can arrive before buildControls has created the labels, hence the null
    // checks.
    if (event->type() == QEvent::PaletteChange && m_hint && m_advice)
        colourHints();
}

void SuperFilterWindow::fetchElementTableInBackground()
{
    // When the table is already held, elementTableFetched is never emitted; the row toggles apply
    // the surname's elements instead.
    if (m_setup.downloads->heldElementTable())
        return;
    SuperFilterDownloads *downloads = m_setup.downloads;
    // The fetch runs on m_fetcher's thread; the finish closure carries only the outcome and emits
    // elementTableFetched.
    m_fetcher.start([this, downloads](const WorkerContext &context) {
        const bool ok = downloads->elementTable() != nullptr;
        context.finish([this, ok] { emit elementTableFetched(ok); });
    });
}

void SuperFilterWindow::enableElementRow(int first, bool on)
{
    // Fixed boxes are skipped so they stay disabled whatever the row switch does.
    for (int i = 0; i < 5; ++i) {
        QCheckBox *box = m_checks[first + i];
        if (!m_fixed.contains(box))
            box->setEnabled(on);
    }
    // Switching the must-have or must-not row reapplies the surname's elements, which also fixes
    // them on the first switch.
    if (first == kMustHaveFirst || first == kMustNotFirst)
        applySurnameElement();
}

void SuperFilterWindow::applySurnameElement()
{
    // Only once a must-have or must-not row has been switched on, as the rows themselves do.
    if (!m_checks[19]->isChecked() && !m_checks[25]->isChecked() && m_fixed.isEmpty())
        return;
    const auto table = m_setup.downloads->heldElementTable();
    const QString surname = m_surname->text();
    const QString elements = surnameElements(surname, table.get());
    bool any = false;
    // Each element character maps to its caption index. For example, index 2 checks and disables
    // must-have box 22, and unchecks and disables must-not box 28.
    for (const QChar e : elements) {
        const int at = int(FilterWindowControls::elementCaptions().indexOf(QString(e)));
        // Characters not among the captions are skipped.
        if (at < 0)
            continue;
        any = true;
        QCheckBox *must = m_checks[kMustHaveFirst + at];
        QCheckBox *mustNot = m_checks[kMustNotFirst + at];
        must->setChecked(true);
        must->setEnabled(false);
        mustNot->setChecked(false);
        mustNot->setEnabled(false);
        for (QCheckBox *box : {must, mustNot}) {
            if (!m_fixed.contains(box))
                m_fixed.append(box);
        }
    }
    // The hint changes only when at least one element matched; otherwise the previous text stays.
    if (any)
        m_hint->setText(QStringLiteral("姓氏") + surname + QStringLiteral("的属性为") + elements +
                        QStringLiteral(",因此为固定选项"));
}

void SuperFilterWindow::publishLists()
{
    // The slot handed to the runner is this same one, so each edit replaces what it holds.
    m_listSlot->publish(SuperFilterLists::build(m_lists[3]->text(), m_lists[4]->text(), m_lists[5]->text(),
                                                m_lists[6]->text(), m_lists[7]->text()));
}

// Captions are joined with no separator in row order. With boxes first and first+2 checked, the
// result is the first and third captions side by side.
QString SuperFilterWindow::checkedCaptions(int first) const
{
    QString out;
    for (int i = 0; i < 5; ++i) {
        if (m_checks.at(first + i)->isChecked())
            out += m_checks.at(first + i)->text();
    }
    return out;
}

void SuperFilterWindow::onStartClicked()
{
    // One button pauses a run, resumes a paused one, or starts a new one from Idle or Finished.
    switch (m_state) {
    case State::Running:
        m_runner->pause();
        setState(State::Paused);
        return;
    case State::Paused:
        m_runner->resume();
        setState(State::Running);
        return;
    case State::Finished:
        // Another run with the conditions as they are now.
        m_runner->waitForWorker();
        break;
    case State::Idle:
        break;
    }
    const Result<QString> surname = cleanSuperFilterSurname(m_surname->text());
    // The box shows the cleaned name part even when validation fails, while validation used the
    // raw text.
    m_surname->setText(cleanNamePart(m_surname->text()));
    if (!surname) {
        showFailure(this, surname.error(), QStringLiteral("提示"), lcFilters());
        m_surname->setFocus();
        return;
    }
    // Runs only after the surname passed; each case reports one problem and starts nothing.
    if (const QString empty = emptyListProblem(); !empty.isEmpty()) {
        showFailure(this, ErrorKind::BadInput, QStringLiteral("提示"), empty, lcFilters());
        return;
    }
    startRun();
}

QString SuperFilterWindow::emptyListProblem() const
{
    // A list with no item keeps no name: say so before a run that can only end with none.
    const char16_t *captions[] = {u"人格", u"地格", u"外格", u"总格", u"三才"};
    for (int i = 0; i < 5; ++i) {
        bool any = false;
        // A list counts as empty when every comma-separated item is blank. For example, " , ,"
        // splits into three blank items.
        for (const QString &item : m_lists.at(3 + i)->text().split(QLatin1Char(',')))
            any = any || !item.trimmed().isEmpty();
        if (!any)
            return QString::fromUtf16(captions[i]) +
                   QStringLiteral("一个也没有选，这样不会有任何名字符合条件。请点右边的“...”选择，"
                                  "或填回默认设置。");
    }
    return {};
}

void SuperFilterWindow::showResult(qint64 tried, qint64 found)
{
    QString text = QStringLiteral("筛选完成：检验了") + QString::number(tried) + QStringLiteral("个组合，共找到") +
                   QString::number(found) + QStringLiteral("个名字。");
    if (found == 0)
        text += QStringLiteral("没有名字同时符合所有条件：请少选几个五行条件，或在五格、三才里多选一些数。");
    else
        text += QStringLiteral("点击列标题可排序（例如按评分），双击名字可看评分。");
    m_result->setText(text);
    // The order they were found in stays until a header is clicked.
    m_view->horizontalHeader()->setSortIndicator(SuperFilterListModel::Number, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the indicator set just above, that is Number ascending,
    // which is the found order.
    m_view->setSortingEnabled(true);
    m_view->horizontalHeader()->setSortIndicatorShown(true);
}

QString SuperFilterWindow::resultText() const
{
    return m_result->text();
}

void SuperFilterWindow::startRun()
{
    // A list sorted after an earlier run takes the new rows in the order they are found.
    m_view->setSortingEnabled(false);
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    setWindowTitle(baseTitle());
    setState(State::Running);
    m_result->setText(QStringLiteral("正在筛选，请稍候…"));
    SuperFilterStart start;
    // m_runSurname keeps this run's surname for the prepared handler, even if the edit box changes
    // meanwhile.
    start.surname = m_runSurname = m_surname->text();
    start.boy = m_gender->currentIndex() == 0;
    // Switch and first box by number: 4 and 8 for the second character, 5 and 13 for the third,
    // then 19/20 must-have and 25/26 must-not.
    start.conditions.secondOn = m_checks[4]->isChecked();
    start.conditions.second = checkedCaptions(8);
    start.conditions.thirdOn = m_checks[5]->isChecked();
    start.conditions.third = checkedCaptions(13);
    start.conditions.mustOn = m_checks[19]->isChecked();
    start.conditions.must = checkedCaptions(kMustHaveFirst);
    start.conditions.mustNotOn = m_checks[25]->isChecked();
    start.conditions.mustNot = checkedCaptions(kMustNotFirst);
    start.lists = m_listSlot;
    start.downloads = m_setup.downloads;
    m_runner->start(start);
}

void SuperFilterWindow::setState(State state)
{
    // Paused changes only the button text, so the inputs stay as Running left them, disabled.
    m_state = state;
    switch (state) {
    case State::Idle:
        m_start->setText(QStringLiteral("生成"));
        m_start->setEnabled(true);
        setInputsEnabled(true);
        break;
    case State::Running:
        m_start->setText(QStringLiteral("暂停"));
        setInputsEnabled(false);
        break;
    case State::Paused:
        m_start->setText(QStringLiteral("继续"));
        break;
    case State::Finished:
        // The list stays; the conditions can be changed for another run.
        m_start->setText(QStringLiteral("重新生成"));
        m_start->setEnabled(true);
        setInputsEnabled(true);
        break;
    }
}

void SuperFilterWindow::setInputsEnabled(bool enabled)
{
    m_surname->setEnabled(enabled);
    m_gender->setEnabled(enabled);
    // Only the row switches and the picker buttons are toggled; the element boxes and the list
    // edits keep their state.
    for (int n : {4, 5, 19, 25})
        m_checks[n]->setEnabled(enabled);
    for (auto &[box, button] : m_pickerButtons)
        button->setEnabled(enabled);
}

void SuperFilterWindow::onProgress(qint64 tried, qint64 total, qint64 found)
{
    m_counter->setText(QString::number(tried) + QLatin1Char('/') + QString::number(total));
    // The title shows found/tried/total only once something is found, for example
    // "12/3400/9000000".
    if (found > 0)
        setWindowTitle(baseTitle() + QLatin1Char(' ') + QString::number(found) + QLatin1Char('/') +
                       QString::number(tried) + QLatin1Char('/') + QString::number(total));
}

void SuperFilterWindow::onFailed(SuperFilterRunner::Failure failure)
{
    // Both failures show the same message and differ only in the caption.
    if (failure == SuperFilterRunner::Failure::ElementTable)
        showFailure(this, ErrorKind::ServerUnreachable, QStringLiteral("ErrorCode3"), kNetworkFault, lcFilters());
    else
        showFailure(this, ErrorKind::ServerUnreachable, QStringLiteral("信息："), kNetworkFault, lcFilters());
    // Back to idle so that another try is possible.
    m_runner->waitForWorker();
    setState(State::Idle);
}

void SuperFilterWindow::openPicker(int box)
{
    QLineEdit *edit = m_lists.at(box);
    SuperFilterPicker *picker = nullptr;
    bool fromCarried = false;
    bool notWritten = false;
    // Box 7 opens the three talents picker and every other box a number picker; box 2 is flagged
    // to that picker.
    if (box == 7) {
        const auto talents = SuperFilterDatabase::talents(m_setup.dataRoot);
        fromCarried = talents.fromCarried;
        notWritten = talents.notWritten;
        picker = new ThreeTalentPicker(talents.rows, edit->text(), this);
    } else {
        const auto numbers = SuperFilterDatabase::numbers(m_setup.dataRoot);
        fromCarried = numbers.fromCarried;
        notWritten = numbers.notWritten;
        picker = new LuckNumberPicker(numbers.rows, edit->text(), box == 2, this);
    }
    // fromCarried means the program's built-in data is used; notWritten decides which of the two
    // reasons is shown.
    if (fromCarried)
        showFailure(this, notWritten ? ErrorKind::FileUnwritable : ErrorKind::DataMissing, QStringLiteral("提示"),
                    SuperFilterDatabase::fileName() +
                        (notWritten ? QStringLiteral("无法写入(磁盘已满或只读),使用程序自带的数据")
                                    : QStringLiteral("无法读取,使用程序自带的数据")),
                    lcFilters());
    // The accepted handler reads picker->result() before the close deletes the dialog; box 2's
    // result is never written back.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setWindowModality(Qt::ApplicationModal);
    connect(picker, &QDialog::accepted, this, [this, picker, edit, box] {
        if (box != 2)
            edit->setText(picker->result());
    });
    // Screen-sized first: without a window manager the maximised state alone does not resize the window.
    if (QScreen *screen = this->screen())
        picker->resize(screen->availableGeometry().size());
    picker->showMaximized();
}

void SuperFilterWindow::exportNames(bool checkedOnly)
{
    // The export goes into dataRoot. On a write failure nothing else happens; the folder opens
    // only when the user agrees and a hook is set.
    const QString path = QDir(m_setup.dataRoot).filePath(superFilterExportFileName());
    const QStringList names = m_model->names(checkedOnly);
    if (!writeSuperFilterExport(path, names)) {
        showFailure(this, fileWriteError(path), QStringLiteral("提示"), lcFilters());
        return;
    }
    const QString what = (checkedOnly ? QStringLiteral("勾选的") : QStringLiteral("全部")) +
                         QString::number(names.size()) + QStringLiteral("个名字");
    if (prompts().question(this, QStringLiteral("已保存"), desktop::writtenFileText(path, what)) && m_setup.openFolder)
        m_setup.openFolder(QFileInfo(path).absolutePath());
}

void SuperFilterWindow::closeEvent(QCloseEvent *event)
{
    // m_closed makes the stop, the save and the closed hook happen once, even if close events
    // repeat; the event is always accepted.
    if (!m_closed) {
        m_closed = true;
        m_runner->stop();
        m_runner->waitForWorker();
        if (m_setup.settings) {
            m_setup.settings->write(kSurnameKey, m_surname->text());
            m_setup.settings->writeIndex(kGenderKey, m_gender->currentIndex());
        }
        if (m_setup.closed)
            m_setup.closed();
    }
    event->accept();
}

} // namespace lumio
