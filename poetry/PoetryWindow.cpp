/*
 * A main window that leads the user from a poet, to a poem, to a grid of its characters, to
 * generated names, and then to a saved pick list. Poet lists come from carried data. Poem lists
 * and poem pages come from the data server through fetch, which counts outstanding requests in
 * m_pending. The counters m_poetRequest and m_poemRequest let late answers be dropped once a newer
 * request has started. Name generation runs in the background. isBusy combines pending fetches,
 * generation and the initial load timer, and idle is emitted when all of them are done.
 */
#include "poetry/PoetryWindow.h"

#include "base/DesktopGui.h"
#include "base/GbkText.h"
#include "base/Identity.h"
#include "base/Log.h"
#include "base/PageViewer.h"
#include "base/Prompts.h"
#include "base/Worker.h"
#include "generation/FavouritesFile.h"
#include "namescience/CharacterData.h"
#include "namescience/NameInput.h"
#include "online/OnlineQuery.h"
#include "poetry/PoemPickDatabase.h"
#include "poetry/PoetryCorpus.h"
#include "scoring/NameScoringWindow.h"
#include "scoring/ScoreRequest.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace lumio {

/// Rows of texts for the window's lists.
class PoetryTableModel final : public QAbstractTableModel
{
public:
    // The headers fix the column count; rows stay empty until setRows is called.
    PoetryTableModel(QStringList headers, QObject *parent)
        : QAbstractTableModel(parent)
        , m_headers(std::move(headers))
    {
    }

    // The table is flat: any valid parent, meaning a child level, has no rows.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_headers.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        // value() gives an empty string for a column past the row's length, so short rows show
        // blank cells.
        if (role == Qt::DisplayRole)
            return m_rows[index.row()].value(index.column());
        // A tooltip belongs to the whole row and is shown on every column; rows past the end of
        // the tip list have none.
        if (role == Qt::ToolTipRole && index.row() < m_tips.size())
            return m_tips[index.row()];
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return m_headers.value(section);
        return {};
    }
    // Replaces every row with a full model reset; tips are matched to rows by position.
    void setRows(QList<QStringList> rows, QStringList tips = {})
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_tips = std::move(tips);
        endResetModel();
    }
    // An out-of-range row, such as -1 from an invalid current index, gives an empty string.
    // Callers take that as nothing selected.
    QString cell(int row, int column) const
    {
        return row >= 0 && row < m_rows.size() ? m_rows[row].value(column) : QString();
    }

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
    QStringList m_tips;
};

namespace {

const QString noticeTitle = QStringLiteral("提示");

// Builds a read-only table that selects one whole row at a time, hides its row-number header and
// stretches its last column.
QTableView *makeTable(const QString &name, PoetryTableModel *model, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// A label that acts on a mouse press.
class ClickLabel final : public QLabel
{
public:
    // The action may be empty; a press then does only what a plain label does.
    ClickLabel(const QString &text, std::function<void()> action, QWidget *parent)
        : QLabel(text, parent)
        , m_action(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The label's own handling runs first, then the action.
        QLabel::mousePressEvent(event);
        if (m_action)
            m_action();
    }

private:
    std::function<void()> m_action;
};

// The poet search box: the sample text goes on a press and when the focus leaves.
class PoetSearchEdit final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    // A press clears the sample and shows typed text in red.
    void mousePressEvent(QMouseEvent *event) override
    {
        clearSample(QStringLiteral("color: red;"));
        QLineEdit::mousePressEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        clearSample(QStringLiteral("color: #C0C0C0;"));
        QLineEdit::focusOutEvent(event);
    }

private:
    // Only the exact sample text set by the constructor is cleared; text the user typed stays. The
    // style is applied on every call either way.
    void clearSample(const QString &style)
    {
        if (text() == QLatin1String("李白"))
            clear();
        setStyleSheet(style);
    }
};

// Grid cell backgrounds: plain, and lit for the characters of the selected name. The lit colour is
// also the template frame's border.
const QString cellColour = QStringLiteral("#FFFFFF");
const QString highlightColour = QStringLiteral("#FFD27F");

} // namespace

// Starts warming the corpus, opens the pick database, builds the pages, then defers filling the
// lists to a timer so the window can show its busy state first.
PoetryWindow::PoetryWindow(PoetryWindowSetup setup, QWidget *parent)
    : QMainWindow(parent)
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("自选诗词取名"));
    setWindowTitle(QStringLiteral("自选诗词取名"));
    resize(1100, 780);
    // The corpus of the in-process server loads while the lists fill.
    if (!m_setup.contentRoot.isEmpty())
        warmContentPoetryCorpus(m_setup.contentRoot);

    // If the pick database fails to open, the failure is shown and construction carries on.
    m_picks = std::make_unique<PoemPickDatabase>(m_setup.dataDirectory + PoemPickDatabase::fileName());
    if (const Result<void> opened = m_picks->open(); !opened) {
        Error error = opened.error();
        error.message =
            QStringLiteral("无法打开自选列表 ") + m_picks->path() + QStringLiteral("\r\n") + errorText(error);
        showFailure(this, error, noticeTitle, lcModes());
    }

    // The pages must exist before m_browser is used below.
    buildPages();
    // Pictures and help the pages refer to; the window shows its pages from memory, so a missing copy costs little.
    (void)writeFileAtomically(m_setup.dataDirectory + QStringLiteral("backpic.gif"), poetryBackgroundGif());
    (void)writeGbkFile(m_setup.dataDirectory + QStringLiteral("wordhelp.htm"), poetryHelpPage());
    // The data directory is a search path, so relative references in the help page, such as the
    // background picture written just above, resolve there.
    m_browser->setSearchPaths({m_setup.dataDirectory});
    m_browser->setHtml(poetryHelpPage());

    // The busy panel and the loading title stay up until loadLists runs.
    showBusy(QStringLiteral("正在查询,请稍等...."));
    setWindowTitle(QStringLiteral("载入中,请稍等..."));
    m_loadTimer = new QTimer(this);
    m_loadTimer->setObjectName(QStringLiteral("时钟Load"));
    // A 10 ms timer runs loadLists from the event loop after the constructor returns. While it is
    // active, isBusy reports busy.
    m_loadTimer->setInterval(10);
    connect(m_loadTimer, &QTimer::timeout, this, [this] {
        // Stopping first makes the timer fire once, and it lets isBusy see it as inactive when
        // loadLists checks whether to emit idle.
        m_loadTimer->stop();
        loadLists();
    });
    m_loadTimer->start();
}

