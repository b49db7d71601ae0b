/*
 * Tests the list filter, text filter and generation-character windows, first on their own and then
 * inside the real main window. Before each slot, init builds fresh state: a new temporary folder,
 * XDG data and config folders pointed inside it, a prompt recorder, a settings store, and an owner
 * widget that parents the windows. cleanup deletes the owner first, so child windows go before the
 * prompts and the folder, and it clears the process-wide generation character. Controls are found
 * by numbered object names through small helpers. Results are observed through filterRequested and
 * restoreRequested, the text-access callbacks, the settings store and the main window's status
 * texts. openProgram builds the full main window and collects its results list, runs and filters,
 * so the later slots can fill, filter and restore a real list.
 */
#include "FindChild.h"
#include "RecordingPrompts.h"

#include "app/Application.h"
#include "app/MainWindow.h"
#include "base/Clock.h"
#include "base/GenerationParameters.h"
#include "base/SettingsStore.h"
#include "filters/FiltersGui.h"
#include "filters/GenerationCharacterState.h"
#include "filters/GenerationCharacterWindow.h"
#include "filters/ListFilterWindow.h"
#include "filters/TextFilterWindow.h"
#include "generation/ClassicRunGui.h"
#include "generation/GenerationEngine.h"
#include "generation/HighScoreRunGui.h"
#include "generation/ResultListView.h"
#include "generation/WorkDatabase.h"
#include "namescience/CharacterData.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lumio;

namespace {

QCheckBox *box(const QWidget *w, int n)
{
    // The object names are a fixed prefix plus a number; box(w, 24), for example, looks up 选择框24.
    return child<QCheckBox>(*w, QStringLiteral("选择框") + QString::number(n));
}

QComboBox *range(const QWidget *w, int n)
{
    return child<QComboBox>(*w, QStringLiteral("组合框") + QString::number(n));
}

QLineEdit *edit(const QWidget *w, int n)
{
    return child<QLineEdit>(*w, QStringLiteral("编辑框") + QString::number(n));
}

QStringList tabCaptions(const QWidget *w)
{
    QStringList captions;
    // Only the first tab widget found is used; each filter window has one set of tabs.
    const auto *tabs = w->findChild<QTabWidget *>();
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    return captions;
}

void showTab(QWidget *w, const QString &caption)
{
    auto *tabs = w->findChild<QTabWidget *>();
    tabs->setCurrentIndex(int(tabCaptions(w).indexOf(caption)));
}

// Sets controls by name: check boxes and radio buttons by clicking (so their rules run), lists by text, edits by text.
void apply(QWidget *w, const QVariantMap &settings)
{
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        // A missing control fails the test with its name as the message.
        QObject *control = w->findChild<QObject *>(it.key());
        QVERIFY2(control, qPrintable(it.key()));
        if (auto *check = qobject_cast<QCheckBox *>(control)) {
            // The box is clicked only when its state differs, so the value in the map is the
            // wanted state; a false for an unchecked box does nothing.
            if (check->isChecked() != it.value().toBool())
                check->click();
        } else if (auto *radio = qobject_cast<QRadioButton *>(control)) {
            // Any value selects the radio button; the value in the map is not read.
            radio->click();
        } else if (auto *list = qobject_cast<QComboBox *>(control)) {
            // On a non-editable combo box, setCurrentText selects the item with exactly that text;
            // with no such item the selection stays as it was.
            list->setCurrentText(it.value().toString());
        } else if (auto *line = qobject_cast<QLineEdit *>(control)) {
            line->setText(it.value().toString());
        }
    }
}

QColor textColour(const QWidget *w)
{
    // The window-text colour is where the marker's highlight shows.
    return w->palette().color(QPalette::WindowText);
}

// Saves a picture of a window when LUMIO_SHOTS names a folder (run under Xvfb to look at the windows).
void shoot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("LUMIO_SHOTS");
    if (dir.isEmpty())
        return;
    QTest::qWait(100);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

ResultRow numbered(const QString &surname, const QString &given)
{
    // The row is built with Kangxi stroke counts, like the rows a run produces, so filters and
    // restore can compare rows with equality.
    return evaluateName(surname, given, [](const QString &c) { return kangxiStrokes(c); });
}

} // namespace

class TestFilterWindows : public QObject
{
    Q_OBJECT

private:
    // These are unique_ptrs so that init can rebuild them and cleanup can tear them down for every
    // slot.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::ScopedPrompts> m_prompts;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<QWidget> m_owner;
    // The setup lambdas read these two members each time they are called, so a slot can change
    // them before opening a window.
    QString m_surname = QStringLiteral("王");
    bool m_threeCharacters = true;

    test::RecordingPrompts &prompts() { return m_prompts->recorder; }

    FilterWindowSetup setup()
    {
        FilterWindowSetup s;
        // Capturing this rather than the values means a window built later sees the slot's current
        // surname.
        s.surname = [this] { return m_surname; };
        s.threeCharacterNames = [this] { return m_threeCharacters; };
        s.settings = m_settings.get();
        return s;
    }

