#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace lumio {

class SettingsStore;

/// "设置辈份字": chooses the generation character (none, the second or the third character) for this run of the
/// program; the two edit texts are kept as "辈份限定字2" and "辈份限定字3".
class GenerationCharacterWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GenerationCharacterWindow)

public:
    /// `applied` runs after "确定" has set the character (the main window's input-changed refresh).
    GenerationCharacterWindow(SettingsStore *settings, std::function<void()> applied, QWidget *parent = nullptr);

    /// With two-character names the "第3字" choice is not offered.
    void setThreeCharacterNames(bool three);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateEditBoxes();
    void confirm();

    SettingsStore *m_settings;
    std::function<void()> m_applied;
    QRadioButton *m_none = nullptr;
    QRadioButton *m_second = nullptr;
    QRadioButton *m_third = nullptr;
    QLineEdit *m_secondText = nullptr;
    QLineEdit *m_thirdText = nullptr;
    QList<QLabel *> m_secondLabels;
    QList<QLabel *> m_thirdLabels;
};

} // namespace lumio
