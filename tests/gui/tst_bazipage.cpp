/*
 * Drives the birth-chart page through its child widgets, found by object name, and checks what it
 * shows, what it writes to the settings store and page folder, and what it emits. Each test gets a
 * fresh temporary data folder and settings file, a clock fixed at 10 September 2008 08:30 and a
 * prompt recorder; init sets these up and cleanup undoes them. The page reads birth data through a
 * callback over m_birth, so a test edits that member between runs to steer the naming-time source.
 * The manual source is steered by setting selector indexes, and each change re-runs the analysis.
 */
#include "base/BrowserView.h"
#include "base/Clock.h"
#include "base/GbkText.h"
#include "base/PageViewer.h"
#include "base/Prompts.h"
#include "base/SettingsStore.h"
#include "calendar/BaziPage.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

using namespace lumio;

namespace {

// Answers every question with No and every input box with Cancel. It keeps each shown prompt as
// "title|text" so a failing check can print them all. It has no queue of answers to hand out.
class RecordingPrompts final : public Prompts
{
public:
    void information(QWidget *, const QString &title, const QString &text) override { shown << title + u'|' + text; }
    bool question(QWidget *, const QString &title, const QString &text) override
    {
        shown << title + u'|' + text;
        return false;
    }
    bool input(QWidget *, const QString &, const QString &, QString *) override { return false; }
    QStringList shown;
};

// Expected analysis text for 2008-09-10 at hour 15, the example birth several tests use. Blank
// lines separate the entries, and the text ends in a single newline.
const QString kExample =
    QStringLiteral("公历：2008年9月10日15时(星期三)\n\n农历：戊子年八月十一日申时\n\n春节：2月7日\n\n"
                   "天运五行：火\n\n纳音：霹雳火 石榴木 桑柘木 石榴木\n\n八字：戊子 辛酉 癸丑 庚申\n\n"
                   "五行：土水 金金 水土 金金 (五行缺木火)\n\n生肖：鼠\n");

} // namespace

class TestBaziPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test; the new QTemporaryDir replaces the previous one, so each test starts
    // with an empty data folder and settings file.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Points the user data location into the temporary folder.
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
        m_settings = std::make_unique<SettingsStore>(m_dir->filePath(QStringLiteral("Namorasoft.p")));
        // The fixed clock decides the first-start year, month and day selectors: 2008, 9 and 10.
        clock::setNow([] { return QDateTime(QDate(2008, 9, 10), QTime(8, 30)); });
        setPrompts(&m_prompts);
        // Cleared here because the same recorder object lives across all tests.
        m_prompts.shown.clear();
        // Hour 未知 makes every naming-time analysis fail until a test sets a numeric hour; the
        // minute is left empty.
        m_birth = BirthInfo{
            0, QStringLiteral("2008"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("未知"), QString()};
    }
    void cleanup()
    {
        // Uninstalls the recorder and the fixed clock so nothing still points at this test's
        // state.
        setPrompts(nullptr);
        clock::setNow({});
    }

    void selectorsFillRestoreAndSave()
    {
        {
            // This scope ends the page before the settings are read back.
            BaziPage page(*m_settings, [this] { return m_birth; });
            // First start: today from the clock, hour 0, the naming-time source.
            QCOMPARE(combo(page, "组合框18")->count(), 200);
            QCOMPARE(combo(page, "组合框18")->currentText(), QStringLiteral("2008"));
            QCOMPARE(combo(page, "组合框21")->currentText(), QStringLiteral("9"));
            QCOMPARE(combo(page, "组合框22")->count(), 31);
            QCOMPARE(combo(page, "组合框22")->currentText(), QStringLiteral("10"));
            // Hours 0..23, so an index equals its text: index 15 shows "15".
            QCOMPARE(combo(page, "组合框23")->count(), 24);
            QCOMPARE(combo(page, "组合框23")->currentText(), QStringLiteral("0"));
            QVERIFY(radio(page, "单选框1")->isChecked());
            // With the naming-time source checked, the selectors are disabled.
            QVERIFY(!combo(page, "组合框18")->isEnabled());
            combo(page, "组合框23")->setCurrentIndex(15);
            page.saveSettings();
        }
        // The year itself, and the index the box had when it began at 1970.
        QCOMPARE(m_settings->read(QStringLiteral("组合框18.年份")), QStringLiteral("2008"));
        // The stored index counts from 1970, so 2008 − 1970 = 38; it is stored next to 组合框18.年份.
        QCOMPARE(m_settings->read(QStringLiteral("组合框18.现行选中项")), QStringLiteral("38"));
        QCOMPARE(m_settings->read(QStringLiteral("组合框23.现行选中项")), QStringLiteral("15"));
        // The month box has 12 entries, indexes 0..11, so 12 is not applied on restore and the box
        // is left with no selection (−1).
        m_settings->writeIndex(QStringLiteral("组合框21.现行选中项"), 12); // outside the list
        // A new page restores from the settings just written.
        BaziPage page(*m_settings, [this] { return m_birth; });
        QCOMPARE(combo(page, "组合框23")->currentText(), QStringLiteral("15"));
        QCOMPARE(combo(page, "组合框21")->currentIndex(), -1);
        // The radio buttons are not stored: every start uses the naming-time data.
        QVERIFY(radio(page, "单选框1")->isChecked());
    }

    void unknownHourThenManualSource()
    {
        BaziPage page(*m_settings, [this] { return m_birth; });
        // Hour 未知 cannot be turned into a time, so the analysis fails.
        page.analyse();
        QCOMPARE(edit(page)->toPlainText(), QStringLiteral("所选时间不存在"));
        // The heading label still shows the requested date, with the unknown hour written out.
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("透明标签53"))->text(), QStringLiteral("2008年9月10日未知时"));
        // A failed analysis writes no printable page.
        QVERIFY(!QFile::exists(page.pageFolder() + QStringLiteral("生辰八字.htm")));

        // Index 15 is set while the selectors are still disabled; clicking 单选框2 enables them and
        // runs the analysis at 15时.
        combo(page, "组合框23")->setCurrentIndex(15);
        radio(page, "单选框2")->click();
        QVERIFY(combo(page, "组合框23")->isEnabled());
        QCOMPARE(edit(page)->toPlainText(), kExample);
        QCOMPARE(page.profile().hourBranch, QStringLiteral("申时"));
        QFile printable(page.pageFolder() + QStringLiteral("生辰八字.htm"));
        QVERIFY(printable.open(QIODevice::ReadOnly));
        // The printable page is stored in GBK, so it is decoded before the search; its entries end
        // in <br>.
        QVERIFY(fromGbk(printable.readAll()).contains(QStringLiteral("八字：戊子 辛酉 癸丑 庚申<br>")));

        // A selector change of the manual source runs the analysis again.
        combo(page, "组合框23")->setCurrentIndex(20);
        // Hour 20 gives 戌时 in the lunar line.
        QVERIFY(edit(page)->toPlainText().contains(QStringLiteral("农历：戊子年八月十一日戌时\n")));

        // Back to the naming-time source: failure again, the selectors disabled but keeping their values,
        // the profile of the last success kept.
        radio(page, "单选框1")->click();
        QCOMPARE(edit(page)->toPlainText(), QStringLiteral("所选时间不存在"));
        QVERIFY(!combo(page, "组合框23")->isEnabled());
        QCOMPARE(combo(page, "组合框23")->currentText(), QStringLiteral("20"));
        // The profile's hour follows the failed input, while its hour pillar 壬戌 stays from the
        // last successful run at 20时.
        QCOMPARE(page.profile().hour, QStringLiteral("未知"));
        QCOMPARE(page.profile().hourPillar, QStringLiteral("壬戌"));

        // The failure is shown in the text box, never in a message box.
        QVERIFY2(m_prompts.shown.isEmpty(), qPrintable(m_prompts.shown.join(u'\n')));
    }

    // The callback is called on every analyse, so changes to m_birth made after the page was built
    // still take effect.
    void namingTimeSourceIsReadEachRun()
    {
        BaziPage page(*m_settings, [this] { return m_birth; });
        m_birth.hour = QStringLiteral("15");
        m_birth.kind = 2; // an unknown kind does not blank the date
        page.analyse();
        QCOMPARE(edit(page)->toPlainText(), kExample);
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("透明标签53"))->text(), QStringLiteral("2008年9月10日15时"));
        // 31 April does not exist, so the same source now fails.
        m_birth.day = QStringLiteral("31");
        m_birth.month = QStringLiteral("4");
        page.analyse();
        QCOMPARE(edit(page)->toPlainText(), QStringLiteral("所选时间不存在"));
    }

    void nayinButton()
    {
        BaziPage page(*m_settings, [this] { return m_birth; });
        // openPage carries a page title and a file path.
        QSignalSpy spy(&page, &BaziPage::openPage);
        page.analyse(); // fails on the unknown hour
        // The button emits openPage even when no analysis has succeeded.
        button(page, "按钮26")->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toString(), QStringLiteral("甲子纳音"));
        const QString path = spy[0][1].toString();
        QCOMPARE(path, page.pageFolder() + QStringLiteral("jzny.htm"));
        // With no successful result, the generated page leaves 12 result cells of this style
        // empty.
        QCOMPARE(readGbk(path).count(QStringLiteral("<td width=\"24%\" bgcolor=\"#FFF0FF\"></td>")), 12);

        // A success at 15时 and then a failure: the NaYin page shows the last successful chart, and
        // every {替换 placeholder is filled.
        m_birth.hour = QStringLiteral("15");
        page.analyse();
        m_birth.hour = QStringLiteral("未知");
        page.analyse();
        button(page, "按钮26")->click();
        const QString html = readGbk(path);
        QVERIFY(html.contains(QStringLiteral(">八字：戊子 辛酉 癸丑 庚申</td>")));
        QVERIFY(html.contains(QStringLiteral(">戊子己丑霹雳火</td>")));
        QVERIFY(!html.contains(QStringLiteral("{替换")));
    }

    // The minute selector: 00..59, stored beside the hour, and deciding the pillars at a solar term.
    void minuteSelector()
    {
        {
            BaziPage page(*m_settings, [this] { return m_birth; });
            // The minute box is named after the hour box with 分 appended; each index equals its
            // minute.
            QComboBox *minute = combo(page, "组合框23分");
            QCOMPARE(minute->count(), 60);
            QCOMPARE(minute->itemText(0), QStringLiteral("00"));
            QCOMPARE(minute->itemText(59), QStringLiteral("59"));
            QCOMPARE(minute->currentText(), QStringLiteral("00"));
            // Disabled along with the other selectors under the naming-time source.
            QVERIFY(!minute->isEnabled());
            radio(page, "单选框2")->click();
            QVERIFY(minute->isEnabled());
            // 立春 2024 is at 16:27.
            combo(page, "组合框18")->setCurrentIndex(2024 - 1880);
            combo(page, "组合框21")->setCurrentIndex(1);
            combo(page, "组合框22")->setCurrentIndex(3);
            combo(page, "组合框23")->setCurrentIndex(16);
            // 16:26 is before 立春, so the year and month pillars are still 癸卯 and 乙丑.
            minute->setCurrentIndex(26);
            QVERIFY(edit(page)->toPlainText().contains(QStringLiteral("八字：癸卯 乙丑 ")));
            // 16:28 is past 立春: the pillars become 甲辰 丙寅, and the first line includes the minute.
            minute->setCurrentIndex(28);
            QVERIFY(edit(page)->toPlainText().startsWith(QStringLiteral("公历：2024年2月4日16时28分(")));
            QVERIFY(edit(page)->toPlainText().contains(QStringLiteral("八字：甲辰 丙寅 ")));
            page.saveSettings();
        }
        // Stored under the same .现行选中项 suffix as the other boxes.
        QCOMPARE(m_settings->read(QStringLiteral("组合框23分.现行选中项")), QStringLiteral("28"));
        BaziPage page(*m_settings, [this] { return m_birth; });
        QCOMPARE(combo(page, "组合框23分")->currentText(), QStringLiteral("28"));

        // The naming-time birth data carries its own minute.
        m_birth = BirthInfo{0,
                            QStringLiteral("2024"),
                            QStringLiteral("2"),
                            QStringLiteral("4"),
                            QStringLiteral("16"),
                            QStringLiteral("28")};
        // Minute "28" in the birth data gives the same pillars as the manual selection, and the
        // heading label shows the minute.
        page.analyse();
        QVERIFY(edit(page)->toPlainText().contains(QStringLiteral("八字：甲辰 丙寅 ")));
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("透明标签53"))->text(),
                 QStringLiteral("2024年2月4日16时28分"));
    }

    // The NaYin page fits the page window at its default size: no column is cut off.
    void nayinPageFits()
    {
        // Set before the page is built so the analysis succeeds and the NaYin page holds a filled
        // chart.
        m_birth.hour = QStringLiteral("15");
        BaziPage page(*m_settings, [this] { return m_birth; });
        page.analyse();
        QSignalSpy spy(&page, &BaziPage::openPage);
        button(page, "按钮26")->click();
        QCOMPARE(spy.count(), 1);
        // The viewer gets the title and path from the signal, as a receiver of openPage would.
        PageViewer viewer(nullptr, spy[0][0].toString(), spy[0][1].toString());
        QSignalSpy loaded(viewer.browser(), &BrowserView::loadFinished);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // Accepts a load that finished before the spy began waiting; otherwise it waits up to 30
        // s.
        QVERIFY(loaded.count() > 0 || loaded.wait(30000));
        QWebEngineView *engine = viewer.browser()->engine();
        // The script result arrives asynchronously. The callback holds its own copy of the shared
        // pointer, so the storage it writes to outlives this function even if the answer comes
        // late.
        auto widths = std::make_shared<QVariant>();
        engine->page()->runJavaScript(
            QStringLiteral("[document.documentElement.scrollWidth, document.documentElement.clientWidth]"),
            [widths](const QVariant &v) { *widths = v; });
        // Polls until the script has returned a two-item list.
        QTRY_VERIFY_WITH_TIMEOUT(widths->toList().size() == 2, 20000);
        const QVariantList w = widths->toList();
        QVERIFY(w.at(1).toInt() > 0);
        // A scrollWidth above clientWidth means the content overflows sideways and a column is cut
        // off; both numbers are printed on failure.
        QVERIFY2(w.at(0).toInt() <= w.at(1).toInt(),
                 qPrintable(QString::number(w.at(0).toInt()) + u' ' + QString::number(w.at(1).toInt())));
        // Saves a screenshot only when LUMIO_SHOTS names a folder; the short wait lets the page
        // paint first.
        if (const QString dir = qEnvironmentVariable("LUMIO_SHOTS"); !dir.isEmpty()) {
            QTest::qWait(500);
            viewer.grab().save(dir + QStringLiteral("/nayin-page.png"));
        }
    }

    // Index 10 with no 组合框18.年份 key is read as counting from 1970, which gives 1980.
    void wholeRangeAndSchools()
    {
        // Settings written when the box began at 1970 keep their year.
        m_settings->writeIndex(QStringLiteral("组合框18.现行选中项"), 10);
        BaziPage page(*m_settings, [this] { return m_birth; });
        QComboBox *year = combo(page, "组合框18");
        QCOMPARE(year->currentText(), QStringLiteral("1980"));
        QCOMPARE(year->itemText(0), QStringLiteral("1880"));
        QCOMPARE(year->itemText(year->count() - 1), QStringLiteral("2079"));
        radio(page, "单选框2")->click();
        // Turns a date and hour into selector indexes: year − 1880, month − 1, day − 1, and the
        // hour as is. Under the manual source each change re-runs the analysis.
        const auto choose = [&](int y, int m, int d, int h) {
            year->setCurrentIndex(y - 1880);
            combo(page, "组合框21")->setCurrentIndex(m - 1);
            combo(page, "组合框22")->setCurrentIndex(d - 1);
            combo(page, "组合框23")->setCurrentIndex(h);
        };
        // The first entry of every selector and, below, the last, so both ends of the range are
        // covered.
        choose(1880, 1, 1, 0);
        QVERIFY2(edit(page)->toPlainText().contains(QStringLiteral("八字：己卯 丙子 己丑 甲子\n")),
                 qPrintable(edit(page)->toPlainText()));
        choose(2079, 12, 31, 22);
        QVERIFY(edit(page)->toPlainText().contains(QStringLiteral("八字：己亥 丙子 丁巳 辛亥\n")));

        // The 子时 school: said for 23:00, and switchable.
        choose(2000, 1, 1, 23);
        // At 23:00 on 1 January 2000, the default school gives day pillar 己未 and says 23时 counts
        // as 子时; school index 1 gives 戊午, and its reasoning mentions 晚子时.
        QVERIFY(edit(page)->toPlainText().contains(QStringLiteral("八字：己卯 丙子 己未 甲子\n\n子时：23时属子时")));
        combo(page, "子时派别")->setCurrentIndex(1);
        QVERIFY(edit(page)->toPlainText().contains(QStringLiteral("八字：己卯 丙子 戊午 甲子\n")));
        auto *reasoning = page.findChild<QTextBrowser *>(QStringLiteral("喜用五行说明框"));
        QVERIFY(reasoning->toPlainText().contains(QStringLiteral("晚子时")));

        // The useful-element school: the default combines, the other takes 扶抑 alone.
        QCOMPARE(combo(page, "喜用取法")->currentIndex(), 0);
        // Under index 0 the reasoning lists steps up to 第九步 取用神 and contains 本方法未计入.
        QVERIFY(reasoning->toPlainText().contains(QStringLiteral("第九步 取用神")));
        QVERIFY(reasoning->toPlainText().contains(QStringLiteral("本方法未计入")));
        combo(page, "喜用取法")->setCurrentIndex(1);
        // Index 1 takes the 扶抑 method alone.
        QCOMPARE(page.elementNeeds().chosenSchool, QStringLiteral("扶抑"));
        // Both school choices and the year are saved, and a second page restores them.
        page.saveSettings();
        QCOMPARE(m_settings->read(QStringLiteral("子时派别.现行选中项")), QStringLiteral("1"));
        QCOMPARE(m_settings->read(QStringLiteral("喜用取法.现行选中项")), QStringLiteral("1"));
        QCOMPARE(m_settings->read(QStringLiteral("组合框18.年份")), QStringLiteral("2000"));
        BaziPage again(*m_settings, [this] { return m_birth; });
        QCOMPARE(combo(again, "喜用取法")->currentIndex(), 1);
        QCOMPARE(combo(again, "组合框18")->currentText(), QStringLiteral("2000"));
    }

    // A winter and a summer birth with their steps, for a person to look at (LUMIO_SHOTS names the folder).
    void winterAndSummerCharts()
    {
        BaziPage page(*m_settings, [this] { return m_birth; });
        // Shown at a fixed size so each grabbed image has the same size on every run.
        page.resize(1280, 760);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        radio(page, "单选框2")->click();
        const struct
        {
            int year, month, day, hour;
            const char *file;
            const char *school;
        } births[] = {{2024, 1, 10, 8, "bazi-winter.png", "调候"}, {2024, 7, 10, 12, "bazi-summer.png", "调候"}};
        for (const auto &b : births) {
            combo(page, "组合框18")->setCurrentIndex(b.year - 1880);
            combo(page, "组合框21")->setCurrentIndex(b.month - 1);
            combo(page, "组合框22")->setCurrentIndex(b.day - 1);
            combo(page, "组合框23")->setCurrentIndex(b.hour);
            // Each selector change re-runs the analysis, so the element needs are current right
            // after the four changes.
            QVERIFY(page.elementNeeds().valid);
            const QString text = page.findChild<QTextBrowser *>(QStringLiteral("喜用五行说明框"))->toPlainText();
            // Each reasoning text must carry this disclaimer.
            QVERIFY(text.contains(QStringLiteral("传统说法，仅供娱乐")));
            QVERIFY2(text.contains(QString::fromUtf8(b.school)), qPrintable(text));
            if (const QString dir = qEnvironmentVariable("LUMIO_SHOTS"); !dir.isEmpty()) {
                QTest::qWait(200);
                page.grab().save(dir + u'/' + QString::fromUtf8(b.file));
            }
        }
    }

    void onlineToolButtons()
    {
        BaziPage page(*m_settings, [this] { return m_birth; });
        QSignalSpy spy(&page, &BaziPage::onlineToolRequested);
        button(page, "星座密码")->click();
        button(page, "历史上的今天")->click();
        // Each button emits one request that carries its own name.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy[1][0].toString(), QStringLiteral("历史上的今天"));
    }

