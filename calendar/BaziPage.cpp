/*
 * Builds the 八字 tab, restores its selector indexes from settings, and only then connects every
 * selector and source button to analyse(). Each analyse() call reads the birth data from either
 * the tab's own selectors or the naming-time callback, runs BaziAnalysis and shows its text. It
 * then derives ElementNeeds from the resulting pillars, renders them as HTML and writes the
 * printable page. The last valid ElementNeeds is kept in m_needs, so chooseByChart() and
 * elementNeeds() both reflect the most recent analysis.
 */
#include "calendar/BaziPage.h"

#include "base/Clock.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace lumio {
namespace {

// These keys hold combo-box indexes, not texts, and are named after the boxes' object names; only
// kYearValueKey holds an actual year.
const QString kYearKey = QStringLiteral("组合框18.现行选中项");
const QString kMonthKey = QStringLiteral("组合框21.现行选中项");
const QString kDayKey = QStringLiteral("组合框22.现行选中项");
const QString kHourKey = QStringLiteral("组合框23.现行选中项");
const QString kMinuteKey = QStringLiteral("组合框23分.现行选中项");

const QString kZiHourKey = QStringLiteral("子时派别.现行选中项");
const QString kUsefulKey = QStringLiteral("喜用取法.现行选中项");

// The year box covers the calendar's whole range and stores the year itself; settings written when the box held
// 1970..2030 only have the index, which still restores.
const QString kYearValueKey = QStringLiteral("组合框18.年份");
// The year box holds 1880..2079, 200 entries, so index i is year 1880 + i. The old box held
// 1970..2030, so an old index j is the same year as the new index j + 90.
constexpr int kFirstYear = 1880;
constexpr int kLastYear = 2079;
constexpr int kOldFirstYear = 1970;
constexpr int kOldLastYear = 2030;

// A stored index outside the list leaves it without a selection.
void selectIndex(QComboBox *box, int index)
{
    // Out-of-range indexes clear the selection instead of clamping: a stored day index 31 in the
    // 31-item box (indexes 0..30) becomes -1.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

} // namespace

BaziPage::BaziPage(SettingsStore &settings, std::function<BirthInfo()> namingTimeBirth, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_namingTimeBirth(std::move(namingTimeBirth))
    , m_folder(chooseDataRoot())
{
    auto *layout = new QVBoxLayout(this);

    auto *sourceRow = new QHBoxLayout;
    m_namingTimeSource = new QRadioButton(QStringLiteral("使用取名时生日"), this);
    m_namingTimeSource->setObjectName(QStringLiteral("单选框1"));
    // restoreSettings never touches the radio buttons, so every new page starts on the naming-time
    // source.
    m_namingTimeSource->setChecked(true);
    m_birthLabel = new QLabel(QStringLiteral("取名时的生日信息"), this);
    m_birthLabel->setObjectName(QStringLiteral("透明标签53"));
    sourceRow->addWidget(m_namingTimeSource);
    sourceRow->addWidget(m_birthLabel, 1);
    layout->addLayout(sourceRow);

    auto *manualRow = new QHBoxLayout;
    m_manualSource = new QRadioButton(QStringLiteral("手工输入生日"), this);
    m_manualSource->setObjectName(QStringLiteral("单选框2"));
    manualRow->addWidget(m_manualSource);
    // Each date selector is followed by its unit label (年, 月, 日, 时, 分) in the manual row.
    const auto addLabelled = [this, manualRow](QComboBox *box, const QString &unit) {
        manualRow->addWidget(box);
        manualRow->addWidget(new QLabel(unit, this));
    };
    m_year = addSelector(QStringLiteral("组合框18"), kFirstYear, kLastYear);
    m_month = addSelector(QStringLiteral("组合框21"), 1, 12);
    m_day = addSelector(QStringLiteral("组合框22"), 1, 31);
    m_hour = addSelector(QStringLiteral("组合框23"), 0, 23);
    addLabelled(m_year, QStringLiteral("年"));
    addLabelled(m_month, QStringLiteral("月"));
    addLabelled(m_day, QStringLiteral("日"));
    addLabelled(m_hour, QStringLiteral("时"));
    // Minutes are filled here rather than by addSelector because their texts are zero-padded
    // ("00".."59"), and analyse passes that text on unchanged.
    m_minute = new QComboBox(this);
    m_minute->setObjectName(QStringLiteral("组合框23分"));
    for (int i = 0; i < 60; ++i)
        m_minute->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    addLabelled(m_minute, QStringLiteral("分"));
    manualRow->addStretch(1);
    layout->addLayout(manualRow);

    auto *schoolRow = new QHBoxLayout;
    m_ziHour = new QComboBox(this);
    m_ziHour->setObjectName(QStringLiteral("子时派别"));
    // Index 0 maps to ZiHourSchool::NextDay and index 1 to SameDay in analyse(); the item order
    // must match that mapping.
    m_ziHour->addItem(QStringLiteral("子时换日：23时起算次日（默认）"));
    m_ziHour->addItem(QStringLiteral("分早晚子时：23–24时为晚子时，日柱仍取当日"));
    m_usefulSchool = new QComboBox(this);
    m_usefulSchool->setObjectName(QStringLiteral("喜用取法"));
    m_usefulSchool->addItem(QStringLiteral("综合：从格、调候、通关、扶抑（默认）"));
    m_usefulSchool->addItem(QStringLiteral("只用扶抑"));
    schoolRow->addWidget(new QLabel(QStringLiteral("子时："), this));
    schoolRow->addWidget(m_ziHour);
    schoolRow->addWidget(new QLabel(QStringLiteral("喜用神取法："), this));
    schoolRow->addWidget(m_usefulSchool);
    schoolRow->addStretch(1);
    layout->addLayout(schoolRow);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("外形框2"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    auto *frameLayout = new QVBoxLayout(m_frame);
    m_text = new QPlainTextEdit(m_frame);
    m_text->setObjectName(QStringLiteral("八字编辑框"));
    m_text->setReadOnly(true);
    m_needsText = new QTextBrowser(m_frame);
    m_needsText->setObjectName(QStringLiteral("喜用五行说明框"));
    auto *split = new QSplitter(Qt::Horizontal, m_frame);
    split->addWidget(m_text);
    split->addWidget(m_needsText);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    frameLayout->addWidget(split);
    layout->addWidget(m_frame, 1);

    auto *buttons = new QHBoxLayout;
    m_nayinButton = new QPushButton(QStringLiteral("甲子纳音"), this);
    m_nayinButton->setObjectName(QStringLiteral("按钮26"));
    buttons->addWidget(m_nayinButton);
    m_chooseButton = new QPushButton(QStringLiteral("按八字选字"), this);
    m_chooseButton->setObjectName(QStringLiteral("按八字选字"));
    m_chooseButton->setToolTip(
        QStringLiteral("把结果筛选和超级筛选的“必须包含”五行设为八字喜用五行（传统说法，仅供娱乐）"));
    // The button stays disabled until showElementNeeds produces a valid result.
    m_chooseButton->setEnabled(false);
    buttons->addWidget(m_chooseButton);
    const QStringList onlineTools{QStringLiteral("生日密码"), QStringLiteral("星座密码"), QStringLiteral("属相密码"),
                                  QStringLiteral("万年历"), QStringLiteral("历史上的今天")};
    for (const QString &caption : onlineTools) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(caption);
        // The caption is captured by value, so each button emits its own caption.
        connect(button, &QPushButton::clicked, this, [this, caption] { emit onlineToolRequested(caption); });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // All of this runs before the signals are connected, so restoring indexes triggers no
    // analysis.
    restoreSettings();
    updateSelectorsEnabled();
    refreshBirthLabel();

    // Connected after the restore, so filling and restoring run no analysis.
    for (QComboBox *box : {m_year, m_month, m_day, m_hour, m_minute, m_ziHour, m_usefulSchool})
        connect(box, &QComboBox::currentIndexChanged, this, &BaziPage::analyse);
    // clicked fires only on user action, unlike toggled, so programmatic checks do not start an
    // analysis.
    connect(m_namingTimeSource, &QRadioButton::clicked, this, &BaziPage::analyse);
    connect(m_manualSource, &QRadioButton::clicked, this, &BaziPage::analyse);
    connect(m_nayinButton, &QPushButton::clicked, this, &BaziPage::openNayinPage);
    connect(m_chooseButton, &QPushButton::clicked, this, &BaziPage::chooseByChart);
}

void BaziPage::chooseByChart()
{
    if (!m_needs.valid)
        return;
    // Stored before emitting, so chosenElements() already holds the new value when receivers of
    // elementsChosen query the page.
    m_chosen = m_needs.favourable;
    emit elementsChosen(m_chosen);
}

QComboBox *BaziPage::addSelector(const QString &name, int first, int last)
{
    auto *box = new QComboBox(this);
    box->setObjectName(name);
    for (int i = first; i <= last; ++i)
        box->addItem(QString::number(i));
    return box;
}

void BaziPage::restoreSettings()
{
    const QDate today = clock::now().date();
    // A stored year of 0 means the value key is absent. The -1 that saveSettings writes for no
    // selection falls through to index -1 - 1880 here, which selectIndex clears.
    const int storedYear = m_settings.readIndex(kYearValueKey, 0);
    if (storedYear != 0) {
        // Example: a stored 1990 selects index 110.
        selectIndex(m_year, storedYear - kFirstYear);
    } else {
        // The fallback old index is today's year - 1970, allowed up to 2079. For example, 2024
        // gives 54, which maps to the new index 144, the entry for 2024.
        const bool todayShown = today.year() >= kOldFirstYear && today.year() <= kLastYear;
        const int oldIndex = m_settings.readIndex(kYearKey, todayShown ? today.year() - kOldFirstYear : -1);
        selectIndex(m_year, oldIndex >= 0 ? oldIndex + kOldFirstYear - kFirstYear : -1);
    }
    // Month and day lists start at 1, so today's month or day minus one is its index.
    selectIndex(m_month, m_settings.readIndex(kMonthKey, today.month() - 1));
    selectIndex(m_day, m_settings.readIndex(kDayKey, today.day() - 1));
    selectIndex(m_hour, m_settings.readIndex(kHourKey, 0));
    selectIndex(m_minute, m_settings.readIndex(kMinuteKey, 0));
    selectIndex(m_ziHour, m_settings.readIndex(kZiHourKey, 0));
    selectIndex(m_usefulSchool, m_settings.readIndex(kUsefulKey, 0));
}

void BaziPage::saveSettings()
{
    // No selection is written as year -1. Otherwise the box index plus 1880 gives the year, for
    // example index 120 gives 2000.
    const int year = m_year->currentIndex() < 0 ? -1 : m_year->currentIndex() + kFirstYear;
    m_settings.writeIndex(kYearValueKey, year);
    // The old index key keeps its meaning for the years it could hold.
    m_settings.writeIndex(kYearKey, year >= kOldFirstYear && year <= kOldLastYear ? year - kOldFirstYear : -1);
    m_settings.writeIndex(kMonthKey, m_month->currentIndex());
    m_settings.writeIndex(kDayKey, m_day->currentIndex());
    m_settings.writeIndex(kHourKey, m_hour->currentIndex());
    m_settings.writeIndex(kMinuteKey, m_minute->currentIndex());
    m_settings.writeIndex(kZiHourKey, m_ziHour->currentIndex());
    m_settings.writeIndex(kUsefulKey, m_usefulSchool->currentIndex());
}

void BaziPage::updateSelectorsEnabled()
{
    // The manual selectors are editable only while the manual source is checked; the naming-time
    // source reads the main window's selectors instead.
    const bool manual = m_manualSource->isChecked();
    for (QComboBox *box : {m_year, m_month, m_day, m_hour, m_minute})
        box->setEnabled(manual);
}

void BaziPage::refreshBirthLabel()
{
    m_birthLabel->setText(m_namingTimeBirth().labelText());
}

void BaziPage::analyse()
{
    // The radio buttons are wired straight to analyse, so the enabled state is refreshed here on
    // each source change.
    updateSelectorsEnabled();
    QString year, month, day, hour, minute;
    if (m_manualSource->isChecked()) {
        year = m_year->currentText();
        month = m_month->currentText();
        day = m_day->currentText();
        hour = m_hour->currentText();
        minute = m_minute->currentText();
    } else {
        // A disabled naming-time selector still gives its value.
        const BirthInfo birth = m_namingTimeBirth();
        year = birth.year;
        month = birth.month;
        day = birth.day;
        hour = birth.hour;
        minute = birth.minute;
    }
    refreshBirthLabel();
    // The 子时 school is set before run() because the day pillar for the 23:00 hour depends on it.
    m_analysis.setZiHourSchool(m_ziHour->currentIndex() == 1 ? ZiHourSchool::SameDay : ZiHourSchool::NextDay);
    const QString text = m_analysis.run(year, month, day, hour, minute);
    // Line endings are normalised from CRLF to LF before the text is shown.
    m_text->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Must follow run(), since showElementNeeds reads the profile and hasResult() of this run.
    showElementNeeds();
    // A failed write is not reported: the print window then shows whatever file is there.
    if (m_analysis.lastRunSucceeded())
        m_analysis.writePrintablePage(pageFolder(), elementNeedsHtml(m_needs, m_analysis.ziHourNote()));
}

void BaziPage::showElementNeeds()
{
    const BaziProfile &p = m_analysis.profile();
    // Index 1 (只用扶抑) selects Balance; any other index, including -1, selects Combined.
    const UsefulElementSchool school =
        m_usefulSchool->currentIndex() == 1 ? UsefulElementSchool::Balance : UsefulElementSchool::Combined;
    // Without a result, a default ElementNeeds has valid false, which disables 按八字选字 and clears
    // the text below. The hour pillar passed here may be empty.
    m_needs = m_analysis.hasResult()
                  ? analyseElementNeeds({p.yearPillar, p.monthPillar, p.dayPillar, p.hourPillar}, school)
                  : ElementNeeds{};
    m_chooseButton->setEnabled(m_needs.valid);
    if (!m_needs.valid) {
        m_needsText->clear();
        return;
    }
    m_needsText->setHtml(elementNeedsHtml(m_needs, m_analysis.ziHourNote()));
}

void BaziPage::openNayinPage()
{
    const QString folder = pageFolder();
    // The address is the folder string followed directly by BaziAnalysis::nayinFileName().
    m_analysis.writeNayinPage(folder);
    emit openPage(QStringLiteral("甲子纳音"), folder + BaziAnalysis::nayinFileName());
}

} // namespace lumio
