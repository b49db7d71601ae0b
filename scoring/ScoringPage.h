#pragma once

#include "base/FormBuilderGui.h"

#include <QStringView>
#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace lumio {

/// The scoring page "评分" of the main window: a name and a birth date to score ("按钮2" opens the scoring window),
/// the online analyses and the horoscopes. It owns its widgets and runs the scoring itself; the online tools wire
/// the analysis and horoscope buttons through the accessors.
class ScoringPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScoringPage)

public:
    // Object names of the controls: tests and the settings keys find them by these.
    static constexpr QStringView PageName = u"scoringPage";
    static constexpr QStringView SurnameName = u"编辑框4";
    static constexpr QStringView GivenNameName = u"编辑框5";
    static constexpr QStringView GenderName = u"组合框1";
    static constexpr std::array<QStringView, 3> DateNames = {u"组合框2", u"组合框3", u"组合框4"};
    static constexpr QStringView HintName = u"透明标签35";
    static constexpr QStringView ScoreButtonName = u"按钮2";
    static constexpr QStringView AnalysisBusyName = u"图片框进度条";
    /// The analysis and horoscope buttons are named by their captions.
    static constexpr std::array<QStringView, 3> AnalysisNames = {u"人物分析", u"事业分析", u"其他分析"};
    static constexpr std::array<QStringView, 4> HoroscopeNames = {u"今日运势", u"明日运势", u"本周运势", u"本月运势"};

    explicit ScoringPage(QWidget *parent = nullptr);

    QLineEdit *surname() const { return m_surname; }
    QLineEdit *givenName() const { return m_givenName; }
    QComboBox *gender() const { return m_gender; }
    const std::array<QComboBox *, 3> &date() const { return m_date; }
    QPushButton *scoreButton() const { return m_scoreButton; }
    const std::array<QPushButton *, 3> &analyses() const { return m_analyses; }
    QProgressBar *analysisBusy() const { return m_analysisBusy; }
    const std::array<QPushButton *, 4> &horoscopes() const { return m_horoscopes; }
    /// The controls whose values the settings file keeps.
    form::StoredControls storedControls() const;

private:
    /// "按钮2": cleans the typed name and opens the scoring window, or says what is missing.
    void score();

    QLineEdit *m_surname;
    QLineEdit *m_givenName;
    QComboBox *m_gender;
    std::array<QComboBox *, 3> m_date = {};
    QPushButton *m_scoreButton;
    std::array<QPushButton *, 3> m_analyses = {};
    QProgressBar *m_analysisBusy;
    std::array<QPushButton *, 4> m_horoscopes = {};
};

} // namespace lumio
