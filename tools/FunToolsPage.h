#pragma once

#include "base/FormBuilderGui.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableView;

namespace lumio {

/// The fun-tools page "趣味工具" of the main window: the roll-up menu "卷帘式菜单1" and the page stack
/// "高级选择夹2" with its fourteen tools. It owns its widgets; the table and online tools wire them through the
/// accessors below (the object names stay for the tests and the settings keys).
class FunToolsPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FunToolsPage)

public:
    /// The pages of "高级选择夹2", in roll-up order.
    enum Tool {
        AuspiciousDays,
        Festivals,
        BabyGender,
        BloodTypes,
        PhoneLuck,
        ZodiacFortunes,
        ZodiacYears,
        Omens,
        Horoscope,
        EnglishName,
        Constellation,
        ElementQuery,
        KangxiQuery,
        BabyAge,
        ToolCount
    };

    struct GenderTool
    {
        QLineEdit *motherSurname, *motherGivenName; // 编辑框9, 编辑框10
        QComboBox *motherAge, *pregnancyMonth;      // 组合框7, 组合框8
        QPushButton *query;
    };
    struct BloodTool
    {
        QComboBox *man, *woman; // 组合框5, 组合框6
        QPushButton *show;      // 按钮3
        QPlainTextEdit *match;  // 编辑框8
        QLabel *children;
    };
    struct ZodiacTool
    {
        QLabel *intro;           // 透明标签26
        QComboBox *animals;      // 组合框12
        QPlainTextEdit *fortune; // 编辑框12
    };
    /// One omen of "民俗预测": its time list, the left-side radio (eye and ear only) and its button.
    struct OmenTool
    {
        QComboBox *time;
        QRadioButton *left = nullptr;
        QPushButton *analyse;
    };
    struct HoroscopeTool
    {
        QComboBox *year, *month, *day;           // 组合框15..17
        std::array<QPushButton *, 4> kinds = {}; // 今日, 明日, 本周, 本月
    };
    struct CharacterQuery
    {
        QLineEdit *input;
        QPushButton *query;
        QPlainTextEdit *result;
    };
    struct AgeTool
    {
        QTableView *list;                     // 超级列表框_年龄
        QLineEdit *name, *year, *month, *day; // 编辑框18..21
        QPushButton *add, *change, *remove;   // 按钮36, 按钮35, 按钮37
    };

    explicit FunToolsPage(QWidget *parent = nullptr);
    ~FunToolsPage() override;

    QListWidget *rollUp() const { return m_rollUp; }
    QStackedWidget *pages() const { return m_pages; }
    QPlainTextEdit *auspiciousDays() const { return m_auspiciousDays; }
    /// The year whose auspicious days are shown ("黄道吉日年份").
    QSpinBox *auspiciousYear() const { return m_auspiciousYear; }
    QPlainTextEdit *festivals() const { return m_festivals; }
    const GenderTool &gender() const { return m_gender; }
    const BloodTool &blood() const { return m_blood; }
    QLineEdit *phoneNumber() const { return m_phoneNumber; }
    QPushButton *phoneQuery() const { return m_phoneQuery; }
    const ZodiacTool &zodiac() const { return m_zodiac; }
    QPlainTextEdit *zodiacYears() const { return m_zodiacYears; }
    /// Face, heart, eye and ear, in the order of `Omen`.
    const std::array<OmenTool, 4> &omens() const { return m_omens; }
    const HoroscopeTool &horoscope() const { return m_horoscope; }
    QLineEdit *englishName() const { return m_englishName; }
    QPushButton *englishNameAnalyse() const { return m_englishNameAnalyse; }
    QComboBox *constellationMonth() const { return m_constellationMonth; }
    QComboBox *constellationDay() const { return m_constellationDay; }
    /// The controls whose values the settings file keeps.
    form::StoredControls storedControls() const;
    QPushButton *constellationAnalyse() const { return m_constellationAnalyse; }
    const CharacterQuery &elementQuery() const { return m_elementQuery; }
    const CharacterQuery &kangxiQuery() const { return m_kangxiQuery; }
    const AgeTool &age() const { return m_age; }

private:
    QListWidget *m_rollUp = nullptr;
    QStackedWidget *m_pages = nullptr;
    QPlainTextEdit *m_auspiciousDays = nullptr;
    QSpinBox *m_auspiciousYear = nullptr;
    QPlainTextEdit *m_festivals = nullptr;
    GenderTool m_gender{};
    BloodTool m_blood{};
    QLineEdit *m_phoneNumber = nullptr;
    QPushButton *m_phoneQuery = nullptr;
    ZodiacTool m_zodiac{};
    QPlainTextEdit *m_zodiacYears = nullptr;
    std::array<OmenTool, 4> m_omens{};
    HoroscopeTool m_horoscope{};
    QLineEdit *m_englishName = nullptr;
    QPushButton *m_englishNameAnalyse = nullptr;
    QComboBox *m_constellationMonth = nullptr;
    QComboBox *m_constellationDay = nullptr;
    QPushButton *m_constellationAnalyse = nullptr;
    CharacterQuery m_elementQuery{};
    CharacterQuery m_kangxiQuery{};
    AgeTool m_age{};
};

} // namespace lumio