PoetryWindow::~PoetryWindow() = default;

void PoetryWindow::buildPages()
{
    // Tab order matters: other code switches to index 0 for the choose page and index 1 for the
    // naming page.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("选择夹1"));
    m_tabs->addTab(buildChoosePage(), QStringLiteral("选取诗词"));
    m_tabs->addTab(buildNamingPage(), QStringLiteral("诗词取名"));
    m_tabs->addTab(buildPickPage(), QStringLiteral("⊿收藏列表"));
    m_tabs->addTab(buildHelpPage(), QStringLiteral("⊿使用帮助"));
    setCentralWidget(m_tabs);
    // The busy panel is a child of the window and sits outside any layout. showBusy positions it
    // over the centre.
    m_busy = new QLabel(this);
    m_busy->setObjectName(QStringLiteral("busyPanel"));
    m_busy->setAlignment(Qt::AlignCenter);
    m_busy->setStyleSheet(QStringLiteral("background: #FFFFE0; border: 1px solid #808080; padding: 12px;"));
    m_busy->setFixedSize(260, 60);
    m_busy->hide();
    statusBar()->setObjectName(QStringLiteral("状态条1"));
}

QWidget *PoetryWindow::buildChoosePage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);

    auto *poetColumn = new QVBoxLayout;
    poetColumn->addWidget(new QLabel(QStringLiteral("① 选择一位诗人"), page));
    auto *searchRow = new QHBoxLayout;
    // Starts with the sample poet, which PoetSearchEdit clears on a press or when focus leaves.
    m_poetSearch = new PoetSearchEdit(QStringLiteral("李白"), page);
    m_poetSearch->setObjectName(QStringLiteral("编辑框1"));
    m_poetSearchButton = makeButton(QStringLiteral("按钮13"), QStringLiteral("查询"), page);
    searchRow->addWidget(m_poetSearch);
    searchRow->addWidget(m_poetSearchButton);
    poetColumn->addLayout(searchRow);
    // The models are parented to the window and the views to the page.
    m_poets = new PoetryTableModel({QStringLiteral("序号"), QStringLiteral("诗人")}, this);
    m_poetView = makeTable(QStringLiteral("超级列表框xp1"), m_poets, page);
    m_poetView->setColumnWidth(0, 50);
    poetColumn->addWidget(m_poetView);
    layout->addLayout(poetColumn, 2);

    auto *poemColumn = new QVBoxLayout;
    poemColumn->addWidget(new QLabel(QStringLiteral("② 选择一首诗词"), page));
    auto *lineRow = new QHBoxLayout;
    m_lineSearch = new QLineEdit(page);
    m_lineSearch->setObjectName(QStringLiteral("编辑框诗句"));
    m_lineSearch->setPlaceholderText(QStringLiteral("诗句中的字，如 明月"));
    m_lineSearchButton = makeButton(QStringLiteral("按钮诗句查找"), QStringLiteral("查找诗句"), page);
    m_pairBox = new QCheckBox(QStringLiteral("两字同句"), page);
    m_pairBox->setObjectName(QStringLiteral("选择框同句"));
    lineRow->addWidget(m_lineSearch);
    lineRow->addWidget(m_pairBox);
    lineRow->addWidget(m_lineSearchButton);
    poemColumn->addLayout(lineRow);
    m_poems = new PoetryTableModel({QStringLiteral("序号"), QStringLiteral("诗词"), QStringLiteral("ID")}, this);
    m_poemView = makeTable(QStringLiteral("超级列表框xp2"), m_poems, page);
    m_poemView->setColumnWidth(0, 50);
    m_poemView->setColumnWidth(1, 300);
    poemColumn->addWidget(m_poemView);
    layout->addLayout(poemColumn, 3);

    auto *showColumn = new QVBoxLayout;
    showColumn->addWidget(new QLabel(QStringLiteral("③ 查看诗词具体内容"), page));
    m_browser = new QTextBrowser(page);
    m_browser->setObjectName(QStringLiteral("超文本浏览框1"));
    // The pages lie on a beige paper picture: dark ink on a paper-coloured box whatever the desktop's theme.
    QPalette paper = m_browser->palette();
    // Setting all three colour groups keeps the paper look when the browser is unfocused or
    // disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        paper.setColor(group, QPalette::Base, QColor(0xF5, 0xEC, 0xD4));
        paper.setColor(group, QPalette::Text, QColor(0x20, 0x18, 0x10));
        paper.setColor(group, QPalette::Link, QColor(0x00, 0x00, 0xC0));
    }
    m_browser->setPalette(paper);
    showColumn->addWidget(m_browser);
    m_useButton = makeButton(QStringLiteral("按钮5"), QStringLiteral("④ 使用此诗词 =>"), page);
    // Enabled only after a poem page arrives in poemChanged.
    m_useButton->setEnabled(false);
    showColumn->addWidget(m_useButton);
    layout->addLayout(showColumn, 3);

    connect(m_poetSearchButton, &QPushButton::clicked, this, &PoetryWindow::searchPoets);
    // The lists react to a change of the current row, whether it comes from the mouse, the
    // keyboard or code.
    connect(m_poetView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &PoetryWindow::poetChanged);
    connect(m_poemView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &PoetryWindow::poemChanged);
    connect(m_lineSearchButton, &QPushButton::clicked, this, &PoetryWindow::searchLines);
    connect(m_lineSearch, &QLineEdit::returnPressed, this, &PoetryWindow::searchLines);
    connect(m_useButton, &QPushButton::clicked, this, &PoetryWindow::usePoem);
    return page;
}

