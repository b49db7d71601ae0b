/*
 * Builds the scoring page from three group boxes stacked top to bottom. The first holds the name
 * and birth-date inputs with the score button, the second the analysis buttons with a hidden busy
 * bar, and the third the horoscope buttons. Each control gets its object name from the header's
 * constants, so tests and the settings code can find it. Only the score button is connected here;
 * it hands the current fields to runNameScoring.
 */
#include "scoring/ScoringPage.h"

#include "scoring/ScoreButtonGui.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace lumio {

using namespace form;

ScoringPage::ScoringPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(PageName.toString());
    auto *person = named(new QGroupBox(QStringLiteral("名字评分")), QStringLiteral("分组框_名字评分"));
    auto *grid = new QGridLayout(person);
    m_surname = named(new QLineEdit, SurnameName.toString());
    m_givenName = named(new QLineEdit, GivenNameName.toString());
    m_surname->setMaximumWidth(90);
    m_givenName->setMaximumWidth(90);
    grid->addWidget(label(QStringLiteral("姓")), 0, 0);
    grid->addWidget(m_surname, 0, 1);
    grid->addWidget(label(QStringLiteral("名")), 0, 2);
    grid->addWidget(m_givenName, 0, 3);
    grid->addWidget(label(QStringLiteral("性别")), 0, 4);
    m_gender = textList(GenderName.toString(), {QStringLiteral("男"), QStringLiteral("女")});
    grid->addWidget(m_gender, 0, 5);
    grid->addWidget(label(QStringLiteral("出生日期")), 1, 0);
    // Year runs 1913 to 2036, month 1 to 12, and day 1 to 31 whatever the month; storedControls
    // and score rely on the order year, month, day.
    m_date = {numberList(DateNames[0].toString(), 1913, 2036), numberList(DateNames[1].toString(), 1, 12),
              numberList(DateNames[2].toString(), 1, 31)};
    grid->addLayout(row({m_date[0], label(QStringLiteral("年")), m_date[1], label(QStringLiteral("月")), m_date[2],
                         label(QStringLiteral("日"))}),
                    1, 1, 1, 5);
    grid->addWidget(note(QStringLiteral("提示:输入姓和名后点“名字评分”,即可看到按姓名学五格数理给出的评分和详细解释。"),
                         HintName.toString()),
                    2, 0, 1, 6);
    m_scoreButton = button(ScoreButtonName.toString(), QStringLiteral("名字评分"));
    grid->addLayout(row({m_scoreButton}), 3, 0, 1, 6);
    // The controls fill columns 0 to 5, so stretching the empty column 6 keeps them packed to the
    // left as the page widens.
    grid->setColumnStretch(6, 1);
    connect(m_scoreButton, &QPushButton::clicked, this, &ScoringPage::score);

    auto *analyses = named(new QGroupBox(QStringLiteral("人物分析")), QStringLiteral("分组框_人物分析"));
    auto *analysisRow = new QHBoxLayout(analyses);
    // The index i ties each slot to its caption, which serves as both object name and button text.
    for (size_t i = 0; i < m_analyses.size(); ++i)
        analysisRow->addWidget(m_analyses[i] = button(AnalysisNames[i].toString(), AnalysisNames[i].toString()));
    m_analysisBusy = named(new QProgressBar, AnalysisBusyName.toString());
    // A range of 0 to 0 makes the bar an indeterminate busy indicator; nothing on this page shows
    // it.
    m_analysisBusy->setRange(0, 0);
    m_analysisBusy->setMaximumWidth(120);
    m_analysisBusy->hide();
    analysisRow->addWidget(m_analysisBusy);
    analysisRow->addStretch(1);

    auto *fortunes = named(new QGroupBox(QStringLiteral("星座运势")), QStringLiteral("分组框_星座运势"));
    auto *fortuneRow = new QHBoxLayout(fortunes);
    for (size_t i = 0; i < m_horoscopes.size(); ++i)
        fortuneRow->addWidget(m_horoscopes[i] = button(HoroscopeNames[i].toString(), HoroscopeNames[i].toString()));
    fortuneRow->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(person);
    layout->addWidget(analyses);
    layout->addWidget(fortunes);
    layout->addStretch(1);
}

StoredControls ScoringPage::storedControls() const
{
    // Text fields and combo boxes go in separate groups, and the date boxes keep the order year,
    // month, day.
    return {{m_surname, m_givenName}, {m_gender, m_date[0], m_date[1], m_date[2]}};
}

void ScoringPage::score()
{
    // The top-level window, not the page, is passed along with the current inputs and the button.
    runNameScoring(window(), m_surname, m_givenName, m_date[0], m_date[1], m_date[2], m_scoreButton);
}

} // namespace lumio
