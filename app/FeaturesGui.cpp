#include "app/FeaturesGui.h"

#include "app/MainWindow.h"
#include "base/Clock.h"
#include "base/DesktopGui.h"
#include "base/PageViewer.h"
#include "base/Prompts.h"
#include "base/ServerAddresses.h"
#include "base/TextWindow.h"
#include "calendar/BaziPage.h"
#include "calendar/BaziPrintWindow.h"
#include "details/DetailsGui.h"
#include "details/NameAttributeWindow.h"
#include "filters/FiltersGui.h"
#include "filters/GenerationCharacterState.h"
#include "filters/SuperFilterWindow.h"
#include "generation/ClassicRunGui.h"
#include "generation/CombinationRunGui.h"
#include "generation/FavouritesFile.h"
#include "generation/GenerationInputs.h"
#include "generation/HighScoreRunGui.h"
#include "generation/ResultListView.h"
#include "modes/EnglishNameWindow.h"
#include "modes/EnglishNumberGui.h"
#include "modes/NicknameWindow.h"
#include "modes/PoetryWindow.h"
#include "namescience/CharacterData.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"
#include "readers/ReadersGui.h"
#include "scoring/NameScoringWindow.h"
#include "scoring/ScoreButtonGui.h"
#include "tools/OnlineToolsGui.h"
#include "tools/TableTools.h"
#include "tools/TableToolsGui.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace lumio {
namespace {

template <class T> T *control(const MainWindow &w, const QString &name)
{
    T *found = w.findChild<T *>(name);
    Q_ASSERT_X(found, "installFeatures", qPrintable(name));
    return found;
}

// The naming inputs as the start page shows them now.
GenerationInputs currentInputs(const MainWindow &w)
{
    GenerationInputs in;
    in.surname = w.surname();
    in.boy = w.isBoy();
    in.lengthIndex = control<QComboBox>(w, QStringLiteral("组合框个数"))->currentIndex();
    in.birth = w.namingTimeBirth();
    const QString selectors[] = {QStringLiteral("组合框_年"), QStringLiteral("组合框_月"), QStringLiteral("组合框_日"),
                                 QStringLiteral("组合框_时")};
    for (size_t i = 0; i < in.birthIndices.size(); ++i)
        in.birthIndices[i] = control<QComboBox>(w, selectors[i])->currentIndex();
    in.generationCharacter = currentGenerationCharacter();
    return in;
}

void openScoring(MainWindow &w, const QString &surname, const QString &givenName, int year, int month, int day)
{
    openNameScoringWindow(&w, ScoreRequest{surname, givenName, year, month, day});
}

GenerationHooks generationHooks(MainWindow &w)
{
    GenerationHooks hooks;
    hooks.inputs = [&w] { return currentInputs(w); };
    hooks.status = [&w](int part, const QString &text) { w.setStatusText(part, text); };
    hooks.focusSurname = [&w] { w.focusSurname(); };
    hooks.remindNonHighScore = [&w] { return w.modeNoticesEnabled(); };
    hooks.openFile = [&w](const QString &path) { TextWindow::openFile(&w, QFileInfo(path).fileName(), path); };
    hooks.offerExport = [&w](const ExportContent &content) { offerExport(&w, &w.settings(), content); };
    hooks.dataDirectory = w.folders().dataDirectory;
    return hooks;
}

// The results page: the numerology run behind "生成按钮", its list and the popup "表格菜单".
void installHighScore(MainWindow &w)
{
    auto *list = new ResultListView(QStringLiteral("超级列表框1"));
    w.setResultList(list);
    list->setPopupMenu(w.tableMenu());
    auto *run = new HighScoreRunGui(HighScoreControls{control<QPushButton>(w, QStringLiteral("生成按钮")),
                                                      control<QPushButton>(w, QStringLiteral("导出按钮")),
                                                      control<QPushButton>(w, QStringLiteral("筛选按钮")), list,
                                                      control<QProgressBar>(w, QStringLiteral("进度条2")), &w},
                                    generationHooks(w), &w);

    list->setHeaderSortAllowed([run] { return !run->isRunning(); });
    w.setCommand(QStringLiteral("表格菜单/名字评分"), [run] { run->scoreFromMenu(); });
    w.setCommand(QStringLiteral("表格菜单/复制此名"), [list] { list->copySelectedName(); });
    w.setCommand(QStringLiteral("表格菜单/加入自选"), [list] { list->addSelectedToFavourites(); });
    QObject::connect(run, &HighScoreRunGui::scoreRequested, &w,
                     [&w](const QString &surname, const QString &given, int year, int month, int day) {
                         openScoring(w, surname, given, year, month, day);
                     });
    QObject::connect(run, &HighScoreRunGui::favouritesWindowRequested, &w,
                     [&w] { w.runCommand(QStringLiteral("自选列表")); });

    w.hooks().workerStops.push_back([run] { run->shutdown(); });
    // The run holds the database of its inputs open: it ends before the file goes.
    w.hooks().deleteWorkDatabase = [&w, run] {
        run->shutdown();
        deleteWorkDatabase(w.folders().dataDirectory, currentInputs(w));
    };
}

// Classic mode: the names of the content server's classic page in "编辑框2".
void installClassic(MainWindow &w)
{
    auto *run = new ClassicRunGui(
        control<QPlainTextEdit>(w, QStringLiteral("编辑框2")), control<QProgressBar>(w, QStringLiteral("进度条2")),
        [&w] { return currentInputs(w); }, &w);
    // The content server is chosen after the features are installed, so it is read at each request.
    run->setFetch([](const QString &path) { return OnlineQuery::getPage(contentServerBase() + path); });
    run->setMessageParent(&w);
    w.setCommand(QStringLiteral("经典模式"), [&w, run] {
        if (QAction *print = w.commandAction(QStringLiteral("打印名字列表")))
            print->setEnabled(true);
        run->start(w.folders().dataRoot);
    });
    QObject::connect(run, &ClassicRunGui::finished, &w, [&w] { w.showClassicResults(); });
    QObject::connect(run, &ClassicRunGui::scoreRequested, &w,
                     [&w](const QString &surname, const QString &given, int year, int month, int day) {
                         openScoring(w, surname, given, year, month, day);
                     });
}

// Combination mode: the characters typed into its input window, combined on the combination page.
void installCombination(MainWindow &w)
{
    auto *list = new ResultListView(QStringLiteral("超级列表框2"));
    w.setResultList(list);
    auto *run = new CombinationRunGui(CombinationControls{list, control<QPushButton>(w, QStringLiteral("生成按钮zh")),
                                                          control<QPushButton>(w, QStringLiteral("导出按钮zh")), &w},
                                      generationHooks(w), &w);
    list->setHeaderSortAllowed([run] { return !run->isRunning(); });
    w.setCommand(QStringLiteral("组合模式"), [run] { run->openInputWindow(); });
    QObject::connect(run, &CombinationRunGui::scoreRequested, &w,
                     [&w](const QString &surname, const QString &given, int year, int month, int day) {
                         openScoring(w, surname, given, year, month, day);
                     });
    const auto stop = [run] {
        if (run->isRunning())
            run->stop();
    };
    w.hooks().stopCombinationRun = stop;
    w.hooks().workerStops.push_back(stop);
}

void installBazi(MainWindow &w)
{
    auto *bazi = new BaziPage(
        w.settings(), [&w] { return w.namingTimeBirth(); }, &w);
    w.setBaziPage(bazi);
    QObject::connect(&w, &MainWindow::pageShown, bazi, [bazi](MainPage page) {
        if (page == MainPage::Bazi)
            bazi->analyse();
    });
    QObject::connect(&w, &MainWindow::birthKindChanged, bazi, [bazi] {
        bazi->refreshBirthLabel();
        bazi->updateSelectorsEnabled();
    });
    QObject::connect(bazi, &BaziPage::openPage, &w,
                     [&w](const QString &title, const QString &address) { w.openPageViewer(title, address); });
    w.setCommand(QStringLiteral("打印生辰八字"), [&w, bazi] {
        auto *print = new BaziPrintWindow(*bazi, &w);
        print->setAttribute(Qt::WA_DeleteOnClose);
        print->show();
    });
}

// The fun tools that need no server: fixed tables, blood types, fortunes and the birthday list.
void installTables(MainWindow &window)
{
    TableToolsHooks hooks;
    hooks.surname = [&window] { return window.surname(); };
    hooks.namingDate = [&window](QString *year, QString *month, QString *day) {
        const BirthInfo birth = window.namingTimeBirth();
        *year = birth.year;
        *month = birth.month;
        *day = birth.day;
    };
    hooks.dataDirectory = window.folders().dataDirectory;
    installTableTools(window, std::move(hooks));
    // The auspicious days of the chosen year, the current year first.
    auto *year = control<QSpinBox>(window, QStringLiteral("黄道吉日年份"));
    year->setValue(std::clamp(clock::now().date().year(), year->minimum(), year->maximum()));
    window.setAuspiciousDaysText(auspiciousDaysText(year->value()));
    QObject::connect(year, &QSpinBox::valueChanged, &window,
                     [&window](int y) { window.setAuspiciousDaysText(auspiciousDaysText(y)); });
    window.setCommand(QStringLiteral("生日对应星座"), [&window] {
        prompts().information(&window, QStringLiteral("生日对应星座"), constellationDatesText());
    });
}

// Nickname and English-name windows, and the English-name numerology of the fun-tools page.
void installNamingModes(MainWindow &w)
{
    w.setCommand(QStringLiteral("起小名"), [&w] { openNicknameWindow(&w, w.surname(), w.settings()); });
    w.setCommand(QStringLiteral("起英文名"),
                 [&w] { openEnglishNameWindow(&w, w.surname(), w.isBoy(), w.settings(), w.folders().dataDirectory); });
    connectEnglishNameNumerology(control<QLineEdit>(w, QStringLiteral("编辑框3")),
                                 control<QPushButton>(w, QStringLiteral("按钮19")));
}

// The article readers, the song windows and the folklore and fortune pages of the menus.
void installReaders(MainWindow &w)
{
    ReaderHooks hooks;
    hooks.owner = &w;
    hooks.settings = &w.settings();
    hooks.setCommand = [&w](const QString &caption, std::function<void()> run) { w.setCommand(caption, run); };
    hooks.birthday = [&w]() -> std::optional<QDate> {
        const BirthInfo b = w.namingTimeBirth();
        if (b.kind != 0)
            return std::nullopt;
        const QDate date(b.year.toInt(), b.month.toInt(), b.day.toInt());
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    };
    hooks.openPage = [&w](const QString &title, const QString &path) { w.openPageViewer(title, contentAddress(path)); };
    installReaderCommands(hooks);
}

// The online tools: their buttons on the scoring, fun-tools and BaZi pages, the dictionary and the surname origins.
void installOnlineTools(MainWindow &w, BaziPage &bazi)
{
    OnlineToolHooks hooks;
    hooks.openPage = [&w](const QString &title, const QString &address) { w.openPageViewer(title, address); };
    hooks.surname = [&w] { return w.surname(); };
    auto *tools = new OnlineToolsGui(&w, std::move(hooks));
    QObject::connect(&bazi, &BaziPage::onlineToolRequested, tools,
                     [tools, &bazi](const QString &caption) { tools->openBaziTool(caption, bazi.profile()); });
    w.setCommand(QStringLiteral("新华字典"), [tools] { tools->openDictionary(); });
    w.setCommand(QStringLiteral("姓氏起源"), [tools] { tools->openSurnameOrigin(); });
    w.hooks().workerStops.push_back([tools] { tools->shutdown(); });
}

// The super filter: a window of its own while the main window waits minimised.
void installSuperFilter(MainWindow &w)
{
    SuperFilterDownloads::shared().setFetch(
        [](const QString &path) { return OnlineQuery::getPage(contentServerBase() + path); });
    auto window = std::make_shared<QPointer<SuperFilterWindow>>();
    auto quitting = std::make_shared<bool>(false);
    w.setCommand(QStringLiteral("超吉筛选"), [&w, window, quitting] {
        // A closed window waits for its deletion: a new one opens then.
        if (*window && !(*window)->isHidden()) {
            (*window)->raise();
            (*window)->activateWindow();
            return;
        }
        SuperFilterSetup setup;
        setup.settings = &w.settings();
        setup.dataRoot = w.folders().dataRoot;
        setup.closed = [&w, quitting] {
            if (!*quitting)
                w.showNormal();
        };
        auto *opened = new SuperFilterWindow(std::move(setup));
        // Owned by the super filter window, so the scoring window shows while the main window is minimised.
        QPointer<SuperFilterWindow> owner(opened);
        opened->setScoringHook([owner](const QString &surname, const QString &given) {
            if (owner)
                openNameScoringWindow(owner, ScoreRequest{surname, given, 0, 0, 0});
        });
        *window = opened;
        w.showMinimized();
        opened->show();
        opened->raise();
        opened->activateWindow();
    });
    if (auto *button = w.findChild<QPushButton *>(QStringLiteral("按钮22")))
        QObject::connect(button, &QPushButton::clicked, &w, [&w] { w.runCommand(QStringLiteral("超吉筛选")); });
    w.hooks().workerStops.push_back([window, quitting] {
        *quitting = true;
        if (*window)
            (*window)->close();
    });
}

// Poetry mode: its own window, reading the surname and gender once when it opens.
void installPoetry(MainWindow &w)
{
    w.setCommand(QStringLiteral("诗词模式"), [&w] {
        PoetryWindowSetup setup;
        setup.surname = w.surname().remove(QLatin1Char(' '));
        setup.boy = w.isBoy();
        setup.dataDirectory = w.folders().dataDirectory;
        setup.dataRoot = w.folders().dataRoot;
        setup.contentRoot = bundledContentDirectory();
        setup.dataServer = [] { return currentServerAddresses().dataServer; };
        openPoetryWindow(std::move(setup), &w);
    });
}

// Name details: the attribute window, the favourites window, the printable list and the character queries.
void installDetails(MainWindow &w, ClassicRunGui &classic)
{
    const auto favouritesPath = [&w] {
        return FavouritesFile::pathFor(w.folders().dataDirectory, w.surname(), w.isBoy());
    };
    w.setCommand(QStringLiteral("自选列表"),
                 [&w, favouritesPath] { openFavouritesWindow(&w, w.folders().dataDirectory, favouritesPath()); });
    w.setCommand(QStringLiteral("打印名字列表"),
                 [&w, &classic] { openPrintableList(&w, w.folders().dataRoot, classic.classicText()); });
    QObject::connect(control<QPushButton>(w, QStringLiteral("按钮8")), &QPushButton::clicked, &w, [&w, favouritesPath] {
        auto *window = new NameAttributeWindow(
            NameAttributeSources{w.surname(), control<QPlainTextEdit>(w, QStringLiteral("编辑框2"))->toPlainText(),
                                 w.folders().dataDirectory, favouritesPath()},
            &w);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowFlag(Qt::Window);
        window->showMaximized();
    });
    connectCharacterQuery(control<QLineEdit>(w, QStringLiteral("编辑框1")),
                          control<QPushButton>(w, QStringLiteral("按钮7")),
                          control<QPlainTextEdit>(w, QStringLiteral("编辑框14")), CharacterQueryKind::Element);
    connectCharacterQuery(control<QLineEdit>(w, QStringLiteral("编辑框15")),
                          control<QPushButton>(w, QStringLiteral("按钮23")),
                          control<QPlainTextEdit>(w, QStringLiteral("编辑框16")), CharacterQueryKind::Kangxi);
}

} // namespace

