// The pages of the main window's page stack and the controls they hold; their behaviour lives with the features.
#include "app/MainWindow.h"
#include "base/FormBuilderGui.h"

#include "tools/FunToolsPage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace lumio {
namespace {

using namespace form;

// A list view over the eight columns of the results list; the owning feature replaces the model.
QTableView *resultTable(const QString &name)
{
    static const QStringList headers = {
        QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("简体笔画"), QStringLiteral("康熙笔画"),
        QStringLiteral("五行"), QStringLiteral("五格"), QStringLiteral("三才"),     QStringLiteral("评分(双击查看)")};
    static const int widths[] = {55, 80, 80, 80, 75, 100, 75, 120};
    auto *view = named(new QTableView, name);
    auto *model = new QStandardItemModel(0, int(headers.size()), view);
    model->setHorizontalHeaderLabels(headers);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < int(headers.size()); ++c)
        view->setColumnWidth(c, widths[c]);
    return view;
}

} // namespace

void MainWindow::buildPages()
{
    m_pages = named(new QStackedWidget, QStringLiteral("高级选择夹1"));
    m_pages->addWidget(named(buildStartPage(), QStringLiteral("startPage")));
    m_pages->addWidget(named(buildClassicPage(), QStringLiteral("classicPage")));
    m_pages->addWidget(named(new QWidget, QStringLiteral("baziPage")));
    m_pages->addWidget(named(buildScoringPage(), QStringLiteral("scoringPage")));
    m_pages->addWidget(named(buildHighScorePage(), QStringLiteral("highScorePage")));
    m_funTools = named(new FunToolsPage, QStringLiteral("funToolsPage"));
    m_pages->addWidget(m_funTools);
    m_pages->addWidget(named(buildCombinationPage(), QStringLiteral("combinationPage")));

    // The run progress sits below the pages, shared by the classic and the numerology runs.
    QProgressBar *progress = m_controls.progress = named(new QProgressBar, QStringLiteral("进度条2"));
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    progress->setMaximumHeight(14);
    progress->hide();

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pages, 1);
    layout->addWidget(progress);
    setCentralWidget(central);
}

