/*
 * Builds the controls that both filter windows share: four condition tabs (elements, strokes,
 * pinyin, text) and the 确定/取消 row. Every check box, range box and edit box is kept in a map keyed
 * by its number, and conditions() reads them back from there into a FilterConditions. The
 * constructor builds the tabs first and then calls applyOpeningState. That call disables the
 * third-character rows for two-character names, locks the boxes of the surname's element, sets the
 * title and restores the stroke kind from settings. Variant::List and Variant::Text differ in
 * their opening range values, in focus handling and in how switched-off rows are read.
 */
#include "filters/FilterWindowControls.h"

#include "base/Prompts.h"
#include "base/SettingsStore.h"
#include "namescience/CharacterData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumio {
namespace {

// Settings key for whether simplified strokes are chosen: read when the window opens, written by
// saveStrokeChoice.
const QString kStrokeChoiceKey = QStringLiteral("简体选择");

// The first box of each row of five element boxes, and the box that enables the row.
struct ElementRow
{
    int switchBox;
    int firstBox;
    const char16_t *caption;
};
// A row's five boxes are firstBox..firstBox+4 in elementCaptions order, so the second row's 金 is
// box 13 and its 土 is box 17. All tabs share m_checks, so these numbers must not repeat the stroke
// switches (1–3) or the pinyin switches (6, 7, 18).
constexpr ElementRow kElementRows[] = {
    {4, 8, u"第二个字五行限定"},
    {5, 13, u"第三个字五行限定"},
    {19, 20, u"所有的字必须带五行(含姓)"},
    {25, 26, u"所有的字不能带五行(含姓)"},
};
// These must equal the firstBox of the third and fourth rows above.
constexpr int kMustHaveFirst = 20;
constexpr int kMustNotFirst = 26;

// A range: the box that enables it, its lower and upper bound boxes, and the opening values of both windows.
struct RangeRow
{
    int switchBox;
    int fromBox;
    int toBox;
    const char16_t *caption;
    // The combo boxes list 1..last, so a value v sits at index v-1.
    int last;
    // Opening bounds: the total-strokes row opens at 10–45 in the list window and at 10–25 in the
    // text window.
    int listFrom, listTo, textFrom, textTo;
};
// Range boxes live in their own map, so their numbers 1–6 do not clash with check boxes of the
// same number.
constexpr RangeRow kRangeRows[] = {
    {2, 4, 3, u"第二个字笔画数范围", 30, 5, 25, 5, 15},
    {3, 6, 5, u"第三个字笔画数范围", 30, 5, 25, 5, 15},
    {1, 2, 1, u"名字总笔画数范围(含姓)", 60, 10, 45, 10, 25},
};

// A pinyin condition: its check box and its edit box.
struct PinyinRow
{
    int switchBox;
    int editBox;
    const char16_t *caption;
};
// Edit boxes 2–4; box 1 belongs to the text tab.
constexpr PinyinRow kPinyinRows[] = {
    {6, 2, u"第二个字拼音限定"},
    {7, 3, u"第三个字拼音限定"},
    {18, 4, u"所有的字含拼音(不含姓)"},
};

// The label has no parent until it is added to a layout, which then owns it.
QLabel *wrapped(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Switches go in column 0 and element boxes in columns 1–5. Each lambda captures its row's first
// box number by value, so a switch only enables its own row. The stretch on column 6 keeps the
// boxes packed to the left.
QGridLayout *buildElementRows(QObject *context, const std::function<QCheckBox *(int, const QString &)> &makeBox,
                              const std::function<void(int first, bool on)> &enableRow)
{
    auto *grid = new QGridLayout;
    int row = 0;
    for (const ElementRow &r : kElementRows) {
        QCheckBox *main = makeBox(r.switchBox, QString::fromUtf16(r.caption));
        grid->addWidget(main, row, 0);
        const QStringList captions = FilterWindowControls::elementCaptions();
        for (int i = 0; i < 5; ++i) {
            QCheckBox *element = makeBox(r.firstBox + i, captions[i]);
            element->setEnabled(false);
            grid->addWidget(element, row, 1 + i);
        }
        const int first = r.firstBox;
        QObject::connect(main, &QCheckBox::toggled, context, [enableRow, first](bool on) { enableRow(first, on); });
        ++row;
    }
    grid->setColumnStretch(6, 1);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(12);
    return grid;
}

QStringList FilterWindowControls::elementCaptions()
{
    return {QStringLiteral("金"), QStringLiteral("木"), QStringLiteral("水"), QStringLiteral("火"),
            QStringLiteral("土")};
}

// Because the QObject parent is `window`, these controls are destroyed with it. The tabs must
// exist before applyOpeningState, which reads m_checks.
FilterWindowControls::FilterWindowControls(QWidget *window, Variant variant, FilterWindowSetup setup)
    : QObject(window)
    , m_window(window)
    , m_variant(variant)
    , m_setup(std::move(setup))
{
    m_tabs = new QTabWidget;
    m_tabs->addTab(buildElementsTab(), QStringLiteral("根据五行筛选"));
    m_tabs->addTab(buildStrokesTab(), QStringLiteral("根据笔画数筛选"));
    m_tabs->addTab(buildPinyinTab(), QStringLiteral("根据拼音筛选"));
    m_tabs->addTab(buildTextTab(), QStringLiteral("根据文字筛选"));

    m_ok = new QPushButton(QStringLiteral("确定"));
    m_ok->setObjectName(QStringLiteral("按钮1"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"));
    m_cancel->setObjectName(QStringLiteral("按钮2"));
    // Escape cancels, as in any dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated, m_cancel, &QPushButton::click);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch(1);
    m_buttonRow->addWidget(m_ok);
    m_buttonRow->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(window);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(m_buttonRow);

    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { updateTitle(); });
    applyOpeningState();
}

QCheckBox *FilterWindowControls::makeCheckBox(int number, const QString &caption)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QStringLiteral("选择框") + QString::number(number));
    // Reusing a number replaces the map entry, and only the newest box with that number can then
    // be looked up.
    m_checks[number] = box;
    return box;
}

QLineEdit *FilterWindowControls::makeEditBox(int number)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("编辑框") + QString::number(number));
    m_edits[number] = edit;
    return edit;
}