    ListFilterWindow *openList(bool running = false)
    {
        // The running callable tells the window whether a run is in progress; with true, the
        // filter refuses and its restore button is off.
        auto *w = new ListFilterWindow(
            setup(), [running] { return running; }, m_owner.get());
        // Deleting on close lets the tests watch a window disappear through a QPointer.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }

    TextFilterWindow *openText(QString *stored = nullptr, const QString &shown = {})
    {
        ClassicTextAccess access;
        access.shownText = [shown] { return shown; };
        // When stored is null, the text filter's result is dropped.
        access.setClassicText = [stored](const QString &text) {
            if (stored)
                *stored = text;
        };
        auto *w = new TextFilterWindow(setup(), access, m_owner.get());
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }

    // The real main window with its high-score run, classic run and results list, and the filters it plugged in.
    struct Program
    {
        // The window owns the widgets that the raw pointers below point to, so the pointers are
        // valid only while it lives.
        std::unique_ptr<MainWindow> window;
        ResultListView *list = nullptr;
        HighScoreRunGui *run = nullptr;
        ClassicRunGui *classic = nullptr;
        ResultFiltersGui *filters = nullptr;
        // These hooks rebuild the main window's inputs, so the tests can compute the same
        // work-database path that the filters use.
        GenerationHooks hooks;
    };

    std::unique_ptr<Program> openProgram(bool threeCharacters)
    {
        auto p = std::make_unique<Program>();
        p->window = std::make_unique<MainWindow>();
        // Application::start wires the window up before showAtStart shows it.
        Application::start(*p->window);
        MainWindow &w = *p->window;
        w.showAtStart();
        auto *generate = child<QPushButton>(w, QStringLiteral("生成按钮OLD"));
        // The generate button turns on once the process-wide parameters have loaded. A timeout
        // only warns, so the test carries on and fails later where it matters.
        if (!QTest::qWaitFor([&] { return generate->isEnabled(); }, 10000))
            qWarning("parameters not loaded");
        child<QLineEdit>(w, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("王"));
        // Index 1 selects three-character names and index 0 two-character names.
        child<QComboBox>(w, QStringLiteral("组合框个数"))->setCurrentIndex(threeCharacters ? 1 : 0);

        p->list = qobject_cast<ResultListView *>(w.resultView());
        p->run = w.findChild<HighScoreRunGui *>();
        p->classic = w.findChild<ClassicRunGui *>();
        if (!p->list || !p->run || !p->classic)
            qWarning("the main window has no results list, high-score run or classic run");
        // w refers to the window owned by the Program, so the hooks stay valid as long as the
        // Program.
        p->hooks.inputs = [&w] {
            GenerationInputs in;
            in.surname = w.surname();
            in.boy = w.isBoy();
            in.lengthIndex = w.isThreeCharacterName() ? 1 : 0;
            in.birth = w.namingTimeBirth();
            in.generationCharacter = currentGenerationCharacter();
            return in;
        };
        p->hooks.status = [&w](int part, const QString &text) { w.setStatusText(part, text); };
        p->hooks.dataDirectory = w.folders().dataDirectory;
        // Only direct children are searched, so a ResultFiltersGui nested deeper is not picked up.
        p->filters = w.findChild<ResultFiltersGui *>(QString(), Qt::FindDirectChildrenOnly);
        if (!p->filters)
            qWarning("the main window has no result filters");
        return p;
    }

    static void fill(Program &p, const QStringList &givens)
    {
        ResultRows rows;
        for (const QString &g : givens)
            rows << numbered(QStringLiteral("王"), g);
        // The rows are appended to the model directly, without a run, so the list can be filled in
        // a known order.
        p.list->resultModel()->appendRows(rows);
    }

    static QStringList listedNames(const Program &p)
    {
        QStringList names;
        for (int i = 0; i < p.list->resultModel()->rowCount(); ++i) {
            // Column 0 must hold the 1-based row number. On a mismatch a single line describing it
            // is returned, so QCOMPARE prints what went wrong.
            if (p.list->resultModel()->cell(i, 0) != QString::number(i + 1))
                return {QStringLiteral("row %1 numbered %2").arg(i).arg(p.list->resultModel()->cell(i, 0))};
            names << p.list->resultModel()->cell(i, 1);
        }
        return names;
    }

    // Opens the list filter with "筛选按钮" and confirms the text tab with `text`.
    static void filterByText(Program &p, const QString &text)
    {
        child<QPushButton>(*p.window, QStringLiteral("筛选按钮"))->click();
        auto *f = p.window->findChild<ListFilterWindow *>();
        QVERIFY(f);
        showTab(f, QStringLiteral("根据文字筛选"));
        edit(f, 1)->setText(text);
        // The spy is attached before the click, so the pass's finish is recorded.
        QSignalSpy done(p.filters, &ResultFiltersGui::passFinished);
        child<QPushButton>(*f, QStringLiteral("按钮1"))->click();
        QVERIFY(done.wait(5000));
        // Flushing deferred deletes removes the closed filter window, so the next
        // findChild<ListFilterWindow *> cannot return it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void restore(Program &p, test::RecordingPrompts &recorder)
    {
        child<QPushButton>(*p.window, QStringLiteral("筛选按钮"))->click();
        auto *f = p.window->findChild<ListFilterWindow *>();
        QVERIFY(f);
        showTab(f, QStringLiteral("还原"));
        // The queued yes answers the restore question that 按钮3 asks.
        recorder.answers = {true};
        QSignalSpy done(p.filters, &ResultFiltersGui::restoreFinished);
        child<QPushButton>(*f, QStringLiteral("按钮3"))->click();
        QVERIFY(done.wait(5000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Pointing the XDG folders into the temporary folder keeps the main window's data and
        // settings away from the user's.
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
        m_prompts = std::make_unique<test::ScopedPrompts>();
        m_settings = std::make_unique<SettingsStore>(m_dir->filePath(QStringLiteral("settings.p")));
        m_owner = std::make_unique<QWidget>();
        m_surname = QStringLiteral("王");
        m_threeCharacters = true;
        // The generation character is process-wide, so it is cleared here and in cleanup to keep
        // one slot from leaking into the next.
        setCurrentGenerationCharacter({});
    }

    void cleanup()
    {
        // Resetting the owner first deletes the filter windows while their prompts and settings
        // still exist.
        m_owner.reset();
        m_prompts.reset();
        m_dir.reset();
        setCurrentGenerationCharacter({});
    }

    // Must run before any main window has loaded the process-wide parameters.
    void listFilterNeedsParameters()
    {
        QVERIFY(!generationParametersLoaded());
        QPushButton filterButton, generate, exportButton;
        QProgressBar progress;
        ResultListView list(QStringLiteral("超级列表框1"));
        // The filter controls are put together from loose widgets, with no main window; the two
        // nullptr entries leave those controls out.
        ResultFilterControls controls{m_owner.get(), &list,   &generate, &exportButton,
                                      &filterButton, nullptr, &progress, nullptr};
        ResultFilterHooks hooks;
        hooks.setup = setup();
        ResultFiltersGui filters(controls, hooks);
        // With no parameters loaded, the click shows one error prompt and opens no filter window.
        filterButton.click();
        QCOMPARE(prompts().shown.size(), 1);
        QCOMPARE(prompts().shown[0].title, QStringLiteral("提示 ErrorCode=Nt777"));
        QVERIFY(prompts().shown[0].text.startsWith(QStringLiteral("\r\n软件检测更新发生故障,可能为以下原因之一:")));
        QVERIFY(!m_owner->findChild<ListFilterWindow *>());
    }

    void openingState_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("lastTab");
        QTest::addColumn<QList<int>>("ranges"); // 组合框4, 3, 6, 5, 2, 1
        QTest::newRow("list filter") << true << QStringLiteral("还原") << QList<int>{5, 25, 5, 25, 10, 45};
        QTest::newRow("text filter") << false << QStringLiteral("按辈份取名") << QList<int>{5, 15, 5, 15, 10, 25};
    }

    void openingState()
    {
        QFETCH(bool, list);
        QFETCH(QString, lastTab);
        QFETCH(QList<int>, ranges);

        // The same checks run on both windows; only the last tab and the default ranges differ.
        QWidget *w = list ? static_cast<QWidget *>(openList()) : openText();
        QCOMPARE(tabCaptions(w),
                 (QStringList{QStringLiteral("根据五行筛选"), QStringLiteral("根据笔画数筛选"),
                              QStringLiteral("根据拼音筛选"), QStringLiteral("根据文字筛选"), lastTab}));
        const QString surnameTitle = QStringLiteral("设置筛选条件(姓氏王的属性为土,因此为固定选项)");
        QCOMPARE(w->windowTitle(), surnameTitle);

        // 王 is 土: fixed in the must-have row, excluded from the must-not row.
        QVERIFY(box(w, 24)->isChecked() && !box(w, 24)->isEnabled());
        QVERIFY(!box(w, 30)->isChecked() && !box(w, 30)->isEnabled());
        // Every other element box stays off and unchecked until its row switch is turned on.
        for (int n : {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23, 26, 27, 28, 29})
            QVERIFY2(!box(w, n)->isEnabled() && !box(w, n)->isChecked(), qPrintable(QString::number(n)));
        QCOMPARE(box(w, 20)->text(), QStringLiteral("金"));
        QCOMPARE(box(w, 24)->text(), QStringLiteral("土"));
        // order lists the range boxes in the same order as the ranges column, so ranges[i] belongs
        // to 组合框order[i].
        const int order[] = {4, 3, 6, 5, 2, 1};
        for (int i = 0; i < 6; ++i) {
            QVERIFY(!range(w, order[i])->isEnabled());
            QCOMPARE(range(w, order[i])->currentText().toInt(), ranges[i]);
        }
        // 组合框1 offers 60 entries and 组合框3 offers 30.
        QCOMPARE(range(w, 1)->count(), 60);
        QCOMPARE(range(w, 3)->count(), 30);
        for (int n : {2, 3, 4})
            QVERIFY(edit(w, n)->isHidden());
        QVERIFY(!edit(w, 1)->isHidden());
        QVERIFY(edit(w, 1)->text().isEmpty());
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框1"))->isChecked());
        // Focus starts on 按钮1, so Enter confirms at once.
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(child<QPushButton>(*w, QStringLiteral("按钮1"))));
        if (list) {
            QVERIFY(child<QPushButton>(*w, QStringLiteral("按钮3"))->isEnabled());
        } else {
            QVERIFY(edit(w, 5)->isHidden() && edit(w, 6)->isHidden());
            QVERIFY(child<QProgressBar>(*w, QStringLiteral("进度条1"))->isHidden());
        }

        shoot(w, list ? QStringLiteral("list-filter-elements") : QStringLiteral("text-filter-elements"));
        showTab(w, QStringLiteral("根据笔画数筛选"));
        // Only the element tab's title mentions the surname; other tabs show the plain title.
        QCOMPARE(w->windowTitle(), QStringLiteral("设置筛选条件"));
        shoot(w, list ? QStringLiteral("list-filter-strokes") : QStringLiteral("text-filter-strokes"));
        showTab(w, QStringLiteral("根据拼音筛选"));
        box(w, 6)->click();
        shoot(w, list ? QStringLiteral("list-filter-pinyin") : QStringLiteral("text-filter-pinyin"));
        showTab(w, lastTab);
        shoot(w, list ? QStringLiteral("list-filter-restore") : QStringLiteral("text-filter-generation"));
        showTab(w, QStringLiteral("根据五行筛选"));
        QCOMPARE(w->windowTitle(), surnameTitle);
        w->close();
    }

    void twoCharacterNamesAndUnknownSurnameElement()
    {
        m_threeCharacters = false;
        m_surname = QStringLiteral("欧阳"); // the element of a two-character text is 未
        for (QWidget *w : {static_cast<QWidget *>(openList()), static_cast<QWidget *>(openText())}) {
            for (int n : {3, 7, 5, 18})
                QVERIFY(!box(w, n)->isEnabled());
            for (int n : {2, 6, 4, 19})
                QVERIFY(box(w, n)->isEnabled());
            // The element of a two-character surname is not known, so the title has no surname
            // note.
            QCOMPARE(w->windowTitle(), QStringLiteral("设置筛选条件"));
            for (int n = 20; n <= 30; ++n) {
                if (n != 25)
                    QVERIFY(!box(w, n)->isChecked());
            }
            w->close();
        }
    }

    void mustHaveLimitCountsTheSurname()
    {
        ListFilterWindow *w = openList();
        // Turning on row 19 enables boxes 20 to 23; the surname's box 24 is already checked.
        box(w, 19)->click();
        for (int n : {20, 21, 22, 23})
            QVERIFY(box(w, n)->isEnabled());
        QVERIFY(!box(w, 24)->isEnabled()); // the surname's box stays fixed
        box(w, 20)->click();
        box(w, 21)->click();
        QVERIFY(prompts().shown.isEmpty());
        // 20 and 21 plus the surname's 24 already make three, so a fourth, 22, is refused and left
        // unchecked.
        box(w, 22)->click();
        QCOMPARE(prompts().shown.size(), 1);
        QCOMPARE(prompts().shown[0].title, QStringLiteral("错误"));
        QCOMPARE(prompts().shown[0].text, QStringLiteral("选择的五行属性总数不能超过3个"));
        QVERIFY(!box(w, 22)->isChecked());
        QVERIFY(box(w, 20)->isChecked() && box(w, 21)->isChecked() && box(w, 24)->isChecked());

        // Switching the row off keeps the checks; the list filter reads them all the same.
        box(w, 19)->click();
        QVERIFY(!box(w, 20)->isEnabled() && box(w, 20)->isChecked());
        QSignalSpy requested(w, &ListFilterWindow::filterRequested);
        child<QPushButton>(*w, QStringLiteral("按钮1"))->click();
        QCOMPARE(requested.size(), 1);
        const auto c = requested[0][0].value<FilterConditions>();
        QCOMPARE(c.kind, FilterKind::Elements);
        // The order is the element order of the boxes, 金 and 木, followed by the surname's 土.
        QCOMPARE(c.mustHave, (QStringList{QStringLiteral("金"), QStringLiteral("木"), QStringLiteral("土")}));
        QVERIFY(!c.secondElements);
    }

    void enablingRules()
    {
        ListFilterWindow *w = openList();
        showTab(w, QStringLiteral("根据笔画数筛选"));
        // Box 2 enables ranges 4 and 3 and moves focus to 4; range 6 belongs to another box and
        // stays off.
        box(w, 2)->click();
        QVERIFY(range(w, 4)->isEnabled() && range(w, 3)->isEnabled());
        QVERIFY(!range(w, 6)->isEnabled());
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(range(w, 4)));
        box(w, 2)->click();
        QVERIFY(!range(w, 4)->isEnabled());

        showTab(w, QStringLiteral("根据拼音筛选"));
        // Box 18 shows edit 4 and focuses it; unchecking hides the edit again.
        box(w, 18)->click();
        QVERIFY(edit(w, 4)->isVisible());
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(edit(w, 4)));
        box(w, 18)->click();
        QVERIFY(edit(w, 4)->isHidden());
        w->close();

        TextFilterWindow *t = openText();
        showTab(t, QStringLiteral("按辈份取名"));
        // Box 31 shows edit 5. Checking box 32 as well is refused, and both boxes end up unchecked
        // with their edits hidden.
        box(t, 31)->click();
        QVERIFY(edit(t, 5)->isVisible());
        box(t, 32)->click();
        QCOMPARE(prompts().lastText(), QStringLiteral("辈份只能限定一个字"));
        QCOMPARE(prompts().shown.last().title, QStringLiteral("错误"));
        QVERIFY(!box(t, 31)->isChecked() && !box(t, 32)->isChecked());
        QVERIFY(edit(t, 5)->isHidden() && edit(t, 6)->isHidden());
        t->close();
    }

