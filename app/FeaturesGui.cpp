/*
 * Connects each feature of the program to the main window. It creates the pages and puts them on
 * the window, binds commands to handlers and wires signals between pages and window. Most handlers
 * are lambdas that capture the window by reference and read its current inputs when they run, not
 * when they are installed. Shutdown work is added to the window's hooks, such as workerStops, for
 * the window to call later. installFeatures runs the installers in a fixed order, because later
 * ones take pages made by earlier ones.
 */
#include "app/FeaturesGui.h"

#include "app/FinalistsGui.h"
#include "app/MainWindow.h"
#include "base/Clock.h"
#include "base/DesktopGui.h"
#include "base/PageViewer.h"
#include "base/Prompts.h"
#include "base/ServerAddresses.h"
#include "base/TextWindow.h"
#include "calendar/BaziPage.h"
#include "calendar/BaziPrintWindow.h"
#include "englishnames/EnglishNameWindow.h"
#include "englishnames/EnglishNumberGui.h"
#include "favourites/FavouritesGui.h"
#include "favourites/NameAttributeWindow.h"
#include "filters/FiltersGui.h"
#include "filters/GenerationCharacterState.h"
#include "filters/SuperFilterWindow.h"
#include "generation/ClassicPage.h"
#include "generation/CombinationPage.h"
#include "generation/FavouritesFile.h"
#include "generation/GenerationInputs.h"
#include "generation/HighScorePage.h"
#include "generation/ResultListView.h"
#include "namescience/CharacterData.h"
#include "nicknames/NicknameWindow.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"
#include "poetry/PoetryWindow.h"
#include "readers/ReadersGui.h"
#include "scoring/NameScoringWindow.h"
#include "scoring/ScoringPage.h"
#include "tools/FunToolsPage.h"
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

// The naming inputs as the start page shows them now.
GenerationInputs currentInputs(const MainWindow &w)
{
    // A fresh snapshot on every call. The hooks call it lazily, so each run sees the inputs as the
    // start page shows them at that moment.
    GenerationInputs in;
    in.surname = w.surname();
    in.boy = w.isBoy();
    in.lengthIndex = w.controls().length->currentIndex();
    in.birth = w.namingTimeBirth();
    // One index per birth selector. The loop runs over the fixed size of birthIndices, so
    // controls().birthSelectors must hold at least that many selectors.
    for (size_t i = 0; i < in.birthIndices.size(); ++i)
        in.birthIndices[i] = w.controls().birthSelectors[i]->currentIndex();
    in.generationCharacter = currentGenerationCharacter();
    return in;
}

void openScoring(MainWindow &w, const QString &surname, const QString &givenName, int year, int month, int day)
{
    openNameScoringWindow(&w, ScoreRequest{surname, givenName, year, month, day});
}

// Every hook captures the window by reference, so a hook must not be called after the window is
// gone.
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
HighScorePage *installHighScore(MainWindow &w)
{
    // Parented to the window, which owns the page from then on.
    auto *page = new HighScorePage(w.runProgress(), generationHooks(w), &w);
    w.setPage(MainPage::HighScore, page);
    ResultListView *list = page->list();
    // The popup is the window's shared "表格菜单" menu, whose entries the ResultScore, ResultCopy and
    // ResultAddFavourite bindings below make work.
    list->setPopupMenu(w.tableMenu());
    HighScoreRunGui *run = &page->run();
    w.bind(Command::ResultScore, [run] { run->scoreFromMenu(); });
    w.bind(Command::ResultCopy, [list] { list->copySelectedName(); });
    w.bind(Command::ResultAddFavourite, [list] { list->addSelectedToFavourites(); });
    // "模式选择" pauses a run that is going; the run's own button does the pausing.
    w.hooks().pauseHighScoreRun = [run] {
        if (run->state() == HighScoreRunGui::State::Running)
            run->generateClicked();
    };
    QObject::connect(run, &HighScoreRunGui::scoreRequested, &w,
                     [&w](const QString &surname, const QString &given, int year, int month, int day) {
                         openScoring(w, surname, given, year, month, day);
                     });
    QObject::connect(run, &HighScoreRunGui::favouritesWindowRequested, &w, [&w] { w.runCommand(Command::Favourites); });

    w.hooks().workerStops.push_back([run] { run->shutdown(); });
    // The run holds the database of its inputs open: it ends before the file goes.
    w.hooks().deleteWorkDatabase = [&w, run] {
        run->shutdown();
        deleteWorkDatabase(w.folders().dataDirectory, currentInputs(w));
    };
    return page;
}