QWidget *FilterWindowControls::buildElementsTab()
{
    auto *page = new QWidget;
    QGridLayout *grid = buildElementRows(
        this, [this](int number, const QString &caption) { return makeCheckBox(number, caption); },
        [this](int first, bool on) { enableElementRow(first, on); });
    // The limit check is tied to clicked rather than toggled, so the setChecked calls in
    // applyOpeningState and presetMustHave do not trigger it.
    for (int i = 0; i < 5; ++i) {
        QCheckBox *box = m_checks[kMustHaveFirst + i];
        connect(box, &QCheckBox::clicked, this, [this, box] { enforceMustHaveLimit(box); });
    }

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    if (m_variant == Variant::List)
        layout->addWidget(wrapped(QStringLiteral("提示:如果要补上某个五行元素,请使用第3个选项\"所有的字必须带五行\"")));
    layout->addStretch(1);
    return page;
}

QWidget *FilterWindowControls::buildStrokesTab()
{
    auto *page = new QWidget;
    m_simplified = new QRadioButton(QStringLiteral("简体笔画"));
    m_simplified->setObjectName(QStringLiteral("单选框1"));
    m_kangxi = new QRadioButton(QStringLiteral("康熙笔画"));
    m_kangxi->setObjectName(QStringLiteral("单选框2"));
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(m_simplified);
    kinds->addWidget(m_kangxi);
    kinds->addStretch(1);

    auto *grid = new QGridLayout;
    int row = 0;
    for (const RangeRow &r : kRangeRows) {
        QCheckBox *main = makeCheckBox(r.switchBox, QString::fromUtf16(r.caption));
        // `r` is captured by reference and used only during this iteration. For example, listFrom
        // 5 selects index 4, the item "5". Both boxes stay disabled until the row's switch is on.
        auto makeRange = [&](int number, int value) {
            auto *box = new QComboBox;
            box->setObjectName(QStringLiteral("组合框") + QString::number(number));
            for (int i = 1; i <= r.last; ++i)
                box->addItem(QString::number(i));
            box->setCurrentIndex(value - 1);
            box->setEnabled(false);
            m_ranges[number] = box;
            return box;
        };
        const bool list = m_variant == Variant::List;
        QComboBox *from = makeRange(r.fromBox, list ? r.listFrom : r.textFrom);
        QComboBox *to = makeRange(r.toBox, list ? r.listTo : r.textTo);
        grid->addWidget(main, row, 0);
        grid->addWidget(from, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("到")), row, 2);
        grid->addWidget(to, row, 3);
        grid->addWidget(new QLabel(QStringLiteral("之间")), row, 4);
        connect(main, &QCheckBox::toggled, this, [from, to](bool on) {
            from->setEnabled(on);
            to->setEnabled(on);
            from->setFocus();
        });
        ++row;
    }
    grid->setColumnStretch(5, 1);
    grid->setVerticalSpacing(12);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(kinds);
    layout->addSpacing(6);
    layout->addLayout(grid);
    layout->addStretch(1);
    return page;
}