void installFeatures(MainWindow &window)
{
    installBazi(window);
    installTables(window);
    installHighScore(window);
    installClassic(window);
    installCombination(window);
    installNamingModes(window);
    installSuperFilter(window);
    installPoetry(window);
    installFilters(window, *window.findChild<HighScoreRunGui *>(), *window.findChild<ClassicRunGui *>(),
                   *qobject_cast<ResultListView *>(window.resultView()), generationHooks(window));
    connectScoringButton(window.page(MainPage::Scoring), &window);
    installReaders(window);
    installOnlineTools(window, *window.findChild<BaziPage *>());
    installDetails(window, *window.findChild<ClassicRunGui *>());
}

ResultFiltersGui *installFilters(MainWindow &window, HighScoreRunGui &run, ClassicRunGui &classic, ResultListView &list,
                                 const GenerationHooks &hooks)
{
    // Once per window: a second set would open every filter window twice.
    if (auto *installed = window.findChild<ResultFiltersGui *>(QString(), Qt::FindDirectChildrenOnly))
        return installed;
    ResultFilterControls controls;
    controls.window = &window;
    controls.list = &list;
    controls.generateButton = window.findChild<QPushButton *>(QStringLiteral("生成按钮"));
    controls.exportButton = window.findChild<QPushButton *>(QStringLiteral("导出按钮"));
    controls.filterButton = window.findChild<QPushButton *>(QStringLiteral("筛选按钮"));
    controls.classicFilterButton = window.findChild<QPushButton *>(QStringLiteral("按钮5"));
    controls.progressBar = window.findChild<QProgressBar *>(QStringLiteral("进度条2"));
    controls.classicBox = window.findChild<QPlainTextEdit *>(QStringLiteral("编辑框2"));

    ResultFilterHooks filterHooks;
    filterHooks.setup.surname = [&window] { return window.surname(); };
    filterHooks.setup.threeCharacterNames = [&window] { return window.isThreeCharacterName(); };
    filterHooks.setup.settings = &window.settings();
    filterHooks.status = [&window](int part, const QString &text) { window.setStatusText(part, text); };
    filterHooks.inputs = hooks.inputs;
    filterHooks.dataDirectory = hooks.dataDirectory;
    filterHooks.runInProgress = [&run] { return run.isRunning(); };
    filterHooks.setClassicText = [&classic](const QString &text) { classic.setClassicText(text); };
    filterHooks.generationCharacterChanged = [&window] {
        window.refreshAfterInputChange(true);
        window.focusSurname();
    };

    auto *filters = new ResultFiltersGui(controls, std::move(filterHooks), &window);
    QObject::connect(&run, &HighScoreRunGui::runningChanged, filters, [filters](bool running) {
        if (running)
            filters->runStarted();
    });
    window.hooks().generationCharacterSet = [] { return currentGenerationCharacter().isSet(); };
    window.setCommand(QStringLiteral("设置辈份字"), [filters] { filters->openGenerationCharacterWindow(); });
    return filters;
}

} // namespace lumio
