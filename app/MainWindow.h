#pragma once

#include "app/Commands.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "base/Worker.h"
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

class EmbeddedContentServer;
class FunToolsPage;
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

/// The controls of the main window's own pages that the features wire up (object names in comments).
struct MainPageControls
{
    QComboBox *length = nullptr;                    // 组合框个数
    std::array<QComboBox *, 4> birthSelectors = {}; // 组合框_年, _月, _日, _时
    QPlainTextEdit *classicNames = nullptr;         // 编辑框2
    QPushButton *surnameOrigin = nullptr;           // 按钮20
    QPushButton *attributes = nullptr;              // 按钮8
    QPushButton *classicFilter = nullptr;           // 按钮5
    QPushButton *superFilter = nullptr;             // 按钮22
    QLineEdit *scoringSurname = nullptr;            // 编辑框4
    QLineEdit *scoringGivenName = nullptr;          // 编辑框5
    QComboBox *scoringGender = nullptr;             // 组合框1
    std::array<QComboBox *, 3> scoringDate = {};    // 组合框2..4
    QPushButton *scoreButton = nullptr;             // 按钮2
    std::array<QPushButton *, 3> analyses = {};     // 人物分析, 事业分析, 其他分析
    QProgressBar *analysisBusy = nullptr;           // 图片框进度条
    std::array<QPushButton *, 4> horoscopes = {};   // 今日运势 .. 本月运势
    QPushButton *generate = nullptr;                // 生成按钮
    QPushButton *exportNames = nullptr;             // 导出按钮
    QPushButton *filter = nullptr;                  // 筛选按钮
    QPushButton *combinationGenerate = nullptr;     // 生成按钮zh
    QPushButton *combinationExport = nullptr;       // 导出按钮zh
    QProgressBar *progress = nullptr;               // 进度条2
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
    /// Puts the real BaZi page in place of the empty one and restores its four date selectors from the settings.
    void setBaziPage(QWidget *page);
    /// Shows page `index` of the fun-tools stack "高级选择夹2" (roll-up item `index`).
    void showFunTool(int index);
    FunToolsPage *funToolsPage() const { return m_funTools; }
    const MainPageControls &controls() const { return m_controls; }
    /// The high-score results list "超级列表框1".
    QTableView *resultView() const { return m_resultView; }
    /// Puts `list` in place of the results list of the high-score page ("超级列表框1") or the combination page
    /// ("超级列表框2").
    void setResultList(MainPage page, QTableView *list);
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
    QWidget *buildCombinationPage();
    void buildMenus();
    void buildStatusBar();
    void installBuiltInCommands();
    QAction *addCommand(const MenuEntry &entry);

    DataFolders m_folders;
    SettingsStore m_settings;
    std::unique_ptr<EmbeddedContentServer> m_contentServer;
    MainWindowHooks m_hooks;
    QHash<int, CommandBinding> m_commands;
    QHash<QString, QAction *> m_actions; // by commandKey()
    QHash<int, QWidget *> m_menus;
    QMenu *m_tableMenu = nullptr;
    QMenu *m_songMenu = nullptr;
    QAction *m_modeNotices = nullptr;

    QStackedWidget *m_pages = nullptr;
    FunToolsPage *m_funTools = nullptr;
    MainPageControls m_controls;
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
    QTableView *m_resultView = nullptr;
    QTableView *m_combinationView = nullptr;
    QLabel *m_statusParts[3] = {};
    QString m_auspiciousDays;

    Worker m_startupTask{QStringLiteral("StartupTask")};
    bool m_shutDown = false;
    bool m_itemsMarked = false;
};

} // namespace lumio
