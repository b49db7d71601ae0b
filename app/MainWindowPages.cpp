// The page stack of the main window with its own start page; the features put their pages in the other places.
#include "app/MainWindow.h"
#include "base/FormBuilderGui.h"

#include "tools/FunToolsPage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace lumio {

using namespace form;

// The order of addWidget fixes each page's index in the stack, and only the start page and the
// fun-tools page are built here.
void MainWindow::buildPages()
{
    m_pages = named(new QStackedWidget, QStringLiteral("高级选择夹1"));
    // The features put their pages in place of the empty ones (setPage).
    m_pages->addWidget(named(buildStartPage(), QStringLiteral("startPage")));
    m_pages->addWidget(new QWidget);
    m_pages->addWidget(named(new QWidget, QStringLiteral("baziPage")));
    m_pages->addWidget(new QWidget);
    m_pages->addWidget(new QWidget);
    m_funTools = named(new FunToolsPage, QStringLiteral("funToolsPage"));
    m_pages->addWidget(m_funTools);
    // The fun-tools page registers its own stored controls under MainPage::FunTools, and
    // buildStartPage registers the start page's controls under MainPage::Start.
    m_stored.insert(int(MainPage::FunTools), m_funTools->storedControls());
    m_pages->addWidget(new QWidget);

    // The run progress sits below the pages, shared by the classic and the numerology runs.
    QProgressBar *progress = m_progress = named(new QProgressBar, QStringLiteral("进度条2"));
    // The bar runs from 0 to 100 and stays hidden until a run shows it. Its height is capped at 14
    // so it never competes with the pages for space.
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    progress->setMaximumHeight(14);
    progress->hide();

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    // With no bottom margin the progress bar sits directly on the status bar, and stretch 1 gives
    // all spare height to the pages.
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pages, 1);
    layout->addWidget(progress);
    setCentralWidget(central);
}

// Builds the input groups for surname, gender, name length and birth time, then an introduction
// with tutorial links, then the mode choices and the start button. The controls that are saved
// between sessions are registered in m_stored.
QWidget *MainWindow::buildStartPage()
{
    auto *surnameGroup = named(new QGroupBox(QStringLiteral("宝宝姓氏")), QStringLiteral("分组框_宝宝姓氏"));
    m_surname = named(new QLineEdit, QStringLiteral("姓式编辑框"));
    m_surname->setMaximumWidth(110);
    surnameGroup->setLayout(row({m_surname}, false));

    auto *genderGroup = named(new QGroupBox(QStringLiteral("宝宝性别")), QStringLiteral("分组框_宝宝性别"));
    m_boy = named(new QRadioButton(QStringLiteral("男")), QStringLiteral("单选框男"));
    m_girl = named(new QRadioButton(QStringLiteral("女")), QStringLiteral("单选框女"));
    // A QButtonGroup is exclusive by default, so exactly one gender can be checked, starting with
    // boy.
    auto *genders = new QButtonGroup(genderGroup);
    genders->addButton(m_boy);
    genders->addButton(m_girl);
    m_boy->setChecked(true);
    genderGroup->setLayout(row({m_boy, m_girl}, false));

    auto *lengthGroup = named(new QGroupBox(QStringLiteral("名字个数")), QStringLiteral("分组框_名字个数"));
    m_length = m_controls.length =
        textList(QStringLiteral("组合框个数"), {QStringLiteral("二字"), QStringLiteral("三字")});
    // Index 1 is the three-character entry, matching the default of the hidden radio pair.
    m_length->setCurrentIndex(1);
    // The marker only gets a look, a cursor and a tooltip here. No click handling is connected in
    // this function.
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
    // The day list always runs from 1 to 31, whatever the month, because nothing here limits it.
    m_year = numberList(QStringLiteral("组合框_年"), 1970, 2030);
    m_month = numberList(QStringLiteral("组合框_月"), 1, 12);
    m_day = numberList(QStringLiteral("组合框_日"), 1, 31);
    m_hour = numberList(QStringLiteral("组合框_时"), 0, 23);
    // The extra entry follows hours 0 to 23, so it sits at index 24.
    m_hour->addItem(QStringLiteral("未知"));
    m_controls.birthSelectors = {m_year, m_month, m_day, m_hour};
    m_minute = named(new QComboBox, QStringLiteral("组合框_分"));
    // Each minute is zero-padded to two digits, so 5 becomes "05".
    for (int i = 0; i < 60; ++i)
        m_minute->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    // Only the surname and the six birth selectors are stored for this page. Gender, name length
    // and mode are not part of this entry.
    m_stored.insert(int(MainPage::Start),
                    StoredControls{{m_surname}, {m_birthKind, m_year, m_month, m_day, m_hour, m_minute}});
    birthGroup->setLayout(
        row({m_birthKind, m_year, label(QStringLiteral("年")), m_month, label(QStringLiteral("月")), m_day,
             label(QStringLiteral("日")), m_hour, label(QStringLiteral("时")), m_minute, label(QStringLiteral("分"))}));

    auto *inputs = new QGridLayout;
    inputs->addWidget(surnameGroup, 0, 0);
    inputs->addWidget(genderGroup, 0, 1);
    inputs->addWidget(lengthGroup, 0, 2);
    // The birth group spans all three columns of row 1. The stretch on the empty column 3 keeps
    // the groups packed to the left.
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
        // The path goes into the href while the text is HTML-escaped. linkActivated then hands
        // back just the path, which goes to openContentPage.
        QLabel *link = label(QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(QString::fromUtf16(t.path), QString::fromUtf16(t.text).toHtmlEscaped()),
                             QString::fromUtf16(t.name));
        connect(link, &QLabel::linkActivated, this, [this](const QString &path) { openContentPage(path); });
        links->addWidget(link);
    }
    links->addStretch(1);
    introLayout->addLayout(links);
    introLayout->addStretch(1);

    // Button ids follow the table order 0 to 5. i / 3 and i % 3 lay them out in two rows of three;
    // for example, i = 4 lands at row 1, column 1.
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
    // The button starts disabled, and nothing in this file enables it.
    m_startButton->setEnabled(false);
    m_startButton->setMinimumSize(110, 44);
    QFont big = m_startButton->font();
    // The caption is drawn at 1.4 times the default point size and in bold.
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

} // namespace lumio
