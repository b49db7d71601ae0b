/*
 * Builds the fun-tools page: a roll-up list of fourteen tool names on the left and a stacked
 * widget holding one page per tool on the right. Pages are added in the order of the list items,
 * so row i and page i describe the same tool. The constructor only creates and lays out widgets,
 * gives each its form name and keeps pointers in members; it connects no signals. storedControls
 * hands back the line edits and number lists as form::StoredControls.
 */
#include "tools/FunToolsPage.h"
#include "base/FormBuilderGui.h"
#include "calendar/CalendarService.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QVBoxLayout>

namespace lumio {
namespace {

using namespace form;

// A box just wide enough for `digits` digits in its own font and style (a fixed pixel width cut "2026" to "026").
QLineEdit *digitsBox(const QString &name, int digits)
{
    // The width comes from the box's own font and style, so it fits at any font size.
    auto *edit = named(new QLineEdit, name);
    const QFontMetrics fm = edit->fontMetrics();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    // QLineEdit keeps 2 px of text margin on each side and a cursor width past the text.
    const QSize text(fm.horizontalAdvance(QString(digits, QLatin1Char('0'))) + 2 * 2 + 2, fm.height());
    // sizeFromContents adds the frame and padding the style draws around a line edit, using an
    // option set up the way QLineEdit sets up its own. Only the width is fixed.
    edit->setFixedWidth(edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width());
    return edit;
}

QStringList twoHourPeriods()
{
    // Eleven two-hour periods, 01-03 through 21-23, each with its name. Every omen tool uses this
    // list for its time choice.
    return {QStringLiteral("01-03[丑时]"), QStringLiteral("03-05[寅时]"), QStringLiteral("05-07[卯时]"),
            QStringLiteral("07-09[辰时]"), QStringLiteral("09-11[巳时]"), QStringLiteral("11-13[午时]"),
            QStringLiteral("13-15[未时]"), QStringLiteral("15-17[申时]"), QStringLiteral("17-19[酉时]"),
            QStringLiteral("19-21[戌时]"), QStringLiteral("21-23[亥时]")};
}

// Shared by both character-query pages.
const QString kCharacterQueryHint =
    QStringLiteral("请输入要查询的文字(最多同时输入100个文字,比如可输入多个名字,查询其属性)");

} // namespace

FunToolsPage::FunToolsPage(QWidget *parent)
    : QWidget(parent)
{
    static const char16_t *items[] = {
        u"黄道吉日",           u"节日大全",           u"生男生女",           u"血型配对",      u"手机吉凶",
        u"2012年十二生肖运程", u"十二生肖纪年对照表", u"民俗预测",           u"运势分析",      u"英文名分析",
        u"星座查询与分析",     u"查询汉字的五行属性", u"查询汉字康熙笔画数", u"宝宝年龄计算器"};
    // Adding a tool name means changing ToolCount and adding its page at the same position.
    static_assert(std::size(items) == size_t(ToolCount));
    m_rollUp = named(new QListWidget, QStringLiteral("卷帘式菜单1"));
    for (const char16_t *item : items)
        m_rollUp->addItem(QString::fromUtf16(item));
    m_rollUp->setFixedWidth(150);
    m_rollUp->setSpacing(1);

    m_pages = named(new QStackedWidget, QStringLiteral("高级选择夹2"));

    // 0 黄道吉日, 1 节日大全
    {
        // The rule works for every year of the calendar tables: the user picks the year.
        m_auspiciousYear = named(new QSpinBox, QStringLiteral("黄道吉日年份"));
        // Years are limited to those the calendar tables cover.
        m_auspiciousYear->setRange(CalendarService::firstDate().year(), CalendarService::lastDate().year());
        m_auspiciousYear->setSuffix(QStringLiteral("年"));
        m_auspiciousDays = textBox(QStringLiteral("编辑框6"));
        auto *layout = new QVBoxLayout;
        layout->addLayout(row({label(QStringLiteral("年份")), m_auspiciousYear}));
        layout->addWidget(m_auspiciousDays, 1);
        m_pages->addWidget(pageWith(layout));
    }
    // This page is added with an empty layout and filled through the index Festivals, so it must
    // be added right after page 0.
    m_festivals = textBox(QStringLiteral("编辑框7"));
    m_pages->addWidget(pageWith(new QVBoxLayout));
    m_pages->widget(Festivals)->layout()->addWidget(m_festivals);

    // 2 生男生女
    {
        m_gender.motherSurname = named(new QLineEdit, QStringLiteral("编辑框9"));
        m_gender.motherGivenName = named(new QLineEdit, QStringLiteral("编辑框10"));
        // The mother's age is offered from 18 to 43 and the month from 1 to 12.
        m_gender.motherAge = numberList(QStringLiteral("组合框7"), 18, 43);
        m_gender.pregnancyMonth = numberList(QStringLiteral("组合框8"), 1, 12);
        m_gender.query = button(QStringLiteral("生男生女_查询"), QStringLiteral("查询"));
        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("母亲的姓"), m_gender.motherSurname);
        form->addRow(QStringLiteral("母亲的名"), m_gender.motherGivenName);
        form->addRow(QStringLiteral("母亲年龄"), m_gender.motherAge);
        form->addRow(QStringLiteral("怀孕月份"), m_gender.pregnancyMonth);
        form->addRow(QString(), m_gender.query);
        auto *layout = new QVBoxLayout;
        layout->addWidget(note(QStringLiteral(
            "按民间“七七四十九”口诀，由母亲的年龄和怀孕月份推算宝宝的性别。民间说法，没有科学依据，仅供娱乐。")));
        layout->addLayout(form);
        layout->addStretch(1);
        m_pages->addWidget(pageWith(layout));
    }
    // 3 血型配对
    {
        const QStringList types = {QStringLiteral("O"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB")};
        m_blood.man = textList(QStringLiteral("组合框5"), types);
        m_blood.woman = textList(QStringLiteral("组合框6"), types);
        // Both lists start on index 2 of types, "B".
        m_blood.man->setCurrentIndex(2);
        m_blood.woman->setCurrentIndex(2);
        m_blood.show = button(QStringLiteral("按钮3"), QStringLiteral("查看"));
        m_blood.match = textBox(QStringLiteral("编辑框8"));
        m_blood.children = label(QString(), QStringLiteral("标签_子女血型"));
        auto *layout = new QVBoxLayout;
        layout->addLayout(row({label(QStringLiteral("男血型")), m_blood.man, label(QStringLiteral("女血型")),
                               m_blood.woman, m_blood.show}));
        layout->addWidget(m_blood.match, 1);
        layout->addWidget(m_blood.children);
        m_pages->addWidget(pageWith(layout));
    }
    // 4 手机吉凶
    {
        m_phoneNumber = named(new QLineEdit, QStringLiteral("编辑框11"));
        m_phoneNumber->setMaximumWidth(160);
        m_phoneQuery = button(QStringLiteral("手机吉凶_查询"), QStringLiteral("查询"));
        auto *layout = new QVBoxLayout;
        layout->addLayout(row({label(QStringLiteral("手机号码")), m_phoneNumber, m_phoneQuery}));
        layout->addStretch(1);
        m_pages->addWidget(pageWith(layout));
    }
    // 5 2012年十二生肖运程
    {
        // The note states that the fortunes are for 2012, not for the current year.
        m_zodiac.intro = note(QStringLiteral("介绍：下面是2012年（壬辰龙年）的十二生肖运程，按民间生肖冲合之说编写，"
                                             "说的是2012年，不是今年；仅供娱乐。"),
                              QStringLiteral("透明标签26"));
        m_zodiac.animals = named(new QComboBox, QStringLiteral("组合框12"));
        m_zodiac.fortune = textBox(QStringLiteral("编辑框12"));
        auto *layout = new QVBoxLayout;
        layout->addWidget(m_zodiac.intro);
        // The animal list has no items yet.
        layout->addLayout(row({m_zodiac.animals}));
        layout->addWidget(m_zodiac.fortune, 1);
        m_pages->addWidget(pageWith(layout));
    }
    // 6 十二生肖纪年对照表: columns line up only in a fixed-width font
    {
        m_zodiacYears = textBox(QStringLiteral("编辑框13"));
        // The system fixed-width font keeps the columns aligned, and turning off wrapping keeps
        // each row on one line.
        m_zodiacYears->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        m_zodiacYears->setLineWrapMode(QPlainTextEdit::NoWrap);
        auto *layout = new QVBoxLayout;
        layout->addWidget(m_zodiacYears);
        m_pages->addWidget(pageWith(layout));
    }
    // 7 民俗预测
    {
        auto *grid = new QGridLayout;
        // Each omen pairs its caption with the form name of its time list.
        const char16_t *omens[][2] = {{u"面热预测", u"组合框10"},
                                      {u"心惊预测", u"组合框11"},
                                      {u"眼跳预测", u"组合框13"},
                                      {u"耳鸣预测", u"组合框14"}};
        for (int i = 0; i < 4; ++i) {
            const QString omen = QString::fromUtf16(omens[i][0]);
            // m_omens follows the order of the omens table.
            OmenTool &tool = m_omens[size_t(i)];
            auto *group = named(new QGroupBox(omen), QStringLiteral("分组框_") + omen);
            auto *line = new QHBoxLayout(group);
            line->addWidget(label(QStringLiteral("时间")));
            tool.time = textList(QString::fromUtf16(omens[i][1]), twoHourPeriods());
            line->addWidget(tool.time);
            // Only the eye-twitch and ear-ringing tools (i = 2 and 3) offer left or right. For the
            // first two, left is not set here.
            if (i >= 2) {
                // 眼跳 left is 单选框6, 耳鸣 left is 单选框3.
                tool.left = named(new QRadioButton(QStringLiteral("左")),
                                  i == 2 ? QStringLiteral("单选框6") : QStringLiteral("单选框3"));
                auto *right = named(new QRadioButton(QStringLiteral("右")), omen + QStringLiteral("_右"));
                // The button group is owned by the group box and makes the two sides exclusive.
                // Left starts checked.
                auto *sides = new QButtonGroup(group);
                sides->addButton(tool.left);
                sides->addButton(right);
                tool.left->setChecked(true);
                line->addWidget(tool.left);
                line->addWidget(right);
            }
            line->addStretch(1);
            // Button names are built from the caption, for example "眼跳预测_开始分析".
            tool.analyse = button(omen + QStringLiteral("_开始分析"), QStringLiteral("开始分析"));
            line->addWidget(tool.analyse);
            grid->addWidget(group, i, 0);
        }
        auto *layout = new QVBoxLayout;
        layout->addLayout(grid);
        layout->addStretch(1);
        m_pages->addWidget(pageWith(layout));
    }
    // 8 运势分析
    {
        // Birth years run from 1913 to 2036. The day list always offers 1 to 31, whatever the
        // month.
        m_horoscope.year = numberList(QStringLiteral("组合框15"), 1913, 2036);
        m_horoscope.month = numberList(QStringLiteral("组合框16"), 1, 12);
        m_horoscope.day = numberList(QStringLiteral("组合框17"), 1, 31);
        auto *layout = new QVBoxLayout;
        layout->addLayout(
            row({label(QStringLiteral("出生日期")), m_horoscope.year, label(QStringLiteral("年")), m_horoscope.month,
                 label(QStringLiteral("月")), m_horoscope.day, label(QStringLiteral("日"))}));
        auto *grid = new QGridLayout;
        const QString kinds[] = {QStringLiteral("今日运势"), QStringLiteral("明日运势"), QStringLiteral("本周运势"),
                                 QStringLiteral("本月运势")};
        for (int i = 0; i < 4; ++i) {
            // Each of the four kinds gets its own "测算" button, named after the kind and placed in
            // a grid row with its label.
            m_horoscope.kinds[size_t(i)] = button(QStringLiteral("运势分析_") + kinds[i], QStringLiteral("测算"));
            grid->addWidget(label(kinds[i]), i, 0);
            grid->addWidget(m_horoscope.kinds[size_t(i)], i, 1);
        }
        // The empty third column takes the spare width, which keeps the labels and buttons at the
        // left.
        grid->setColumnStretch(2, 1);
        layout->addLayout(grid);
        layout->addStretch(1);
        m_pages->addWidget(pageWith(layout));
    }
    // 9 英文名分析
    {
        m_englishName = named(new QLineEdit, QStringLiteral("编辑框3"));
        m_englishName->setMaximumWidth(200);
        m_englishNameAnalyse = button(QStringLiteral("按钮19"), QStringLiteral("分析"));
        auto *layout = new QVBoxLayout;
        layout->addWidget(note(QStringLiteral(
            "小小一个英文名里头包含着很多千丝万缕的关系，每一个英文名都是一个独立的灵数，这个灵数将对你的个性,你的职业"
            "起着微妙的影响关系。想知道你的英文名灵数，马上测算下吧。")));
        layout->addLayout(row({label(QStringLiteral("请输入你的英文名")), m_englishName, m_englishNameAnalyse}));
        layout->addStretch(1);
        m_pages->addWidget(pageWith(layout));
    }
    // 10 星座查询与分析
    {
        m_constellationMonth = numberList(QStringLiteral("组合框19"), 1, 12);
        m_constellationDay = numberList(QStringLiteral("组合框20"), 1, 31);
        m_constellationAnalyse = button(QStringLiteral("星座查询_分析"), QStringLiteral("分析"));
        auto *layout = new QVBoxLayout;
        layout->addLayout(row({label(QStringLiteral("生日")), m_constellationMonth, label(QStringLiteral("月")),
                               m_constellationDay, label(QStringLiteral("日")), m_constellationAnalyse}));
        layout->addStretch(1);
        m_pages->addWidget(pageWith(layout));
    }
    // 11 查询汉字的五行属性, 12 查询汉字康熙笔画数
    const std::pair<CharacterQuery *, std::array<const char16_t *, 3>> queries[] = {
        {&m_elementQuery, {u"编辑框1", u"按钮7", u"编辑框14"}},
        {&m_kangxiQuery, {u"编辑框15", u"按钮23", u"编辑框16"}}};
    for (const auto &[query, names] : queries) {
        query->input = named(new QLineEdit, QString::fromUtf16(names[0]));
        query->query = button(QString::fromUtf16(names[1]), QStringLiteral("查询"));
        query->result = textBox(QString::fromUtf16(names[2]));
        auto *layout = new QVBoxLayout;
        layout->addWidget(note(kCharacterQueryHint));
        layout->addLayout(row({query->input, query->query}, false));
        layout->addWidget(query->result, 1);
        m_pages->addWidget(pageWith(layout));
    }
    // 13 宝宝年龄计算器
    {
        // Whole rows are selected, one at a time, and cells cannot be edited in place.
        m_age.list = named(new QTableView, QStringLiteral("超级列表框_年龄"));
        m_age.list->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_age.list->setSelectionMode(QAbstractItemView::SingleSelection);
        m_age.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_age.list->verticalHeader()->hide();
        auto *frame = named(new QGroupBox, QStringLiteral("外形框8"));
        m_age.name = named(new QLineEdit, QStringLiteral("编辑框18"));
        m_age.name->setMaximumWidth(100);
        // The year box fits four digits; the month and day boxes fit two.
        m_age.year = digitsBox(QStringLiteral("编辑框19"), 4);
        m_age.month = digitsBox(QStringLiteral("编辑框20"), 2);
        m_age.day = digitsBox(QStringLiteral("编辑框21"), 2);
        m_age.add = button(QStringLiteral("按钮36"), QStringLiteral("添加"));
        m_age.change = button(QStringLiteral("按钮35"), QStringLiteral("修改"));
        m_age.remove = button(QStringLiteral("按钮37"), QStringLiteral("删除"));
        m_age.change->setEnabled(false); // only while a row is selected
        m_age.remove->setEnabled(false);
        auto *line = row({label(QStringLiteral("姓名")), m_age.name, label(QStringLiteral("生日")), m_age.year,
                          label(QStringLiteral("年")), m_age.month, label(QStringLiteral("月")), m_age.day,
                          label(QStringLiteral("日"))});
        line->addWidget(m_age.add);
        line->addWidget(m_age.change);
        line->addWidget(m_age.remove);
        frame->setLayout(line);
        auto *layout = new QVBoxLayout;
        layout->addWidget(m_age.list, 1);
        layout->addWidget(frame);
        m_pages->addWidget(pageWith(layout));
    }

    // Pages are named funTool0 to funTool13 by index.
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->widget(i)->setObjectName(QStringLiteral("funTool%1").arg(i));

    auto *layout = new QHBoxLayout(this);
    // No outer margins, so the list and the pages reach the edges of this page.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_rollUp);
    layout->addWidget(m_pages, 1);
}

FunToolsPage::~FunToolsPage() = default;

form::StoredControls FunToolsPage::storedControls() const
{
    // Two groups: the four line edits first, then the seven number lists.
    return {{m_gender.motherSurname, m_gender.motherGivenName, m_phoneNumber, m_englishName},
            {m_gender.motherAge, m_gender.pregnancyMonth, m_horoscope.year, m_horoscope.month, m_horoscope.day,
             m_constellationMonth, m_constellationDay}};
}

} // namespace lumio
