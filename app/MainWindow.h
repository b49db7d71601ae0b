#pragma once

#include "app/DataFolders.h"
#include "app/SettingsStore.h"

#include <QMainWindow>

#include <memory>

class QPushButton;
class QThread;

namespace lumio {

/// The program's main window: naming inputs, the page stack, toolbar, menus and status bar.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    /// Shows the window and applies the stored display state last.
    void showAtStart();
    const DataFolders &folders() const { return m_folders; }
    SettingsStore &settings() { return m_settings; }

signals:
    void parametersLoaded();

private:
    void startStartupTask();
    void onParametersLoaded();

    DataFolders m_folders;
    SettingsStore m_settings;
    QPushButton *m_generateButton = nullptr;
    QPushButton *m_startButton = nullptr;
    QThread *m_startupTask = nullptr;
};

} // namespace lumio