QWidget *PoetryWindow::buildNamingPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    m_gridArea = new QWidget(page);
    m_gridArea->setObjectName(QStringLiteral("诗词字格"));
    // The minimum size fits the largest grid using the same steps as showGrid: a 21 px left edge
    // plus 45 px per column plus 20, and an 85 px top plus 30 px per row plus 10.
    m_gridArea->setMinimumSize(21 + 45 * PoemGrid::MaxColumns + 20, 85 + 30 * PoemGrid::MaxRows + 10);
    auto *step5 = new QLabel(QStringLiteral("⑤ 请勾选以下诗词中，允许用于取名的文字"), m_gridArea);
    step5->move(21, 10);
    auto *all = new ClickLabel(
        QStringLiteral("全选"), [this] { setAllTicks(true); }, m_gridArea);
    all->setObjectName(QStringLiteral("标签全选"));
    all->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    all->move(21, 45);
    auto *none = new ClickLabel(
        QStringLiteral("全清"), [this] { setAllTicks(false); }, m_gridArea);
    none->setObjectName(QStringLiteral("标签全清"));
    none->setStyleSheet(all->styleSheet());
    none->move(66, 45);
    m_hint = new ClickLabel(
        QStringLiteral("提示:请先在上一步选择一首诗词 ！"), [this] { m_tabs->setCurrentIndex(0); }, m_gridArea);
    m_hint->setObjectName(QStringLiteral("标签提示"));
    m_hint->setStyleSheet(QStringLiteral("color: red;"));
    m_hint->move(21, 120);
    // The template box and frame are never shown; showGrid copies their geometry and style for
    // every cell.
    m_templateBox = new QCheckBox(QStringLiteral("例"), m_gridArea);
    m_templateBox->setObjectName(QStringLiteral("选择框例"));
    m_templateBox->setGeometry(21, 85, 36, 22);
    m_templateBox->hide();
    m_templateFrame = new QFrame(m_gridArea);
    m_templateFrame->setGeometry(17, 80, 42, 30);
    m_templateFrame->setStyleSheet(QStringLiteral("border: 2px solid ") + highlightColour + QLatin1Char(';'));
    m_templateFrame->hide();
    layout->addWidget(m_gridArea);

    auto *right = new QVBoxLayout;
    auto *buttons = new QHBoxLayout;
    m_generateButton = makeButton(QStringLiteral("按钮1"), QStringLiteral("⑥ 生成名字 = >"), page);
    m_generateButton->setEnabled(false);
    m_sameLineBox = new QCheckBox(QStringLiteral("只取同句的字"), page);
    m_sameLineBox->setObjectName(QStringLiteral("选择框只同句"));
    auto *filter = makeButton(QStringLiteral("按钮10"), QStringLiteral("筛选"), page);
    buttons->addWidget(m_generateButton);
    buttons->addWidget(m_sameLineBox);
    buttons->addWidget(filter);
    buttons->addStretch();
    right->addLayout(buttons);
    m_nameModel = new PoetryTableModel({QStringLiteral("编号"), QStringLiteral("名字"), QStringLiteral("五行"),
                                        QStringLiteral("五格"), QStringLiteral("三才"), QStringLiteral("评分")},
                                       this);
    m_nameView = makeTable(QStringLiteral("超级列表框1"), m_nameModel, page);
    // Column 3 is 110 px wide; the other five columns are 70 px.
    for (int c = 0; c < 6; ++c)
        m_nameView->setColumnWidth(c, c == 3 ? 110 : 70);
    right->addWidget(m_nameView);
    auto *actions = new QHBoxLayout;
    m_addButton = makeButton(QStringLiteral("按钮3"), QStringLiteral("⑦ 加入收藏列表"), page);
    m_searchButton = makeButton(QStringLiteral("按钮4"), QStringLiteral("百度搜一下"), page);
    m_exportButton = makeButton(QStringLiteral("按钮9"), QStringLiteral("导出以上所有名字"), page);
    m_addButton->setEnabled(false);
    m_searchButton->setEnabled(false);
    m_exportButton->setEnabled(false);
    actions->addWidget(m_addButton);
    actions->addWidget(m_searchButton);
    actions->addWidget(m_exportButton);
    right->addLayout(actions);
    right->addWidget(new QLabel(QStringLiteral("注:诗词取名使用单独的收藏列表"), page));
    layout->addLayout(right, 1);

    connect(m_generateButton, &QPushButton::clicked, this, &PoetryWindow::generate);
    connect(m_nameView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &PoetryWindow::nameSelected);
    // A double-click opens scoring with the surname and the name's last two characters as the
    // given name, e.g. "王明月" gives "明月".
    connect(m_nameView, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        const QString full = m_nameModel->cell(index.row(), 1);
        if (full.isEmpty())
            return;
        openNameScoringWindow(this, ScoreRequest{m_setup.surname, full.right(2), 0, 0, 0});
    });
    connect(m_addButton, &QPushButton::clicked, this, &PoetryWindow::addToPickList);
    connect(m_searchButton, &QPushButton::clicked, this, &PoetryWindow::webSearch);
    connect(m_exportButton, &QPushButton::clicked, this, &PoetryWindow::exportNames);
    filter->setToolTip(QStringLiteral("只显示评分不低于某个分数的名字"));
    connect(filter, &QPushButton::clicked, this, &PoetryWindow::filterNames);
    return page;
}

