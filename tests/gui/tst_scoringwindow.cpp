/*
 * Drives the name-scoring flow under QtTest: a press through runNameScoring, the prompts it
 * raises, the NameScoringWindow it opens, the GBK report files it writes, the window's tabs and
 * the separate viewer windows. At the start of the run the test class redirects the XDG data and
 * config homes into a temporary folder, installs a prompt recorder and starts an
 * EmbeddedContentServer. Before each test it clears the recorded prompts and points the server
 * addresses back at that server. The tests depend on declaration order, because the first one
 * checks the state before generation parameters are loaded and then loads them for the rest. Print
 * dialogs are never clicked: a timer finds each modal dialog, counts it and rejects it.
 */
#include "RecordingPrompts.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/StartupTask.h"
#include "base/BrowserView.h"
#include "base/DataFolders.h"
#include "base/GbkText.h"
#include "base/GenerationParameters.h"
#include "base/Prompts.h"
#include "base/TextWindow.h"
#include "namescience/NameInput.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineTools.h"
#include "scoring/AnalysisPageWindow.h"
#include "scoring/NameScoringWindow.h"
#include "scoring/ResultPageWindow.h"
#include "scoring/ScoreButtonGui.h"
#include "scoring/ScoringIndex.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWebEngineView>

#include <tuple>

#include <unistd.h>

using namespace lumio;

namespace {

// The controls of the main window's "评分" page.
struct ScoringFields
{
    // Parent of every control. runNameScoring receives it as the page, and scoringWindows finds
    // opened windows among its children, so a window counts only if it is parented somewhere under
    // this widget.
    QWidget window;
    QLineEdit *surname = new QLineEdit(&window);
    QLineEdit *given = new QLineEdit(&window);
    QComboBox *year = new QComboBox(&window);
    QComboBox *month = new QComboBox(&window);
    QComboBox *day = new QComboBox(&window);
    // The caption is compared after each press to show that the button ends in its starting state.
    QPushButton *button = new QPushButton(QStringLiteral("名字评分"), &window);

    // The line-edit object names match those on the real main window's page (see
    // scoreFromMainWindow). Each combo's first item stays current, so an unchanged page scores the
    // birth date 1981, 1, 1.
    ScoringFields()
    {
        surname->setObjectName(QStringLiteral("编辑框4"));
        given->setObjectName(QStringLiteral("编辑框5"));
        year->addItems({QStringLiteral("1981"), QStringLiteral("2012")});
        month->addItems({QStringLiteral("1"), QStringLiteral("2")});
        day->addItems({QStringLiteral("1"), QStringLiteral("2")});
    }
    // Sets both fields and then runs the scoring synchronously. Afterwards the fields may hold
    // rewritten text, which the tests compare, for example " 王 " becoming "王".
    void press(const QString &s, const QString &g)
    {
        surname->setText(s);
        given->setText(g);
        runNameScoring(&window, surname, given, year, month, day, button);
    }
    // Windows stay children after they open, so a caller that wants only the newest one compares
    // this list before and after a press.
    QList<NameScoringWindow *> scoringWindows() const { return window.findChildren<NameScoringWindow *>(); }
};

// Returns an empty string when the file cannot be opened, so a missing report fails the later
// contains checks instead of throwing.
QString readGbk(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? fromGbk(file.readAll()) : QString();
}

// Collects the tab captions in order so that one QCOMPARE checks the whole layout.
QStringList tabTexts(const QTabWidget *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out += tabs->tabText(i);
    return out;
}

// Receives the addresses QDesktopServices is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls += url; }
};

} // namespace

