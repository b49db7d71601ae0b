// The super filter window and its pickers driven by their controls' object names.

#include "RecordingPrompts.h"
#include "RenderedBox.h"

#include "FindChild.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "base/GbkText.h"
#include "base/SettingsStore.h"
#include "filters/SuperFilterListModel.h"
#include "filters/SuperFilterPickersDialog.h"
#include "filters/SuperFilterWindow.h"
#include "namescience/CharacterData.h"
#include "namescience/NameInput.h"
#include "namescience/NameScore.h"
#include "namescience/Numerology.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace lumio;

namespace {

// Saves a screenshot of the window only when LUMIO_SHOTS names a folder, so normal runs write
// nothing; the 100 ms wait lets pending paint events run before the grab.
void saveShot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("LUMIO_SHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(100);
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Returns the first visible top-level widget of type T with this object name, or nullptr; the
// pickers and the super filter window appear as separate top-level windows, so they are found here
// instead of through child().
template <class T> T *topLevel(const QString &objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w); t && t->objectName() == objectName && t->isVisible())
            return t;
    }
    return nullptr;
}

// GBK bytes that answer the element-table download: the text from sectionText placed between two
// bracketed labels; openingStateAndElementRows depends on it to make the surname 林 count as wood
// once the table arrives.
QByteArray elementFile()
{
    return toGbk(QStringLiteral("男宝宝 汉字五行属性_1[") + sectionText(QStringLiteral("汉字五行属性")) +
                 QStringLiteral("]汉字五行属性_2"));
}

