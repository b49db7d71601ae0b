// The pages of the main window's page stack and the controls they hold; their behaviour lives with the features.
#include "app/MainWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace lumio {
namespace {

template <class W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QPushButton *button(const QString &name, const QString &caption)
{
    return named(new QPushButton(caption), name);
}

QLabel *label(const QString &text, const QString &name = {})
{
    auto *l = new QLabel(text);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QLabel *note(const QString &text, const QString &name = {})
{
    QLabel *l = label(text, name);
    l->setWordWrap(true);
    return l;
}

QComboBox *numberList(const QString &name, int from, int to)
{
    auto *box = named(new QComboBox, name);
    for (int i = from; i <= to; ++i)
        box->addItem(QString::number(i));
    return box;
}

QComboBox *textList(const QString &name, const QStringList &items)
{
    auto *box = named(new QComboBox, name);
    box->addItems(items);
    return box;
}

QPlainTextEdit *textBox(const QString &name, bool readOnly = true)
{
    auto *box = named(new QPlainTextEdit, name);
    box->setReadOnly(readOnly);
    return box;
}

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

QHBoxLayout *row(std::initializer_list<QWidget *> widgets, bool stretchAtEnd = true)
{
    auto *layout = new QHBoxLayout;
    for (QWidget *w : widgets)
        layout->addWidget(w);
    if (stretchAtEnd)
        layout->addStretch(1);
    return layout;
}

QWidget *pageWith(QLayout *layout)
{
    auto *page = new QWidget;
    page->setLayout(layout);
    return page;
}

QStringList twoHourPeriods()
{
    return {QStringLiteral("01-03[丑时]"), QStringLiteral("03-05[寅时]"), QStringLiteral("05-07[卯时]"),
            QStringLiteral("07-09[辰时]"), QStringLiteral("09-11[巳时]"), QStringLiteral("11-13[午时]"),
            QStringLiteral("13-15[未时]"), QStringLiteral("15-17[申时]"), QStringLiteral("17-19[酉时]"),
            QStringLiteral("19-21[戌时]"), QStringLiteral("21-23[亥时]")};
}

const QString kCharacterQueryHint =
    QStringLiteral("请输入要查询的文字(最多同时输入100个文字,比如可输入多个名字,查询其属性)");

} // namespace

void MainWindow::buildPages()
{
    m_pages = named(new QStackedWidget, QStringLiteral("高级选择夹1"));
    m_pages->addWidget(named(buildStartPage(), QStringLiteral("startPage")));
    m_pages->addWidget(named(buildClassicPage(), QStringLiteral("classicPage")));
    m_pages->addWidget(named(new QWidget, QStringLiteral("baziPage")));
    m_pages->addWidget(named(buildScoringPage(), QStringLiteral("scoringPage")));
    m_pages->addWidget(named(buildHighScorePage(), QStringLiteral("highScorePage")));
    m_pages->addWidget(named(buildFunToolsPage(), QStringLiteral("funToolsPage")));
    m_pages->addWidget(named(buildCombinationPage(), QStringLiteral("combinationPage")));

    // The run progress sits below the pages, shared by the classic and the numerology runs.
    m_progress = named(new QProgressBar, QStringLiteral("进度条2"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(14);
    m_progress->hide();

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_progress);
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
    m_length = textList(QStringLiteral("组合框个数"), {QStringLiteral("二字"), QStringLiteral("三字")});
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
    frameLayout->addWidget(textBox(QStringLiteral("编辑框2")));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const char16_t *names[][2] = {{u"按钮20", u"姓氏起源"},
                                  {u"按钮8", u"查看各名字属性"},
                                  {u"按钮5", u"从结果里筛选"},
                                  {u"按钮22", u"没有选到满意的名字？再给你100万个选择！"}};
    for (const auto &n : names) {
        QPushButton *b = button(QString::fromUtf16(n[0]), QString::fromUtf16(n[1]));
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
    auto *surname = named(new QLineEdit, QStringLiteral("编辑框4"));
    auto *given = named(new QLineEdit, QStringLiteral("编辑框5"));
    surname->setMaximumWidth(90);
    given->setMaximumWidth(90);
    form->addWidget(label(QStringLiteral("姓")), 0, 0);
    form->addWidget(surname, 0, 1);
    form->addWidget(label(QStringLiteral("名")), 0, 2);
    form->addWidget(given, 0, 3);
    form->addWidget(label(QStringLiteral("性别")), 0, 4);
    form->addWidget(textList(QStringLiteral("组合框1"), {QStringLiteral("男"), QStringLiteral("女")}), 0, 5);
    form->addWidget(label(QStringLiteral("出生日期")), 1, 0);
    form->addLayout(row({numberList(QStringLiteral("组合框2"), 1913, 2036), label(QStringLiteral("年")),
                         numberList(QStringLiteral("组合框3"), 1, 12), label(QStringLiteral("月")),
                         numberList(QStringLiteral("组合框4"), 1, 31), label(QStringLiteral("日"))}),
                    1, 1, 1, 5);
    form->addWidget(note(QStringLiteral("提示:输入姓和名后点“名字评分”,即可看到按姓名学五格数理给出的评分和详细解释。"),
                         QStringLiteral("透明标签35")),
                    2, 0, 1, 6);
    form->addLayout(row({button(QStringLiteral("按钮2"), QStringLiteral("名字评分"))}), 3, 0, 1, 6);
    form->setColumnStretch(6, 1);

    auto *analyses = named(new QGroupBox(QStringLiteral("人物分析")), QStringLiteral("分组框_人物分析"));
    auto *analysisRow = new QHBoxLayout(analyses);
    for (const QString &caption : {QStringLiteral("人物分析"), QStringLiteral("事业分析"), QStringLiteral("其他分析")})
        analysisRow->addWidget(button(caption, caption));
    auto *busy = named(new QProgressBar, QStringLiteral("图片框进度条"));
    busy->setRange(0, 0);
    busy->setMaximumWidth(120);
    busy->hide();
    analysisRow->addWidget(busy);
    analysisRow->addStretch(1);

    auto *fortunes = named(new QGroupBox(QStringLiteral("星座运势")), QStringLiteral("分组框_星座运势"));
    auto *fortuneRow = new QHBoxLayout(fortunes);
    for (const QString &caption : {QStringLiteral("今日运势"), QStringLiteral("明日运势"), QStringLiteral("本周运势"),
                                   QStringLiteral("本月运势")})
        fortuneRow->addWidget(button(caption, caption));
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
    m_generateButton = button(QStringLiteral("生成按钮"), QStringLiteral("生成"));
    m_generateButton->setEnabled(false);
    QPushButton *exportButton = button(QStringLiteral("导出按钮"), QStringLiteral("导出名字"));
    QPushButton *filterButton = button(QStringLiteral("筛选按钮"), QStringLiteral("从结果里筛选"));
    exportButton->hide(); // until a run ends or pauses
    filterButton->hide();

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(
        label(QStringLiteral("高分模式只生成评分高的名字,分数低的自动过滤不显示"), QStringLiteral("透明标签48")));
    bottom->addStretch(1);
    bottom->addWidget(filterButton);
    bottom->addWidget(exportButton);
    bottom->addWidget(m_generateButton);

    auto *layout = new QVBoxLayout;
    layout->addWidget(m_resultView, 1);
    layout->addLayout(bottom);
    return pageWith(layout);
}

QWidget *MainWindow::buildCombinationPage()
{
    QPushButton *exportButton = button(QStringLiteral("导出按钮zh"), QStringLiteral("导出名字"));
    exportButton->hide(); // shown when a run has finished
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(
        label(QStringLiteral("比如您输入'天佑诚'，将组合成天佑、天诚、诚佑等9个名字"), QStringLiteral("透明标签70")));
    bottom->addStretch(1);
    bottom->addWidget(exportButton);
    bottom->addWidget(button(QStringLiteral("生成按钮zh"), QStringLiteral("输入自定义汉字")));

    auto *layout = new QVBoxLayout;
    layout->addWidget(resultTable(QStringLiteral("超级列表框2")), 1);
    layout->addLayout(bottom);
    return pageWith(layout);
}

QWidget *MainWindow::buildFunToolsPage()
{
    static const char16_t *items[] = {
        u"黄道吉日",           u"节日大全",           u"生男生女",           u"血型配对",      u"手机吉凶",
        u"2012年十二生肖运程", u"十二生肖纪年对照表", u"民俗预测",           u"运势分析",      u"英文名分析",
        u"星座查询与分析",     u"查询汉字的五行属性", u"查询汉字康熙笔画数", u"宝宝年龄计算器"};
    m_rollUp = named(new QListWidget, QStringLiteral("卷帘式菜单1"));
    for (const char16_t *item : items)
        m_rollUp->addItem(QString::fromUtf16(item));
    m_rollUp->setFixedWidth(150);
    m_rollUp->setSpacing(1);

    m_funPages = named(new QStackedWidget, QStringLiteral("高级选择夹2"));

    // 0 黄道吉日, 1 节日大全
    {
        // The rule works for every year of the calendar tables: the user picks the year.
        auto *year = named(new QSpinBox, QStringLiteral("黄道吉日年份"));
        year->setRange(1902, 2048);
        year->setSuffix(QStringLiteral("年"));
        auto *layout = new QVBoxLayout;
        layout->addLayout(row({label(QStringLiteral("年份")), year}));
        layout->addWidget(textBox(QStringLiteral("编辑框6")), 1);
        m_funPages->addWidget(pageWith(layout));
    }
    m_funPages->addWidget(pageWith(new QVBoxLayout));
    m_funPages->widget(1)->layout()->addWidget(textBox(QStringLiteral("编辑框7")));

    // 2 生男生女
    {
        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("母亲的姓"), named(new QLineEdit, QStringLiteral("编辑框9")));
        form->addRow(QStringLiteral("母亲的名"), named(new QLineEdit, QStringLiteral("编辑框10")));
        form->addRow(QStringLiteral("母亲年龄"), numberList(QStringLiteral("组合框7"), 18, 43));
        form->addRow(QStringLiteral("怀孕月份"), numberList(QStringLiteral("组合框8"), 1, 12));
        form->addRow(QString(), button(QStringLiteral("生男生女_查询"), QStringLiteral("查询")));
        auto *layout = new QVBoxLayout;
        layout->addWidget(note(QStringLiteral(
            "按民间“七七四十九”口诀，由母亲的年龄和怀孕月份推算宝宝的性别。民间说法，没有科学依据，仅供娱乐。")));
        layout->addLayout(form);
        layout->addStretch(1);
        m_funPages->addWidget(pageWith(layout));
    }
    // 3 血型配对
    {
        const QStringList types = {QStringLiteral("O"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB")};
        QComboBox *man = textList(QStringLiteral("组合框5"), types);
        QComboBox *woman = textList(QStringLiteral("组合框6"), types);
        man->setCurrentIndex(2);
        woman->setCurrentIndex(2);
        auto *layout = new QVBoxLayout;
        layout->addLayout(row({label(QStringLiteral("男血型")), man, label(QStringLiteral("女血型")), woman,
                               button(QStringLiteral("按钮3"), QStringLiteral("查看"))}));
        layout->addWidget(textBox(QStringLiteral("编辑框8")), 1);
        layout->addWidget(label(QString(), QStringLiteral("标签_子女血型")));
        m_funPages->addWidget(pageWith(layout));
    }
    // 4 手机吉凶
    {
        auto *number = named(new QLineEdit, QStringLiteral("编辑框11"));
        number->setMaximumWidth(160);
        auto *layout = new QVBoxLayout;
        layout->addLayout(row({label(QStringLiteral("手机号码")), number,
                               button(QStringLiteral("手机吉凶_查询"), QStringLiteral("查询"))}));
        layout->addStretch(1);
        m_funPages->addWidget(pageWith(layout));
    }
    // 5 2012年十二生肖运程
    {
        auto *layout = new QVBoxLayout;
        layout->addWidget(label(QStringLiteral("介绍：下面是2012年（壬辰龙年）的十二生肖运程，按民间生肖冲合之说编写，"
                                               "说的是2012年，不是今年；仅供娱乐。"),
                                QStringLiteral("透明标签26")));
        layout->addLayout(row({named(new QComboBox, QStringLiteral("组合框12"))}));
        layout->addWidget(textBox(QStringLiteral("编辑框12")), 1);
        m_funPages->addWidget(pageWith(layout));
    }
    // 6 十二生肖纪年对照表: columns line up only in a fixed-width font
    {
        QPlainTextEdit *table = textBox(QStringLiteral("编辑框13"));
        table->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        table->setLineWrapMode(QPlainTextEdit::NoWrap);
        auto *layout = new QVBoxLayout;
        layout->addWidget(table);
        m_funPages->addWidget(pageWith(layout));
    }
    // 7 民俗预测
    {
        auto *grid = new QGridLayout;
        const char16_t *omens[][2] = {{u"面热预测", u"组合框10"},
                                      {u"心惊预测", u"组合框11"},
                                      {u"眼跳预测", u"组合框13"},
                                      {u"耳鸣预测", u"组合框14"}};
        for (int i = 0; i < 4; ++i) {
            const QString omen = QString::fromUtf16(omens[i][0]);
            auto *group = named(new QGroupBox(omen), QStringLiteral("分组框_") + omen);
            auto *line = new QHBoxLayout(group);
            line->addWidget(label(QStringLiteral("时间")));
            line->addWidget(textList(QString::fromUtf16(omens[i][1]), twoHourPeriods()));
            if (i >= 2) {
                // 眼跳 left is 单选框6, 耳鸣 left is 单选框3.
                auto *left = named(new QRadioButton(QStringLiteral("左")),
                                   i == 2 ? QStringLiteral("单选框6") : QStringLiteral("单选框3"));
                auto *right = named(new QRadioButton(QStringLiteral("右")), omen + QStringLiteral("_右"));
                auto *sides = new QButtonGroup(group);
                sides->addButton(left);
                sides->addButton(right);
                left->setChecked(true);
                line->addWidget(left);
                line->addWidget(right);
            }
            line->addStretch(1);
            line->addWidget(button(omen + QStringLiteral("_开始分析"), QStringLiteral("开始分析")));
            grid->addWidget(group, i, 0);
        }
        auto *layout = new QVBoxLayout;
        layout->addLayout(grid);
        layout->addStretch(1);
        m_funPages->addWidget(pageWith(layout));
    }
    // 8 运势分析
    {
        auto *layout = new QVBoxLayout;
        layout->addLayout(row({label(QStringLiteral("出生日期")), numberList(QStringLiteral("组合框15"), 1913, 2036),
                               label(QStringLiteral("年")), numberList(QStringLiteral("组合框16"), 1, 12),
                               label(QStringLiteral("月")), numberList(QStringLiteral("组合框17"), 1, 31),
                               label(QStringLiteral("日"))}));
        auto *grid = new QGridLayout;
        const QString kinds[] = {QStringLiteral("今日运势"), QStringLiteral("明日运势"), QStringLiteral("本周运势"),
                                 QStringLiteral("本月运势")};
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(label(kinds[i]), i, 0);
            grid->addWidget(button(QStringLiteral("运势分析_") + kinds[i], QStringLiteral("测算")), i, 1);
        }
        grid->setColumnStretch(2, 1);
        layout->addLayout(grid);
        layout->addStretch(1);
        m_funPages->addWidget(pageWith(layout));
    }
    // 9 英文名分析
    {
        auto *name = named(new QLineEdit, QStringLiteral("编辑框3"));
        name->setMaximumWidth(200);
        auto *layout = new QVBoxLayout;
        layout->addWidget(note(QStringLiteral(
            "小小一个英文名里头包含着很多千丝万缕的关系，每一个英文名都是一个独立的灵数，这个灵数将对你的个性,你的职业"
            "起着微妙的影响关系。想知道你的英文名灵数，马上测算下吧。")));
        layout->addLayout(row({label(QStringLiteral("请输入你的英文名")), name,
                               button(QStringLiteral("按钮19"), QStringLiteral("分析"))}));
        layout->addStretch(1);
        m_funPages->addWidget(pageWith(layout));
    }
    // 10 星座查询与分析
    {
        auto *layout = new QVBoxLayout;
        layout->addLayout(
            row({label(QStringLiteral("生日")), numberList(QStringLiteral("组合框19"), 1, 12),
                 label(QStringLiteral("月")), numberList(QStringLiteral("组合框20"), 1, 31),
                 label(QStringLiteral("日")), button(QStringLiteral("星座查询_分析"), QStringLiteral("分析"))}));
        layout->addStretch(1);
        m_funPages->addWidget(pageWith(layout));
    }
    // 11 查询汉字的五行属性, 12 查询汉字康熙笔画数
    const char16_t *queries[][3] = {{u"编辑框1", u"按钮7", u"编辑框14"}, {u"编辑框15", u"按钮23", u"编辑框16"}};
    for (const auto &q : queries) {
        auto *layout = new QVBoxLayout;
        layout->addWidget(note(kCharacterQueryHint));
        layout->addLayout(row(
            {named(new QLineEdit, QString::fromUtf16(q[0])), button(QString::fromUtf16(q[1]), QStringLiteral("查询"))},
            false));
        layout->addWidget(textBox(QString::fromUtf16(q[2])), 1);
        m_funPages->addWidget(pageWith(layout));
    }
    // 13 宝宝年龄计算器
    {
        auto *list = named(new QTableView, QStringLiteral("超级列表框_年龄"));
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->verticalHeader()->hide();
        auto *frame = named(new QGroupBox, QStringLiteral("外形框8"));
        auto edit = [](const QString &name, int width) {
            auto *e = named(new QLineEdit, name);
            e->setMaximumWidth(width);
            return e;
        };
        QPushButton *change = button(QStringLiteral("按钮35"), QStringLiteral("修改"));
        QPushButton *remove = button(QStringLiteral("按钮37"), QStringLiteral("删除"));
        change->setEnabled(false); // only while a row is selected
        remove->setEnabled(false);
        auto *line = row(
            {label(QStringLiteral("姓名")), edit(QStringLiteral("编辑框18"), 100), label(QStringLiteral("生日")),
             edit(QStringLiteral("编辑框19"), 50), label(QStringLiteral("年")), edit(QStringLiteral("编辑框20"), 34),
             label(QStringLiteral("月")), edit(QStringLiteral("编辑框21"), 34), label(QStringLiteral("日"))});
        line->addWidget(button(QStringLiteral("按钮36"), QStringLiteral("添加")));
        line->addWidget(change);
        line->addWidget(remove);
        frame->setLayout(line);
        auto *layout = new QVBoxLayout;
        layout->addWidget(list, 1);
        layout->addWidget(frame);
        m_funPages->addWidget(pageWith(layout));
    }

    for (int i = 0; i < m_funPages->count(); ++i)
        m_funPages->widget(i)->setObjectName(QStringLiteral("funTool%1").arg(i));

    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_rollUp);
    layout->addWidget(m_funPages, 1);
    return pageWith(layout);
}

} // namespace lumio
