#pragma once

#include "app/Commands.h"
#include "base/DataFolders.h"
#include "base/FormBuilderGui.h"
#include "base/SettingsStore.h"
#include "calendar/BirthInfo.h"

#include <QHash>
#include <QMainWindow>

#include <array>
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
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;

namespace lumio {

class ClassicPage;
class FunToolsPage;
class HighScorePage;
class ScoringPage;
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
    /// Pauses a running high-score run ("模式选择" leaves the results page).
    std::function<void()> pauseHighScoreRun;
    /// Stops a running combination run ("模式选择"): its button back to "输入自定义汉字" and enabled, its list
    /// emptied.
    std::function<void()> stopCombinationRun;
    /// Run at exit after the settings are saved: stop the generation, combination and analysis workers.
    std::vector<std::function<void()>> workerStops;
};

/// What runs a command. `run` gets the menu item for the families (empty otherwise). For a family, `knows` says
/// whether an item exists (an item it does not know stays unbound) and `isEmpty` whether its content is still
/// missing (the menu marks it).
struct CommandBinding
{
    std::function<void(const QString &item)> run;
    std::function<bool(const QString &item)> knows;
    std::function<bool(const QString &item)> isEmpty;
};

/// The naming inputs of the start page that the features read (object names in comments).
struct MainPageControls
{
    QComboBox *length = nullptr;                    // 组合框个数
    std::array<QComboBox *, 4> birthSelectors = {}; // 组合框_年, _月, _日, _时
};

/// The program's main window: naming inputs, the page stack, toolbar, menus and status bar.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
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
    /// Puts a feature's page in place of the one at `page` (deleting that) and restores its stored controls from
    /// the settings; they are saved with the window's own at exit.
    void setPage(MainPage page, QWidget *widget, const form::StoredControls &stored = {});
    /// The placed pages by type (null until their feature placed them).
    ClassicPage *classicPage() const;
    ScoringPage *scoringPage() const;
    HighScorePage *highScorePage() const;
    /// Shows page `index` of the fun-tools stack "高级选择夹2" (roll-up item `index`).
    void showFunTool(int index);
    FunToolsPage *funToolsPage() const { return m_funTools; }
    const MainPageControls &controls() const { return m_controls; }
    /// The run progress "进度条2" below the pages, shared by the classic and the numerology runs.
    QProgressBar *runProgress() const { return m_progress; }
    /// The high-score results list "超级列表框1" (null before its page is placed).
    QTableView *resultView() const;
    /// The end of a classic run: the start button enabled and hidden, the classic page with its four buttons.
    void showClassicResults();

    // Commands of the toolbar, the menus, the popup "表格菜单" and the start button's modes. A command nobody has
    // bound does nothing.
    void bind(Command id, std::function<void()> handler);
    void bind(Command id, CommandBinding binding);
    bool isBound(Command id, const QString &item = {}) const;
    /// Whether the menu or toolbar action runs a bound command (a family's item included).
    bool isBound(const QAction *action) const;
    /// Runs the command (with the family's item); false when none is bound.
    bool runCommand(Command id, const QString &item = {});
    /// The action of that command and item (toolbar and menus share one), or null.
    QAction *commandAction(Command id, const QString &item = {}) const;
    /// The menu (or the toolbar's) of the layout.
    QWidget *menuWidget(Menu id) const { return m_menus.value(int(id)); }
    /// The popup menu "表格菜单" that the results list shows.
    QMenu *tableMenu() const { return m_tableMenu; }
    /// Marks the items whose content is still missing with "(暂缺)", by what their commands know (done when a menu
    /// first opens).
    void markEmptyItems();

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
    const QString &shownAuspiciousDays() const { return m_auspiciousDays; }

    /// The display state stored as "窗口位置": 0 normal, 2 minimised, 3 maximised.
    int displayState() const;

    // The start-up task's reports (app/Application).
    /// The generation parameters are loaded: title set, generate buttons enabled, `parametersLoaded` emitted.
    void onParametersLoaded();
    /// Shows the song menu, hides the analyses and keeps the help-link flag as the configuration says.
    void applyRemoteConfiguration(const RemoteConfig &config);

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
    void restoreStartSettings();
    void restoreSettings(const form::StoredControls &controls);
    void saveSettings();
    void connectInputs();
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
    void buildMenus();
    void buildStatusBar();
    void installBuiltInCommands();
    QAction *addCommand(const MenuEntry &entry);

    DataFolders m_folders;
    SettingsStore m_settings;
    MainWindowHooks m_hooks;
    QHash<int, CommandBinding> m_commands;
    QHash<QString, QAction *> m_actions; // by commandKey()
    QHash<int, QWidget *> m_menus;
    QList<QMenu *> m_allMenus; // the menus and every submenu
    QMenu *m_tableMenu = nullptr;
    QMenu *m_songMenu = nullptr;
    QAction *m_modeNotices = nullptr;

    QStackedWidget *m_pages = nullptr;
    FunToolsPage *m_funTools = nullptr;
    MainPageControls m_controls;
    QProgressBar *m_progress = nullptr;
    QHash<int, form::StoredControls> m_stored; // by page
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
    QLabel *m_statusParts[3] = {};
    QString m_auspiciousDays;

    bool m_shutDown = false;
    bool m_itemsMarked = false;
};

} // namespace lumio