QWidget *FilterWindowControls::buildPinyinTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout;
    int row = 0;
    for (const PinyinRow &r : kPinyinRows) {
        QCheckBox *main = makeCheckBox(r.switchBox, QString::fromUtf16(r.caption));
        auto *label = new QLabel(QStringLiteral("请输入拼音"));
        QLineEdit *edit = makeEditBox(r.editBox);
        edit->setMaximumWidth(120);
        // The label and edit box stay hidden until the switch is checked. The minimum row height
        // set below keeps rows from moving when they appear.
        label->hide();
        edit->hide();
        m_pinyinLabels[r.editBox] = label;
        grid->addWidget(main, row, 0);
        grid->addWidget(label, row, 1);
        grid->addWidget(edit, row, 2);
        const bool list = m_variant == Variant::List;
        connect(main, &QCheckBox::toggled, this, [label, edit, list](bool on) {
            label->setVisible(on);
            edit->setVisible(on);
            if (list)
                edit->setFocus();
        });
        grid->setRowMinimumHeight(row, edit->sizeHint().height());
        ++row;
    }
    grid->setColumnStretch(3, 1);
    grid->setVerticalSpacing(12);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch(1);
    return page;
}

QWidget *FilterWindowControls::buildTextTab()
{
    auto *page = new QWidget;
    // Edit box 1 is read by conditions() for both TextTab and LastTab.
    QLineEdit *edit = makeEditBox(1);
    edit->setMaximumWidth(160);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("请输入指定的字")));
    row->addWidget(edit);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("名字里必须含某个字")));
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

void FilterWindowControls::addLastTab(QWidget *page, const QString &caption)
{
    m_tabs->addTab(page, caption);
}

void FilterWindowControls::applyOpeningState()
{
    // Without the callback, or when it returns false, the third-character controls (third strokes
    // 3, third pinyin 7, third element 5, all-characters pinyin 18) are disabled.
    if (!m_setup.threeCharacterNames || !m_setup.threeCharacterNames()) {
        for (int n : {3, 7, 5, 18})
            m_checks[n]->setEnabled(false);
    }

    const QString surname = m_setup.surname ? m_setup.surname() : QString();
    const QString element = fiveElement(surname);
    // indexOf gives -1 for any value that is not one of the five captions, "未" included, and then
    // nothing is locked.
    const int at = int(elementCaptions().indexOf(element));
    // The surname's element is forced into must-have and out of must-not, and both boxes are
    // disabled. enableElementRow skips them so that toggling a row switch never unlocks them.
    if (at >= 0) {
        m_fixedMustHave = m_checks[kMustHaveFirst + at];
        m_fixedMustNot = m_checks[kMustNotFirst + at];
        m_fixedMustHave->setChecked(true);
        m_fixedMustHave->setEnabled(false);
        m_fixedMustNot->setChecked(false);
        m_fixedMustNot->setEnabled(false);
    }
    // The surname title is built whenever the element is anything other than "未".
    if (element != QStringLiteral("未"))
        m_surnameTitle = baseTitle() + QStringLiteral("(姓氏") + surname + QStringLiteral("的属性为") + element +
                         QStringLiteral(",因此为固定选项)");
    updateTitle();

    // Simplified is the default when no settings store is given. Exactly one of the two radio
    // buttons is checked.
    const bool simplified = !m_setup.settings || m_setup.settings->readState(kStrokeChoiceKey, true);
    (simplified ? m_simplified : m_kangxi)->setChecked(true);
}

void FilterWindowControls::presetMustHave(const QString &elements)
{
    // enableElementRow is called directly as well, because setChecked emits no toggled signal when
    // box 19 is already checked.
    m_checks.at(19)->setChecked(true);
    enableElementRow(kMustHaveFirst, true);
    const QStringList captions = elementCaptions();
    // A locked surname box counts toward the limit of three. For example, with a fixed 木 and
    // `elements` "金水火", 金 and 水 are checked and 火 is left off because the count has reached 3.
    // Boxes not named in `elements` are unchecked.
    int checked = m_fixedMustHave ? 1 : 0;
    for (int i = 0; i < 5; ++i) {
        QCheckBox *box = m_checks.at(kMustHaveFirst + i);
        if (box == m_fixedMustHave)
            continue;
        const bool on = elements.contains(captions.at(i)) && checked < 3;
        box->setChecked(on);
        checked += on ? 1 : 0;
    }
}

void FilterWindowControls::focusOk()
{
    m_ok->setFocus();
}