// QTest::qExec runs the private slots in declaration order. The temporary folder, the prompt
// recorder and the server live for the whole run and are shared by every test.
class TestScoringWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any test. The environment variables are set before anything derives a
    // folder from them, so the files written land under m_dir. The QTemporaryDir deletes that
    // folder when the test object is destroyed.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        setPrompts(&m_prompts);
        // The string-literal macro and the path concatenate at compile time. If the server fails
        // to start, initTestCase fails and QtTest runs none of the tests.
        QVERIFY(m_server.start(QStringLiteral(LUMIO_SOURCE_DIR "/content")));
    }
    // Runs before every test function and before every data row, so each row starts with an empty
    // prompt list.
    void init()
    {
        m_prompts.shown.clear();
        // A main window made by an earlier test points the addresses at its own, stopped, server.
        ServerAddresses addresses;
        addresses.contentServer = m_server.baseUrl();
        setCurrentServerAddresses(addresses);
    }
    void cleanupTestCase()
    {
        // Uninstalls the recorder first, so nothing is left pointing at m_prompts once the test
        // object is destroyed.
        setPrompts(nullptr);
        m_server.stop();
    }

    // Runs first: the parameters are loaded only by the next test.
    void buttonBeforeParametersLoaded()
    {
        // Valid only as the first test. The leading space in " 王" survives the press, which shows
        // that the parameters check comes before any trimming or scoring.
        QVERIFY(!generationParametersLoaded());
        ScoringFields page;
        page.press(QStringLiteral(" 王"), QStringLiteral("小明"));
        QCOMPARE(shownPrompts(), QStringList{QStringLiteral("提示|") + errorText(ErrorKind::ServerUnreachable)});
        QCOMPARE(page.surname->text(), QStringLiteral(" 王")); // nothing else happens
        QVERIFY(page.scoringWindows().isEmpty());
        QVERIFY(page.button->isEnabled());
        // Loads the parameters for every later test.
        loadGenerationParameters();
        QVERIFY(generationParametersLoaded());
    }

    void scoreTypedName()
    {
        ScoringFields page;
        // Removes the shared copy first, so the equality check below can pass only if this press
        // wrote that file again.
        QFile::remove(dataDirectory() + QStringLiteral("NamePf.htm"));
        // Spaces are removed both at the ends and inside: " 王 " gives "王" and "小 明" gives "小明".
        page.press(QStringLiteral(" 王 "), QStringLiteral("小 明"));
        QCOMPARE(page.surname->text(), QStringLiteral("王"));
        QCOMPARE(page.given->text(), QStringLiteral("小明"));
        QCOMPARE(page.button->text(), QStringLiteral("名字评分"));
        QVERIFY(page.button->isEnabled());
        QVERIFY(m_prompts.shown.isEmpty());

        const auto windows = page.scoringWindows();
        QCOMPARE(windows.size(), 1);
        NameScoringWindow *w = windows.first();
        QVERIFY(w->isWindow() && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("姓名评分"));
        // The date 1981, 1, 1 comes from the first item of each combo box.
        QCOMPARE(w->request(), (ScoreRequest{QStringLiteral("王"), QStringLiteral("小明"), 1981, 1, 1}));
        auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("选择夹1"));
        QVERIFY(tabs);
        // After the report tab come two slots for the surname and two for the given name, with "-"
        // filling an empty slot. 王 alone gives "王", "-", and 小明 gives "小", "明". The last three
        // tabs follow.
        QCOMPARE(tabTexts(tabs), (QStringList{QStringLiteral("姓名评分"), QStringLiteral("王"), QStringLiteral("-"),
                                              QStringLiteral("小"), QStringLiteral("明"), QStringLiteral("姓氏起源"),
                                              QStringLiteral("名字用字检查"), QStringLiteral("笔顺")}));

        // The report is written shortly after the window opens, not at once.
        QSignalSpy shown(w, &NameScoringWindow::reportShown);
        // The empty address before reportShown is what proves the report is written after the
        // window opens.
        QVERIFY(w->tabAddress(0).isEmpty());
        QVERIFY(shown.wait(5000));
        // Each window has its own report folder, and the same report is also copied into the
        // shared data directory, which the next lines compare.
        const QString path = w->reportFolder() + QStringLiteral("NamePf.htm");
        QCOMPARE(w->tabAddress(0), QUrl::fromLocalFile(path));
        const QString report = readGbk(path);
        QCOMPARE(readGbk(dataDirectory() + QStringLiteral("NamePf.htm")), report); // the shared copy too
        // Stored as GB18030: decoded, it names the person and carries the score 91.
        QVERIFY(report.contains(QStringLiteral("『王小明』")));
        // The regex allows up to 40 non-digits after the label, then needs 91 followed by a
        // non-digit. So "910" fails, and "191" fails because a digit may not come just before the
        // 9. On failure the message shows the first 600 characters.
        QVERIFY2(report.contains(QRegularExpression(QStringLiteral("姓名五格评分：\\D{0,40}91\\D"))),
                 qPrintable(report.left(600)));
        // Numerology is folk tradition: the report and the window say so at the top.
        QVERIFY(report.indexOf(QStringLiteral("传统说法，仅供娱乐")) < report.indexOf(QStringLiteral("天格")));
        auto *folk = w->findChild<QLabel *>(QStringLiteral("传统说法标签"));
        QVERIFY(folk && folk->isVisible() && folk->text().startsWith(QStringLiteral("传统说法，仅供娱乐")));
        // Both positions are mapped into the window's coordinates, so the label must start higher
        // than the tab widget.
        QVERIFY(folk->mapTo(w, QPoint(0, 0)).y() < tabs->mapTo(w, QPoint(0, 0)).y());
        // Besides NamePf.htm, a scoring also leaves NamePf2011.htm and NamePf.txt in the shared
        // folder.
        QVERIFY(QFile::exists(dataDirectory() + QStringLiteral("NamePf2011.htm")));
        QVERIFY(QFile::exists(dataDirectory() + QStringLiteral("NamePf.txt")));
        QVERIFY(
            readGbk(dataDirectory() + QStringLiteral("NamePf.txt")).contains(QStringLiteral("（传统说法，仅供娱乐）")));
        QVERIFY(m_prompts.shown.isEmpty());

        // Does nothing unless LUMIO_SHOTS names a folder.
        shot(w, QStringLiteral("scoring-report.png"));

        // The last tab lists the name-quality checks; nothing in 王小明 needs attention.
        tabs->setCurrentIndex(tabs->count() - 1);
        auto *quality = w->findChild<QTextBrowser *>(QStringLiteral("用字检查框"));
        QVERIFY(quality);
        const QString checks = quality->toPlainText();
        // The list names every check it ran, including passing ones such as 生僻字 and the tone
        // pattern. Only the warning texts must be absent.
        QVERIFY2(checks.contains(QStringLiteral("生僻字")) && checks.contains(QStringLiteral("声调（2-3-2）")),
                 qPrintable(checks));
        QVERIFY(!checks.contains(QStringLiteral("谐音不雅")) &&
                !checks.contains(QStringLiteral("可能无法办理户口登记")));
        shot(w, QStringLiteral("scoring-quality.png"));
        tabs->setCurrentIndex(0);

        // "查看文本(&T)" shows the plain-text report, decoded, in the program's own read-only text window.
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("按钮3")), Qt::LeftButton);
        auto *textWindow = w->findChild<TextWindow *>(QStringLiteral("文本窗口"));
        QVERIFY(textWindow);
        QVERIFY(textWindow->textBox()->isReadOnly());
        QVERIFY(textWindow->textBox()->toPlainText().contains(QStringLiteral("『王小明』姓名五格评分：91 分")));
        shot(textWindow, QStringLiteral("text-window.png"));
        textWindow->close();

        // "打印(&P)" on the report tab prints the page without the birth-year section, which the box then keeps.
        auto *box = w->findChild<BrowserView *>(QStringLiteral("超文本浏览框1"));
        // Every 50 ms, any modal QDialog, here the print dialog, is counted and rejected.
        // Rejecting it cancels the printout, but the box has already switched pages.
        QTimer dismiss;
        int dialogs = 0;
        connect(&dismiss, &QTimer::timeout, this, [&dialogs] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++dialogs;
                d->reject();
            }
        });
        dismiss.start(50);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("按钮2")), Qt::LeftButton);
        // Waits up to 10 s for exactly one dialog, so a second dialog would make the count pass 1.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs, 1, 10000);
        // After printing, the box keeps showing the printed page, the window's own NamePf2011.htm,
        // rather than returning to NamePf.htm.
        QCOMPARE(box->url(), QUrl::fromLocalFile(w->reportFolder() + QStringLiteral("NamePf2011.htm")));
        w->close();
    }

    // Two scoring windows: each prints and shows its own name, whichever was scored last.
    void twoWindowsKeepTheirOwnReports()
    {
        ScoringFields page;
        // Takes the window list before the press, returns the first window not in that list once
        // its report has been shown, and otherwise returns nullptr. A timeout or a refused press
        // therefore fails the QVERIFY below.
        const auto scored = [&page](const QString &surname, const QString &given) -> NameScoringWindow * {
            const auto before = page.scoringWindows();
            page.press(surname, given);
            for (NameScoringWindow *w : page.scoringWindows()) {
                if (!before.contains(w)) {
                    QSignalSpy shown(w, &NameScoringWindow::reportShown);
                    return shown.wait(5000) ? w : nullptr;
                }
            }
            return nullptr;
        };
        NameScoringWindow *first = scored(QStringLiteral("沈"), QStringLiteral("蓓"));
        NameScoringWindow *second = scored(QStringLiteral("吴"), QStringLiteral("雅婷"));
        QVERIFY(first && second);
        // The shared files now hold the second name.
        QVERIFY(readGbk(dataDirectory() + QStringLiteral("NamePf.txt")).contains(QStringLiteral("『吴雅婷』")));

        QTimer dismiss;
        int dialogs = 0;
        connect(&dismiss, &QTimer::timeout, this, [&dialogs] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++dialogs;
                d->reject();
            }
        });
        dismiss.start(50);
        // Each tuple holds a window, its name in 『』 brackets, and the other name, which must not
        // appear.
        for (const auto &[w, name, other] :
             {std::tuple{first, QStringLiteral("『沈蓓』"), QStringLiteral("吴雅婷")},
              std::tuple{second, QStringLiteral("『吴雅婷』"), QStringLiteral("沈蓓")}}) {
            w->activateWindow();
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("按钮3")), Qt::LeftButton);
            auto *textWindow = w->findChild<TextWindow *>(QStringLiteral("文本窗口"));
            QVERIFY(textWindow);
            const QString text = textWindow->textBox()->toPlainText();
            QVERIFY2(text.contains(name) && !text.contains(other), qPrintable(text.left(200)));
            textWindow->close();

            // Taking the count before the click makes each print account for exactly one new
            // dialog.
            const int before = dialogs;
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("按钮2")), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(dialogs, before + 1, 10000);
            auto *box = w->findChild<BrowserView *>(QStringLiteral("超文本浏览框1"));
            QVERIFY(box->url().isLocalFile());
            const QString printed = readGbk(box->url().toLocalFile());
            QVERIFY2(printed.contains(name) && !printed.contains(other), qPrintable(box->url().toLocalFile()));
            // mid(1, size - 2) removes the brackets: 『沈蓓』 has size 4, and mid(1, 2) gives 沈蓓.
            shot(w, QStringLiteral("printed-") + name.mid(1, name.size() - 2) + QStringLiteral(".png"));
        }
        first->close();
        second->close();
    }

    // The real main window's "评分" page, its button pressed.
    void scoreFromMainWindow()
    {
        // Gives the main window a source that returns a default RemoteConfig. The inner block
        // destroys the MainWindow before the source is reset to empty, so later tests do not see
        // the replacement.
        setRemoteConfigurationSource([] { return RemoteConfig(); });
        {
            MainWindow main;
            Application::start(main);
            QSignalSpy loaded(&main, &MainWindow::parametersLoaded);
            main.showAtStart();
            // The press comes only after parametersLoaded, which avoids the refusal shown in
            // buttonBeforeParametersLoaded.
            QVERIFY(loaded.wait(5000));
            QWidget *page = main.page(MainPage::Scoring);
            main.showPage(MainPage::Scoring);
            page->findChild<QLineEdit *>(QStringLiteral("编辑框4"))->setText(QStringLiteral("欧 阳"));
            page->findChild<QLineEdit *>(QStringLiteral("编辑框5"))->setText(QStringLiteral("锋"));
            // On the main page, 组合框2, 组合框3 and 组合框4 carry the year, month and day, as the request
            // compared below shows.
            page->findChild<QComboBox *>(QStringLiteral("组合框2"))->setCurrentText(QStringLiteral("1990"));
            page->findChild<QComboBox *>(QStringLiteral("组合框3"))->setCurrentText(QStringLiteral("5"));
            page->findChild<QComboBox *>(QStringLiteral("组合框4"))->setCurrentText(QStringLiteral("17"));
            auto *button = page->findChild<QPushButton *>(QStringLiteral("按钮2"));
            QTest::mouseClick(button, Qt::LeftButton);

            QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("编辑框4"))->text(), QStringLiteral("欧阳"));
            QCOMPARE(main.findChildren<NameScoringWindow *>().size(), 1);
            auto *w = main.findChild<NameScoringWindow *>();
            QCOMPARE(w->request(), (ScoreRequest{QStringLiteral("欧阳"), QStringLiteral("锋"), 1990, 5, 17}));
            auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("选择夹1"));
            // A compound surname fills both surname slots, so 欧阳锋 gives 欧, 阳, 锋, "-".
            QCOMPARE(tabTexts(tabs).mid(1, 4), (QStringList{QStringLiteral("欧"), QStringLiteral("阳"),
                                                            QStringLiteral("锋"), QStringLiteral("-")}));
            QSignalSpy shown(w, &NameScoringWindow::reportShown);
            QVERIFY(shown.wait(5000));
            QVERIFY(readGbk(dataDirectory() + QStringLiteral("NamePf.htm")).contains(QStringLiteral("『欧阳锋』")));
            // The button must be usable again once the window has opened.
            QVERIFY(button->isEnabled());
        }
        setRemoteConfigurationSource({});
    }

    // The after-columns hold what the fields show after a refusal. A blank given name becomes
    // empty, "不 死" is closed up to "不死" before the zero-score prompt, and the other refusals leave
    // the text exactly as typed.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("surnameAfter");
        QTest::addColumn<QString>("givenAfter");
        // Every prompt is written as title|text, the same form shownPrompts builds.
        const QString incomplete = QStringLiteral("信息：|请输入完整的姓名");
        QTest::newRow("empty surname") << QString() << QStringLiteral("小明") << incomplete << QString()
                                       << QStringLiteral("小明");
        QTest::newRow("spaces only") << QStringLiteral("王") << QStringLiteral("  ") << incomplete
                                     << QStringLiteral("王") << QString();
        const QString zero = QStringLiteral("评分结果|您输入的名字得分为:0分");
        QTest::newRow("死 in the given name") << QStringLiteral("王") << QStringLiteral("不 死") << zero
                                              << QStringLiteral("王") << QStringLiteral("不死");
        QTest::newRow("死 as the surname")
            << QStringLiteral("死") << QStringLiteral("明") << zero << QStringLiteral("死") << QStringLiteral("明");
        // Anything but Chinese characters is refused before a report is written.
        const QString chineseOnly = QStringLiteral("信息：|名字只能包含汉字");
        QTest::newRow("Latin letter") << QStringLiteral("王") << QStringLiteral("小A") << chineseOnly
                                      << QStringLiteral("王") << QStringLiteral("小A");
        QTest::newRow("digit") << QStringLiteral("王") << QStringLiteral("小2") << chineseOnly << QStringLiteral("王")
                               << QStringLiteral("小2");
        QTest::newRow("full-width letter") << QStringLiteral("王") << QStringLiteral("小Ａ") << chineseOnly
                                           << QStringLiteral("王") << QStringLiteral("小Ａ");
        QTest::newRow("punctuation") << QStringLiteral("王") << QStringLiteral("小。") << chineseOnly
                                     << QStringLiteral("王") << QStringLiteral("小。");
        QTest::newRow("Latin surname") << QStringLiteral("Li") << QStringLiteral("明") << chineseOnly
                                       << QStringLiteral("Li") << QStringLiteral("明");
        QTest::newRow("emoji surname") << QStringLiteral("😀") << QStringLiteral("明") << chineseOnly
                                       << QStringLiteral("😀") << QStringLiteral("明");
        // Too long a part is refused with the reason, never cut to its first characters.
        const QString longGiven = QString(200, u'明');
        // The expected prompt comes from givenNameProblem itself, so the row checks that the field
        // keeps all 200 characters and that the reason is shown. It does not check the wording.
        QTest::newRow("200-character given name")
            << QStringLiteral("杜") << longGiven << QStringLiteral("信息：|") + givenNameProblem(longGiven)
            << QStringLiteral("杜") << longGiven;
        QTest::newRow("three-character given name")
            << QStringLiteral("王") << QStringLiteral("小明明")
            << QStringLiteral("信息：|名字太长：名字只能有一个或两个字，请删去多余的字") << QStringLiteral("王")
            << QStringLiteral("小明明");
        QTest::newRow("three-character surname") << QStringLiteral("司马相") << QStringLiteral("如")
                                                 << QStringLiteral("信息：|姓氏长度不对：单姓一个字，复姓两个字")
                                                 << QStringLiteral("司马相") << QStringLiteral("如");
    }
    // Each row uses a fresh page and a cleared recorder, so exactly one prompt is expected. QTEST
    // compares the field against the named column of the current row.
    void refusedNames()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, prompt);
        ScoringFields page;
        page.press(surname, given);
        QCOMPARE(shownPrompts(), QStringList{prompt});
        QTEST(page.surname->text(), "surnameAfter");
        QTEST(page.given->text(), "givenAfter");
        QVERIFY(page.scoringWindows().isEmpty());
        QCOMPARE(page.button->text(), QStringLiteral("名字评分"));
        QVERIFY(page.button->isEnabled());
    }

    // Calls characterTabNames directly, with no window, so the slot-filling rule is checked on its
    // own.
    void tabNames_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one and one") << QStringLiteral("王") << QStringLiteral("明")
                                     << QStringList{QStringLiteral("王"), QStringLiteral("-"), QStringLiteral("明"),
                                                    QStringLiteral("-")};
        QTest::newRow("compound surname")
            << QStringLiteral("欧阳") << QStringLiteral("锋")
            << QStringList{QStringLiteral("欧"), QStringLiteral("阳"), QStringLiteral("锋"), QStringLiteral("-")};
        QTest::newRow("two and two") << QStringLiteral("司马") << QStringLiteral("相如")
                                     << QStringList{QStringLiteral("司"), QStringLiteral("马"), QStringLiteral("相"),
                                                    QStringLiteral("如")};
        // A character outside the BMP stays whole.
        QTest::newRow("supplementary character")
            << QStringLiteral("王") << QString::fromUtf8("\xf0\xa0\x80\x80")
            << QStringList{QStringLiteral("王"), QStringLiteral("-"), QString::fromUtf8("\xf0\xa0\x80\x80"),
                           QStringLiteral("-")};
    }
    void tabNames()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QStringList, names);
        QCOMPARE(characterTabNames(surname, given), names);
    }

    // A "-" tab cannot be shown; character and surname tabs load their page once.
    // The name-quality tab and the report: an ordinary name gets no warning, an unfortunate one the "用字提醒"
    // line beside its score and at the top of the tab, with the word and its category in Chinese only.
    void qualityTab_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("reminder");
        QTest::newRow("杨子轩") << QStringLiteral("杨") << QStringLiteral("子轩") << QString();
        QTest::newRow("吴雅婷") << QStringLiteral("吴") << QStringLiteral("雅婷") << QString();
        QTest::newRow("杜子腾") << QStringLiteral("杜") << QStringLiteral("子腾")
                                << QStringLiteral("用字提醒：谐音“肚子疼”（疾病）");
        QTest::newRow("史珍香") << QStringLiteral("史") << QStringLiteral("珍香")
                                << QStringLiteral("用字提醒：谐音“屎真香”（排泄）");
    }
    void qualityTab()
    {
        QFETCH(QString, surname);
        QFETCH(QString, given);
        QFETCH(QString, reminder);
        loadGenerationParameters(); // the report needs them; a run of this test alone has not loaded them yet
        QWidget owner;
        // Opens the window directly, skipping the button's checks. The window is parented to
        // owner, so it goes away with owner at the end of each row.
        auto *w = openNameScoringWindow(&owner, ScoreRequest{surname, given, 2008, 9, 10});
        QSignalSpy shown(w, &NameScoringWindow::reportShown);
        QVERIFY(shown.wait(10000));
        auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("选择夹1"));
        tabs->setCurrentIndex(tabs->count() - 1);
        const QString checks = w->findChild<QTextBrowser *>(QStringLiteral("用字检查框"))->toPlainText();
        if (reminder.isEmpty()) {
            QVERIFY2(!checks.contains(QStringLiteral("用字提醒")) && !checks.contains(QStringLiteral("谐音不雅")),
                     qPrintable(checks));
        } else {
            QVERIFY2(checks.contains(reminder), qPrintable(checks));
        }
        // Fails on any two lowercase words of three or more letters, which keeps English phrases
        // out of the check list.
        QVERIFY2(!checks.contains(QRegularExpression(QStringLiteral("[a-z]{3,} [a-z]{3,}"))), qPrintable(checks));
        const QString report = readGbk(dataDirectory() + QStringLiteral("NamePf.htm"));
        QVERIFY(report.contains(QStringLiteral("姓名五格评分")));
        // With an empty reminder the report must not contain 用字提醒. Otherwise it must contain the
        // reminder. For 杜子腾 both sides are true, and for 杨子轩 both are false.
        QCOMPARE(report.contains(reminder.isEmpty() ? QStringLiteral("用字提醒") : reminder), !reminder.isEmpty());
        shot(w, QStringLiteral("quality-") + surname + given + QStringLiteral(".png"));
        w->close();
    }

    void tabSwitching()
    {
        QWidget owner;
        auto *w = openNameScoringWindow(&owner, ScoreRequest{QStringLiteral("赵"), QStringLiteral("明"), 0, 0, 0});
        QSignalSpy shown(w, &NameScoringWindow::reportShown);
        QVERIFY(shown.wait(5000));
        auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("选择夹1"));
        // 赵 and 明 are one character each, so the tabs run: report, 赵, "-", 明, "-", then the
        // surname tab at index 5. Both "-" tabs must be disabled.
        QCOMPARE(tabs->tabText(4), QStringLiteral("-"));
        QVERIFY(!tabs->isTabEnabled(4) && !tabs->isTabEnabled(2));

        // The character tab shows the content server's page of its character.
        QCOMPARE(showTab(w, tabs, 3), QStringLiteral("“明”字的属性"));
        QCOMPARE(tabs->currentIndex(), 3);
        shot(w, QStringLiteral("scoring-character.png"));
        const QString page = characterPageName(QStringLiteral("明"));
        // The expected address is the server's base URL, then the html3 folder, then the page name
        // characterPageName gives for the character.
        QCOMPARE(w->tabAddress(3).toString(), m_server.baseUrl() + QStringLiteral("/P20111229/html3/") + page);
        // Selecting a disabled tab leaves the current index at 3, and the "-" tab is never given
        // an address.
        tabs->setCurrentIndex(4);
        QCOMPARE(tabs->currentIndex(), 3);
        QVERIFY(w->tabAddress(4).isEmpty());
        tabs->setCurrentIndex(2);
        QCOMPARE(tabs->currentIndex(), 3);

        QCOMPARE(showTab(w, tabs, 5), QStringLiteral("赵姓"));
        QCOMPARE(w->tabAddress(5).path(), QStringLiteral("/P20111229/page3/2009_05_27_1.htm"));
        shot(w, QStringLiteral("scoring-surname.png"));

        // Once loaded, a tab keeps whatever its box shows (here: a link the user followed).
        auto *box = w->findChild<BrowserView *>(QStringLiteral("超文本浏览框4"));
        QSignalSpy loaded(box, &BrowserView::loadFinished);
        box->navigate(QUrl(m_server.baseUrl() + QStringLiteral("/P20111229/html2/")));
        QVERIFY(loaded.wait(10000));
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(3);
        // The 200 ms pause gives a reload a chance to start, so a box that did reload would show a
        // different path.
        QTest::qWait(200);
        QCOMPARE(box->url().path(), QStringLiteral("/P20111229/html2/"));
        QCOMPARE(box->engine()->title(), QStringLiteral("汉字拼音索引"));
        shot(w, QStringLiteral("scoring-pinyin-index.png"));
        w->close();
    }

    // AnalysisPageWindow takes the score button and turns it on again when it closes. It opens
    // modal and maximized and leaves the button off while it is open.
    void viewerWindows()
    {
        QPushButton scoreButton;
        scoreButton.setEnabled(false);
        {
            AnalysisPageWindow analysis(QString(), &scoreButton, nullptr);
            QCOMPARE(analysis.windowTitle(), QStringLiteral("评分结果"));
            // The user's private folder, never the shared temporary one.
            QCOMPARE(analysis.address(), QUrl::fromLocalFile(analysisPagePath()));
            QVERIFY(analysis.address() != QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/tmp.htm")));
            analysis.show();
            QVERIFY(analysis.isModal());
            QVERIFY(analysis.windowState() & Qt::WindowMaximized);
            QVERIFY(!scoreButton.isEnabled());
            analysis.close();
            QVERIFY(scoreButton.isEnabled());
        }
        scoreButton.setEnabled(false);
        // No button is passed here, so closing this window must leave the already-disabled button
        // off.
        ResultPageWindow result(QStringLiteral("人物分析"), QUrl(QStringLiteral("http://127.0.0.1:9/x.htm")), nullptr);
        QCOMPARE(result.windowTitle(), QStringLiteral("人物分析"));
        result.show();
        result.close();
        QVERIFY(!scoreButton.isEnabled());
    }

private:
    // Waits 1.5 s so the web engine can paint, then grabs the widget. A failed save is ignored.
    void shot(QWidget *w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("LUMIO_SHOTS");
        if (dir.isEmpty())
            return;
        QTest::qWait(1500); // let the engine paint the page
        w->grab().save(dir + QLatin1Char('/') + name);
    }

    // Selects a tab and waits until its box has loaded; returns the page title.
    static QString showTab(NameScoringWindow *w, QTabWidget *tabs, int tab)
    {
        auto *box = w->findChild<BrowserView *>(QStringLiteral("超文本浏览框%1").arg(tab + 1));
        if (!box)
            return {};
        QSignalSpy loaded(box, &BrowserView::loadFinished);
        tabs->setCurrentIndex(tab);
        // The spy is created before the tab is selected, so a load that finishes straight away is
        // still caught.
        if (!loaded.wait(10000) || !loaded.first().first().toBool())
            return {};
        return box->engine()->title();
    }

    // The prompts shown so far as "title|text".
    QStringList shownPrompts() const
    {
        QStringList out;
        for (const auto &e : m_prompts.shown)
            out += e.title + QLatin1Char('|') + e.text;
        return out;
    }

    // Members are built in declaration order and destroyed in reverse, so the server and the
    // recorder go before the temporary folder is deleted.
    QTemporaryDir m_dir;
    test::RecordingPrompts m_prompts;
    EmbeddedContentServer m_server;
};

// A hand-written main lets the sandbox variable and the OpenGL attribute be set before
// QApplication exists. Qt WebEngine needs AA_ShareOpenGLContexts set before the application object
// is constructed.
int main(int argc, char **argv)
{
    // The engine refuses to run as root with its sandbox.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestScoringWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scoringwindow.moc"