QWidget *PoetryWindow::buildPickPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("注:诗词取名使用单独的收藏列表"), page));
    m_pickModel = new PoetryTableModel({QStringLiteral("序号"), QStringLiteral("名字"), QStringLiteral("评分"),
                                        QStringLiteral("来源诗词"), QStringLiteral("摘录"), QStringLiteral("查看"),
                                        QStringLiteral("id")},
                                       this);
    m_pickView = makeTable(QStringLiteral("超级列表框3"), m_pickModel, page);
    // Widths of the seven columns; column 6 holds the pick's id, which deletePick and
    // showPickSource read back.
    const int widths[] = {60, 80, 50, 200, 300, 80, 40};
    for (int c = 0; c < 7; ++c)
        m_pickView->setColumnWidth(c, widths[c]);
    m_pickView->setColumnHidden(6, true); // the row's key, for the program only
    layout->addWidget(m_pickView);
    auto *buttons = new QHBoxLayout;
    m_deleteButton = makeButton(QStringLiteral("按钮7"), QStringLiteral("删除选中"), page);
    m_reviewButton = makeButton(QStringLiteral("按钮2"), QStringLiteral("查看选中名字的综合评述"), page);
    m_clearButton = makeButton(QStringLiteral("按钮8"), QStringLiteral("清空列表"), page);
    m_pickExportButton = makeButton(QStringLiteral("按钮6"), QStringLiteral("导出名字"), page);
    m_deleteButton->setEnabled(false);
    m_reviewButton->setEnabled(false);
    for (QPushButton *b : {m_deleteButton, m_reviewButton, m_clearButton, m_pickExportButton})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_pickView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &PoetryWindow::pickSelectionChanged);
    connect(m_pickView, &QTableView::doubleClicked, this, &PoetryWindow::showPickSource);
    connect(m_deleteButton, &QPushButton::clicked, this, &PoetryWindow::deletePick);
    connect(m_reviewButton, &QPushButton::clicked, this, &PoetryWindow::reviewPick);
    connect(m_clearButton, &QPushButton::clicked, this, &PoetryWindow::clearPicks);
    connect(m_pickExportButton, &QPushButton::clicked, this, &PoetryWindow::exportPicks);
    return page;
}

QWidget *PoetryWindow::buildHelpPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // The help lines are UTF-16 literals, each turned into a word-wrapped label.
    for (const char16_t *line :
         {u"诗词取名流程:", u"① 选择一位诗人：在左边的诗人列表中选择，或输入诗人的名字查询。",
          u"② 选择一首诗词：诗人的作品列表中选一首；也可以在“查找诗句”中输入诗句里的字，找出含有它们的诗词。",
          u"③ 查看诗词具体内容。", u"④ 使用此诗词：诗词的字排成字格。",
          u"⑤ 勾选允许用于取名的字：适合取名的字已经勾选，灰色的字没有康熙笔画，不能评分。",
          u"⑥ 生成名字：勾选的字两两组合，每个名字按五格评分，高分在前；双击名字查看评分。",
          u"⑦ 加入收藏列表：名字和它的诗句保存在“⊿收藏列表”中，双击可查看名字的诗词来源。"}) {
        auto *l = new QLabel(QString::fromUtf16(line), page);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    auto *tutorial = new ClickLabel(
        QStringLiteral("【诗词模式】详细取名教程>> "),
        [] { desktop::openInBrowser(contentServerBase() + QStringLiteral("/help3/")); }, page);
    tutorial->setObjectName(QStringLiteral("标签教程"));
    tutorial->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    layout->addWidget(tutorial);
    layout->addStretch();
    return page;
}

void PoetryWindow::showBusy(const QString &text)
{
    m_busy->setText(text);
    // The panel is centred on the window's size at the moment it is shown; it is not moved on a
    // later resize.
    m_busy->move((width() - m_busy->width()) / 2, (height() - m_busy->height()) / 2);
    m_busy->raise();
    m_busy->show();
}

void PoetryWindow::hideBusy()
{
    m_busy->hide();
}

bool PoetryWindow::isBusy() const
{
    // Busy while any fetch is outstanding, names are being generated, or the initial load is still
    // waiting.
    return m_pending > 0 || m_generating || m_loadTimer->isActive();
}

void PoetryWindow::setStatus(const QString &text)
{
    statusBar()->showMessage(text);
}

// Builds the address from the dataServer callback at each call; without a callback the path alone
// is requested.
void PoetryWindow::fetch(const QString &pathAndQuery, std::function<void(const Result<QString> &answer)> done)
{
    const QString address = (m_setup.dataServer ? m_setup.dataServer() : QString()) + pathAndQuery;
    // Counted before the request starts, so isBusy stays true until the answer has been handled.
    ++m_pending;
    runInBackground<Result<QByteArray>>(
        this, [address] { return OnlineQuery::get(address); },
        [this, done, pathAndQuery](const Result<QByteArray> &answer) {
            // The count drops before done runs. A request started inside done counts again, and
            // idle is emitted only if nothing is left outstanding afterwards.
            --m_pending;
            if (answer) {
                // The raw bytes are turned into text before done sees them.
                done(OnlineQuery::responseText(*answer));
            } else {
                qCInfo(lcModes).noquote() << "poetry request" << pathAndQuery << "failed:" << answer.error().cause;
                // The failure is passed on with its error, so callers can tell an unreachable
                // server from other faults.
                done(answer.failure<QString>());
            }
            if (!isBusy())
                emit idle();
        });
}

void PoetryWindow::setPoetRows(const QStringList &poets)
{
    QList<QStringList> rows;
    rows.reserve(poets.size());
    for (const QString &p : poets)
        rows.append({QString::number(rows.size() + 1), p});
    // The flag stops poetChanged from fetching while the rows are replaced and the first row is
    // selected.
    m_programmaticPoet = true;
    m_poets->setRows(std::move(rows));
    // Selecting the first row's poet cell makes it current, which also moves the view there.
    if (m_poets->rowCount() > 0)
        m_poetView->setCurrentIndex(m_poets->index(0, 1));
    m_programmaticPoet = false;
}

// Each index line "caption /id" is split at its first slash after every "<br>" is removed. For
// example, "李白: 静夜思 /123" gives the caption "李白: 静夜思 " and the id "123". A line without a slash
// gets an empty id, which poemChanged ignores.
void PoetryWindow::setPoemRows(const QStringList &indexLines)
{
    QList<QStringList> rows;
    for (QString line : indexLines) {
        line.remove(QStringLiteral("<br>"), Qt::CaseInsensitive);
        const qsizetype slash = line.indexOf(QLatin1Char('/'));
        rows.append({QString::number(rows.size() + 1), slash < 0 ? line : line.left(slash),
                     slash < 0 ? QString() : line.mid(slash + 1)});
    }
    m_poems->setRows(std::move(rows));
}