QWidget *MainWindow::buildStartPage()
{
    auto *surnameGroup = named(new QGroupBox(QStringLiteral("宝宝姓氏")), QStringLiteral("分组框_宝宝姓氏"));
    m_surname = named(new QLineEdit, QStringLiteral("姓式编辑框"));
    m_surname->setMaximumWidth(110);
    surnameGroup->setLayout(row({m_surname}, false));

    auto *genderGroup = named(new QGroupBox(QStringLiteral("宝宝性别")), QStringLiteral("分组框_宝宝性别"));
    m_boy = named(new QRadioButton(QStringLiteral("男")), QStringLiteral("单选框男"));
    m_girl = named(new QRadioButton(QStringLiteral("女")), QStringLiteral("单选框女"));
    auto *genders = new QButtonGroup(genderGroup);
    genders->addButton(m_boy);
    genders->addButton(m_girl);
    m_boy->setChecked(true);
    genderGroup->setLayout(row({m_boy, m_girl}, false));

    auto *lengthGroup = named(new QGroupBox(QStringLiteral("名字个数")), QStringLiteral("分组框_名字个数"));
    m_length = m_controls.length =
        textList(QStringLiteral("组合框个数"), {QStringLiteral("二字"), QStringLiteral("三字")});
    m_length->setCurrentIndex(1);
    m_marker = label(QStringLiteral("▼"), QStringLiteral("透明标签68"));
    m_marker->setCursor(Qt::PointingHandCursor);
    m_marker->setToolTip(QStringLiteral("设置辈份字"));
    // Drawn raised so that it reads as a button.
    m_marker->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_marker->setLineWidth(1);
    m_marker->setAlignment(Qt::AlignCenter);
    m_marker->setMinimumWidth(m_marker->fontMetrics().horizontalAdvance(QStringLiteral("▼")) + 10);
    // Kept in step with the length list; only they are stored.
    m_twoChars = named(new QRadioButton(QStringLiteral("二字")), QStringLiteral("单选框二字"));
    m_threeChars = named(new QRadioButton(QStringLiteral("三字")), QStringLiteral("单选框三字"));
    auto *lengths = new QButtonGroup(lengthGroup);
    lengths->addButton(m_twoChars);
    lengths->addButton(m_threeChars);
    m_threeChars->setChecked(true);
    m_twoChars->hide();
    m_threeChars->hide();
    auto *lengthRow = row({m_length, m_marker, m_twoChars, m_threeChars}, false);
    lengthGroup->setLayout(lengthRow);

    auto *birthGroup = named(new QGroupBox(QStringLiteral("宝宝生日")), QStringLiteral("分组框_宝宝生日"));
    m_birthKind =
        textList(QStringLiteral("组合框9"), {QStringLiteral("生日"), QStringLiteral("预产期"), QStringLiteral("未知")});
    m_year = numberList(QStringLiteral("组合框_年"), 1970, 2030);
    m_month = numberList(QStringLiteral("组合框_月"), 1, 12);
    m_day = numberList(QStringLiteral("组合框_日"), 1, 31);
    m_hour = numberList(QStringLiteral("组合框_时"), 0, 23);
    m_hour->addItem(QStringLiteral("未知"));
    m_controls.birthSelectors = {m_year, m_month, m_day, m_hour};
    m_minute = named(new QComboBox, QStringLiteral("组合框_分"));
    for (int i = 0; i < 60; ++i)
        m_minute->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    birthGroup->setLayout(
        row({m_birthKind, m_year, label(QStringLiteral("年")), m_month, label(QStringLiteral("月")), m_day,
             label(QStringLiteral("日")), m_hour, label(QStringLiteral("时")), m_minute, label(QStringLiteral("分"))}));

    auto *inputs = new QGridLayout;
    inputs->addWidget(surnameGroup, 0, 0);
    inputs->addWidget(genderGroup, 0, 1);
    inputs->addWidget(lengthGroup, 0, 2);
    inputs->addWidget(birthGroup, 1, 0, 1, 3);
    inputs->setColumnStretch(3, 1);

    auto *intro = named(new QGroupBox(QStringLiteral("软件介绍")), QStringLiteral("外形框1"));
    auto *introLayout = new QVBoxLayout(intro);
    introLayout->addWidget(note(QStringLiteral(
        "输入宝宝的姓氏、性别和名字个数，选好取名模式后点“生成”。经典模式从精选的名字里随机挑选，好听为主；"
        "高分模式按姓名学的五格数理给每个名字评分，只留下高分的名字；诗词模式从古诗词里选字；组合模式把您自己"
        "输入的字两两组合。出生日期用于生辰八字分析和名字评分。")));
    const struct
    {
        const char16_t *name;
        const char16_t *text;
        const char16_t *path;
    } tutorials[] = {
        {u"透明标签75", u"【经典模式】详细取名教程>>", u"/help1/"},
        {u"透明标签76", u"【高分模式】详细取名教程>>", u"/help2/"},
        {u"透明标签77", u"【诗词模式】详细取名教程>>", u"/help3/"},
    };
    auto *links = new QHBoxLayout;
    for (const auto &t : tutorials) {
        QLabel *link = label(QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(QString::fromUtf16(t.path), QString::fromUtf16(t.text).toHtmlEscaped()),
                             QString::fromUtf16(t.name));
        connect(link, &QLabel::linkActivated, this, [this](const QString &path) { openContentPage(path); });
        links->addWidget(link);
    }
    links->addStretch(1);
    introLayout->addLayout(links);
    introLayout->addStretch(1);

    m_modes = new QButtonGroup(this);
    auto *modes = new QGridLayout;
    const char16_t *modeNames[][2] = {{u"单选框7", u"经典模式"}, {u"单选框8", u"高分模式"},
                                      {u"单选框9", u"诗词模式"}, {u"单选框10", u"组合模式"},
                                      {u"单选框11", u"起小名"},  {u"单选框12", u"起英文名"}};
    for (int i = 0; i < 6; ++i) {
        auto *radio = named(new QRadioButton(QString::fromUtf16(modeNames[i][1])), QString::fromUtf16(modeNames[i][0]));
        m_modes->addButton(radio, i);
        modes->addWidget(radio, i / 3, i % 3);
    }
    m_modes->button(0)->setChecked(true);

    m_startButton = button(QStringLiteral("生成按钮OLD"), QStringLiteral("生成"));
    m_startButton->setEnabled(false);
    m_startButton->setMinimumSize(110, 44);
    QFont big = m_startButton->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_startButton->setFont(big);

    auto *bottom = new QHBoxLayout;
    bottom->addLayout(modes);
    bottom->addStretch(1);
    bottom->addWidget(m_startButton, 0, Qt::AlignBottom);

    auto *layout = new QVBoxLayout;
    layout->addLayout(inputs);
    layout->addWidget(intro, 1);
    layout->addLayout(bottom);
    return pageWith(layout);
}

