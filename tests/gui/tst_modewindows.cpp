// The nickname window, the English-name window and the English-name numerology, driven by object names.
#include "RecordingPrompts.h"
#include "RenderedBox.h"

#include "FindChild.h"
#include "app/Application.h"
#include "app/ContentSite.h"
#include "app/MainWindow.h"
#include "base/GbkText.h"
#include "base/ServerAddresses.h"
#include "base/SettingsStore.h"
#include "englishnames/EnglishName.h"
#include "englishnames/EnglishNameWindow.h"
#include "namescience/NameInput.h"
#include "nicknames/NicknameWindow.h"
#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"
#include "poetry/PoetryWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lumio;

namespace {

// Saves a PNG of the widget only when LUMIO_SHOTS names a folder. Otherwise it returns before the
// wait, so ordinary runs take no extra time. The waitMs pause lets painting settle before the
// grab.
void shoot(QWidget *w, const QString &name, int waitMs = 100)
{
    const QString dir = qEnvironmentVariable("LUMIO_SHOTS");
    if (dir.isEmpty())
        return;
    QTest::qWait(waitMs);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Returns one string per row in row order, so first() is row 0. Every row must hold an item in
// column c.
QStringList column(const QTableWidget &list, int c)
{
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r)
        out.append(list.item(r, c)->text());
    return out;
}

} // namespace

// Every slot runs with its own temporary folder and its own prompt recorder, both created in init
// and dropped in cleanup, so settings written by one test never reach the next.
class TestModeWindows : public QObject
{
    Q_OBJECT

private:
    // Holds settings.ini and the XDG data and config folders for the current test; resetting it
    // deletes them.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Its recorder keeps each message shown and answers input boxes from its queued inputs.
    std::unique_ptr<test::ScopedPrompts> m_prompts;
    test::RecordingPrompts &prompts() { return m_prompts->recorder; }
    // Builds a new store over the same settings.ini on each call, so a read made after a window
    // closes sees what that window wrote.
    SettingsStore settings() const { return SettingsStore(m_dir->filePath(QStringLiteral("settings.ini"))); }

    // Clicks 按钮2 and waits up to 20 s for runFinished. A timeout only warns, so the caller's
    // checks then run against whatever the table holds.
    QTableWidget *runNicknames(NicknameWindow &w)
    {
        // The spy is made before the click so that a finish emitted during the click is still
        // counted.
        QSignalSpy finished(&w, &NicknameWindow::runFinished);
        child<QPushButton>(w, QStringLiteral("按钮2"))->click();
        if (!finished.wait(20000))
            qWarning("run did not finish");
        return child<QTableWidget>(w, QStringLiteral("超级列表框1"));
    }

private slots:
    void initTestCase()
    {
        // Both variables must be set before any web view starts; they turn off the browser sandbox
        // and GPU for headless runs.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
        installContentSite();
    }