// All three lists come from carried data, not the server. The status names the sample poet whose
// poems are in the default list.
void PoetryWindow::loadLists()
{
    setPoetRows(carriedPoetList());
    reloadPickList();
    setPoemRows(carriedDefaultPoemList());
    hideBusy();
    setWindowTitle(QStringLiteral("自选诗词取名"));
    setStatus(QStringLiteral("当前诗人:李白"));
    m_poetView->setFocus();
    // The window is maximised only once loading is done.
    setWindowState(windowState() | Qt::WindowMaximized);
    if (!isBusy())
        emit idle();
}

// Filters the full carried list by substring. Empty text matches every poet, so searching with an
// empty box restores the whole list.
void PoetryWindow::searchPoets()
{
    m_poetSearchButton->setEnabled(false);
    const QString text = m_poetSearch->text();
    QStringList kept;
    for (const QString &p : carriedPoetList()) {
        if (p.contains(text))
            kept.append(p);
    }
    setPoetRows(kept);
    m_poetSearchButton->setEnabled(true);
    prompts().information(this, noticeTitle, QStringLiteral("查询完成，如果需要恢复所有诗人列表，将查询关键词留空"));
}

void PoetryWindow::poetChanged()
{
    if (m_programmaticPoet)
        return;
    // Column 1 of the current row holds the poet's name; an empty name means no row is current.
    const QString poet = m_poets->cell(m_poetView->currentIndex().row(), 1);
    if (poet.isEmpty())
        return;
    // This counter is shared with searchLines, so whichever poet query or line search started last
    // is the only answer applied to the poem list.
    const int request = ++m_poetRequest;
    showBusy(QStringLiteral("正在查询,请稍等...."));
    m_poems->setRows({});
    m_poemView->setEnabled(false);
    setStatus(QStringLiteral("正在查询[") + poet + QStringLiteral("]相关作品..."));
    fetch(QStringLiteral("/stitlelist2.asp?sname=") + OnlineQuery::urlEncodeBytes(poet),
          [this, request, poet](const Result<QString> &answer) {
              if (request != m_poetRequest)
                  return; // a later poet was chosen meanwhile
              // A failure leaves the poem list empty; SkipEmptyParts drops the empty piece after a
              // trailing CR LF.
              setPoemRows(answer ? answer->split(QStringLiteral("\r\n"), Qt::SkipEmptyParts) : QStringList());
              m_poemView->setEnabled(true);
              const bool unreachable = !answer && answer.error().kind == ErrorKind::ServerUnreachable;
              // On success, or when the server is unreachable, the status names the poet. Other
              // failures show their error text in the status, while an unreachable server gets its
              // explanation in the title.
              setStatus(answer || unreachable ? QStringLiteral("当前诗人:") + poet : errorText(answer.error().kind));
              setWindowTitle(unreachable
                                 ? QStringLiteral("查询失败,请检查您的网络! (由于诗词数量达到10万多首,大小要2G以上,"
                                                  "无法直接做进软件,所以需要网络支持)")
                                 : QStringLiteral("自选诗词取名"));
              hideBusy();
          });
}

void PoetryWindow::searchLines()
{
    const QString text = m_lineSearch->text().trimmed();
    const qsizetype n = text.toUcs4().size();
    // isHanText is false for empty text, and n counts code points, so one to ten Chinese
    // characters are accepted.
    if (!isHanText(text) || n > 10) {
        showFailure(this, ErrorKind::BadInput, noticeTitle, QStringLiteral("请输入一到十个汉字"), lcModes());
        return;
    }
    // The pair search runs only when the box is ticked and the text is exactly two characters;
    // otherwise a plain search runs even with the box ticked.
    const bool pair = m_pairBox->isChecked() && n == 2;
    const int request = ++m_poetRequest;
    showBusy(QStringLiteral("正在查询,请稍等...."));
    m_poems->setRows({});
    m_poemView->setEnabled(false);
    m_lineSearchButton->setEnabled(false);
    setStatus(QStringLiteral("正在查询[") + text + QStringLiteral("]..."));
    // At most 500 hits are asked for; the server's total still counts every match.
    fetch(QStringLiteral("/poemsearch.asp?q=") + OnlineQuery::urlEncodeBytes(text) + QStringLiteral("&pair=") +
              QString::number(pair ? 1 : 0) + QStringLiteral("&max=500"),
          [this, request](const Result<QString> &answer) {
              // The button is re-enabled even for a stale answer, because every search disables
              // it.
              m_lineSearchButton->setEnabled(true);
              if (request != m_poetRequest)
                  return;
              // On failure valueOr gives an empty answer, so there is no total line. The error
              // itself is reported only after the list and busy panel are restored.
              QStringList lines = answer.valueOr({}).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
              const QString total = lines.isEmpty() ? QString() : lines.takeLast();
              m_poemView->setEnabled(true);
              hideBusy();
              if (!answer) {
                  setStatus(errorText(answer.error().kind));
                  return;
              }
              // The last line must be the total. Without it the answer is not in the format this
              // endpoint produces, and the hits are not shown.
              if (!total.startsWith(QStringLiteral("共"))) {
                  qCInfo(lcModes) << "poem search answer without its total line";
                  setStatus(errorText(ErrorKind::ServerError));
                  return;
              }
              setPoemRows(lines);
              // mid(1) drops the total's leading character, e.g. "共12首" becomes "找到12首".
              setStatus(QStringLiteral("找到") + total.mid(1));
          });
}