// Classic mode: the names of the content server's classic page in "编辑框2".
ClassicPage *installClassic(MainWindow &w)
{
    auto *page = new ClassicPage(w.runProgress(), [&w] { return currentInputs(w); });
    w.setPage(MainPage::Classic, page);
    ClassicRunGui *run = &page->run();
    // The content server is chosen after the features are installed, so it is read at each request.
    run->setFetch([](const QString &path) { return OnlineQuery::getPage(contentServerBase() + path); });
    run->setMessageParent(&w);
    // commandAction may return null, in which case the run still starts and only the enabling is
    // skipped.
    w.bind(Command::ClassicMode, [&w, run] {
        if (QAction *print = w.commandAction(Command::PrintNameList))
            print->setEnabled(true);
        run->start(w.folders().dataRoot);
    });
    QObject::connect(run, &ClassicRunGui::finished, &w, [&w] { w.showClassicResults(); });
    QObject::connect(run, &ClassicRunGui::scoreRequested, &w,
                     [&w](const QString &surname, const QString &given, int year, int month, int day) {
                         openScoring(w, surname, given, year, month, day);
                     });
    return page;
}

// Combination mode: the characters typed into its input window, combined on the combination page.
void installCombination(MainWindow &w)
{
    auto *page = new CombinationPage(generationHooks(w), &w);
    w.setPage(MainPage::Combination, page);
    CombinationRunGui *run = &page->run();
    w.bind(Command::CombinationMode, [run] { run->openInputWindow(); });
    QObject::connect(run, &CombinationRunGui::scoreRequested, &w,
                     [&w](const QString &surname, const QString &given, int year, int month, int day) {
                         openScoring(w, surname, given, year, month, day);
                     });
    // One lambda serves both the explicit stop hook and shutdown. The isRunning check makes it do
    // nothing when idle, so calling it twice is harmless.
    const auto stop = [run] {
        if (run->isRunning())
            run->stop();
    };
    w.hooks().stopCombinationRun = stop;
    w.hooks().workerStops.push_back(stop);
}

BaziPage *installBazi(MainWindow &w)
{
    // The birth is read through a lambda, so the BaZi page always uses the window's current naming
    // time.
    auto *bazi = new BaziPage(
        w.settings(), [&w] { return w.namingTimeBirth(); }, &w);
    w.setPage(MainPage::Bazi, bazi, bazi->storedControls());
    // Analysis runs every time the BaZi page is shown, not only the first time, so changes made on
    // other pages are picked up.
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
    w.bind(Command::PrintBazi, [&w, bazi] {
        // Each use of the command opens a new print window, and WA_DeleteOnClose frees it when it
        // closes.
        auto *print = new BaziPrintWindow(*bazi, &w);
        print->setAttribute(Qt::WA_DeleteOnClose);
        print->show();
    });
    return bazi;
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
    installTableTools(*window.funToolsPage(), std::move(hooks));
    // The auspicious days of the chosen year, the current year first.
    QSpinBox *year = window.funToolsPage()->auspiciousYear();
    // std::clamp keeps the current year inside the spin box range; a clock year past the maximum
    // shows the maximum instead.
    year->setValue(std::clamp(clock::now().date().year(), year->minimum(), year->maximum()));
    // The year's list is worked out when the fun tools first show, not at start-up.
    QObject::connect(&window, &MainWindow::pageShown, year, [&window, year](MainPage page) {
        // The empty-text check makes this fill the list only on the first showing. After that, the
        // valueChanged connection below keeps the text current.
        if (page == MainPage::FunTools && window.shownAuspiciousDays().isEmpty())
            window.setAuspiciousDaysText(auspiciousDaysText(year->value()));
    });
    // setValue above runs before this connection exists, so start-up computes no list.
    QObject::connect(year, &QSpinBox::valueChanged, &window,
                     [&window](int y) { window.setAuspiciousDaysText(auspiciousDaysText(y)); });
    window.bind(Command::ConstellationDates, [&window] {
        prompts().information(&window, QStringLiteral("生日对应星座"), constellationDatesText());
    });
}