    // Points XDG data and config into the fresh folder, so nothing saved by earlier runs or by the
    // user is read.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
        m_prompts = std::make_unique<test::ScopedPrompts>();
    }

    // The recorder goes first, then the server addresses set by the English-name tests are cleared
    // so they cannot leak into the next test, and the folder is removed last.
    void cleanup()
    {
        m_prompts.reset();
        setCurrentServerAddresses({});
        m_dir.reset();
    }

    // On a new window, 单选框1 is checked and 编辑框1 is hidden, because 选择框1 starts unticked.
    void nicknameRunClipboardAndSettings()
    {
        // Made on the heap and watched through a QPointer because closing it is expected to delete
        // it; the guard turns null once that happens.
        auto *w = new NicknameWindow(QStringLiteral("王"), settings());
        QPointer<NicknameWindow> guard(w);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("宝宝起小名"));
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框1"))->isChecked());
        QVERIFY(!child<QLineEdit>(*w, QStringLiteral("编辑框1"))->isVisible());

        // A default run fills over 300 rows numbered from 1 and shows exactly one 提示 message,
        // whose text starts with the surname.
        QTableWidget *list = runNicknames(*w);
        auto *generate = child<QPushButton>(*w, QStringLiteral("按钮2"));
        QCOMPARE(generate->text(), QStringLiteral("生成"));
        QVERIFY(generate->isEnabled());
        QVERIFY(list->rowCount() > 300);
        QCOMPARE(column(*list, 0).first(), QStringLiteral("1"));
        QVERIFY(column(*list, 1).contains(QStringLiteral("贝贝")));
        QCOMPARE(prompts().shown.size(), 1);
        QCOMPARE(prompts().shown.first().title, QStringLiteral("提示"));
        QVERIFY(prompts().lastText().startsWith(QStringLiteral("【宝宝姓氏】王；小名生成不分性别")));
        shoot(w, QStringLiteral("nickname_window"));

        // The window must be exposed before synthetic mouse events reach the list's viewport.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QSignalSpy doubleClicked(list, &QTableWidget::cellDoubleClicked);
        const QRect cell = list->visualItemRect(list->item(2, 1));
        // Row 2 is clicked and then double-clicked; the clipboard must then hold column 1's text,
        // a space, and column 5's text.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(doubleClicked.size(), 1);
        QCOMPARE(QApplication::clipboard()->text(),
                 list->item(2, 1)->text() + QLatin1Char(' ') + list->item(2, 5)->text());

        // A name typed while "已有大名" is unticked feeds nothing.
        auto *name = child<QLineEdit>(*w, QStringLiteral("编辑框1"));
        // Typed with the surname and a space; the store later holds only 明月, so that prefix is
        // dropped before saving.
        name->setText(QStringLiteral("王 明月"));
        // With 单选框3 chosen but 选择框1 unticked, the typed name adds nothing, so 明儿 is absent.
        // Ticking 选择框1 shows the box, and the next run derives 明儿 from 明月.
        child<QRadioButton>(*w, QStringLiteral("单选框3"))->click();
        runNicknames(*w);
        QVERIFY(!column(*list, 1).contains(QStringLiteral("明儿")));
        child<QCheckBox>(*w, QStringLiteral("选择框1"))->click();
        QVERIFY(name->isVisible());
        runNicknames(*w);
        QVERIFY(column(*list, 1).contains(QStringLiteral("明儿")));

        // Closing both deletes the window and saves its options: 已有大名 becomes 明月 and 已有大名设置
        // becomes 真.
        w->close();
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(settings().read(QStringLiteral("已有大名")), QStringLiteral("明月"));
        QCOMPARE(settings().read(QStringLiteral("已有大名设置")), QStringLiteral("真"));

        // A second window over the same settings restores the text, the tick, and the box's
        // visibility.
        NicknameWindow again(QStringLiteral("王"), settings());
        again.show();
        QCOMPARE(child<QLineEdit>(again, QStringLiteral("编辑框1"))->text(), QStringLiteral("明月"));
        QVERIFY(child<QCheckBox>(again, QStringLiteral("选择框1"))->isChecked());
        QVERIFY(child<QLineEdit>(again, QStringLiteral("编辑框1"))->isVisible());
    }

    // Nicknames whose meaning is unfit for a child are never recommended, whatever their numerology.
    void unfitNicknamesLeftOut()
    {
        NicknameWindow w(QStringLiteral("王"), settings());
        w.show();
        child<QRadioButton>(w, QStringLiteral("单选框2"))->click(); // 【小A】型
        child<QCheckBox>(w, QStringLiteral("选择框1"))->click();
        child<QLineEdit>(w, QStringLiteral("编辑框1"))->setText(QStringLiteral("三鬼")); // adds 小三 and 小鬼
        QTableWidget *list = runNicknames(w);
        QVERIFY(list->rowCount() > 100);
        const QStringList shown = column(*list, 1);
        // Every listed name is absent, including 小三 and 小鬼 built from the typed 三鬼. 小石头 is still
        // present, which shows the rest of the list survived.
        for (const char *unfit : {"小姐", "小三", "小鬼", "小偷", "小蜜"})
            QVERIFY2(!shown.contains(QString::fromUtf8(unfit)), unfit);
        QVERIFY(shown.contains(QStringLiteral("小石头")));
        // The run's closing message says names were left out (已略去) and names at least two of them.
        QVERIFY2(prompts().lastText().contains(QStringLiteral("已略去")) &&
                     prompts().lastText().contains(QStringLiteral("小姐")) &&
                     prompts().lastText().contains(QStringLiteral("小三")),
                 qPrintable(prompts().lastText()));

        // Typed, it is rated but marked unfit rather than 大吉.
        prompts().inputs = {QStringLiteral("小姐")};
        // 按钮3 rates the queued answer on its own, replacing the whole table with one row.
        child<QPushButton>(w, QStringLiteral("按钮3"))->click();
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, NicknameRow::LuckClass)->text(), QStringLiteral("不宜"));
        QVERIFY(list->item(0, NicknameRow::Verdict)->text().startsWith(QStringLiteral("不宜作小名：“小姐”")));
    }

    void typedNickname()
    {
        // A two-character surname checks that the prompts quote all of it.
        NicknameWindow w(QStringLiteral("欧阳"), settings());
        w.show();
        auto *list = child<QTableWidget>(w, QStringLiteral("超级列表框1"));
        // One queued answer is consumed per click. The first has its spaces stripped to 灏灏, the
        // second fails on x, and the third is empty.
        prompts().inputs = {QStringLiteral(" 灏 灏 "), QStringLiteral("灏x"), QString()};
        auto *typed = child<QPushButton>(w, QStringLiteral("按钮3"));
        typed->click();
        // Each click first shows a 提示 explanation and then the input box, whose label is recorded
        // as the second entry.
        QCOMPARE(prompts().shown[0].title, QStringLiteral("提示"));
        QVERIFY(prompts().shown[0].text.startsWith(QStringLiteral("本功能提供有关【欧阳】宝宝小名的自定义测算")));
        // The instruction is the input box's label, where nothing cuts it off.
        QCOMPARE(prompts().shown[1].title, QStringLiteral("测算小名"));
        QCOMPARE(prompts().shown[1].text, QStringLiteral("请输入您要测算的有关【欧阳】宝宝的小名"));
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(column(*list, 1), QStringList{QStringLiteral("灏灏")});
        // Column 4 shows each character's figure joined with plus signs and the total: 25 for each
        // 灏, giving 25+25=50.
        QCOMPARE(list->item(0, 4)->text(), QStringLiteral("25+25=50"));

        // Unratable: the list stays and the character is named.
        typed->click();
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(prompts().shown.last().title, QStringLiteral("提示"));
        QVERIFY(prompts().lastText().contains(QStringLiteral("“x”")));
        // Empty answer: nothing changes.
        const qsizetype shown = prompts().shown.size();
        typed->click();
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(prompts().shown.size(), shown + 2);
    }

    // Starts a 单选框2 run and closes at once. After deletion, a further 50 ms passes with no message
    // recorded, so the cancelled run never reports.
    void closingMidRunCancels()
    {
        auto *w = new NicknameWindow(QStringLiteral("王"), settings());
        QPointer<NicknameWindow> guard(w);
        w->show();
        child<QRadioButton>(*w, QStringLiteral("单选框2"))->click();
        child<QPushButton>(*w, QStringLiteral("按钮2"))->click();
        w->close();
        QTRY_VERIFY(guard.isNull());
        QTest::qWait(50);
        QVERIFY(prompts().shown.isEmpty());
    }

    void englishNameWindow()
    {
        // Serves the source tree's content folder on a local port, and all four server addresses
        // point at it.
        EmbeddedContentServer server;
        QVERIFY(server.start(makeContentHandler(QString::fromUtf8(LUMIO_SOURCE_DIR) + QStringLiteral("/content"))));
        setCurrentServerAddresses({server.baseUrl(), server.baseUrl(), server.baseUrl(), server.baseUrl()});
        // ename_z1 is seeded with 99, beyond 组合框1's 18 entries. The window still shows 3 and
        // writes 0 back on close.
        settings().write(QStringLiteral("ename_z1"), QStringLiteral("99"));
        settings().write(QStringLiteral("ename_b2"), QStringLiteral("晴"));
        const QString dataDir = m_dir->filePath(QStringLiteral("out"));
        QDir().mkpath(dataDir);

        // Building the window writes backpic2.gif into dataDir before any request is made.
        auto *w = new EnglishNameWindow(QStringLiteral("李"), false, settings(), dataDir);
        QPointer<EnglishNameWindow> guard(w);
        w->resize(1100, 700);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("取英文名"));
        QCOMPARE(child<QLineEdit>(*w, QStringLiteral("编辑框1"))->text(), QStringLiteral("李"));
        QVERIFY(child<QRadioButton>(*w, QStringLiteral("单选框2"))->isChecked());
        QVERIFY(!child<QRadioButton>(*w, QStringLiteral("单选框3"))->isChecked());
        auto *shortest = child<QComboBox>(*w, QStringLiteral("组合框1"));
        auto *longest = child<QComboBox>(*w, QStringLiteral("组合框2"));
        QCOMPARE(shortest->count(), 18);
        QCOMPARE(shortest->currentText(), QStringLiteral("3"));
        QCOMPARE(longest->currentText(), QStringLiteral("10"));
        QCOMPARE(child<QLineEdit>(*w, QStringLiteral("编辑框2"))->text(), QStringLiteral("晴"));
        QVERIFY(QFile::exists(dataDir + QStringLiteral("/backpic2.gif")));

        // 按钮1 is disabled while the request runs and enabled again once requestFinished fires.
        QSignalSpy finished(w, &EnglishNameWindow::requestFinished);
        auto *ask = child<QPushButton>(*w, QStringLiteral("按钮1"));
        ask->click();
        QVERIFY(!ask->isEnabled());
        QVERIFY(finished.wait(20000));
        QVERIFY(ask->isEnabled());
        QVERIFY(prompts().shown.isEmpty());
        // A successful reply puts the given name into the title and writes ename.htm in GBK, which
        // is decoded with fromGbk before checking which names it lists.
        QCOMPARE(w->windowTitle(), QStringLiteral("与『晴』相关的英文名，请选用一个您最满意的。"));
        QFile page(dataDir + QStringLiteral("/ename.htm"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = fromGbk(page.readAll());
        QVERIFY(html.contains(QStringLiteral(">Chloe<")));
        QVERIFY(!html.contains(QStringLiteral(">Liam<")));
        // The longer wait gives the embedded page time to render before the grab.
        shoot(w, QStringLiteral("english_name_window"), 2500);

        // The data server is gone: the message, and the page and caption stay.
        setCurrentServerAddresses({server.baseUrl(), QStringLiteral("http://127.0.0.1:1"), {}, {}});
        ask->click();
        QVERIFY(finished.wait(20000));
        QCOMPARE(prompts().lastText(), errorText(ErrorKind::ServerUnreachable));
        QCOMPARE(w->windowTitle(), QStringLiteral("与『晴』相关的英文名，请选用一个您最满意的。"));

        auto *given = child<QLineEdit>(*w, QStringLiteral("编辑框2"));
        // An empty given name is refused before any request, so the button never disables.
        given->clear();
        ask->click();
        QVERIFY(prompts().lastText().startsWith(QStringLiteral("请输入宝宝的中文名")));
        QVERIFY(ask->isEnabled());

        // Both changes are made just before closing, because the window writes its fields to
        // settings on close: ename_b2 gets 小雪, and ename_z2 gets index 3.
        given->setText(QStringLiteral("小雪"));
        longest->setCurrentIndex(3);
        w->close();
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(settings().read(QStringLiteral("ename_z1")), QStringLiteral("0"));
        QCOMPARE(settings().read(QStringLiteral("ename_z2")), QStringLiteral("3"));
        QCOMPARE(settings().read(QStringLiteral("ename_b2")), QStringLiteral("小雪"));
    }

    void englishNamePageNotWritable()
    {
        EmbeddedContentServer server;
        QVERIFY(server.start(makeContentHandler(QString::fromUtf8(LUMIO_SOURCE_DIR) + QStringLiteral("/content"))));
        setCurrentServerAddresses({server.baseUrl(), server.baseUrl(), server.baseUrl(), server.baseUrl()});
        // The page folder does not exist, so writing the page fails. The request ends with an 错误
        // message, and the title keeps its starting text.
        EnglishNameWindow w(QStringLiteral("李"), true, settings(), m_dir->filePath(QStringLiteral("no/such")));
        child<QLineEdit>(w, QStringLiteral("编辑框2"))->setText(QStringLiteral("安"));
        QSignalSpy finished(&w, &EnglishNameWindow::requestFinished);
        child<QPushButton>(w, QStringLiteral("按钮1"))->click();
        QVERIFY(finished.wait(20000));
        QCOMPARE(prompts().shown.last().title, QStringLiteral("错误"));
        QCOMPARE(w.windowTitle(), QStringLiteral("取英文名"));
    }

    void mainWindowCommandsAndNumerology()
    {
        MainWindow w;
        Application::start(w);
        w.show();
        auto *edit = child<QLineEdit>(w, QStringLiteral("编辑框3"));
        auto *analyse = child<QPushButton>(w, QStringLiteral("按钮19"));
        // With 编辑框3 empty, 按钮19 shows nothing at all.
        analyse->click();
        QVERIFY(prompts().shown.isEmpty());
        edit->setText(QStringLiteral("aa"));
        analyse->click();
        QCOMPARE(prompts().shown.last().title, QStringLiteral("您用英文名aa测得结果如下"));
        // For aa, the title quotes the name and the text carries the rating （大吉） followed by a
        // blank line. The button is enabled again afterwards.
        QVERIFY(prompts().lastText().contains(QStringLiteral(" （大吉）\r\n\r\n")));
        QVERIFY(analyse->isEnabled());
        if (!qEnvironmentVariableIsEmpty("LUMIO_SHOTS")) {
            // The recorded message is rebuilt as a real QMessageBox only so that a picture of it
            // can be saved.
            QMessageBox box(QMessageBox::Information, prompts().shown.last().title, prompts().lastText());
            box.show();
            shoot(&box, QStringLiteral("english_name_number"));
        }
        // Chinese characters, a hyphen, and a digit are refused with englishNameNumberError's text
        // under 提示.
        edit->setText(QStringLiteral("安娜-1"));
        analyse->click();
        QCOMPARE(prompts().shown.last().title, QStringLiteral("提示"));
        QCOMPARE(prompts().lastText(), englishNameNumberError());

        // The mode commands take the surname from 姓式编辑框, so each window opened afterwards carries
        // 欧阳.
        child<QLineEdit>(w, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("欧阳"));
        QVERIFY(w.runCommand(Command::NicknameMode));
        QCOMPARE(w.findChildren<NicknameWindow *>().size(), 1);
        QCOMPARE(w.findChildren<NicknameWindow *>().first()->surname(), QStringLiteral("欧阳"));
        QVERIFY(w.runCommand(Command::EnglishNameMode));
        QCOMPARE(w.findChildren<EnglishNameWindow *>().size(), 1);
        QCOMPARE(child<QLineEdit>(*w.findChildren<EnglishNameWindow *>().first(), QStringLiteral("编辑框1"))->text(),
                 QStringLiteral("欧阳"));
    }

    // The nickname, English-name and poetry windows take the main window's surname: one that is not one or two
    // Chinese characters is refused with the reason, and no window opens.
    void modeWindowsRefuseBadSurnames()
    {
        MainWindow w;
        Application::start(w);
        w.show();
        auto *surname = child<QLineEdit>(w, QStringLiteral("姓式编辑框"));
        // The four cases are an emoji alone, an emoji after a valid character (only the emoji is
        // named), three characters, and a blank.
        const struct
        {
            QString typed, message;
        } cases[] = {{QStringLiteral("😀"), surnameProblem(QStringLiteral("😀"))},
                     {QStringLiteral("王😀"), surnameProblem(QStringLiteral("😀"))},
                     {QStringLiteral("欧阳修"), QStringLiteral("姓氏长度不对：单姓一个字，复姓两个字")},
                     {QStringLiteral(" "), QStringLiteral("请输入姓氏")}};
        for (const auto &c : cases) {
            surname->setText(c.typed);
            // runCommand returns true even when it refuses; the refusal shows up as exactly one 提示
            // message per command.
            for (const Command command : {Command::NicknameMode, Command::EnglishNameMode, Command::PoetryMode}) {
                // The recorder is cleared before each command so the count covers only that
                // command.
                prompts().shown.clear();
                QVERIFY(w.runCommand(command));
                QCOMPARE(prompts().shown.size(), 1);
                QCOMPARE(prompts().shown.first().title, QStringLiteral("提示"));
                QCOMPARE(prompts().lastText(), c.message);
            }
            // After every case, none of the three kinds of window exists under the main window.
            QVERIFY(w.findChildren<NicknameWindow *>().isEmpty());
            QVERIFY(w.findChildren<EnglishNameWindow *>().isEmpty());
            QVERIFY(w.findChildren<PoetryWindow *>().isEmpty());
        }
        QVERIFY(surnameProblem(QStringLiteral("😀")).startsWith(QStringLiteral("姓氏只能是汉字")));
    }

    // A given name typed in a mode window: Chinese, one or two characters, or a message and nothing runs.
    void givenNamesRefused()
    {
        // With 选择框1 ticked, a four-character name stops the run before it starts, and the message
        // carries the 已有大名： prefix.
        auto *nick = new NicknameWindow(QStringLiteral("王"), settings());
        QPointer<NicknameWindow> nickGuard(nick);
        nick->show();
        child<QCheckBox>(*nick, QStringLiteral("选择框1"))->setChecked(true);
        child<QLineEdit>(*nick, QStringLiteral("编辑框1"))->setText(QStringLiteral("王明明明"));
        child<QPushButton>(*nick, QStringLiteral("按钮2"))->click();
        QVERIFY(!nick->isRunning());
        QCOMPARE(prompts().lastText(), QStringLiteral("已有大名：名字太长：名字只能有一个或两个字，请删去多余的字"));
        nick->close();

        EnglishNameWindow english(QStringLiteral("李"), true, settings(), m_dir->path());
        QSignalSpy finished(&english, &EnglishNameWindow::requestFinished);
        auto *given = child<QLineEdit>(english, QStringLiteral("编辑框2"));
        auto *ask = child<QPushButton>(english, QStringLiteral("按钮1"));
        const struct
        {
            QString typed, message;
        } cases[] = {
            {QStringLiteral("abc"), QStringLiteral("中文名：名字只能包含汉字")},
            {QStringLiteral("明明明"), QStringLiteral("中文名：名字太长：名字只能有一个或两个字，请删去多余的字")}};
        // Each refusal carries the 中文名： prefix, and 按钮1 stays enabled because nothing was sent.
        for (const auto &c : cases) {
            given->setText(c.typed);
            ask->click();
            QCOMPARE(prompts().lastText(), c.message);
            QVERIFY(ask->isEnabled());
        }
        // The pause gives a stray request time to finish, so a zero count means none was made.
        QTest::qWait(100);
        QCOMPARE(finished.count(), 0); // nothing was asked of the server
    }

    // The nickname window's boxes are drawn: grabbed from the screen, they are not black rectangles.
    void nicknameInfoBoxIsDrawn()
    {
        // Opened as the user opens it: from the main window, whose browsers draw through the GPU path.
        MainWindow main;
        // The window is opened through the main window's command rather than built directly, so it
        // draws the way it does for a user.
        Application::start(main);
        main.show();
        child<QLineEdit>(main, QStringLiteral("姓式编辑框"))->setText(QStringLiteral("王"));
        QVERIFY(main.runCommand(Command::NicknameMode));
        QCOMPARE(main.findChildren<NicknameWindow *>().size(), 1);
        NicknameWindow *w = main.findChildren<NicknameWindow *>().first();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // renderedBox runs the lambda that clicks 按钮3, then returns the recorded text together
        // with a grabbed image of the box and its share of dark pixels.
        const test::RenderedBox box =
            test::renderedBox([w] { child<QPushButton>(*w, QStringLiteral("按钮3"))->click(); }, &prompts());
        QVERIFY2(box.text.startsWith(QStringLiteral("本功能提供有关【王】")), qPrintable(box.text));
        QVERIFY(!box.image.isNull());
        if (!qEnvironmentVariableIsEmpty("LUMIO_SHOTS"))
            box.image.save(qEnvironmentVariable("LUMIO_SHOTS") + QStringLiteral("/nickname_box.png"));
        // The test fails when 30% or more of the grabbed box counts as dark.
        QVERIFY2(box.darkShare < 0.3, qPrintable(QString::number(box.darkShare)));
        shoot(w, QStringLiteral("nickname_window"));
        w->close();
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the clipboard need.
QTEST_MAIN(TestModeWindows)
#include "tst_modewindows.moc"
