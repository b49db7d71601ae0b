#pragma once

#include "base/FormBuilderGui.h"
#include "calendar/BaziAnalysis.h"
#include "calendar/BaziElementNeeds.h"
#include "calendar/BirthInfo.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextBrowser;

namespace lumio {

class SettingsStore;

/// The main window's 八字 tab: the source of the birth data, the analysis text and the NaYin page.
class BaziPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaziPage)

public:
    /// Fills the tab's own date selectors and restores them from `settings`; `namingTimeBirth` reads the main
    /// window's birth selectors whenever the analysis or the label needs them.
    explicit BaziPage(SettingsStore &settings, std::function<BirthInfo()> namingTimeBirth, QWidget *parent = nullptr);

    /// Runs the BaZi analysis: on becoming the current tab, on a selector or source change, for the print window.
    void analyse();
    /// Rewrites 透明标签53 from the naming-time birth data.
    void refreshBirthLabel();
    /// Enables the tab's own selectors exactly when 单选框2 "手工输入生日" is checked.
    void updateSelectorsEnabled();
    /// Stores the indexes of 组合框18, 组合框21, 组合框22, 组合框23 and the minute 组合框23分.
    void saveSettings();
    /// The date selectors whose indexes the settings file keeps (the main window saves them with its own).
    form::StoredControls storedControls() const { return {{}, {m_year, m_month, m_day, m_hour, m_minute}}; }
    /// Writes "jzny.htm" from the last successful analysis and asks for it to be shown.
    void openNayinPage();

    /// The profile and NaYin results of the last successful analysis (fields 1-4 of the last run).
    const BaziProfile &profile() const { return m_analysis.profile(); }
    const BaziAnalysis &analysis() const { return m_analysis; }
    /// The favourable elements of the last successful analysis, with the reasoning.
    const ElementNeeds &elementNeeds() const { return m_needs; }
    /// The elements "按八字选字" last chose (empty until it is pressed).
    const QString &chosenElements() const { return m_chosen; }
    /// "按八字选字": chooses the favourable elements of the shown chart for the filters.
    void chooseByChart();
    /// The folder "生辰八字.htm" and "jzny.htm" are written to.
    const QString &pageFolder() const { return m_folder; }

signals:
    /// Show a page (a local file path or an address) in the page viewer under `title`.
    void openPage(const QString &title, const QString &address);
    /// One of the online tools of the tab was pressed ("生日密码", "星座密码", "属相密码", "万年历", "历史上的今天").
    void onlineToolRequested(const QString &caption);
    /// "按八字选字" chose `elements` ("木火") for the result filter and the super filter.
    void elementsChosen(const QString &elements);

private:
    QComboBox *addSelector(const QString &name, int first, int last);
    void showElementNeeds();
    void restoreSettings();

    SettingsStore &m_settings;
    std::function<BirthInfo()> m_namingTimeBirth;
    QString m_folder;
    BaziAnalysis m_analysis;
    QRadioButton *m_namingTimeSource = nullptr; // 单选框1
    QRadioButton *m_manualSource = nullptr;     // 单选框2
    QLabel *m_birthLabel = nullptr;             // 透明标签53
    QComboBox *m_year = nullptr;                // 组合框18
    QComboBox *m_month = nullptr;               // 组合框21
    QComboBox *m_day = nullptr;                 // 组合框22
    QComboBox *m_hour = nullptr;                // 组合框23
    QComboBox *m_minute = nullptr;              // 组合框23分: 00..59
    QComboBox *m_ziHour = nullptr;              // 子时派别: 0 子时换日, 1 分早晚子时
    QComboBox *m_usefulSchool = nullptr;        // 喜用取法: 0 综合, 1 只用扶抑
    QFrame *m_frame = nullptr;                  // 外形框2
    QPlainTextEdit *m_text = nullptr;           // 八字编辑框
    QPushButton *m_nayinButton = nullptr;       // 按钮26
    QTextBrowser *m_needsText = nullptr;        // the favourable-element reasoning
    QPushButton *m_chooseButton = nullptr;      // 按八字选字
    ElementNeeds m_needs;
    QString m_chosen;
};

} // namespace lumio