// WCAG contrast ratio of two colours, 1..21.
double contrast(const QColor &a, const QColor &b)
{
    // Relative luminance: each sRGB channel is linearised, then weighted by the eye's sensitivity
    // to red, green and blue.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter luminance plus 0.05 over the darker plus 0.05, so the order of a and b does not
    // matter; white on black gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Each test builds its own SuperFilterWindow from a SuperFilterSetup whose callbacks record into
// the fields below, so no real scoring window or file manager is opened and every effect can be
// checked afterwards.
class TestSuperFilterWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::ScopedPrompts> m_prompts;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<SuperFilterDownloads> m_downloads;
    QStringList m_opened; // files handed to the editor
    // Each (surname, given name) pair that the window hands to its scoring callback, in call
    // order.
    QList<QStringList> m_scored;
    // How many times the window's closed callback has run; doubleClickOpensScoringAndCloseMidRun
    // expects exactly one.
    int m_closed = 0;

    test::RecordingPrompts &prompts() { return m_prompts->recorder; }

    // A window over downloads answered by `fetch`.
    SuperFilterWindow *open(ClassicPageSource::Fetch fetch, const QString &dataRoot = {})
    {
        // Each call replaces m_downloads and destroys the previous downloads object, so only one
        // window's downloads exist at a time; the loop in downloadFailuresReturnToIdle closes each
        // window before it opens the next.
        m_downloads = std::make_unique<SuperFilterDownloads>(std::move(fetch));
        SuperFilterSetup setup;
        setup.settings = m_settings.get();
        // An empty dataRoot means the per-test temporary folder; failedExportShowsMessage passes a
        // path that is a plain file.
        setup.dataRoot = dataRoot.isEmpty() ? m_dir->path() : dataRoot;
        setup.downloads = m_downloads.get();
        setup.openScoring = [this](const QString &surname, const QString &given) { m_scored.append({surname, given}); };
        setup.openFolder = [this](const QString &path) { m_opened.append(path); };
        setup.closed = [this] { ++m_closed; };
        // The window is created without a parent and is never deleted here; cleanup closes every
        // top-level widget.
        auto *w = new SuperFilterWindow(setup);
        w->show();
        return w;
    }

    // The bundled content tree through the real client.
    SuperFilterWindow *openServed(EmbeddedContentServer &server)
    {
        // The server is started only on the first call; the fetch then prefixes its base URL to
        // each requested path, so downloads go through OnlineQuery over real HTTP against the
        // bundled content folder.
        if (!server.isRunning())
            server.start(QStringLiteral(LUMIO_SOURCE_DIR "/content"));
        const QString base = server.baseUrl();
        return open([base](const QString &path) { return OnlineQuery::getPage(base + path); });
    }

    // The start button doubles as pause, continue and restart, so its text is what shows the run
    // state; the button read by counter shows "run/total" and is checked but never clicked.
    static QPushButton *startButton(SuperFilterWindow *w) { return child<QPushButton>(*w, QStringLiteral("按钮1")); }
    static QString counter(SuperFilterWindow *w) { return child<QPushButton>(*w, QStringLiteral("按钮9"))->text(); }

private slots:
    void init()
    {
        // A fresh temporary folder, prompt recorder and settings file for each test keep stored
        // keys such as zy_set1 and zy_set3 from leaking into the next test.
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompts = std::make_unique<test::ScopedPrompts>();
        m_settings = std::make_unique<SettingsStore>(m_dir->filePath(QStringLiteral("settings.ini")));
        m_opened.clear();
        m_scored.clear();
        m_closed = 0;
    }

    void cleanup()
    {
        // Windows are closed and events processed before the recorder is reset, so prompts raised
        // while windows close are still caught by this test's recorder.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::processEvents();
        m_prompts.reset();
    }

    void openingStateAndElementRows()
    {
        // Written before the window exists, so the window must read them when it is built: surname
        // 林 and gender index 1.
        m_settings->write(QStringLiteral("zy_set1"), QStringLiteral("林"));
        m_settings->write(QStringLiteral("zy_set3"), QStringLiteral("1"));
        int fetches = 0;
        // Only the element-table path gets data; counting calls shows that opening the window
        // downloads the table exactly once.
        SuperFilterWindow *w = open([&fetches](const QString &path) {
            ++fetches;
            return path == SuperFilterDownloads::elementTablePath() ? elementFile() : QByteArray();
        });
        QSignalSpy fetched(w, &SuperFilterWindow::elementTableFetched);
        QCOMPARE(w->windowTitle(), QStringLiteral("五行、五格、三才超吉筛选 - Lumio"));
        QCOMPARE(child<QLineEdit>(*w, QStringLiteral("姓式编辑框"))->text(), QStringLiteral("林"));
        QCOMPARE(child<QComboBox>(*w, QStringLiteral("组合框1"))->currentIndex(), 1);
        QCOMPARE(startButton(w)->text(), QStringLiteral("生成"));
        QCOMPARE(counter(w), QStringLiteral("已运算/总计"));
        QVERIFY(!child<QPushButton>(*w, QStringLiteral("按钮9"))->isEnabled());
        QVERIFY(!child<QLineEdit>(*w, QStringLiteral("编辑框2"))->isEnabled());
        QCOMPARE(child<QLineEdit>(*w, QStringLiteral("编辑框2"))->text(), superFilterHeavenDefault());
        for (int box = 3; box <= 6; ++box)
            QCOMPARE(child<QLineEdit>(*w, QStringLiteral("编辑框%1").arg(box))->text(), superFilterGridDefault());
        QCOMPARE(child<QLineEdit>(*w, QStringLiteral("编辑框7"))->text(), superFilterTalentsDefault());
        // Every checkbox from 8 to 30 starts disabled and unchecked except 18, 19 and 25, the
        // switches that this test goes on to click.
        for (int box = 8; box <= 30; ++box) {
            if (box == 18 || box == 19 || box == 25)
                continue;
            auto *b = child<QCheckBox>(*w, QStringLiteral("选择框%1").arg(box));
            QVERIFY(!b->isEnabled() && !b->isChecked());
        }
        // The table arrives on a background fetch, so the spy is polled with QTRY rather than
        // checked at once.
        QTRY_COMPARE(fetched.size(), 1); // the element table, in the background
        QCOMPARE(fetches, 1);

        // 林 is 木: fixed in both rows, whatever the switches do later.
        auto *must = child<QCheckBox>(*w, QStringLiteral("选择框19"));
        // Turning the first switch on enables its row, yet the wood box stays checked and locked,
        // and the wood box of the second row stays unchecked and locked.
        must->click();
        auto *wood = child<QCheckBox>(*w, QStringLiteral("选择框21"));
        auto *woodNot = child<QCheckBox>(*w, QStringLiteral("选择框27"));
        QVERIFY(wood->isChecked() && !wood->isEnabled());
        QVERIFY(!woodNot->isChecked() && !woodNot->isEnabled());
        QVERIFY(child<QCheckBox>(*w, QStringLiteral("选择框20"))->isEnabled());
        QCOMPARE(child<QLabel>(*w, QStringLiteral("透明标签2"))->text(),
                 QStringLiteral("姓氏林的属性为木,因此为固定选项"));
        // The second switch enables its own row (box 26) but cannot unlock the surname's element
        // in it.
        child<QCheckBox>(*w, QStringLiteral("选择框25"))->click();
        QVERIFY(child<QCheckBox>(*w, QStringLiteral("选择框26"))->isEnabled());
        QVERIFY(!woodNot->isEnabled());
        // Switching the first row off again disables its other boxes while the surname's element
        // keeps its fixed state.
        must->click();
        QVERIFY(!child<QCheckBox>(*w, QStringLiteral("选择框20"))->isEnabled());
        QVERIFY(wood->isChecked() && !wood->isEnabled());
        child<QCheckBox>(*w, QStringLiteral("选择框4"))->click();
        QVERIFY(child<QCheckBox>(*w, QStringLiteral("选择框8"))->isEnabled());
    }

    void surnameRefusals()
    {
        SuperFilterWindow *w = open([](const QString &) { return QByteArray(); });
        auto *surname = child<QLineEdit>(*w, QStringLiteral("姓式编辑框"));
        const struct
        {
            QString typed, message;
        } cases[] = {{QString(), QStringLiteral("请输入姓氏")},
                     {QStringLiteral(" 1 "), QStringLiteral("请输入姓氏")},
                     {QStringLiteral("司马相如"), surnameProblem(QStringLiteral("司马相如"))},
                     {QStringLiteral("😀"), surnameProblem(QStringLiteral("😀"))},
                     {QStringLiteral("王😀"), surnameProblem(QStringLiteral("😀"))},
                     {QStringLiteral("_"), surnameProblem(QStringLiteral("😀"))}};
        QVERIFY(surnameProblem(QStringLiteral("😀")).contains(QStringLiteral("只能是汉字")));
        // Each refused surname must raise exactly one prompt with the expected text and leave the
        // window idle with the surname still editable; the shown list is cleared first so only
        // this case's prompt is counted.
        for (const auto &c : cases) {
            surname->setText(c.typed);
            prompts().shown.clear();
            startButton(w)->click();
            QCOMPARE(prompts().shown.size(), 1);
            QCOMPARE(prompts().shown.first().title, QStringLiteral("提示"));
            QCOMPARE(prompts().lastText(), c.message);
            QCOMPARE(w->state(), SuperFilterWindow::State::Idle);
            QVERIFY(surname->isEnabled());
        }
    }

    // The box of a refused start is drawn (not a black rectangle); the main window's gender wins over the stored
    // one; an empty number list is refused with the reason instead of a run that ends with no name.
    void boxesGenderAndEmptyLists()
    {
        // The stored gender is index 0, while setup.boy is false; the combo box showing the female
        // entry proves the setup value wins.
        m_settings->writeIndex(QStringLiteral("zy_set3"), 0);
        m_downloads = std::make_unique<SuperFilterDownloads>([](const QString &) { return QByteArray(); });
        SuperFilterSetup setup;
        setup.settings = m_settings.get();
        setup.dataRoot = m_dir->path();
        setup.downloads = m_downloads.get();
        setup.boy = false;
        auto *w = new SuperFilterWindow(setup);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(child<QComboBox>(*w, QStringLiteral("组合框1"))->currentText(), QStringLiteral("女"));
        QVERIFY(!w->windowTitle().contains(QStringLiteral("Pellago")));
        QVERIFY(w->windowTitle().contains(QStringLiteral("Lumio")));
        QVERIFY(w->minimumWidth() >= 700 && w->minimumHeight() >= 500);

        auto *surname = child<QLineEdit>(*w, QStringLiteral("姓式编辑框"));
        surname->clear();
        // renderedBox captures the prompt as it is drawn; a dark share below 0.3 means most pixels
        // are not dark, so the box is not a black rectangle.
        const test::RenderedBox box = test::renderedBox([w] { startButton(w)->click(); }, &prompts());
        QCOMPARE(box.text, QStringLiteral("请输入姓氏"));
        QVERIFY(!box.image.isNull());
        if (!qEnvironmentVariableIsEmpty("LUMIO_SHOTS"))
            box.image.save(qEnvironmentVariable("LUMIO_SHOTS") + QStringLiteral("/superfilter_box.png"));
        QVERIFY2(box.darkShare < 0.3, qPrintable(QString::number(box.darkShare)));

        surname->setText(QStringLiteral("王"));
        // A list holding only a comma has no numbers at all, so the start is refused with a reason
        // and no run begins.
        child<QLineEdit>(*w, QStringLiteral("编辑框4"))->setText(QStringLiteral(","));
        prompts().shown.clear();
        startButton(w)->click();
        QCOMPARE(prompts().shown.size(), 1);
        QVERIFY2(prompts().lastText().startsWith(QStringLiteral("地格一个也没有选")), qPrintable(prompts().lastText()));
        QCOMPARE(w->state(), SuperFilterWindow::State::Idle);
        saveShot(w, QStringLiteral("superfilter_open"));
        w->close();
    }

    void downloadFailuresReturnToIdle()
    {
        const struct
        {
            const char *name;
            QByteArray pool, table;
            QString title;
        } cases[] = {
            {"element table", toGbk(QStringLiteral("男{豪}")), QByteArray(), QStringLiteral("ErrorCode3")},
            {"pool", QByteArray(), elementFile(), QStringLiteral("信息：")},
            {"empty section", toGbk(QStringLiteral("男{}女{}")), elementFile(), QStringLiteral("信息：")},
        };
        for (const auto &c : cases) {
            // The pool path gets the case's pool bytes and every other path gets the case's table
            // bytes.
            SuperFilterWindow *w =
                open([&c](const QString &path) { return path == SuperFilterDownloads::poolPath() ? c.pool : c.table; });
            child<QLineEdit>(*w, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("王"));
            prompts().shown.clear();
            startButton(w)->click();
            // The button turns into pause at once, before the downloads answer, so the failure
            // must be awaited with QTRY and has to put the button and the controls back as they
            // were.
            QCOMPARE(startButton(w)->text(), QStringLiteral("暂停"));
            QVERIFY(!child<QPushButton>(*w, QStringLiteral("按钮3"))->isEnabled());
            QTRY_VERIFY2(!prompts().shown.isEmpty(), c.name);
            QCOMPARE(prompts().shown.first().title, c.title);
            QCOMPARE(prompts().lastText(), QStringLiteral("网络故障,请检查防火墙设置"));
            QCOMPARE(w->state(), SuperFilterWindow::State::Idle);
            QCOMPARE(startButton(w)->text(), QStringLiteral("生成"));
            for (const char *name : {"姓式编辑框", "组合框1", "选择框4", "选择框19", "按钮2", "按钮7"})
                QVERIFY2(w->findChild<QWidget *>(QString::fromUtf8(name))->isEnabled(), name);
            w->close();
        }
    }

    // The blue hints stay readable when the desktop turns dark, also with the window open.
    void hintsReadableInLightAndDarkThemes()
    {
        const QPalette before = QApplication::palette();
        SuperFilterWindow *w = open([](const QString &) { return QByteArray(); });
        // The principle says where the characters come from: the program's own table, nothing downloaded.
        const QString principle = child<QGroupBox>(*w, QStringLiteral("分组框_原理"))->findChild<QLabel *>()->text();
        QVERIFY(principle.contains(QStringLiteral("自带字库")) && !principle.contains(QStringLiteral("网上下载")));
        QPalette dark = before;
        // All three colour groups are darkened, so inactive and disabled palettes are dark as well
        // and not only the active one.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            dark.setColor(group, QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
            dark.setColor(group, QPalette::WindowText, Qt::white);
        }
        // Both palettes are applied to the open window; each hint label must keep at least 4.5:1
        // contrast, the WCAG minimum for normal text, against the window background.
        for (const QPalette &palette : {before, dark}) {
            QApplication::setPalette(palette);
            QCoreApplication::processEvents();
            const QColor background = w->palette().color(QPalette::Window);
            for (const char *name : {"透明标签2", "标签_五格建议"}) {
                auto *label = child<QLabel>(*w, QString::fromUtf8(name));
                label->ensurePolished();
                const double ratio = contrast(label->palette().color(QPalette::WindowText), background);
                QVERIFY2(ratio >= 4.5, qPrintable(QString::fromUtf8(name) + QLatin1Char(' ') + QString::number(ratio)));
            }
        }
        saveShot(w, QStringLiteral("superfilter_dark"));
        // The application palette is global, so it is restored to keep later tests on the original
        // colours.
        QApplication::setPalette(before);
    }

    void runPauseContinueFinish()
    {
        EmbeddedContentServer server;
        SuperFilterWindow *w = openServed(server);
        w->resize(1000, 760);
        child<QLineEdit>(*w, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("王"));
        startButton(w)->click();
        // Held at its first pair so the pause below cannot come too late.
        w->runner()->control()->pause();
        QSignalSpy parked(w->runner(), &SuperFilterRunner::parked);
        QTRY_COMPARE(parked.size(), 1);
        startButton(w)->click();
        QCOMPARE(startButton(w)->text(), QStringLiteral("继续"));
        QCOMPARE(w->state(), SuperFilterWindow::State::Paused);
        // While paused nothing has been counted yet: 0 of the 1000000 pairs.
        QTRY_COMPARE(counter(w), QStringLiteral("0/1000000"));
        for (const char *name :
             {"姓式编辑框", "组合框1", "选择框4", "选择框5", "选择框19", "选择框25", "按钮2", "按钮7"})
            QVERIFY2(!w->findChild<QWidget *>(QString::fromUtf8(name))->isEnabled(), name);
        QVERIFY(child<QLineEdit>(*w, QStringLiteral("编辑框3"))->isEnabled()); // lists stay editable

        startButton(w)->click();
        QCOMPARE(startButton(w)->text(), QStringLiteral("暂停"));
        // With screenshots on, the run is paused again once rows exist or it has finished, so the
        // paused picture shows results, and is then resumed.
        if (!qEnvironmentVariableIsEmpty("LUMIO_SHOTS")) {
            QTRY_VERIFY(w->model()->rowCount() > 0 || w->state() == SuperFilterWindow::State::Finished);
            startButton(w)->click();
            saveShot(w, QStringLiteral("superfilter_paused"));
            startButton(w)->click();
        }
        // The full run over a million pairs may take a long time, hence the 60 s limit instead of
        // the QTRY default.
        QTRY_COMPARE_WITH_TIMEOUT(w->state(), SuperFilterWindow::State::Finished, 60000);
        // Finished, the conditions can be changed for another run.
        QCOMPARE(startButton(w)->text(), QStringLiteral("重新生成"));
        QVERIFY(startButton(w)->isEnabled());
        for (const char *name :
             {"姓式编辑框", "组合框1", "选择框4", "选择框5", "选择框19", "选择框25", "按钮2", "按钮7"})
            QVERIFY2(w->findChild<QWidget *>(QString::fromUtf8(name))->isEnabled(), name);
        QCOMPARE(counter(w), QStringLiteral("1000000/1000000"));
        QCOMPARE(w->windowTitle(), QStringLiteral("五行、五格、三才超吉筛选 - Lumio (完成)"));
        const int rows = w->model()->rowCount();
        QVERIFY(rows > 0);
        // Every row as the numerology says, numbered in order.
        const QStringList lucky{QStringLiteral("大吉"), QStringLiteral("吉"), QStringLiteral("半吉")};
        // Every 997th row is sampled: its person and total grids must be in one of the three lucky
        // classes, and column 0 must be the 1-based row number.
        for (int r = 0; r < rows; r += 997) {
            const QString name = w->model()->name(r);
            const FiveGrids g = fiveGrids(QStringLiteral("王"), name.mid(1));
            QVERIFY(lucky.contains(luckClass(g.person)) && lucky.contains(luckClass(g.total)));
            QCOMPARE(w->model()->data(w->model()->index(r, 0)).toString(), QString::number(r + 1));
        }
        saveShot(w, QStringLiteral("superfilter_finished"));

        // The final count under the list, and a score column that sorts.
        QVERIFY2(w->resultText().contains(QStringLiteral("共找到") + QString::number(rows) + QStringLiteral("个名字")),
                 qPrintable(w->resultText()));
        auto *view = child<QTableView>(*w, QStringLiteral("超级列表框1"));
        QVERIFY(view->isSortingEnabled());
        QCOMPARE(w->model()->headerData(SuperFilterListModel::Score, Qt::Horizontal).toString(),
                 QStringLiteral("评分"));
        const QString firstFound = w->model()->name(0);
        // After a descending sort by score, every 97th pair of neighbouring rows is checked to be
        // in order; row 0 is then the top-scored name.
        view->sortByColumn(SuperFilterListModel::Score, Qt::DescendingOrder);
        const auto scoreAt = [w](int r) { return w->model()->score(r); };
        for (int r = 1; r < rows; r += 97)
            QVERIFY(scoreAt(r - 1) >= scoreAt(r));
        {
            // The column holds the scoring window's score of the name.
            const FiveGrids g = fiveGrids(QStringLiteral("王"), w->model()->givenName(0));
            // The score cell must match the score that nameScore gives for the name's five grids
            // and three talents.
            QCOMPARE(w->model()->data(w->model()->index(0, SuperFilterListModel::Score)).toString(),
                     scoreText(nameScore(g, threeTalents(g.heaven, g.person, g.earth))));
        }
        // Sorting back by number must bring back the first name found, so sorting only reorders
        // the rows.
        view->sortByColumn(SuperFilterListModel::Number, Qt::AscendingOrder);
        QCOMPARE(w->model()->name(0), firstFound);

        // Export: nothing checked writes an empty file and says where; then the checked rows.
        prompts().shown.clear();
        // The queued yes answers the prompt that follows the export, and the folder of the file is
        // then handed to openFolder and recorded in m_opened.
        prompts().answers = {true};
        w->listMenu()->actions().first()->trigger();
        const QString exported = m_dir->filePath(QStringLiteral("名字导出文本.txt"));
        QCOMPARE(prompts().shown.size(), 1);
        QCOMPARE(prompts().shown.first().title, QStringLiteral("已保存"));
        QVERIFY2(prompts().lastText().contains(QDir::toNativeSeparators(QFileInfo(exported).absoluteFilePath())),
                 qPrintable(prompts().lastText()));
        QCOMPARE(m_opened, QStringList{QFileInfo(exported).absolutePath()});
        QCOMPARE(QFileInfo(exported).size(), 0);
        // With rows 1 and 3 checked, the export writes those two names in GBK, each followed by a
        // space and CRLF.
        w->model()->setChecked(1, true);
        w->model()->setChecked(3, true);
        w->listMenu()->actions().first()->trigger();
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 toGbk(w->model()->name(1) + QStringLiteral(" \r\n") + w->model()->name(3) + QStringLiteral(" \r\n")));
        QCOMPARE(w->listMenu()->actions().size(), 3);
        QVERIFY(w->listMenu()->actions().at(1)->isSeparator());

        // A second run with another surname, without closing the window.
        child<QLineEdit>(*w, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("李"));
        // Starting again replaces the results; sorting stays off while the run is active so the
        // numbering cannot be reordered mid-run.
        startButton(w)->click();
        QCOMPARE(startButton(w)->text(), QStringLiteral("暂停"));
        QVERIFY(!view->isSortingEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(w->state(), SuperFilterWindow::State::Finished, 60000);
        QCOMPARE(w->model()->surname(), QStringLiteral("李"));
        QVERIFY(w->model()->rowCount() > 0);
        for (int r = 0; r < w->model()->rowCount(); r += 997) {
            QVERIFY(w->model()->name(r).startsWith(QStringLiteral("李")));
            QCOMPARE(w->model()->data(w->model()->index(r, 0)).toString(), QString::number(r + 1));
        }
    }

    void doubleClickOpensScoringAndCloseMidRun()
    {
        EmbeddedContentServer server;
        SuperFilterWindow *w = openServed(server);
        child<QLineEdit>(*w, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("欧阳"));
        // A two-character surname checks that the given name is split off after the full surname.
        child<QComboBox>(*w, QStringLiteral("组合框1"))->setCurrentIndex(1);
        startButton(w)->click();
        QTRY_VERIFY(w->model()->rowCount() > 2);
        auto *view = child<QTableView>(*w, QStringLiteral("超级列表框1"));
        const QRect cell = view->visualRect(view->model()->index(1, 1));
        // A click selects the cell first, then the double-click must call the scoring callback
        // exactly once with the surname and the given name, which together make up row 1's name.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(m_scored.size(), 1);
        QCOMPARE(m_scored.first().at(0), QStringLiteral("欧阳"));
        QCOMPARE(QStringLiteral("欧阳") + m_scored.first().at(1), w->model()->name(1));

        // Closing mid-run ends the worker and saves the two keys once.
        QPointer<SuperFilterWindow> guard(w);
        // The runner is read before close; the window must be active or finished at this point,
        // and the QPointer proves that closing deletes the window.
        SuperFilterRunner *runner = w->runner();
        QVERIFY(runner->isActive() || w->state() == SuperFilterWindow::State::Finished);
        w->close();
        QCOMPARE(m_closed, 1);
        QTRY_VERIFY(!guard);
        // Closing stores the surname and the gender index, and this test reads both keys back.
        QCOMPARE(m_settings->read(QStringLiteral("zy_set1")), QStringLiteral("欧阳"));
        QCOMPARE(m_settings->read(QStringLiteral("zy_set3")), QStringLiteral("1"));
    }

    void luckNumberPicker()
    {
        SuperFilterWindow *w = open([](const QString &) { return QByteArray(); });
        auto *person = child<QLineEdit>(*w, QStringLiteral("编辑框3"));
        // "1,3," pre-checks numbers 1 and 3 in the picker, which are rows 0 and 2.
        person->setText(QStringLiteral("1,3,"));
        child<QPushButton>(*w, QStringLiteral("按钮3"))->click();
        auto *picker = topLevel<LuckNumberPicker>(QStringLiteral("LuckNumberPicker"));
        QVERIFY(picker);
        QVERIFY(picker->isModal());
        QVERIFY(picker->windowState() & Qt::WindowMaximized);
        QCOMPARE(picker->windowTitle(), QStringLiteral("天、人、地、外、总五格对应的81灵动数选择（建议选择大吉和吉）"));
        QTableWidget *list = picker->list();
        QCOMPARE(list->rowCount(), 81);
        QCOMPARE(list->horizontalHeaderItem(4)->text(), QStringLiteral("详解 (双击查看)"));
        QCOMPARE(list->item(0, 0)->checkState(), Qt::Checked);
        QCOMPARE(list->item(1, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(list->item(2, 0)->checkState(), Qt::Checked);
        QVERIFY(!child<QLabel>(*picker, QStringLiteral("标签_天格"))->isVisible());

        // Details: one line break for each stored break.
        emit list->cellDoubleClicked(0, 0);
        QCOMPARE(prompts().shown.last().title, QStringLiteral("灵动数1的详细信息"));
        const QString details = prompts().lastText();
        QVERIFY(details.startsWith(QStringLiteral("【灵动数】1\r\n\r\n【凶吉】大吉\r\n\r\n【概论】（太极之数）")));
        QVERIFY(!details.contains(QStringLiteral("<BR>"), Qt::CaseInsensitive));
        QVERIFY(!details.contains(QStringLiteral("\r\r")));

        // The class boxes check and uncheck their rows; "确定" returns the checked numbers in list order.
        child<QCheckBox>(*picker, QStringLiteral("大凶"))->click();
        child<QCheckBox>(*picker, QStringLiteral("吉"))->click();
        child<QCheckBox>(*picker, QStringLiteral("吉"))->click();
        child<QCheckBox>(*picker, QStringLiteral("吉"))->click();
        child<QPushButton>(*picker, QStringLiteral("按钮1"))->click();
        QCOMPARE(person->text(), QStringLiteral("1,2,3,7,8,34,"));

        // Closed otherwise: the text stays.
        child<QPushButton>(*w, QStringLiteral("按钮3"))->click();
        picker = topLevel<LuckNumberPicker>(QStringLiteral("LuckNumberPicker"));
        child<QCheckBox>(*picker, QStringLiteral("凶"))->click();
        picker->close();
        QCOMPARE(person->text(), QStringLiteral("1,2,3,7,8,34,"));

        // The heaven picker only shows.
        child<QPushButton>(*w, QStringLiteral("按钮2"))->click();
        picker = topLevel<LuckNumberPicker>(QStringLiteral("LuckNumberPicker"));
        QVERIFY(child<QLabel>(*picker, QStringLiteral("标签_天格"))->isVisible());
        QVERIFY(!child<QPushButton>(*picker, QStringLiteral("按钮1"))->isEnabled());
        for (int r = 0; r < 81; ++r)
            QCOMPARE(picker->list()->item(r, 0)->checkState(), Qt::Checked);
        saveShot(picker, QStringLiteral("superfilter_luck_picker"));
        picker->close();
        QCOMPARE(child<QLineEdit>(*w, QStringLiteral("编辑框2"))->text(), superFilterHeavenDefault());
        // Opening the pickers leaves the database file in the data folder.
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("超吉筛选.mdb"))));
    }

    void threeTalentPickerAndUnreadableDatabase()
    {
        // A database file with content that cannot be read: opening a picker must still work from
        // the carried copy, show one prompt and leave the file's bytes untouched.
        QFile broken(m_dir->filePath(QStringLiteral("超吉筛选.mdb")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("broken");
        broken.close();
        SuperFilterWindow *w = open([](const QString &) { return QByteArray(); });
        auto *talents = child<QLineEdit>(*w, QStringLiteral("编辑框7"));
        child<QPushButton>(*w, QStringLiteral("按钮7"))->click();
        QCOMPARE(prompts().shown.size(), 1); // the carried copy is used, the file stays
        auto *picker = topLevel<ThreeTalentPicker>(QStringLiteral("ThreeTalentPicker"));
        QVERIFY(picker);
        QCOMPARE(picker->windowTitle(), QStringLiteral("三才筛选 （建议选择吉、平）"));
        QVERIFY(picker->windowState() & Qt::WindowMaximized);
        // 125 rows, one for each three-talent combination; 39 of them are checked at first.
        QCOMPARE(picker->list()->rowCount(), 125);
        int checked = 0;
        for (int r = 0; r < 125; ++r)
            checked += picker->list()->item(r, 0)->checkState() == Qt::Checked;
        QCOMPARE(checked, 39);
        saveShot(picker, QStringLiteral("superfilter_talent_picker"));
        child<QCheckBox>(*picker, QStringLiteral("平"))->click();
        child<QCheckBox>(*picker, QStringLiteral("平"))->click(); // unchecks the 13 平 rows
        child<QPushButton>(*picker, QStringLiteral("按钮1"))->click();
        // 39 checked minus the 13 平 rows leaves 26 entries, each followed by a comma, so 26
        // commas; each remaining entry must be classed 吉 overall.
        QCOMPARE(talents->text().count(QLatin1Char(',')), 26);
        for (const QString &t : talents->text().split(QLatin1Char(','), Qt::SkipEmptyParts))
            QCOMPARE(talentClasses(t).overall, QStringLiteral("吉"));
        QFile again(m_dir->filePath(QStringLiteral("超吉筛选.mdb")));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("broken"));
    }

    void failedExportShowsMessage()
    {
        QTemporaryDir other;
        const QString notAFolder = other.filePath(QStringLiteral("file"));
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The data root is an existing plain file, so no export file can be written beneath it;
        // the failure must show one prompt and open no folder.
        SuperFilterWindow *w = open([](const QString &) { return QByteArray(); }, notAFolder);
        w->exportNames(false);
        QCOMPARE(prompts().shown.size(), 1);
        QVERIFY(m_opened.isEmpty());
    }

    void mainWindowOpensAndRestores()
    {
        // XDG_DATA_HOME and XDG_CONFIG_HOME point into the temporary folder, so the main window's
        // data and settings land there.
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
        auto main = std::make_unique<MainWindow>();
        Application::start(*main);
        main->showAtStart();
        child<QPushButton>(*main, QStringLiteral("按钮22"))->click();
        // The super filter opens as its own top-level window with no parent, and the main window
        // minimises while it is open.
        SuperFilterWindow *w = topLevel<SuperFilterWindow>(QStringLiteral("SuperFilterWindow"));
        QVERIFY(w);
        QVERIFY(!w->parentWidget());
        QTRY_VERIFY(main->windowState() & Qt::WindowMinimized);
        // Running the command again returns true yet creates no child window; the main window
        // still has no SuperFilterWindow children.
        QVERIFY(main->runCommand(Command::SuperFilter)); // the same window again
        QCOMPARE(main->findChildren<SuperFilterWindow *>().size(), 0);
        QPointer<SuperFilterWindow> guard(w);
        w->close();
        // Closing the super filter restores the main window from minimised.
        QTRY_VERIFY(!(main->windowState() & Qt::WindowMinimized));
        // Quitting the program closes an open super filter.
        main->runCommand(Command::SuperFilter);
        QPointer<SuperFilterWindow> second(topLevel<SuperFilterWindow>(QStringLiteral("SuperFilterWindow")));
        QVERIFY(second);
        // Closing the main window must also delete a super filter still open, which the QPointer
        // shows by turning null.
        main->close();
        QTRY_VERIFY(!second);
    }
};

QTEST_MAIN(TestSuperFilterWindow)
#include "tst_superfilterwindow.moc"