void PoetryWindow::poemChanged()
{
    const int row = m_poemView->currentIndex().row();
    const QString id = m_poems->cell(row, 2).trimmed();
    // The id text is read as a number; an empty or non-numeric id gives 0, so rows without an id
    // start no request.
    if (id.toDouble() <= 0.0000001)
        return;
    const QString caption = m_poems->cell(row, 1);
    // Poem pages have their own counter, so a late page for an earlier row is dropped without
    // affecting poet queries.
    const int request = ++m_poemRequest;
    showBusy(QStringLiteral("正在查询,请稍等...."));
    setStatus(QStringLiteral("正在查询[") + caption + QStringLiteral("]..."));
    fetch(QStringLiteral("/sword.asp?id=") + OnlineQuery::urlEncodeBytes(id) + QStringLiteral("&v=") + versionText() +
              QStringLiteral("&k=1"),
          [this, request](const Result<QString> &answer) {
              if (request != m_poemRequest)
                  return; // the user moved on to another poem
              hideBusy();
              // An empty answer counts as a server error. The previous page, m_pageText and the
              // grid stay as they were.
              if (!answer || answer->isEmpty()) {
                  // Keep the poem shown and the grid.
                  setStatus(errorText(answer ? ErrorKind::ServerError : answer.error().kind));
                  return;
              }
              m_pageText = *answer;
              // The display form of the page goes to the browser, and a copy is written to
              // word_temp.htm; a failed write is ignored.
              const QString shown = poemDisplayPage(*answer);
              (void)writeGbkFile(m_setup.dataDirectory + QStringLiteral("word_temp.htm"), shown);
              m_browser->setHtml(shown);
              setStatus(QStringLiteral("查询完成!"));
              m_useButton->setEnabled(true);
          });
}

void PoetryWindow::usePoem()
{
    // Uses the last page that arrived, which belongs to the most recently fetched poem.
    if (m_pageText.isEmpty()) {
        showFailure(this, ErrorKind::BadInput, noticeTitle, QStringLiteral("请先选择一首诗词"), lcModes());
        return;
    }
    m_hint->hide();
    // The source title is derived from the page's <title>, and the grid is built from its body;
    // both replace any earlier poem's.
    m_sourceTitle = sourceTitleFromPageTitle(poemPageTitle(m_pageText));
    setStatus(QStringLiteral("【诗词名称】") + m_sourceTitle);
    m_grid = buildPoemGrid(poemPageBody(m_pageText));
    showGrid();
    m_tabs->setCurrentIndex(1);
    m_generateButton->setEnabled(true);
}

void PoetryWindow::showGrid()
{
    // Old cell widgets are deleted and both lists are emptied, so boxes and frames stay paired
    // index by index with m_grid.cells.
    qDeleteAll(m_cellBoxes);
    qDeleteAll(m_cellFrames);
    m_cellBoxes.clear();
    m_cellFrames.clear();
    const QRect box = m_templateBox->geometry();
    const QRect frame = m_templateFrame->geometry();
    for (const PoemGridCell &cell : m_grid.cells) {
        auto *f = new QFrame(m_gridArea);
        // Each cell is the template moved 45 px per column and 30 px per row. For example, the
        // frame for row 2, column 3 starts at (17+135, 80+60) = (152, 140).
        f->setGeometry(frame.translated(45 * cell.column, 30 * cell.row));
        f->setStyleSheet(m_templateFrame->styleSheet());
        // The frame stays hidden until nameSelected lights that cell.
        f->hide();
        auto *b = new QCheckBox(cell.character, m_gridArea);
        b->setObjectName(QStringLiteral("字格_%1_%2").arg(cell.row).arg(cell.column));
        b->setGeometry(box.translated(45 * cell.column, 30 * cell.row));
        b->setChecked(cell.ticked);
        // Disabled cells keep the tick their grid cell came with, and setAllTicks leaves them
        // alone.
        b->setEnabled(cell.enabled);
        if (!cell.enabled)
            b->setToolTip(QStringLiteral("此字没有康熙笔画，不能评分"));
        b->setAutoFillBackground(true);
        b->show();
        m_cellBoxes.append(b);
        m_cellFrames.append(f);
    }
}

// Copies the grid and takes each tick from the box made for it in the same position; cells beyond
// the box list keep their stored tick.
QList<PoemGridCell> PoetryWindow::gridCells() const
{
    QList<PoemGridCell> cells = m_grid.cells;
    for (int i = 0; i < cells.size() && i < m_cellBoxes.size(); ++i)
        cells[i].ticked = m_cellBoxes[i]->isChecked();
    return cells;
}

void PoetryWindow::setAllTicks(bool ticked)
{
    // Only enabled boxes change; disabled characters keep their state.
    for (QCheckBox *b : std::as_const(m_cellBoxes)) {
        if (b->isEnabled())
            b->setChecked(ticked);
    }
}

void PoetryWindow::generate()
{
    // Only the ticked characters take part; with none ticked nothing is generated.
    const QStringList chars = tickedCharacters(gridCells());
    if (chars.isEmpty()) {
        showFailure(this, ErrorKind::BadInput, noticeTitle, QStringLiteral("请在左边诗词中勾选允许用于取名的字"),
                    lcModes());
        return;
    }
    m_generateButton->setEnabled(false);
    m_generating = true;
    showBusy(QStringLiteral("正在生成,请稍等...."));
    m_names.clear();
    m_minScore = 0;
    m_nameModel->setRows({});
    const int n = int(chars.size());
    // The counter is shared between the worker and the progress timer, so it is atomic.
    auto counter = std::make_shared<std::atomic_int>(0);
    auto result = std::make_shared<QList<PoemNameRow>>();
    const QString surname = m_setup.surname;
    const QString text = m_grid.cleanedText;
    const QString source = m_sourceTitle;
    const bool sameLine = m_sameLineBox->isChecked();
    auto *progress = new QTimer(this);
    progress->setInterval(50);
    connect(progress, &QTimer::timeout, this, [this, counter, n] {
        // The title shows progress against n*n, e.g. 12 ticked characters count toward 144.
        setWindowTitle(QString::number(counter->load()) + QLatin1Char('/') + QString::number(n * n));
    });
    progress->start();
    // The worker captures copies of the surname, characters, text and option, so it reads no
    // window member while it runs.
    const auto work = [=] {
        *result = generatePoemNames(surname, chars, text, sameLine, [counter](int c, int) { counter->store(c); });
    };
    // On completion the progress timer is stopped and deleted, and the results, poem text and
    // source title are taken over.
    runInBackground(this, work, [=, this] {
        progress->stop();
        progress->deleteLater();
        setWindowTitle(QStringLiteral("处理中.请稍等..."));
        // The kept source and poem text tie these names to the poem they came from; the pick list
        // and tooltips use them even after another poem is chosen.
        m_names = *result;
        m_keptPoemText = text;
        showNameRows();
        setWindowTitle(QStringLiteral("生成完成！") + QString::number(m_names.size()) + QStringLiteral("个名字"));
        m_generateButton->setEnabled(true);
        m_exportButton->setEnabled(true);
        m_keptSourceTitle = source;
        m_keptPoemText = text;
        // m_generating must be false before nameSelected, which does nothing while it is set.
        m_generating = false;
        hideBusy();
        nameSelected();
        if (!isBusy())
            emit idle();
    });
}

