#pragma once

#include <QDialog>

#include <functional>

class QPushButton;

namespace lumio {

/// "检测修复软件": checks the connection to the content server and repairs the work database.
class RepairDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepairDialog)

public:
    /// `fetchRootPage` runs on a worker thread; `endProgram` ends the program after a repair. A missing hook
    /// disables its button.
    RepairDialog(QWidget *parent, std::function<QString()> fetchRootPage, std::function<void()> deleteWorkDatabase,
                 std::function<void()> endProgram);
    ~RepairDialog() override;

    /// What the network check says: a server on this computer (the built-in one) proves nothing about the network.
    static QString networkCheckText(bool reached, const QString &serverAddress);

private:
    void checkNetwork();
    void repairDatabase();

    std::function<QString()> m_fetchRootPage;
    std::function<void()> m_deleteWorkDatabase;
    std::function<void()> m_endProgram;
    QPushButton *m_check = nullptr;
    QPushButton *m_repair = nullptr;
};

} // namespace lumio