    // Escape cancels every window with a "取消" button, as it does a dialog.
    void escapeCancels()
    {
        setCurrentGenerationCharacter({});
        const QList<QWidget *> windows = {openList(), openText(),
                                          new GenerationCharacterWindow(m_settings.get(), {}, m_owner.get())};
        windows.last()->setAttribute(Qt::WA_DeleteOnClose);
        for (QWidget *window : windows) {
            // The QPointer becomes null when the window is deleted, which WA_DeleteOnClose makes
            // happen on close.
            QPointer<QWidget> w = window;
            const QByteArray name = window->metaObject()->className();
            w->show();
            w->activateWindow();
            // The window must be active before it can receive the key press.
            QVERIFY(QTest::qWaitForWindowActive(w));
            QTest::keyClick(w, Qt::Key_Escape);
            QTRY_VERIFY2(!w, name.constData());
        }
    }

    void strokeChoiceIsKept()
    {
        ListFilterWindow *w = openList();
        // Radio 2 chooses the other stroke set; leaving with 按钮2 still saves 假 under 简体选择.
        child<QRadioButton>(*w, QStringLiteral("单选框2"))->click();
        child<QPushButton>(*w, QStringLiteral("按钮2"))->click();
        QCOMPARE(m_settings->read(QStringLiteral("简体选择")), QStringLiteral("假"));
        TextFilterWindow *t = openText();
        // The text filter opens with the stored choice, so the setting is shared by both windows.
        QVERIFY(child<QRadioButton>(*t, QStringLiteral("单选框2"))->isChecked());
        child<QRadioButton>(*t, QStringLiteral("单选框1"))->click();
        t->close(); // the window frame
        QCOMPARE(m_settings->read(QStringLiteral("简体选择")), QStringLiteral("真"));
    }

