#pragma once

#include "filters/ResultFilter.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace lumio {

class SettingsStore;

/// The four element rows of the filter windows: the switches "选择框4", "选择框5", "选择框19", "选择框25", each with
/// its five element boxes (金 木 水 火 土: "选择框8".."选择框12", "13".."17", "20".."24", "26".."30"), unchecked and
/// the element boxes disabled. `makeBox(number, caption)` creates each box; toggling a switch calls
/// `enableRow(number of its first element box, on)`.
QGridLayout *buildElementRows(QObject *context, const std::function<QCheckBox *(int, const QString &)> &makeBox,
                              const std::function<void(int first, bool on)> &enableRow);

/// What both filter windows read from the main window.
struct FilterWindowSetup
{
    /// The text of "姓式编辑框" at the moment it is asked for.
    std::function<QString()> surname;
    /// "单选框三字" is checked.
    std::function<bool()> threeCharacterNames;
    /// Holds "简体选择".
    SettingsStore *settings = nullptr;
};

/// The four condition tabs of a filter window, the buttons below them and the rules that tie the controls together
/// (element rows, the must-have limit, ranges, pinyin boxes, the surname's fixed element, the title).
class FilterWindowControls final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilterWindowControls)

public:
    enum class Variant { List, Text };

    /// Builds the controls into `window` (which gets a layout) and puts them in their opening state.
    FilterWindowControls(QWidget *window, Variant variant, FilterWindowSetup setup);

    /// Tab indices: the four shared tabs, then the window's own last tab.
    enum Tab { ElementsTab, StrokesTab, PinyinTab, TextTab, LastTab };
    /// Adds the window's own tab ("还原" or "按辈份取名").
    void addLastTab(QWidget *page, const QString &caption);
    QTabWidget *tabs() const { return m_tabs; }
    /// The row of "确定" and "取消" (the text filter puts its progress bar in it).
    QHBoxLayout *buttonRow() const { return m_buttonRow; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    QCheckBox *checkBox(int number) const { return m_checks.at(number); }
    QComboBox *rangeBox(int number) const { return m_ranges.at(number); }
    QLineEdit *editBox(int number) const { return m_edits.at(number); }

    /// The conditions of a condition tab as this window's variant reads them.
    FilterConditions conditions(Tab tab) const;
    /// Writes "简体选择" from "单选框1".
    void saveStrokeChoice() const;
    /// "设置筛选条件", or on the first tab the title naming the surname's fixed element.
    void updateTitle();
    /// Focus to "确定" (the last step of opening).
    void focusOk();
    /// Switches on the must-have row ("选择框19") with exactly `elements` checked (a fixed surname box stays),
    /// at most three in all.
    void presetMustHave(const QString &elements);

    /// A check box with an objectName, added to the form's table; also used for the last tabs.
    QCheckBox *makeCheckBox(int number, const QString &caption);
    QLineEdit *makeEditBox(int number);

    static QString baseTitle() { return QStringLiteral("设置筛选条件"); }
    static QStringList elementCaptions();

private:
    QWidget *buildElementsTab();
    QWidget *buildStrokesTab();
    QWidget *buildPinyinTab();
    QWidget *buildTextTab();
    void applyOpeningState();
    void enableElementRow(int first, bool enabled);
    void enforceMustHaveLimit(QCheckBox *clicked);
    QString checkedCaptions(int first) const;
    QStringList checkedCaptionList(int first) const;
    StrokeRange rangeOf(int fromBox, int toBox) const;

    QWidget *m_window;
    Variant m_variant;
    FilterWindowSetup m_setup;
    QTabWidget *m_tabs = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QRadioButton *m_simplified = nullptr;
    QRadioButton *m_kangxi = nullptr;
    std::map<int, QCheckBox *> m_checks;
    std::map<int, QComboBox *> m_ranges;
    std::map<int, QLineEdit *> m_edits;
    std::map<int, QLabel *> m_pinyinLabels; // by edit box number
    QString m_surnameTitle;                 // empty when the surname's element is 未
    QCheckBox *m_fixedMustHave = nullptr;
    QCheckBox *m_fixedMustNot = nullptr;
};

} // namespace lumio