void FilterWindowControls::updateTitle()
{
    const bool first = m_tabs->currentIndex() == ElementsTab;
    // The surname title is shown only while the elements tab is current.
    m_window->setWindowTitle(first && !m_surnameTitle.isEmpty() ? m_surnameTitle : baseTitle());
}

void FilterWindowControls::enableElementRow(int first, bool enabled)
{
    for (int i = 0; i < 5; ++i) {
        QCheckBox *box = m_checks[first + i];
        if (box != m_fixedMustHave && box != m_fixedMustNot)
            box->setEnabled(enabled);
    }
}

void FilterWindowControls::enforceMustHaveLimit(QCheckBox *clicked)
{
    // The count includes the box just clicked. With three boxes checked and a fourth clicked the
    // count is 4, so the message is shown and that box is unchecked again.
    if (checkedCaptionList(kMustHaveFirst).size() <= 3)
        return;
    showFailure(m_window, ErrorKind::BadInput, QStringLiteral("错误"), QStringLiteral("选择的五行属性总数不能超过3个"),
                lcFilters());
    clicked->setChecked(false);
}

QString FilterWindowControls::checkedCaptions(int first) const
{
    // Joined without separators, such as "金火".
    return checkedCaptionList(first).join(QString());
}

QStringList FilterWindowControls::checkedCaptionList(int first) const
{
    // Order follows 金木水火土, not the order in which the boxes were clicked.
    QStringList captions;
    for (int i = 0; i < 5; ++i) {
        if (m_checks.at(first + i)->isChecked())
            captions << elementCaptions().at(i);
    }
    return captions;
}

StrokeRange FilterWindowControls::rangeOf(int fromBox, int toBox) const
{
    // Item texts are the numbers 1..last, so toInt always succeeds. Nothing here requires the
    // lower bound to be at most the upper bound.
    return {m_ranges.at(fromBox)->currentText().toInt(), m_ranges.at(toBox)->currentText().toInt()};
}

FilterConditions FilterWindowControls::conditions(Tab tab) const
{
    const bool list = m_variant == Variant::List;
    const auto checked = [this](int n) { return m_checks.at(n)->isChecked(); };
    FilterConditions c;
    switch (tab) {
    case ElementsTab: {
        c.kind = FilterKind::Elements;
        // The list filter reads the element boxes alone; the text filter only the rows that are switched on.
        const auto allowed = [&](int switchBox, int first) -> std::optional<QString> {
            const QString captions = checkedCaptions(first);
            if (list)
                return captions.isEmpty() ? std::nullopt : std::optional<QString>(captions);
            return checked(switchBox) ? std::optional<QString>(captions) : std::nullopt;
        };
        c.secondElements = allowed(4, 8);
        c.thirdElements = allowed(5, 13);
        // The list variant always fills mustHave and mustNot, even with an empty list.
        if (list || checked(19))
            c.mustHave = checkedCaptionList(kMustHaveFirst);
        if (list || checked(25))
            c.mustNot = checkedCaptionList(kMustNotFirst);
        break;
    }
    case StrokesTab:
        c.kind = FilterKind::Strokes;
        c.strokeKind = m_simplified->isChecked() ? StrokeKind::Simplified : StrokeKind::Kangxi;
        for (const RangeRow &r : kRangeRows) {
            std::optional<StrokeRange> range;
            // Checked rows give their range. In the list variant an unchecked row gives a default
            // StrokeRange; in the text variant it gives nullopt.
            if (checked(r.switchBox))
                range = rangeOf(r.fromBox, r.toBox);
            else if (list)
                range = StrokeRange{};
            (r.switchBox == 2 ? c.secondStrokes : r.switchBox == 3 ? c.thirdStrokes : c.totalStrokes) = range;
        }
        break;
    case PinyinTab:
        c.kind = FilterKind::Pinyin;
        for (const PinyinRow &r : kPinyinRows) {
            std::optional<QString> pinyin;
            const QString text = m_edits.at(r.editBox)->text().toLower();
            // The text is lowercased. A checked row with empty text counts as no condition in the
            // list variant, but gives "" in the text variant.
            if (checked(r.switchBox) && (!list || !text.isEmpty()))
                pinyin = text;
            (r.switchBox == 6 ? c.secondPinyin : r.switchBox == 7 ? c.thirdPinyin : c.anyPinyin) = pinyin;
        }
        break;
    case TextTab:
    case LastTab:
        c.kind = FilterKind::Text;
        c.text = m_edits.at(1)->text();
        break;
    }
    return c;
}

void FilterWindowControls::saveStrokeChoice() const
{
    // Without a settings store nothing is saved.
    if (m_setup.settings)
        m_setup.settings->writeState(kStrokeChoiceKey, m_simplified->isChecked());
}

} // namespace lumio