    void listFilterRefusedDuringARun()
    {
        ListFilterWindow *w = openList(true);
        // With a run in progress, the restore button is off from the start.
        QVERIFY(!child<QPushButton>(*w, QStringLiteral("按钮3"))->isEnabled());
        QSignalSpy requested(w, &ListFilterWindow::filterRequested);
        QPointer<ListFilterWindow> alive(w);
        child<QPushButton>(*w, QStringLiteral("按钮1"))->click();
        QCOMPARE(prompts().shown.size(), 1);
        QCOMPARE(prompts().shown[0].title, QStringLiteral("提示"));
        QCOMPARE(prompts().shown[0].text, QStringLiteral("请在全部运算后完再进行筛选!"));
        QVERIFY(requested.isEmpty());
        // After the refusal the window closes by itself.
        QTRY_VERIFY(!alive);
    }

    void listConditionsAndRestoreQuestion()
    {
        ListFilterWindow *w = openList();
        QSignalSpy requested(w, &ListFilterWindow::filterRequested);
        QSignalSpy restore(w, &ListFilterWindow::restoreRequested);

        // 还原: "确定" below the tabs does nothing; the tab's own button asks first.
        showTab(w, QStringLiteral("还原"));
        // On the restore tab 按钮1 does nothing; the window stays open and sends no request.
        child<QPushButton>(*w, QStringLiteral("按钮1"))->click();
        QVERIFY(w->isVisible() && requested.isEmpty());
        child<QPushButton>(*w, QStringLiteral("按钮3"))->click();
        // With no answer queued, the question is declined, and no restore is requested.
        QCOMPARE(prompts().shown.last().kind, QStringLiteral("question"));
        QCOMPARE(prompts().shown.last().title, QStringLiteral("询问"));
        QCOMPARE(prompts().shown.last().text, QStringLiteral("是否确定还原到初始状态?"));
        QVERIFY(w->isVisible() && restore.isEmpty());

        // Pinyin: a checked box with an empty edit is no condition; text is lower-cased.
        showTab(w, QStringLiteral("根据拼音筛选"));
        // Box 6 has an empty edit and sets no condition; box 7 with edit 3 sets the
        // third-character pinyin, lower-cased to ming.
        apply(w, {{QStringLiteral("选择框6"), true},
                  {QStringLiteral("选择框7"), true},
                  {QStringLiteral("编辑框3"), QStringLiteral("Ming")}});
        child<QPushButton>(*w, QStringLiteral("按钮1"))->click();
        QCOMPARE(requested.size(), 1);
        const auto c = requested[0][0].value<FilterConditions>();
        QCOMPARE(c.kind, FilterKind::Pinyin);
        QVERIFY(!c.secondPinyin && !c.anyPinyin);
        QCOMPARE(c.thirdPinyin.value_or(QString()), QStringLiteral("ming"));
        // After sending its request the window hides.
        QVERIFY(!w->isVisible());

        ListFilterWindow *again = openList();
        QSignalSpy restoreAgain(again, &ListFilterWindow::restoreRequested);
        showTab(again, QStringLiteral("还原"));
        // This time the queued yes lets the restore go ahead, and the window hides.
        prompts().answers = {true};
        child<QPushButton>(*again, QStringLiteral("按钮3"))->click();
        QCOMPARE(restoreAgain.size(), 1);
        QVERIFY(!again->isVisible());
    }