// Nickname and English-name windows, and the English-name numerology of the fun-tools page.
void installNamingModes(MainWindow &w)
{
    w.bind(Command::NicknameMode, [&w] { openNicknameWindow(&w, w.surname(), w.settings()); });
    w.bind(Command::EnglishNameMode,
           [&w] { openEnglishNameWindow(&w, w.surname(), w.isBoy(), w.settings(), w.folders().dataDirectory); });
    connectEnglishNameNumerology(w.funToolsPage()->englishName(), w.funToolsPage()->englishNameAnalyse());
}

// The article readers, the song windows and the folklore and fortune pages of the menus.
void installReaders(MainWindow &w)
{
    ReaderHooks hooks;
    hooks.owner = &w;
    hooks.settings = &w.settings();
    // Only a BirthInfo whose kind is 0 and whose fields form a valid date yields a birthday. Text
    // that does not parse gives 0 from toInt, which makes the date invalid, so it yields none.
    hooks.birthday = [&w]() -> std::optional<QDate> {
        const BirthInfo b = w.namingTimeBirth();
        if (b.kind != 0)
            return std::nullopt;
        const QDate date(b.year.toInt(), b.month.toInt(), b.day.toInt());
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    };
    // Paths are turned into full addresses by contentAddress each time a page opens.
    hooks.openPage = [&w](const QString &title, const QString &path) { w.openPageViewer(title, contentAddress(path)); };
    // `hooks` is copied into each lambda, so every binding holds its own copy, and the birthday
    // lambda inside it still reads the window live.
    w.bind(Command::DailyReader, [hooks] { readers::openDailyReader(hooks); });
    w.bind(Command::DailyReaderQuick, [hooks] { readers::openDailyReader(hooks); });
    // Family bindings take a handler that receives the clicked menu item's text, plus two more
    // functions from readers.
    w.bind(Command::ArticleList, {[hooks](const QString &item) { readers::openArticleList(hooks, item); },
                                  readers::hasArticleList, readers::articleListIsEmpty});
    w.bind(Command::Songs,
           {[](const QString &item) { readers::openSongList(item); }, readers::hasSongList, readers::songListIsEmpty});
    w.bind(Command::FolklorePage, {[hooks](const QString &item) { readers::openFolklorePage(hooks, item); },
                                   readers::hasFolklorePage, readers::folklorePageIsEmpty});
}

// The online tools: their buttons on the scoring, fun-tools and BaZi pages, the dictionary and the surname origins.
void installOnlineTools(MainWindow &w, BaziPage &bazi, ScoringPage &scoring, ClassicPage &classic)
{
    OnlineToolHooks hooks;
    hooks.openPage = [&w](const QString &title, const QString &address) { w.openPageViewer(title, address); };
    hooks.surname = [&w] { return w.surname(); };
    OnlineToolControls controls;
    controls.funTools = w.funToolsPage();
    controls.surname = scoring.surname();
    controls.givenName = scoring.givenName();
    controls.gender = scoring.gender();
    controls.date = scoring.date();
    controls.scoreButton = scoring.scoreButton();
    controls.analyses = scoring.analyses();
    controls.analysisBusy = scoring.analysisBusy();
    controls.horoscopes = scoring.horoscopes();
    controls.surnameOrigin = classic.surnameOrigin();
    auto *tools = new OnlineToolsGui(&w, controls, std::move(hooks));
    // profile() is read when a tool is requested, so the tool gets the BaZi page's state at that
    // moment.
    QObject::connect(&bazi, &BaziPage::onlineToolRequested, tools,
                     [tools, &bazi](const QString &caption) { tools->openBaziTool(caption, bazi.profile()); });
    w.bind(Command::Dictionary, [tools] { tools->openDictionary(); });
    w.bind(Command::SurnameOrigin, [tools] { tools->openSurnameOrigin(); });
    w.hooks().workerStops.push_back([tools] { tools->shutdown(); });
}