QWidget *MainWindow::buildClassicPage()
{
    auto *frame = named(new QGroupBox(QStringLiteral("经典模式生成的名字")), QStringLiteral("外形框7"));
    auto *frameLayout = new QVBoxLayout(frame);
    m_controls.classicNames = textBox(QStringLiteral("编辑框2"));
    frameLayout->addWidget(m_controls.classicNames);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const std::pair<QPushButton **, std::array<const char16_t *, 2>> names[] = {
        {&m_controls.surnameOrigin, {u"按钮20", u"姓氏起源"}},
        {&m_controls.attributes, {u"按钮8", u"查看各名字属性"}},
        {&m_controls.classicFilter, {u"按钮5", u"从结果里筛选"}},
        {&m_controls.superFilter, {u"按钮22", u"没有选到满意的名字？再给你100万个选择！"}}};
    for (const auto &[slot, n] : names) {
        QPushButton *b = *slot = button(QString::fromUtf16(n[0]), QString::fromUtf16(n[1]));
        b->hide(); // shown when a classic run has finished
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout;
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    return pageWith(layout);
}

QWidget *MainWindow::buildScoringPage()
{
    auto *person = named(new QGroupBox(QStringLiteral("名字评分")), QStringLiteral("分组框_名字评分"));
    auto *form = new QGridLayout(person);
    auto *surname = m_controls.scoringSurname = named(new QLineEdit, QStringLiteral("编辑框4"));
    auto *given = m_controls.scoringGivenName = named(new QLineEdit, QStringLiteral("编辑框5"));
    surname->setMaximumWidth(90);
    given->setMaximumWidth(90);
    form->addWidget(label(QStringLiteral("姓")), 0, 0);
    form->addWidget(surname, 0, 1);
    form->addWidget(label(QStringLiteral("名")), 0, 2);
    form->addWidget(given, 0, 3);
    form->addWidget(label(QStringLiteral("性别")), 0, 4);
    m_controls.scoringGender = textList(QStringLiteral("组合框1"), {QStringLiteral("男"), QStringLiteral("女")});
    form->addWidget(m_controls.scoringGender, 0, 5);
    form->addWidget(label(QStringLiteral("出生日期")), 1, 0);
    m_controls.scoringDate = {numberList(QStringLiteral("组合框2"), 1913, 2036),
                              numberList(QStringLiteral("组合框3"), 1, 12),
                              numberList(QStringLiteral("组合框4"), 1, 31)};
    form->addLayout(row({m_controls.scoringDate[0], label(QStringLiteral("年")), m_controls.scoringDate[1],
                         label(QStringLiteral("月")), m_controls.scoringDate[2], label(QStringLiteral("日"))}),
                    1, 1, 1, 5);
    form->addWidget(note(QStringLiteral("提示:输入姓和名后点“名字评分”,即可看到按姓名学五格数理给出的评分和详细解释。"),
                         QStringLiteral("透明标签35")),
                    2, 0, 1, 6);
    m_controls.scoreButton = button(QStringLiteral("按钮2"), QStringLiteral("名字评分"));
    form->addLayout(row({m_controls.scoreButton}), 3, 0, 1, 6);
    form->setColumnStretch(6, 1);

    auto *analyses = named(new QGroupBox(QStringLiteral("人物分析")), QStringLiteral("分组框_人物分析"));
    auto *analysisRow = new QHBoxLayout(analyses);
    const QString analysisNames[] = {QStringLiteral("人物分析"), QStringLiteral("事业分析"),
                                     QStringLiteral("其他分析")};
    for (size_t i = 0; i < 3; ++i)
        analysisRow->addWidget(m_controls.analyses[i] = button(analysisNames[i], analysisNames[i]));
    auto *busy = m_controls.analysisBusy = named(new QProgressBar, QStringLiteral("图片框进度条"));
    busy->setRange(0, 0);
    busy->setMaximumWidth(120);
    busy->hide();
    analysisRow->addWidget(busy);
    analysisRow->addStretch(1);

    auto *fortunes = named(new QGroupBox(QStringLiteral("星座运势")), QStringLiteral("分组框_星座运势"));
    auto *fortuneRow = new QHBoxLayout(fortunes);
    const QString horoscopes[] = {QStringLiteral("今日运势"), QStringLiteral("明日运势"), QStringLiteral("本周运势"),
                                  QStringLiteral("本月运势")};
    for (size_t i = 0; i < 4; ++i)
        fortuneRow->addWidget(m_controls.horoscopes[i] = button(horoscopes[i], horoscopes[i]));
    fortuneRow->addStretch(1);

    auto *layout = new QVBoxLayout;
    layout->addWidget(person);
    layout->addWidget(analyses);
    layout->addWidget(fortunes);
    layout->addStretch(1);
    return pageWith(layout);
}

QWidget *MainWindow::buildHighScorePage()
{
    m_resultView = resultTable(QStringLiteral("超级列表框1"));
    m_controls.generate = button(QStringLiteral("生成按钮"), QStringLiteral("生成"));
    m_controls.generate->setEnabled(false);
    QPushButton *exportButton = m_controls.exportNames = button(QStringLiteral("导出按钮"), QStringLiteral("导出名字"));
    QPushButton *filterButton = m_controls.filter = button(QStringLiteral("筛选按钮"), QStringLiteral("从结果里筛选"));
    exportButton->hide(); // until a run ends or pauses
    filterButton->hide();

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(
        label(QStringLiteral("高分模式只生成评分高的名字,分数低的自动过滤不显示"), QStringLiteral("透明标签48")));
    bottom->addStretch(1);
    bottom->addWidget(filterButton);
    bottom->addWidget(exportButton);
    bottom->addWidget(m_controls.generate);

    auto *layout = new QVBoxLayout;
    layout->addWidget(m_resultView, 1);
    layout->addLayout(bottom);
    return pageWith(layout);
}

QWidget *MainWindow::buildCombinationPage()
{
    QPushButton *exportButton = m_controls.combinationExport =
        button(QStringLiteral("导出按钮zh"), QStringLiteral("导出名字"));
    exportButton->hide(); // shown when a run has finished
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(
        label(QStringLiteral("比如您输入'天佑诚'，将组合成天佑、天诚、诚佑等9个名字"), QStringLiteral("透明标签70")));
    bottom->addStretch(1);
    bottom->addWidget(exportButton);
    m_controls.combinationGenerate = button(QStringLiteral("生成按钮zh"), QStringLiteral("输入自定义汉字"));
    bottom->addWidget(m_controls.combinationGenerate);

    m_combinationView = resultTable(QStringLiteral("超级列表框2"));
    auto *layout = new QVBoxLayout;
    layout->addWidget(m_combinationView, 1);
    layout->addLayout(bottom);
    return pageWith(layout);
}

} // namespace lumio