private:
    // Q_ASSERT checks only in debug builds; in other builds a missing box is returned as null.
    static QComboBox *combo(BaziPage &page, const char *name)
    {
        auto *box = page.findChild<QComboBox *>(QString::fromUtf8(name));
        Q_ASSERT(box);
        return box;
    }
    // Returns null when no radio button has that name.
    static QRadioButton *radio(BaziPage &page, const char *name)
    {
        return page.findChild<QRadioButton *>(QString::fromUtf8(name));
    }
    static QPushButton *button(BaziPage &page, const char *name)
    {
        return page.findChild<QPushButton *>(QString::fromUtf8(name));
    }
    static QPlainTextEdit *edit(BaziPage &page)
    {
        return page.findChild<QPlainTextEdit *>(QStringLiteral("八字编辑框"));
    }
    // Decodes the file as GBK; a file that cannot be opened gives an empty string, so content
    // checks on it fail.
    static QString readGbk(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? fromGbk(f.readAll()) : QString();
    }

    // Replaced in every init; the old folder is removed when its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Built on a file inside m_dir, so it is recreated together with m_dir.
    std::unique_ptr<SettingsStore> m_settings;
    RecordingPrompts m_prompts;
    // Every page's birth-data callback reads this member when it runs.
    BirthInfo m_birth;
};

QTEST_MAIN(TestBaziPage)
#include "tst_bazipage.moc"