    void textFilter_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<bool>("threeCharacters");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QVariantMap>("controls");
        QTest::addColumn<QString>("stored"); // null when nothing is stored
        QTest::addColumn<QString>("message");

        // The shown text uses double blanks and CRLF like the classic box; every stored result is
        // rejoined with one blank after each name.
        const QString names = QStringLiteral("王小明  王天明  \r\n王鍾明  王丽华  ");
        const QString text = QStringLiteral("根据文字筛选");
        QTest::newRow("empty text keeps every name") << QStringLiteral("王") << true << names << text << QVariantMap{}
                                                     << QStringLiteral("王小明 王天明 王鍾明 王丽华 ") << QString();
        QTest::newRow("text") << QStringLiteral("王") << true << names << text
                              << QVariantMap{{QStringLiteral("编辑框1"), QStringLiteral("天")}}
                              << QStringLiteral("王天明 ") << QString();
        // A compound surname is refused with the window's own message, and nothing is stored.
        QTest::newRow("compound surname refused")
            << QStringLiteral("欧阳") << true << QStringLiteral("欧阳小明  ") << text << QVariantMap{} << QString()
            << TextFilterWindow::compoundSurnameMessage();
        // 鍾 is outside GB2312 and still has its 17 simplified strokes: 王鍾明 totals 29, 王小明 15.
        QTest::newRow("simplified strokes, outside GB2312")
            << QStringLiteral("王") << true << names << QStringLiteral("根据笔画数筛选")
            << QVariantMap{{QStringLiteral("选择框1"), true},
                           {QStringLiteral("组合框2"), QStringLiteral("29")},
                           {QStringLiteral("组合框1"), QStringLiteral("29")}}
            << QStringLiteral("王鍾明 ") << QString();
        QTest::newRow("kangxi strokes") << QStringLiteral("王") << true << names << QStringLiteral("根据笔画数筛选")
                                        << QVariantMap{{QStringLiteral("单选框2"), true},
                                                       {QStringLiteral("选择框2"), true},
                                                       {QStringLiteral("组合框4"), QStringLiteral("17")},
                                                       {QStringLiteral("组合框3"), QStringLiteral("20")}}
                                        << QStringLiteral("王鍾明 王丽华 ") << QString();
        // Asking for a second-character element with no element chosen leaves no name at all.
        QTest::newRow("second element checked without elements removes all")
            << QStringLiteral("王") << true << names << QStringLiteral("根据五行筛选")
            << QVariantMap{{QStringLiteral("选择框4"), true}} << QString() << QString();
        // Row 19 with box 21 (木) plus the surname's 土 keeps only 王小明 and 王丽华.
        QTest::newRow("must have, surname included")
            << QStringLiteral("王") << true << names << QStringLiteral("根据五行筛选")
            << QVariantMap{{QStringLiteral("选择框19"), true}, {QStringLiteral("选择框21"), true}}
            << QStringLiteral("王小明 王丽华 ") << QString();
        // A checked pinyin box with an empty edit removes every name that has pinyin, which here
        // means all of them.
        QTest::newRow("checked pinyin with empty text removes names with pinyin")
            << QStringLiteral("王") << true << names << QStringLiteral("根据拼音筛选")
            << QVariantMap{{QStringLiteral("选择框6"), true}} << QString() << QString();
        QTest::newRow("pinyin of all characters")
            << QStringLiteral("王") << true << names << QStringLiteral("根据拼音筛选")
            << QVariantMap{{QStringLiteral("选择框18"), true}, {QStringLiteral("编辑框4"), QStringLiteral("Hua")}}
            << QStringLiteral("王丽华 ") << QString();
        // The character goes in as the second character: 王天 becomes 王玉天. The repeated 王天 comes out
        // only once.
        QTest::newRow("generation character, two characters, second")
            << QStringLiteral("王") << false << QStringLiteral("王天  王明  王天  ") << QStringLiteral("按辈份取名")
            << QVariantMap{{QStringLiteral("选择框31"), true}, {QStringLiteral("编辑框5"), QStringLiteral("玉")}}
            << QStringLiteral("王玉天 王玉明 ") << QString();
        // In the third position 王天 becomes 王天玉 and 王明 becomes 王明玉; the text 明 then keeps only 王明玉.
        QTest::newRow("generation character, two characters, third, with text")
            << QStringLiteral("王") << false << QStringLiteral("王天  王明  ") << QStringLiteral("按辈份取名")
            << QVariantMap{{QStringLiteral("选择框32"), true},
                           {QStringLiteral("编辑框6"), QStringLiteral("玉")},
                           {QStringLiteral("编辑框1"), QStringLiteral("明")}}
            << QStringLiteral("王明玉 ") << QString();
        // 王小明 and 王大明 both become 王玉明, which is kept once, and 王小松 becomes 王玉松.
        QTest::newRow("generation character, three characters, equal names once")
            << QStringLiteral("王") << true << QStringLiteral("王小明  王大明  王小松  ")
            << QStringLiteral("按辈份取名")
            << QVariantMap{{QStringLiteral("选择框31"), true}, {QStringLiteral("编辑框5"), QStringLiteral("玉")}}
            << QStringLiteral("王玉明 王玉松 ") << QString();
    }

    void textFilter()
    {
        QFETCH(QString, surname);
        QFETCH(bool, threeCharacters);
        QFETCH(QString, shown);
        QFETCH(QString, tab);
        QFETCH(QVariantMap, controls);
        QFETCH(QString, stored);
        QFETCH(QString, message);

        m_surname = surname;
        m_threeCharacters = threeCharacters;
        QString result;
        bool called = false;
        ClassicTextAccess access;
        access.shownText = [shown] { return shown; };
        // called records whether the window stored anything, since an empty stored text is a valid
        // result.
        access.setClassicText = [&](const QString &text) {
            called = true;
            result = text;
        };
        QPointer<TextFilterWindow> w = new TextFilterWindow(setup(), access, m_owner.get());
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        showTab(w, tab);
        apply(w, controls);
        child<QPushButton>(*w, QStringLiteral("按钮1"))->click();
        QCOMPARE(prompts().lastText(), message);
        // A message means a refusal, and a refusal must store nothing.
        QCOMPARE(called, !message.isEmpty() ? false : true);
        QCOMPARE(result, stored);
        // The window closes on confirm in every row, including the refused compound surname.
        QTRY_VERIFY(!w);
    }

    void generationCharacterWindow()
    {
        int applied = 0;
        auto open = [&] {
            auto *w = new GenerationCharacterWindow(
                m_settings.get(), [&] { ++applied; }, m_owner.get());
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->show();
            return w;
        };
        GenerationCharacterWindow *w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("设置辈份字"));
        auto *second = child<QLineEdit>(*w, QStringLiteral("限定编辑框2"));
        auto *third = child<QLineEdit>(*w, QStringLiteral("限定编辑框3"));
        // A fresh settings store gives the defaults 玉 and 松, and 单选框1 means no generation
        // character.
        QCOMPARE(second->text(), QStringLiteral("玉"));
        QCOMPARE(third->text(), QStringLiteral("松"));
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框1"))->isChecked());
        QVERIFY(!second->isEnabled() && !third->isEnabled());
        QCOMPARE(child<QPushButton>(*w, QStringLiteral("按钮1"))->text(), QStringLiteral("确定(&O)"));
        QCOMPARE(child<QPushButton>(*w, QStringLiteral("按钮2"))->text(), QStringLiteral("取消(&E)"));
        shoot(w, QStringLiteral("generation-character"));

        // A press on the row's "字限定为" label selects its radio button.
        QLabel *label = nullptr;
        for (QLabel *l : w->findChildren<QLabel *>()) {
            // Two labels read 字限定为; the one whose centre lies at or below the third edit's top
            // belongs to the third row.
            if (l->text() == QStringLiteral("字限定为") && l->geometry().center().y() > third->geometry().top() - 2)
                label = l;
        }
        QVERIFY(label);
        QTest::mousePress(label, Qt::LeftButton);
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框3"))->isChecked());
        QVERIFY(third->isEnabled() && !second->isEnabled());
        third->setText(QStringLiteral("华"));
        // The second edit is disabled, yet its text is still saved under 辈份限定字2; only the selected
        // row becomes the current character.
        second->setText(QStringLiteral("天"));
        child<QPushButton>(*w, QStringLiteral("按钮1"))->click();
        QCOMPARE(currentGenerationCharacter().position, 3);
        QCOMPARE(currentGenerationCharacter().character, QStringLiteral("华"));
        QCOMPARE(m_settings->read(QStringLiteral("辈份限定字2")), QStringLiteral("天"));
        QCOMPARE(m_settings->read(QStringLiteral("辈份限定字3")), QStringLiteral("华"));
        QCOMPARE(applied, 1);

        // The character in force selects its row on opening; 取消 changes nothing.
        setCurrentGenerationCharacter({2, QStringLiteral("乐")});
        w = open();
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框2"))->isChecked());
        QCOMPARE(child<QLineEdit>(*w, QStringLiteral("限定编辑框2"))->text(), QStringLiteral("乐"));
        QVERIFY(child<QLineEdit>(*w, QStringLiteral("限定编辑框2"))->isEnabled());
        child<QRadioButton>(*w, QStringLiteral("单选框1"))->click();
        QVERIFY(!child<QLineEdit>(*w, QStringLiteral("限定编辑框2"))->isEnabled());
        // 取消 keeps 乐 even though 单选框1 was clicked, and the apply callback does not run.
        child<QPushButton>(*w, QStringLiteral("按钮2"))->click();
        QCOMPARE(currentGenerationCharacter().character, QStringLiteral("乐"));
        QCOMPARE(applied, 1);

        w = open();
        child<QRadioButton>(*w, QStringLiteral("单选框1"))->click();
        child<QPushButton>(*w, QStringLiteral("按钮1"))->click();
        // Confirming with 单选框1 clears the character, and its position drops to 0.
        QVERIFY(!currentGenerationCharacter().isSet());
        QCOMPARE(currentGenerationCharacter().position, 0);
    }

    // Each box takes exactly one Chinese character; typing replaces the character shown.
    void generationCharacterText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("one character replaces 玉") << QStringLiteral("子") << QString();
        QTest::newRow("two characters") << QStringLiteral("玉子")
                                        << QStringLiteral("辈份字只能是一个汉字,“玉子”是2个字");
        QTest::newRow("Latin letter") << QStringLiteral("A") << QStringLiteral("辈份字只能是汉字,“A”不是汉字");
        QTest::newRow("digit and character")
            << QStringLiteral("子1") << QStringLiteral("辈份字只能是汉字,“子1”不是汉字");
        QTest::newRow("empty") << QString() << QStringLiteral("请填写辈份字");
    }
    void generationCharacterText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        setCurrentGenerationCharacter({});
        int applied = 0;
        QPointer<GenerationCharacterWindow> w = new GenerationCharacterWindow(
            m_settings.get(), [&] { ++applied; }, m_owner.get());
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *edit = child<QLineEdit>(*w, QStringLiteral("限定编辑框2"));
        // The placeholder shows the default 玉 while the edit may be empty.
        QCOMPARE(edit->placeholderText(), QStringLiteral("玉"));
        child<QRadioButton>(*w, QStringLiteral("单选框2"))->click();
        QVERIFY(edit->isEnabled());
        // Enabling the row selects the whole text, so whatever is typed replaces it.
        QCOMPARE(edit->selectedText(), edit->text());
        if (typed.isEmpty()) {
            // Backspace deletes the selected text and leaves the edit empty.
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            // Chinese arrives as an input method's commit.
            QInputMethodEvent commit;
            commit.setCommitString(typed);
            QApplication::sendEvent(edit, &commit);
        }
        QCOMPARE(edit->text(), typed);
        child<QPushButton>(*w, QStringLiteral("按钮1"))->click();
        if (message.isEmpty()) {
            QCOMPARE(currentGenerationCharacter().position, 2);
            QCOMPARE(currentGenerationCharacter().character, typed);
            QCOMPARE(applied, 1);
            QTRY_VERIFY(!w);
            return;
        }
        // Refused: a message naming the fault, the window stays, nothing is set.
        QCOMPARE(prompts().lastText(), message);
        QVERIFY(w && w->isVisible());
        QVERIFY(!currentGenerationCharacter().isSet());
        QCOMPARE(applied, 0);
        w->close();
    }

    // Two-character names have no third character to fix.
    void generationCharacterTwoCharacterNames()
    {
        setCurrentGenerationCharacter({3, QStringLiteral("松")});
        auto *w = new GenerationCharacterWindow(m_settings.get(), {}, m_owner.get());
        w->setAttribute(Qt::WA_DeleteOnClose);
        // This is set before show; the stored position 3 is then neither available nor selected.
        w->setThreeCharacterNames(false);
        w->show();
        QVERIFY(!child<QRadioButton>(*w, QStringLiteral("单选框3"))->isEnabled());
        QVERIFY(!child<QRadioButton>(*w, QStringLiteral("单选框3"))->isChecked());
        QVERIFY(!child<QLineEdit>(*w, QStringLiteral("限定编辑框3"))->isEnabled());
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框2"))->isEnabled());
        shoot(w, QStringLiteral("generation-character-two"));
        w->close();
        setCurrentGenerationCharacter({});
    }

    // The filters in the main window: pass and restore of a high-score list kept in the WorkDatabase.
    void filterAndRestoreStoredNames()
    {
        auto p = openProgram(true);
        const QStringList givens{QStringLiteral("小明"), QStringLiteral("玉松"), QStringLiteral("天明"),
                                 QStringLiteral("丽华")};
        {
            // The path comes from the same data folder and inputs the filters use, so restore
            // finds these rows.
            const QString path = workDatabasePath(p->hooks.dataDirectory, p->hooks.inputs());
            QVERIFY(WorkDatabase::ensureFile(path));
            WorkDatabase db;
            QVERIFY(db.open(path));
            QVERIFY(db.begin());
            for (const QString &g : givens)
                QVERIFY(db.insertName(numbered(QStringLiteral("王"), g)));
            QVERIFY(db.finishFirstCharacter(QStringLiteral("小")));
        }
        // The visible list is filled separately; the database only backs the restore.
        fill(*p, givens);
        MainWindow &w = *p->window;

        filterByText(*p, QStringLiteral("明"));
        QCOMPARE(listedNames(*p), (QStringList{QStringLiteral("王小明"), QStringLiteral("王天明")}));
        QVERIFY(p->list->isEnabled());
        QVERIFY(child<QProgressBar>(w, QStringLiteral("进度条2"))->isHidden());
        QCOMPARE(w.statusText(1), QStringLiteral("提示:点从结果里筛选->还原->确定,可以恢复到筛选前状态"));
        QCOMPARE(w.statusText(2), QStringLiteral("筛选完成!"));
        QCOMPARE(w.statusText(3), QStringLiteral("剩余结果数 2"));

        // The second filter works on the already filtered list, so only 王天明 is left.
        filterByText(*p, QStringLiteral("天"));
        QCOMPARE(listedNames(*p), QStringList{QStringLiteral("王天明")});

        restore(*p, prompts());
        QCOMPARE(listedNames(*p), (QStringList{QStringLiteral("王小明"), QStringLiteral("王玉松"),
                                               QStringLiteral("王天明"), QStringLiteral("王丽华")}));
        // After restore each row equals a freshly numbered row; 王玉松 is second, so its number cell
        // is 2.
        QCOMPARE(p->list->resultModel()->rowAt(1), [&] {
            ResultRow r = numbered(QStringLiteral("王"), QStringLiteral("玉松"));
            r.setCell(0, QStringLiteral("2"));
            return r;
        }());
        QCOMPARE(w.statusText(1), QStringLiteral("还原完成!"));
        QCOMPARE(w.statusText(2), QStringLiteral("载入历史记录.. 4"));
        QCOMPARE(w.statusText(3), QStringLiteral("结果数 4"));
        QVERIFY(child<QPushButton>(w, QStringLiteral("生成按钮"))->isEnabled());
        QVERIFY(!child<QPushButton>(w, QStringLiteral("筛选按钮"))->isHidden());
        QVERIFY(!child<QPushButton>(w, QStringLiteral("导出按钮"))->isHidden());
        QVERIFY(child<QProgressBar>(w, QStringLiteral("进度条2"))->isHidden());

        // An empty list filters to nothing.
        p->list->resultModel()->clear();
        filterByText(*p, QStringLiteral("明"));
        QCOMPARE(w.statusText(3), QStringLiteral("剩余结果数 0"));
    }

    // Two-character names are not stored: the list before the first filter comes back.
    void restoreKeptCopyOfUnstoredNames()
    {
        auto p = openProgram(false);
        fill(*p, {QStringLiteral("明"), QStringLiteral("天"), QStringLiteral("松")});
        filterByText(*p, QStringLiteral("明"));
        // A filter text that matches nothing empties the list; restore must still bring back the
        // copy from before the first filter.
        filterByText(*p, QStringLiteral("x"));
        QCOMPARE(listedNames(*p), QStringList{});
        restore(*p, prompts());
        QCOMPARE(listedNames(*p),
                 (QStringList{QStringLiteral("王明"), QStringLiteral("王天"), QStringLiteral("王松")}));
        QCOMPARE(p->window->statusText(1), QStringLiteral("还原完成!"));
        QCOMPARE(p->window->statusText(3), QStringLiteral("结果数 3"));
        // The work-database file exists even though these names were not stored in it.
        QVERIFY(QFile::exists(workDatabasePath(p->hooks.dataDirectory, p->hooks.inputs())));

        // Strokes on two-character names: the absent third character counts 0.
        child<QPushButton>(*p->window, QStringLiteral("筛选按钮"))->click();
        auto *f = p->window->findChild<ListFilterWindow *>();
        // With two-character names the third-character box is off.
        QVERIFY(!box(f, 3)->isEnabled());
        showTab(f, QStringLiteral("根据笔画数筛选"));
        // Both ends of the total-stroke range are 8, so only a total of exactly 8 passes.
        apply(f, {{QStringLiteral("单选框1"), true},
                  {QStringLiteral("选择框1"), true},
                  {QStringLiteral("组合框2"), QStringLiteral("8")},
                  {QStringLiteral("组合框1"), QStringLiteral("8")}});
        QSignalSpy done(p->filters, &ResultFiltersGui::passFinished);
        child<QPushButton>(*f, QStringLiteral("按钮1"))->click();
        QVERIFY(done.wait(5000));
        // 王明 4 + 8 + 0, 王天 4 + 4 + 0, 王松 4 + 8 + 0
        QCOMPARE(listedNames(*p), QStringList{QStringLiteral("王天")});
        QCOMPARE(p->window->statusText(3), QStringLiteral("剩余结果数 1"));
    }

    // A real "二字" run: filter its list by the second character's element, then restore the list it showed.
    void realRunFilteredAndRestored()
    {
        auto p = openProgram(false);
        QSignalSpy finished(p->run, &HighScoreRunGui::finished);
        // A real run; the finished spy waits up to 30 seconds for it.
        child<QPushButton>(*p->window, QStringLiteral("生成按钮"))->click();
        QVERIFY(finished.wait(30000));
        ResultListModel *model = p->list->resultModel();
        QVERIFY(model->rowCount() > 100);
        std::vector<ResultRow> before;
        int metal = 0;
        for (int i = 0; i < model->rowCount(); ++i) {
            before.push_back(model->rowAt(i));
            // Column 4 holds the elements in order; the character at index 1 is the second
            // character's.
            metal += model->cell(i, 4).mid(1, 1) == QStringLiteral("金");
        }
        // Some rows must be 金 and some not, or the filter would prove nothing.
        QVERIFY(metal > 0 && metal < model->rowCount());

        child<QPushButton>(*p->window, QStringLiteral("筛选按钮"))->click();
        auto *f = p->window->findChild<ListFilterWindow *>();
        QVERIFY(f);
        // Boxes 4 and 8 together keep exactly the rows counted as 金 above.
        box(f, 4)->click();
        box(f, 8)->click();
        QSignalSpy done(p->filters, &ResultFiltersGui::passFinished);
        child<QPushButton>(*f, QStringLiteral("按钮1"))->click();
        QVERIFY(done.wait(5000));
        QCOMPARE(model->rowCount(), metal);
        for (int i = 0; i < model->rowCount(); ++i)
            QCOMPARE(model->cell(i, 4).mid(1, 1), QStringLiteral("金"));
        QCOMPARE(p->window->statusText(3), QStringLiteral("剩余结果数 ") + QString::number(metal));
        // The closed filter window is deleted now, so restore finds a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        restore(*p, prompts());
        QCOMPARE(size_t(model->rowCount()), before.size());
        for (int i = 0; i < model->rowCount(); ++i)
            QCOMPARE(model->rowAt(i), before[size_t(i)]);
    }

    // While a run is paused the list filter refuses, and its restore button is off from the start.
    void pausedRunRefusesTheFilter()
    {
        auto p = openProgram(true);
        auto *generate = child<QPushButton>(*p->window, QStringLiteral("生成按钮"));
        generate->click();
        // While a run goes on, the generate button reads 暂停; clicking it pauses the run.
        QTRY_VERIFY(generate->isEnabled() && generate->text() == QStringLiteral("暂停"));
        generate->click();
        auto *filterButton = child<QPushButton>(*p->window, QStringLiteral("筛选按钮"));
        QTRY_VERIFY(!filterButton->isHidden());
        filterButton->click();
        auto *f = p->window->findChild<ListFilterWindow *>();
        QVERIFY(f);
        QVERIFY(!child<QPushButton>(*f, QStringLiteral("按钮3"))->isEnabled());
        const int rows = p->list->resultModel()->rowCount();
        child<QPushButton>(*f, QStringLiteral("按钮1"))->click();
        QCOMPARE(prompts().lastText(), QStringLiteral("请在全部运算后完再进行筛选!"));
        QCOMPARE(p->list->resultModel()->rowCount(), rows);
        // The run is shut down before the Program is destroyed at the end of the slot.
        p->run->shutdown();
    }

    void textFilterAndGenerationCharacterInTheMainWindow()
    {
        auto p = openProgram(true);
        MainWindow &w = *p->window;
        p->classic->setClassicText(QStringLiteral("王小明  王天明  王丽华  "));
        // 按钮5 opens the text filter on the classic box's text.
        child<QPushButton>(w, QStringLiteral("按钮5"))->click();
        auto *t = w.findChild<TextFilterWindow *>();
        QVERIFY(t);
        showTab(t, QStringLiteral("根据文字筛选"));
        edit(t, 1)->setText(QStringLiteral("明"));
        child<QPushButton>(*t, QStringLiteral("按钮1"))->click();
        // The filtered classic text is rejoined with one blank after each name, and the edit shows
        // it.
        QCOMPARE(p->classic->classicText(), QStringLiteral("王小明 王天明 "));
        QVERIFY(child<QPlainTextEdit>(w, QStringLiteral("编辑框2"))->toPlainText().contains(QStringLiteral("王天明")));
        QVERIFY(!child<QPlainTextEdit>(w, QStringLiteral("编辑框2"))->toPlainText().contains(QStringLiteral("王丽华")));

        // "▼" opens "设置辈份字"; confirming a character colours it orange.
        auto *marker = child<QLabel>(w, QStringLiteral("透明标签68"));
        // Pressing the ▼ marker opens the generation-character window as a child of the main
        // window.
        QTest::mousePress(marker, Qt::LeftButton);
        auto *g = w.findChild<GenerationCharacterWindow *>();
        QVERIFY(g);
        child<QRadioButton>(*g, QStringLiteral("单选框2"))->click();
        // Radio 2 with the default 玉 confirms a second-position character.
        child<QPushButton>(*g, QStringLiteral("按钮1"))->click();
        QCOMPARE(currentGenerationCharacter().character, QStringLiteral("玉"));
        QVERIFY(w.hooks().generationCharacterSet());
        // The marker turns orange, 255, 128, 0, while a character is in force.
        QCOMPARE(textColour(marker), QColor(255, 128, 0));
        QCOMPARE(w.settings().read(QStringLiteral("辈份限定字2")), QStringLiteral("玉"));
        QVERIFY(!p->filters->restoreReadsStoredNames());
    }
};

// QTEST_MAIN creates the application and runs the private slots in order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFilterWindows)
#include "tst_filterwindows.moc"