void PoetryWindow::nameSelected()
{
    if (m_generating)
        return;
    // With no valid current row, -1 makes cell return empty, which disables both buttons and
    // clears the highlights.
    const int row = m_nameView->currentIndex().isValid() ? m_nameView->currentIndex().row() : -1;
    const QString full = m_nameModel->cell(row, 1);
    m_addButton->setEnabled(!full.isEmpty());
    m_searchButton->setEnabled(!full.isEmpty());
    m_addButton->setText(full.isEmpty() ? QStringLiteral("⑦ 加入自选列表")
                                        : QStringLiteral("⑦ 加入自选列表[") + full + QLatin1Char(']'));
    m_searchButton->setText(full.isEmpty() ? QStringLiteral("百度搜一下")
                                           : QStringLiteral("百度搜一下[") + full + QLatin1Char(']'));
    // Only the given name's characters light up: the surname is not taken from the poem.
    const QString given = full.isEmpty() ? QString() : full.right(2);
    // A cell lights when its character appears in the given name. For example, the given name "明月"
    // lights every 明 and every 月 in the grid, including repeats.
    for (int i = 0; i < m_cellBoxes.size(); ++i) {
        const bool lit = !given.isEmpty() && given.contains(m_cellBoxes[i]->text());
        m_cellFrames[i]->setVisible(lit);
        m_cellBoxes[i]->setStyleSheet(QStringLiteral("QCheckBox { background: ") +
                                      (lit ? highlightColour : cellColour) + QStringLiteral("; }"));
        m_cellBoxes[i]->setProperty("highlighted", lit);
    }
}

void PoetryWindow::addToPickList()
{
    // The current row's name in column 1 is the one added; an empty name means nothing is
    // selected.
    const int row = m_nameView->currentIndex().row();
    const QString full = m_nameModel->cell(row, 1);
    if (full.isEmpty())
        return;
    m_addButton->setEnabled(false);
    // The favourites file is chosen by data directory, surname and sex, and passed to the
    // database's add alongside the pick.
    FavouritesFile favourites(FavouritesFile::pathFor(m_setup.dataDirectory, m_setup.surname, m_setup.boy));
    const PoemPickAdd r =
        m_picks->add(m_setup.surname, full, m_nameModel->cell(row, 5), m_keptSourceTitle, m_keptPoemText, &favourites);
    setWindowTitle(r.caption);
    prompts().information(this, noticeTitle, r.message);
    // The list is reloaded only when the pick was added; the message is shown in every case.
    if (r.added)
        reloadPickList();
    m_addButton->setEnabled(true);
}

void PoetryWindow::webSearch()
{
    const QString full = m_nameModel->cell(m_nameView->currentIndex().row(), 1);
    if (full.isEmpty())
        return;
    // The query carries the program name plus a fixed phrase as bs and the full name as wd, each
    // URL-encoded.
    desktop::openInBrowser(QStringLiteral("https://www.baidu.com/s?bs=") +
                           OnlineQuery::urlEncodeBytes(programName() + QStringLiteral("诗词取名")) +
                           QStringLiteral("&f=8&wd=") + OnlineQuery::urlEncodeBytes(full));
}

QList<PoemNameRow> PoetryWindow::shownNames() const
{
    QList<PoemNameRow> shown;
    // Keeps the names scoring at least m_minScore, in their generated order.
    for (const PoemNameRow &r : m_names) {
        if (r.score >= m_minScore)
            shown.append(r);
    }
    return shown;
}

void PoetryWindow::showNameRows()
{
    QList<QStringList> rows;
    QStringList tips;
    const QList<PoemNameRow> shown = shownNames();
    rows.reserve(shown.size());
    for (const PoemNameRow &r : shown) {
        rows.append({QString::number(r.number), r.name, r.elements, r.grids, r.talents, QString::number(r.score)});
        // Each row's tooltip is an excerpt of the kept poem around the name's last two characters.
        tips.append(poemExcerpt(m_keptPoemText, r.name.right(2)));
    }
    m_nameModel->setRows(std::move(rows), std::move(tips));
}

void PoetryWindow::filterNames()
{
    if (m_names.isEmpty()) {
        showFailure(this, ErrorKind::BadInput, noticeTitle, QStringLiteral("请先生成名字，再按评分筛选"), lcModes());
        return;
    }
    // The prompt starts at the current minimum, or at 90 when no filter is set.
    QString text = QString::number(m_minScore > 0 ? m_minScore : 90);
    if (!prompts().input(this, QStringLiteral("筛选"), QStringLiteral("只显示评分不低于多少分的名字？（0 显示全部）"),
                         &text))
        return;
    bool ok = false;
    const int minimum = text.trimmed().toInt(&ok);
    // Only whole numbers from 0 to 100 are accepted; anything else leaves the filter unchanged.
    if (!ok || minimum < 0 || minimum > 100) {
        showFailure(this, ErrorKind::BadInput, noticeTitle, QStringLiteral("请输入0到100之间的分数"), lcModes());
        return;
    }
    m_minScore = minimum;
    showNameRows();
    // nameSelected brings the buttons and highlights in line with the new current row after the
    // reset.
    nameSelected();
    setWindowTitle(QStringLiteral("筛选后") + QString::number(m_nameModel->rowCount()) + QStringLiteral("个名字（共") +
                   QString::number(m_names.size()) + QStringLiteral("个）"));
}