// The super filter: a window of its own while the main window waits minimised.
void installSuperFilter(MainWindow &w, BaziPage &baziPage, const ClassicPage &classic)
{
    // QPointer turns null if the BaZi page is deleted, so the chosen elements are read only while
    // the page exists.
    const QPointer<BaziPage> bazi(&baziPage);
    SuperFilterDownloads::shared().setFetch(
        [](const QString &path) { return OnlineQuery::getPage(contentServerBase() + path); });
    // Shared between the command handler and the stop hook. `window` is the open filter window,
    // nulled by QPointer once it is deleted. `quitting` tells its close callback that the program
    // is ending.
    auto window = std::make_shared<QPointer<SuperFilterWindow>>();
    auto quitting = std::make_shared<bool>(false);
    w.bind(Command::SuperFilter, [&w, bazi, window, quitting] {
        // A closed window waits for its deletion: a new one opens then.
        if (*window && !(*window)->isHidden()) {
            (*window)->raise();
            (*window)->activateWindow();
            return;
        }
        SuperFilterSetup setup;
        setup.settings = &w.settings();
        setup.dataRoot = w.folders().dataRoot;
        setup.boy = w.isBoy();
        if (bazi)
            setup.mustElements = bazi->chosenElements();
        // Restores the main window when the filter window closes, unless the stop hook has already
        // begun.
        setup.closed = [&w, quitting] {
            if (!*quitting)
                w.showNormal();
        };
        auto *opened = new SuperFilterWindow(std::move(setup));
        // Owned by the super filter window, so the scoring window shows while the main window is minimised.
        QPointer<SuperFilterWindow> owner(opened);
        // The `owner` check keeps a late scoring request from opening a window under a deleted
        // filter window.
        opened->setScoringHook([owner](const QString &surname, const QString &given) {
            if (owner)
                openNameScoringWindow(owner, ScoreRequest{surname, given, 0, 0, 0});
        });
        *window = opened;
        // The main window is minimised before the filter window shows; the closed callback brings
        // it back.
        w.showMinimized();
        opened->show();
        opened->raise();
        opened->activateWindow();
    });
    QObject::connect(classic.superFilter(), &QPushButton::clicked, &w, [&w] { w.runCommand(Command::SuperFilter); });
    // `quitting` is set before close(), so the closed callback does not restore the main window
    // while the program ends.
    w.hooks().workerStops.push_back([window, quitting] {
        *quitting = true;
        if (*window)
            (*window)->close();
    });
}

// Poetry mode: its own window, reading the surname and gender once when it opens.
void installPoetry(MainWindow &w)
{
    w.bind(Command::PoetryMode, [&w] {
        PoetryWindowSetup setup;
        // surname() returns a copy, so remove() strips spaces only from that copy.
        setup.surname = w.surname().remove(QLatin1Char(' '));
        setup.boy = w.isBoy();
        setup.dataDirectory = w.folders().dataDirectory;
        setup.dataRoot = w.folders().dataRoot;
        setup.contentRoot = bundledContentDirectory();
        // The data server is looked up each time the poetry window asks, not fixed when it opens.
        setup.dataServer = [] { return currentServerAddresses().dataServer; };
        openPoetryWindow(std::move(setup), &w);
    });
}

// Name details: the attribute window, the favourites window, the printable list and the character queries.
void installDetails(MainWindow &w, ClassicPage &classic)
{
    // The path is recomputed at each use from the current surname and gender, so the favourites
    // file follows the inputs.
    const auto favouritesPath = [&w] {
        return FavouritesFile::pathFor(w.folders().dataDirectory, w.surname(), w.isBoy());
    };
    w.bind(Command::Favourites,
           [&w, favouritesPath] { openFavouritesWindow(&w, w.folders().dataDirectory, favouritesPath()); });
    w.bind(Command::PrintNameList,
           [&w, &classic] { openPrintableList(&w, w.folders().dataRoot, classic.run().classicText()); });
    // Each click opens a new maximised attribute window, fed with the classic page's text at click
    // time; it deletes itself on close.
    QObject::connect(classic.attributes(), &QPushButton::clicked, &w, [&w, &classic, favouritesPath] {
        auto *window = new NameAttributeWindow(NameAttributeSources{w.surname(), classic.names()->toPlainText(),
                                                                    w.folders().dataDirectory, favouritesPath()},
                                               &w);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowFlag(Qt::Window);
        window->showMaximized();
    });
    const FunToolsPage::CharacterQuery &element = w.funToolsPage()->elementQuery();
    const FunToolsPage::CharacterQuery &kangxi = w.funToolsPage()->kangxiQuery();
    connectCharacterQuery(element.input, element.query, element.result, CharacterQueryKind::Element);
    connectCharacterQuery(kangxi.input, kangxi.query, kangxi.result, CharacterQueryKind::Kangxi);
}

} // namespace

