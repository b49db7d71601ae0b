// The online tools driven through the real main window by their controls' names, against the bundled server
// that the window starts on a loopback port.
#include "FindChild.h"
#include "RecordingPrompts.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "base/BrowserView.h"
#include "base/Clock.h"
#include "base/GbkText.h"
#include "base/PageViewer.h"
#include "base/ServerAddresses.h"
#include "calendar/BaziPage.h"
#include "online/OnlineTools.h"
#include "scoring/AnalysisPageWindow.h"
#include "scoring/ResultPageWindow.h"
#include "tools/DictionaryWindow.h"
#include "tools/SurnameOriginWindow.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lumio;

namespace {

// With LUMIO_SHOTS set to a folder, a picture of `window` once its browser has loaded.
void saveShot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("LUMIO_SHOTS");
    if (folder.isEmpty())
        return;
    // Only windows holding a BrowserView wait for a load; the rest are grabbed at once.
    if (auto *browser = window->findChild<BrowserView *>()) {
        // An earlier load that the new one cut short ends with false: wait for a finished one.
        QSignalSpy loaded(browser, &BrowserView::loadFinished);
        // Best effort: a screenshot of a page still loading is still worth saving.
        (void)QTest::qWaitFor([&] { return loaded.contains(QVariantList{true}); }, 10000);
        // The extra pause after loading lets the page paint before the grab.
        QTest::qWait(400);
    }
    window->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// findText gives -1 for an absent text, which clears the selection and fails the check. Being
// inside a helper, QVERIFY returns only from this function, and the test continues.
void select(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
    QVERIFY(box->currentText() == text);
}

} // namespace

