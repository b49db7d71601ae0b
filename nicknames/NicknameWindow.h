#pragma once

#include "base/SettingsStore.h"
#include "base/Worker.h"
#include "nicknames/Nickname.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace lumio {

/// "宝宝起小名": nicknames of three kinds rated by the luck of surname + nickname strokes.
class NicknameWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NicknameWindow)

public:
    /// `surname` as the main window's box holds it; `settings` keeps "已有大名" and "已有大名设置".
    NicknameWindow(const QString &surname, const SettingsStore &settings, QWidget *parent = nullptr);
    ~NicknameWindow() override;

    const QString &surname() const { return m_surname; }
    bool isRunning() const { return m_worker.isActive(); }
    NicknameKind kind() const;

    /// "生成(&C)": a run on a worker thread.
    void generate();
    /// "自定义测算(&H)": rate a typed nickname.
    void rateTyped();

signals:
    /// A run ended and its rows are shown (before the closing message).
    void runFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showRows(const std::vector<NicknameRow> &rows);
    void appendRow(const NicknameRow &row);
    void copyRow(int row);
    void saveSettings() const;
    void stopRun();

    QString m_surname;
    SettingsStore m_settings;
    QRadioButton *m_kinds[3] = {};
    QCheckBox *m_hasName = nullptr;
    QLineEdit *m_name = nullptr;
    QTableWidget *m_list = nullptr;
    QPushButton *m_generate = nullptr;
    Worker m_worker{QStringLiteral("Nicknames")};
};

/// Opens "宝宝起小名" (not modal, maximised, deleted on close); nullptr, after saying why, when `surname` is not
/// one or two Chinese characters.
NicknameWindow *openNicknameWindow(QWidget *parent, const QString &surname, const SettingsStore &settings);

} // namespace lumio