void installFeatures(MainWindow &window)
{
    // BaZi comes first because the super filter, the online tools and the finalists take it.
    BaziPage *bazi = installBazi(window);
    installTables(window);
    // High-score and classic pages are made before the filters, super filter and details that take
    // them.
    HighScorePage *highScore = installHighScore(window);
    ClassicPage *classic = installClassic(window);
    installCombination(window);
    installNamingModes(window);
    installSuperFilter(window, *bazi, *classic);
    installPoetry(window);
    // generationHooks builds a fresh set here for the filters; it shares nothing with the sets the
    // pages got.
    ResultFiltersGui *filters = installFilters(window, *highScore, *classic, generationHooks(window));
    // Created here with no arguments. It must exist before installOnlineTools, which takes its
    // controls.
    auto *scoring = new ScoringPage;
    window.setPage(MainPage::Scoring, scoring, scoring->storedControls());
    installReaders(window);
    installOnlineTools(window, *bazi, *scoring, *classic);
    installDetails(window, *classic);
    // Last, because it needs both the BaZi page and the filters.
    installFinalists(window, *bazi, *filters);
}

// Gathers the widgets of the window and of the high-score and classic pages into one controls set,
// and callbacks into hooks. ResultFiltersGui then reaches them only through these.
ResultFiltersGui *installFilters(MainWindow &window, HighScorePage &highScore, ClassicPage &classic,
                                 const GenerationHooks &hooks)
{
    ResultFilterControls controls;
    controls.window = &window;
    controls.list = highScore.list();
    controls.generateButton = highScore.generateButton();
    controls.exportButton = highScore.exportButton();
    controls.filterButton = highScore.filterButton();
    controls.classicFilterButton = classic.filterButton();
    controls.progressBar = window.runProgress();
    controls.classicBox = classic.names();

    ResultFilterHooks filterHooks;
    filterHooks.setup.surname = [&window] { return window.surname(); };
    filterHooks.setup.threeCharacterNames = [&window] { return window.isThreeCharacterName(); };
    filterHooks.setup.settings = &window.settings();
    filterHooks.status = [&window](int part, const QString &text) { window.setStatusText(part, text); };
    // Taken from the given hooks, so the filters and the generation runs read the same inputs and
    // data directory.
    filterHooks.inputs = hooks.inputs;
    filterHooks.dataDirectory = hooks.dataDirectory;
    HighScoreRunGui &run = highScore.run();
    // The run is captured by reference, so this lambda depends on the high-score page living as
    // long as the filters.
    filterHooks.runInProgress = [&run] { return run.isRunning(); };
    ClassicRunGui &classicRun = classic.run();
    filterHooks.setClassicText = [&classicRun](const QString &text) { classicRun.setClassicText(text); };
    // After the generation character changes, the window refreshes for the new input and focus
    // returns to the surname box.
    filterHooks.generationCharacterChanged = [&window] {
        window.refreshAfterInputChange(true);
        window.focusSurname();
    };

    auto *filters = new ResultFiltersGui(controls, std::move(filterHooks), &window);
    // Only the switch to running is passed on; a run ending calls nothing here.
    QObject::connect(&run, &HighScoreRunGui::runningChanged, filters, [filters](bool running) {
        if (running)
            filters->runStarted();
    });
    // Reads the global generation-character state, not the filters object, so it holds whatever
    // set that state last.
    window.hooks().generationCharacterSet = [] { return currentGenerationCharacter().isSet(); };
    window.bind(Command::GenerationCharacter, [filters] { filters->openGenerationCharacterWindow(); });
    return filters;
}

} // namespace lumio