void PoetryWindow::exportNames()
{
    m_exportButton->setEnabled(false);
    // The export always goes to temp.txt under dataRoot, overwriting any earlier export.
    const QString path = m_setup.dataRoot + QStringLiteral("temp.txt");
    // Only the names that pass the current filter are exported.
    if (const Result<void> written = writeGbkFile(path, poemNamesExportText(shownNames())); written)
        desktop::announceWrittenFile(this, path, QStringLiteral("名字列表"));
    else
        showFailure(this, written.error(), noticeTitle, lcModes());
    m_exportButton->setEnabled(true);
}

void PoetryWindow::reloadPickList()
{
    m_pickView->setEnabled(false);
    QList<QStringList> rows;
    // Each pick fills seven cells: label, name, score, source, excerpt, a double-click hint when
    // there is a name, and the hidden id.
    for (const PoemPickRow &r : m_picks->load(m_setup.surname))
        rows.append({r.label, r.name, r.score, r.source, r.excerpt,
                     r.name.isEmpty() ? QString() : QStringLiteral("▽双击查看"), r.id});
    m_pickModel->setRows(std::move(rows));
    m_pickView->setEnabled(true);
    // The delete and review buttons follow whether a row is still current after the reload.
    pickSelectionChanged();
}

void PoetryWindow::pickSelectionChanged()
{
    const bool selected = m_pickView->currentIndex().isValid();
    m_deleteButton->setEnabled(selected);
    m_reviewButton->setEnabled(selected);
}

void PoetryWindow::showPickSource()
{
    // The id comes from hidden column 6; a missing or non-numeric id gives 0 and nothing is shown.
    const int id = m_pickModel->cell(m_pickView->currentIndex().row(), 6).toInt();
    QString name, source, text;
    if (id <= 0 || !m_picks->row(id, &name, &source, &text))
        return;
    const QString path = m_setup.dataDirectory + QStringLiteral("shici.htm");
    if (const Result<void> written = writeGbkFile(path, poemPickSourcePage(name, source, text)); written)
        PageViewer::open(this, name + QStringLiteral("的诗词来源"), path);
    else
        showFailure(this, written.error(), noticeTitle, lcModes());
}

void PoetryWindow::reviewPick()
{
    const QString full = m_pickModel->cell(m_pickView->currentIndex().row(), 1);
    if (full.isEmpty())
        return;
    // The given name is everything after the surname, e.g. surname "欧阳" and name "欧阳明月" give "明月".
    // The naming page instead takes the last two characters.
    const QString given = full.mid(m_setup.surname.size());
    openNameScoringWindow(this, ScoreRequest{m_setup.surname, given, 0, 0, 0});
}

void PoetryWindow::deletePick()
{
    const int row = m_pickView->currentIndex().row();
    const QString name = m_pickModel->cell(row, 1);
    if (name.isEmpty())
        return;
    if (!prompts().question(this, QStringLiteral("询问"), QStringLiteral("是否删除 ") + name + QLatin1Char('?')))
        return;
    // The favourites entry is removed first. A failure there is reported, but the database row is
    // still removed.
    if (const auto removed =
            FavouritesFile(FavouritesFile::pathFor(m_setup.dataDirectory, m_setup.surname, m_setup.boy)).remove(name);
        !removed)
        showFailure(this, removed.error(), noticeTitle, lcModes());
    if (const Result<void> removed = m_picks->remove(m_pickModel->cell(row, 6).toInt()); !removed) {
        Error error = removed.error();
        error.message = QStringLiteral("删除失败 [") + name + QStringLiteral("] ") + errorText(error);
        showFailure(this, error, noticeTitle, lcModes());
    }
    reloadPickList();
}

void PoetryWindow::clearPicks()
{
    if (!prompts().question(this, QStringLiteral("询问"), QStringLiteral("是否删除以上所有名字?")))
        return;
    // Only the current surname's picks are cleared.
    if (const Result<void> cleared = m_picks->clear(m_setup.surname); !cleared) {
        Error error = cleared.error();
        error.message = QStringLiteral("清空失败 ") + errorText(error);
        showFailure(this, error, noticeTitle, lcModes());
    }
    reloadPickList();
}

void PoetryWindow::exportPicks()
{
    m_pickExportButton->setEnabled(false);
    // The answer to the question chooses a detailed export or names only.
    const bool details =
        prompts().question(this, QStringLiteral("询问"), QStringLiteral("是否同时导出名字和相关信息?"));
    QList<PoemPickRow> rows = m_picks->load(m_setup.surname);
    const QString path = m_setup.dataRoot + QStringLiteral("temp.txt");
    if (const Result<void> written = writeGbkFile(path, poemPickExportText(rows, details)); written)
        desktop::announceWrittenFile(this, path, QStringLiteral("收藏的名字"));
    else
        showFailure(this, written.error(), noticeTitle, lcModes());
    m_pickExportButton->setEnabled(true);
}

PoetryWindow *openPoetryWindow(PoetryWindowSetup setup, QWidget *owner)
{
    // The surname is cleaned and checked before any window exists; a problem is shown and nullptr
    // is returned.
    setup.surname = cleanNamePart(setup.surname);
    if (const QString problem = surnameProblem(setup.surname); !problem.isEmpty()) {
        showFailure(owner, ErrorKind::BadInput, QStringLiteral("提示"), problem, lcModes());
        return nullptr;
    }
    auto *w = new PoetryWindow(std::move(setup), owner);
    // Although owned by the caller, the window is its own top-level window and is deleted when
    // closed.
    w->setWindowFlag(Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

} // namespace lumio
