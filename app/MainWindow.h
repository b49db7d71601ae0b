#pragma once

#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "base/Worker.h"
#include "calendar/BirthInfo.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;

namespace lumio {

class EmbeddedContentServer;
class PageViewer;
struct RemoteConfig;

/// The pages of the page stack "高级选择夹1", in their order.
enum class MainPage { Start, Classic, Bazi, Scoring, HighScore, FunTools, Combination };

/// What other parts of the program plug into the main window. Every hook may stay empty: the command or check
/// that needs it then does nothing.
struct MainWindowHooks
{
    /// Closes and deletes the work database of the current inputs (the repair window's second button).
    std::function<void()> deleteWorkDatabase;
    /// True when a generation character is set (colours the "▼" marker).
    std::function<bool()> generationCharacterSet;
    /// Stops a running combination run ("模式选择"): its button back to "输入自定义汉字" and enabled, its list
    /// emptied.
    std::function<void()> stopCombinationRun;
    /// Run at exit after the settings are saved: stop the generation, combination and analysis workers.
    std::vector<std::function<void()>> workerStops;
};

/// The program's main window: naming inputs, the page stack, toolbar, menus and status bar.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    using Command = std::function<void()>;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    /// Shows the window and applies the stored display state ("窗口位置") last.
    void showAtStart();
    const DataFolders &folders() const { return m_folders; }
    SettingsStore &settings() { return m_settings; }
    MainWindowHooks &hooks() { return m_hooks; }

    // Pages.
    void showPage(MainPage page);
    MainPage currentPage() const;
    QWidget *page(MainPage page) const;
    /// Puts the real BaZi page in place of the empty one and restores its four date selectors from the settings.
    void setBaziPage(QWidget *page);
    /// Shows page `index` of the fun-tools stack "高级选择夹2" (roll-up item `index`).
    void showFunTool(int index);
    /// The high-score results list "超级列表框1".
    QTableView *resultView() const { return m_resultView; }
    /// Puts `list` in place of the placeholder list of the same object name ("超级列表框1" or "超级列表框2").
    void setResultList(QTableView *list);
    /// The end of a classic run: the start button enabled and hidden, the classic page with its four buttons.
    void showClassicResults();

    // Commands of the toolbar, the menus and the start button's modes, by caption. A command nobody has set
    // does nothing.
    void setCommand(const QString &name, Command handler);
    bool hasCommand(const QString &name) const { return m_commands.contains(name); }
    /// Runs the command; false when none is set.
    bool runCommand(const QString &name);
    /// The toolbar or menu-bar action with that caption (toolbar and menu share one action).
    QAction *commandAction(const QString &caption) const { return m_actions.value(caption); }
    /// The popup menu "表格菜单" that the results list shows.
    QMenu *tableMenu() const { return m_tableMenu; }
    /// An action of "表格菜单"; its command name is "表格菜单/" + caption.
    QAction *tableMenuAction(const QString &caption) const { return m_tableActions.value(caption); }

    // Naming inputs.
    QString surname() const;
    bool isBoy() const;
    /// "三字" is chosen in "组合框个数".
    bool isThreeCharacterName() const;
    /// The naming-time birth data as the selectors show it.
    BirthInfo namingTimeBirth() const;
    /// The input-changed refresh; `focusSurname` false for changes of the surname text and the radio buttons.
    void refreshAfterInputChange(bool focusSurname = true);
    /// The check mark of "非高分模式时提醒".
    bool modeNoticesEnabled() const;
    /// Puts the focus into the surname box.
    void focusSurname();

    // Status bar and viewers.
    /// Sets part 1, 2 or 3 of "状态条1".
    void setStatusText(int part, const QString &text);
    QString statusText(int part) const;
    PageViewer *openPageViewer(const QString &title, const QString &address);
    /// Opens a page of the current content server in the system browser (nothing while none is set).
    bool openContentPage(const QString &path);
    /// The auspicious-days text that the fun-tools preparation puts back into "编辑框6".
    void setAuspiciousDaysText(const QString &text);

    /// The display state stored as "窗口位置": 0 normal, 2 minimised, 3 maximised.
    int displayState() const;

signals:
    /// The start-up task loaded the parameters: title set, generate buttons enabled.
    void parametersLoaded();
    /// The start-up task applied the remote configuration.
    void remoteConfigurationApplied();
    void pageShown(lumio::MainPage page);
    void funToolShown(int index);
    /// The birth-kind handler ran ("组合框9" changed): the BaZi page updates its label and selectors.
    void birthKindChanged();
    /// The window closed after saving its settings and stopping its workers; the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Construction (MainWindow.cpp).
    void restoreSettings(QWidget *scope);
    void saveSettings();
    void connectInputs();
    void startStartupTask();
    void onParametersLoaded();
    void applyRemoteConfiguration(const RemoteConfig &config);
    void shutdown();

    // Behaviour.
    void onStartClicked();
    void dispatchMode();
    void onBirthKindChanged();
    void selectMode();
    void prepareFunTools();
    void toggleModeNotices(bool checked);
    void askRepair();

    // Layout (MainWindowPages.cpp, MainWindowMenus.cpp).
    void buildPages();
    QWidget *buildStartPage();
    QWidget *buildClassicPage();
    QWidget *buildScoringPage();
    QWidget *buildHighScorePage();
    QWidget *buildFunToolsPage();
    QWidget *buildCombinationPage();
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void installBuiltInCommands();
    QAction *addCommand(QMenu *menu, const QString &caption);

    DataFolders m_folders;
    SettingsStore m_settings;
    std::unique_ptr<EmbeddedContentServer> m_contentServer;
    MainWindowHooks m_hooks;
    QHash<QString, Command> m_commands;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QAction *> m_tableActions;
    QMenu *m_tableMenu = nullptr;
    QMenu *m_songMenu = nullptr;
    QAction *m_modeNotices = nullptr;

    QStackedWidget *m_pages = nullptr;
    QStackedWidget *m_funPages = nullptr;
    QListWidget *m_rollUp = nullptr;
    QLineEdit *m_surname = nullptr;
    QRadioButton *m_boy = nullptr;
    QRadioButton *m_girl = nullptr;
    QRadioButton *m_twoChars = nullptr;
    QRadioButton *m_threeChars = nullptr;
    QComboBox *m_length = nullptr;
    QLabel *m_marker = nullptr;
    QComboBox *m_birthKind = nullptr;
    QComboBox *m_year = nullptr;
    QComboBox *m_month = nullptr;
    QComboBox *m_day = nullptr;
    QComboBox *m_hour = nullptr;
    QComboBox *m_minute = nullptr; // 组合框_分: the birth minute, outside the generation key
    QButtonGroup *m_modes = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_generateButton = nullptr;
    QProgressBar *m_progress = nullptr;
    QTableView *m_resultView = nullptr;
    QLabel *m_statusParts[3] = {};
    QString m_auspiciousDays;

    Worker m_startupTask{QStringLiteral("StartupTask")};
    bool m_shutDown = false;
};

} // namespace lumio