// Each slot gets a fresh main window, started and shown in init and destroyed first in cleanup, so
// state left by one tool cannot reach the next.
class OnlineToolsGuiTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::ScopedPrompts> m_prompts;
    std::unique_ptr<MainWindow> m_window;

    test::RecordingPrompts &recorder() { return m_prompts->recorder; }
    // Valid only between init and cleanup.
    MainWindow &w() { return *m_window; }

    // Clicks `button`, checks it waits with "请稍等..." while the request runs, and returns the message shown.
    test::RecordingPrompts::Entry clickAndWait(const QString &button, const QString &caption)
    {
        // The wait and restore checks only warn, so the test goes on. On a 10 s timeout it returns
        // an empty entry, which makes the caller's comparisons fail.
        auto *b = child<QPushButton>(w(), button);
        const qsizetype before = recorder().shown.size();
        b->click();
        if (b->text() != QStringLiteral("请稍等...") || b->isEnabled())
            qWarning("%s did not wait", qPrintable(button));
        if (!QTest::qWaitFor([&] { return recorder().shown.size() > before; }, 10000))
            return {};
        if (b->text() != caption || !b->isEnabled())
            qWarning("%s not restored", qPrintable(button));
        return recorder().shown.last();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
        // XDG_RUNTIME_DIR is moved too, so runtime files stay inside the temporary folder.
        qputenv("XDG_RUNTIME_DIR", m_dir->path().toUtf8());
        // The clock is pinned to one moment so date-dependent results and the default birth fields
        // repeat on every run.
        clock::setNow([] { return QDateTime(QDate(2024, 4, 19), QTime(10, 0)); });
        m_prompts = std::make_unique<test::ScopedPrompts>();
        m_window = std::make_unique<MainWindow>();
        Application::start(*m_window);
        m_window->resize(800, 560);
        m_window->showAtStart();
    }

    void cleanup()
    {
        // The window goes before the recorder it reports through; then the clock and server
        // addresses return to their defaults.
        m_window.reset();
        m_prompts.reset();
        clock::setNow({});
        setCurrentServerAddresses({});
        m_dir.reset();
    }

    void phoneFortune()
    {
        auto *number = child<QLineEdit>(w(), QStringLiteral("编辑框11"));
        // Spaces in the number are accepted, and the title echoes the number as typed.
        number->setText(QStringLiteral("138 0013 8000"));
        const auto shown = clickAndWait(QStringLiteral("手机吉凶_查询"), QStringLiteral("查询"));
        QCOMPARE(shown.title, u"138 0013 8000查询结果"_qs);
        QVERIFY2(shown.text.startsWith(QStringLiteral("数理：81\r\n吉凶：")), qPrintable(shown.text));

        // Not a number: told so, and nothing is asked of the server.
        number->setText(QStringLiteral("13800-abc"));
        // The refusal is immediate, so the click needs no wait, and the button keeps 查询.
        child<QPushButton>(w(), QStringLiteral("手机吉凶_查询"))->click();
        QCOMPARE(recorder().lastText(), u"请输入正确的手机号码"_qs);
        QCOMPARE(child<QPushButton>(w(), QStringLiteral("手机吉凶_查询"))->text(), u"查询"_qs);
    }

    void omensAndGender()
    {
        auto *times = child<QComboBox>(w(), QStringLiteral("组合框13"));
        // The box holds 12 entries. Index 11 with the right eye gives text opening 子时, and index 0
        // of 组合框10 gives 丑时.
        QCOMPARE(times->count(), 12);
        times->setCurrentIndex(11);
        child<QRadioButton>(w(), QStringLiteral("眼跳预测_右"))->setChecked(true);
        auto shown = clickAndWait(QStringLiteral("眼跳预测_开始分析"), QStringLiteral("开始分析"));
        QCOMPARE(shown.title, u"预测结果"_qs);
        QVERIFY2(shown.text.startsWith(QStringLiteral("子时右眼跳")), qPrintable(shown.text));

        child<QComboBox>(w(), QStringLiteral("组合框10"))->setCurrentIndex(0);
        shown = clickAndWait(QStringLiteral("面热预测_开始分析"), QStringLiteral("开始分析"));
        QVERIFY(shown.text.startsWith(QStringLiteral("丑时面热")));

        child<QLineEdit>(w(), QStringLiteral("编辑框9"))->setText(QStringLiteral("年"));
        child<QLineEdit>(w(), QStringLiteral("编辑框10"))->setText(QStringLiteral("名"));
        select(child<QComboBox>(w(), QStringLiteral("组合框7")), QStringLiteral("30"));
        select(child<QComboBox>(w(), QStringLiteral("组合框8")), QStringLiteral("4"));
        shown = clickAndWait(QStringLiteral("生男生女_查询"), QStringLiteral("查询"));
        QCOMPARE(shown.title, u"查询结果"_qs);
        QVERIFY(shown.text.startsWith(QStringLiteral("恭喜,您的宝贝可能是位千金")));
    }

    void horoscopeWindows()
    {
        child<QLineEdit>(w(), QStringLiteral("编辑框4"))->setText(QStringLiteral("王"));
        child<QLineEdit>(w(), QStringLiteral("编辑框5"))->setText(QStringLiteral("小明"));
        select(child<QComboBox>(w(), QStringLiteral("组合框3")), QStringLiteral("4"));
        select(child<QComboBox>(w(), QStringLiteral("组合框4")), QStringLiteral("19"));
        auto *today = child<QPushButton>(w(), QStringLiteral("今日运势"));
        // The result window opens during the click. 今日运势 stays disabled while the window is open
        // and comes back only after it closes, which QTRY waits for.
        today->click();
        auto *window = w().findChild<ResultPageWindow *>();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), u"王小明_今日运势"_qs);
        QVERIFY(window->address().toString().endsWith(QStringLiteral("/P20111229/astro/astro11.htm")));
        QVERIFY(!today->isEnabled());
        saveShot(window, QStringLiteral("horoscope_today"));
        window->close();
        QTRY_VERIFY(today->isEnabled());

        // 31 April: told, no window.
        select(child<QComboBox>(w(), QStringLiteral("组合框16")), QStringLiteral("4"));
        select(child<QComboBox>(w(), QStringLiteral("组合框17")), QStringLiteral("31"));
        child<QPushButton>(w(), QStringLiteral("运势分析_本月运势"))->click();
        QCOMPARE(recorder().lastText(), u"所选日期不存在"_qs);
        // QTRY allows for the deferred deletion of the earlier window.
        QTRY_VERIFY(!w().findChild<ResultPageWindow *>());

        // 29 February is accepted and opens the constellation page.
        select(child<QComboBox>(w(), QStringLiteral("组合框19")), QStringLiteral("2"));
        select(child<QComboBox>(w(), QStringLiteral("组合框20")), QStringLiteral("29"));
        child<QPushButton>(w(), QStringLiteral("星座查询_分析"))->click();
        window = w().findChild<ResultPageWindow *>();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), u"星座查询"_qs);
        QVERIFY(window->address().toString().endsWith(QStringLiteral("/astro2/astro12.htm")));
        saveShot(window, QStringLiteral("constellation_query"));
        window->close();
    }

    void personAnalysis()
    {
        child<QLineEdit>(w(), QStringLiteral("编辑框4"))->setText(QStringLiteral("王"));
        child<QLineEdit>(w(), QStringLiteral("编辑框5"))->setText(QStringLiteral("小明"));
        select(child<QComboBox>(w(), QStringLiteral("组合框2")), QStringLiteral("2008"));
        select(child<QComboBox>(w(), QStringLiteral("组合框3")), QStringLiteral("9"));
        select(child<QComboBox>(w(), QStringLiteral("组合框4")), QStringLiteral("10"));
        auto *person = child<QPushButton>(w(), QStringLiteral("人物分析"));
        auto *other = child<QPushButton>(w(), QStringLiteral("其他分析"));
        // While 其他分析 waits, it reads 请稍等... and 人物分析 is disabled; both are restored once the
        // analysis window appears.
        other->click();
        QCOMPARE(other->text(), u"请稍等..."_qs);
        QVERIFY(!person->isEnabled());
        AnalysisPageWindow *window = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (window = w().findChild<AnalysisPageWindow *>()) != nullptr; }, 10000));
        QCOMPARE(window->windowTitle(), u"王小明_其他分析结果"_qs);
        QCOMPARE(other->text(), u"其他分析"_qs);
        QVERIFY(person->isEnabled());
        // The page is written in GBK at analysisPagePath and carries the Lumio marker five times.
        QFile page(analysisPagePath());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = fromGbk(page.readAll());
        QCOMPARE(text.count(QStringLiteral("Lumio 提供---->")), 5);
        QVERIFY(text.contains(QStringLiteral("处女座")));
        saveShot(window, QStringLiteral("analysis_other"));
        window->close();

        // No server: the connection message, and the buttons come back.
        setCurrentServerAddresses(
            {u"http://127.0.0.1:1"_qs, u"http://127.0.0.1:1"_qs, u"http://127.0.0.1:1"_qs, u"http://127.0.0.1:1"_qs});
        const auto shown = clickAndWait(QStringLiteral("事业分析"), QStringLiteral("事业分析"));
        QCOMPARE(shown.text, connectionFailedText());
        QVERIFY(!child<QWidget>(w(), QStringLiteral("图片框进度条"))->isVisible());
    }

    void baziPages()
    {
        auto *bazi = w().findChild<BaziPage *>();
        QVERIFY(bazi);
        // With no constellation worked out yet, 星座密码 is refused with 所选时间不存在 and no viewer opens.
        if (bazi->profile().constellation.isEmpty()) {
            child<QPushButton>(*bazi, QStringLiteral("星座密码"))->click();
            QCOMPARE(recorder().lastText(), u"所选时间不存在"_qs);
            QVERIFY(!w().findChild<PageViewer *>());
        }
        // A birth typed on the page itself: 2008-09-10 15时.
        select(child<QComboBox>(*bazi, QStringLiteral("组合框18")), QStringLiteral("2008"));
        // Indices 8, 9 and 15 give month 9, day 10 and hour 15, so the month and day boxes start
        // at 1 and the hour box starts at 0.
        child<QComboBox>(*bazi, QStringLiteral("组合框21"))->setCurrentIndex(8);
        child<QComboBox>(*bazi, QStringLiteral("组合框22"))->setCurrentIndex(9);
        child<QComboBox>(*bazi, QStringLiteral("组合框23"))->setCurrentIndex(15);
        child<QRadioButton>(*bazi, QStringLiteral("单选框2"))->click();
        // analyse fills the profile from the page's own fields, giving 处女座 for that birth.
        bazi->analyse();
        QCOMPARE(bazi->profile().constellation, u"处女座"_qs);
        const struct
        {
            const char16_t *button, *path;
        } tools[] = {{u"星座密码", u"/P20111229/xzmm/"},
                     {u"生日密码", u"/P20111229/srmm/"},
                     {u"属相密码", u"/P20111229/sxmm/"},
                     {u"历史上的今天", u"/today/index.asp?key="},
                     {u"万年历", u"/wnl2/index.html"}};
        // Each button opens a PageViewer whose address contains the tool's path. A title not
        // starting with 的 means the part before it was filled in. The viewer is deleted so the
        // next findChild finds the new one.
        for (const auto &t : tools) {
            child<QPushButton>(*bazi, QString::fromUtf16(t.button))->click();
            PageViewer *viewer = w().findChild<PageViewer *>();
            QVERIFY(viewer);
            QVERIFY2(viewer->address().contains(QString::fromUtf16(t.path)), qPrintable(viewer->address()));
            QVERIFY(!viewer->windowTitle().startsWith(u'的'));
            saveShot(viewer, QStringLiteral("bazi_") + QString::fromUtf16(t.button));
            delete viewer;
        }
    }

    void dictionaryAndSurnames()
    {
        // 按部首查字 and 汉字检索 move the dictionary's address. 汉字检索 takes the next queued input: 羋 is
        // found, while a gives the not-found message.
        QVERIFY(w().runCommand(Command::Dictionary));
        auto *dict = w().findChild<DictionaryWindow *>();
        QVERIFY(dict);
        QVERIFY(dict->windowTitle().startsWith(QStringLiteral("汉字字典(收录")));
        QVERIFY(dict->address().endsWith(QStringLiteral("/P20111229/html2/")));
        child<QAction>(*dict, QStringLiteral("按部首查字"))->trigger();
        QVERIFY(dict->address().endsWith(QStringLiteral("/P20111229/html/")));
        saveShot(dict, QStringLiteral("dictionary_radicals"));
        recorder().inputs << QStringLiteral("羋");
        child<QAction>(*dict, QStringLiteral("汉字检索"))->trigger();
        QVERIFY(dict->address().contains(QStringLiteral("/P20111229/html3/")));
        recorder().inputs << QStringLiteral("a");
        child<QAction>(*dict, QStringLiteral("汉字检索"))->trigger();
        QCOMPARE(recorder().lastText(), u"对不起,未找到此字"_qs);
        delete dict;

        // 按钮20 opens the surname origin page for the surname in 姓式编辑框. Its 查找姓氏 action takes a
        // queued input, and 无此 is not found.
        child<QLineEdit>(w(), QStringLiteral("姓式编辑框"))->setText(QStringLiteral("王"));
        child<QPushButton>(w(), QStringLiteral("按钮20"))->click();
        auto *origin = w().findChild<SurnameOriginWindow *>();
        QVERIFY(origin);
        QVERIFY2(origin->address().contains(QStringLiteral("/P20111229/page3/2009_05_27_")),
                 qPrintable(origin->address()));
        saveShot(origin, QStringLiteral("surname_origin"));
        recorder().inputs << QStringLiteral("无此");
        child<QAction>(*origin, QStringLiteral("查找姓氏"))->trigger();
        QCOMPARE(recorder().lastText(), u"对不起,未找到此姓氏"_qs);
        delete origin;
    }
};

// QTEST_MAIN creates the application object that the main window and its browsers need.
QTEST_MAIN(OnlineToolsGuiTest)
#include "tst_onlinetoolsgui.moc"
