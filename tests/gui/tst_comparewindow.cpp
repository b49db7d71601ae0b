/*
 * Drives the compare window, the speaker button, the chart page and the list filter's element
 * preset through their real widgets. Each control is found by its object name, and the test checks
 * its text, its enabled state and the signals it sends. Before every slot, init installs m_prompts
 * as the process's prompt handler, so message boxes are recorded in m_prompts.shown instead of
 * blocking, and it clears what the previous slot recorded. Exports are written into m_dir, a
 * temporary folder shared by all slots. Screenshots are taken only when LUMIO_SCREENSHOTS is set.
 */
#include "RecordingPrompts.h"
#include "RecordingSaveChooser.h"
#include "base/ExportDialog.h"
#include "base/Prompts.h"
#include "base/SettingsStore.h"
#include "calendar/BaziPage.h"
#include "favourites/CompareWindow.h"
#include "filters/FilterWindowControls.h"
#include "scoring/SpeakButtonGui.h"
#include "scoring/StrokeOrderView.h"
#include "tests/core/FileSizeLimit.h"

#include <QApplication>
#include <QAudioDevice>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace lumio;
using namespace Qt::StringLiterals;

// The compare window, the speaker button, "按八字选字" and the filter preset, driven through their controls.
class TestCompareWindow : public QObject
{
    Q_OBJECT

    test::RecordingPrompts m_prompts;
    // The folder lives as long as the test object, so files written by one slot are still there in
    // later slots.
    QTemporaryDir m_dir;

    // All five names share the surname 王, so each table header reads 王 followed by the given name;
    // column 1 is therefore 王浩然.
    static QList<ComparedName> five()
    {
        return {{u"王"_s, u"明轩"_s},
                {u"王"_s, u"浩然"_s},
                {u"王"_s, u"一诺"_s},
                {u"王"_s, u"子涵"_s},
                {u"王"_s, u"梓萱"_s}};
    }

    // Screenshots for a person to look at, when LUMIO_SCREENSHOTS names a folder.
    static void screenshot(QWidget *w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("LUMIO_SCREENSHOTS");
        // With the variable unset nothing is written, so ordinary runs leave no files outside
        // m_dir.
        if (!dir.isEmpty())
            w->grab().save(dir + u'/' + name);
    }

private slots:
    void init()
    {
        // Clearing the record here lets each slot count prompts from zero. exportsCsvAndPdf relies
        // on this for its counts of 1 and then 2.
        setPrompts(&m_prompts);
        m_prompts.shown.clear();
    }

    void showsFiveNamesWithBestMarked()
    {
        CompareWindow w(five(), u"木火"_s, m_dir.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *table = w.findChild<QTableWidget *>(u"对比表格"_s);
        QVERIFY(table);
        QCOMPARE(table->columnCount(), 6); // five names and the explanation
        QCOMPARE(table->horizontalHeaderItem(1)->text(), u"王浩然"_s);
        // Table rows and comparison rows match one to one, so row r of the table can be checked
        // against rows.at(r).
        QCOMPARE(table->rowCount(), w.comparison().rows.size());
        // Every marked cell shows the star and every star is a marked cell.
        int stars = 0;
        for (int r = 0; r < table->rowCount(); ++r) {
            // Only columns 0 to 4 hold names and can carry the star. Column 5 is only required to
            // be non-empty.
            for (int c = 0; c < 5; ++c) {
                const bool star = table->item(r, c)->text().startsWith(u"★"_s);
                QCOMPARE(star, w.comparison().rows.at(r).best.at(c));
                stars += star ? 1 : 0;
            }
            QVERIFY(!table->item(r, 5)->text().isEmpty());
        }
        // Requiring at least one star keeps the loop above from passing when nothing is marked at
        // all.
        QVERIFY(stars > 0);
        // row() returns a pointer that is null when no row has that key, so this checks that the
        // favourable-element row exists.
        QVERIFY(w.comparison().row(u"favourable"_s));
        // The speaker buttons are numbered from 1, one for each of the five names.
        for (int i = 1; i <= 5; ++i)
            QVERIFY(w.findChild<SpeakButton *>(u"朗读按钮%1"_s.arg(i)));
        // QTRY retries the lookup until it succeeds, so the stroke view may appear after the
        // window is exposed. It first shows the first name, 王明轩.
        QTRY_VERIFY(w.findChild<StrokeOrderView *>(u"对比笔顺"_s));
        auto *strokes = w.findChild<StrokeOrderView *>(u"对比笔顺"_s);
        QTRY_COMPARE(strokes->characters(), u"王明轩"_s);
        // Calling the header's sectionClicked signal directly stands in for a click on column 2,
        // the third name. The view is checked at once, with no wait.
        table->horizontalHeader()->sectionClicked(2);
        QCOMPARE(strokes->characters(), u"王一诺"_s);
        QTest::qWait(2500); // the drawing is half-way through the name
        screenshot(&w, u"compare-five.png"_s);
    }

    void exportsCsvAndPdf()
    {
        // Three names with an empty element string are enough for the export checks.
        CompareWindow w(five().mid(0, 3), {}, m_dir.path());
        const QString csv = m_dir.filePath(u"对比.csv"_s);
        QVERIFY(w.exportCsv(csv));
        QVERIFY(w.statusText().contains(csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file must equal comparisonCsv byte for byte, so the export and that function cannot
        // drift apart.
        QCOMPARE(f.readAll(), comparisonCsv(w.comparison()));
        const QString pdf = m_dir.filePath(u"对比.pdf"_s);
        QVERIFY(w.exportPdf(pdf));
        QFile p(pdf);
        QVERIFY(p.open(QIODevice::ReadOnly));
        const QByteArray bytes = p.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // The Simplified Chinese face of Noto CJK, whatever the locale.
        QVERIFY2(bytes.contains("CJKsc") && !bytes.contains("CJKjp"), "Simplified Chinese face embedded");
        // A file in a folder that does not exist cannot be created. The failure shows exactly one
        // prompt, the first since init.
        QVERIFY(!w.exportCsv(m_dir.filePath(u"no/such/folder/x.csv"_s)));
        QCOMPARE(m_prompts.shown.size(), 1);

        // The disk fills up part way: said, and the file written before stays whole.
        const QByteArray whole = comparisonCsv(w.comparison());
        // The CSV must be longer than the 64-byte limit set below; otherwise the limited export
        // would succeed and no full disk would be simulated.
        QVERIFY(whole.size() > 64);
        {
            const lumio::testing::FileSizeLimit full(64);
            // isSet is checked first, so a platform where the limit cannot be applied fails here
            // rather than at the export.
            QVERIFY(full.isSet());
            QVERIFY(!w.exportCsv(csv));
        }
        // The second prompt is the one for the failed write.
        QCOMPARE(m_prompts.shown.size(), 2);
        QVERIFY(w.statusText().startsWith(u"无法写入"_s));
        w.show();
        screenshot(&w, u"compare-disk-full.png"_s);
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        // f was opened before the failed export. Reopening it reads from the start, and the
        // earlier content must be unchanged, equal to whole.
        QCOMPARE(f.readAll(), whole);
    }

    // The window fits the screen it opens on, and its exports start in the documents folder, not the data folder.
    void fitsTheScreenAndExportsToDocuments()
    {
        CompareWindow w(five().mid(0, 3), {}, m_dir.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // availableGeometry leaves out panels and docks, so the frame must fit the usable part of
        // the screen.
        const QSize room = w.screen()->availableGeometry().size();
        QVERIFY2(w.frameGeometry().width() <= room.width() && w.frameGeometry().height() <= room.height(),
                 qPrintable(u"%1×%2 on %3×%4"_s.arg(w.frameGeometry().width())
                                .arg(w.frameGeometry().height())
                                .arg(room.width())
                                .arg(room.height())));
        // A 1366×768 screen less a panel and a title bar holds its smallest layout.
        QVERIFY(w.minimumSizeHint().width() <= 1366 && w.minimumSizeHint().height() <= 768 - 80);
        // The chooser records the suggested path and counts its calls, so clicking the buttons
        // opens no real save dialog.
        test::RecordingSaveChooser chooser;
        for (const auto &[button, file] :
             {std::pair{u"导出PDF按钮"_s, u"名字对比.pdf"_s}, std::pair{u"导出CSV按钮"_s, u"名字对比.csv"_s}}) {
            QTest::mouseClick(w.findChild<QPushButton *>(button), Qt::LeftButton);
            // Each button suggests a fixed file name inside exportFolder(nullptr), not inside the
            // data folder m_dir passed to the window.
            QCOMPARE(chooser.suggestedPath, QDir(exportFolder(nullptr)).filePath(file));
            QVERIFY(!chooser.suggestedPath.startsWith(m_dir.path()));
        }
        // One chooser call per button; a second call from either button would fail this count.
        QCOMPARE(chooser.calls, 2);
    }

    void typedNames()
    {
        // The window starts with no names, so the table is built only from the typed text.
        CompareWindow w({}, {}, m_dir.path());
        auto *input = w.findChild<QLineEdit *>(u"名字输入框"_s);
        // A blank inside a name separates surname from given name, and the full-width comma
        // separates names. 张三 has no blank, so its surname has to be recognised from the text
        // alone.
        input->setText(u"李 华，欧阳 修，张三"_s);
        QTest::mouseClick(w.findChild<QPushButton *>(u"对比按钮"_s), Qt::LeftButton);
        QCOMPARE(w.comparison().names.size(), 3);
        QCOMPARE(w.comparison().names.at(1).surname, u"欧阳"_s);
        // Written whole, compound surnames are recognised as in the surname box: 欧阳修's 天格 is 欧 + 阳.
        input->setText(u"欧阳修，司马光，诸葛亮，王小明，东方"_s);
        // compareTyped returns whether the typed text gave a comparison; the button click above
        // goes through the same parsing.
        QVERIFY(w.compareTyped());
        QStringList surnames;
        for (const ComparedName &n : w.comparison().names)
            surnames << n.surname + u'|' + n.given;
        // 东方 with no blank splits as 东 and 方, so it is not taken as a compound surname.
        QCOMPARE(surnames, (QStringList{u"欧阳|修"_s, u"司马|光"_s, u"诸葛|亮"_s, u"王|小明"_s, u"东|方"_s}));
        QVERIFY(w.comparison().row(u"heaven"_s)->values.first().startsWith(u"32 "_s));
        input->setText(u"李华"_s);
        // A single name is refused. The prompt names the allowed range of 2 to 6.
        QVERIFY(!w.compareTyped());
        QCOMPARE(m_prompts.shown.last().text, u"请输入2到6个名字"_s);
        QCOMPARE(w.comparison().names.size(), 5); // the table keeps the last good comparison
    }

    void speakerSpeaksTheName()
    {
        // The button gets the name from a callable returning surname and given name, so it always
        // speaks the current name.
        SpeakButton b([] { return std::pair{u"王"_s, u"明轩"_s}; });
        QSignalSpy spoken(&b, &SpeakButton::spoken);
        m_prompts.shown.clear();
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(spoken.size(), 1);
        // Without a sound device the window says why nothing is heard, and how the name reads.
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            QCOMPARE(m_prompts.shown.size(), 1);
            QVERIFY(m_prompts.shown.first().text.startsWith(u"没有可用的音频输出设备"_s));
            QVERIFY(m_prompts.shown.first().text.contains(u"wang2 ming2 xuan1"_s));
        } else {
            QVERIFY(m_prompts.shown.isEmpty());
        }
        // The spoken signal carries the numbered pinyin whether or not any sound device is
        // present.
        QCOMPARE(spoken.first().at(0).toString(), u"wang2 ming2 xuan1"_s);
        QVERIFY(spoken.first().at(1).toInt() > 500);
    }

    void chartChoosesTheFilterElements()
    {
        // The settings file is created inside m_dir, so the chart page reads and writes no real
        // settings.
        SettingsStore settings(m_dir.filePath(u"Namorasoft.p"_s));
        BaziPage page(settings, [] { return BirthInfo{}; });
        page.resize(1000, 600);
        // The radio button and four combo boxes set the birth input through the page's own
        // controls; analyse must run before the reasoning box holds any text.
        page.findChild<QRadioButton *>(u"单选框2"_s)->setChecked(true);
        page.findChild<QComboBox *>(u"组合框18"_s)->setCurrentText(u"2008"_s);
        page.findChild<QComboBox *>(u"组合框21"_s)->setCurrentText(u"9"_s);
        page.findChild<QComboBox *>(u"组合框22"_s)->setCurrentText(u"10"_s);
        page.findChild<QComboBox *>(u"组合框23"_s)->setCurrentText(u"15"_s);
        page.analyse();
        const QString reasoning = page.findChild<QTextBrowser *>(u"喜用五行说明框"_s)->toPlainText();
        QVERIFY(reasoning.contains(u"传统说法，仅供娱乐"_s));
        QVERIFY(reasoning.contains(ElementNeeds::methodName()));
        QVERIFY(reasoning.contains(u"日主偏强"_s));
        QSignalSpy chosen(&page, &BaziPage::elementsChosen);
        // One click sends elementsChosen exactly once and also stores the same string, which
        // chosenElements returns.
        QTest::mouseClick(page.findChild<QPushButton *>(u"按八字选字"_s), Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().at(0).toString(), u"木火"_s);
        QCOMPARE(page.chosenElements(), u"木火"_s);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        screenshot(&page, u"bazi-reasoning.png"_s);

        // The list filter's must-have row takes them; the surname's fixed element stays (王 is 土).
        QWidget filterWindow;
        // The controls are built on a bare widget with surname 王, three-character names, and no
        // settings store.
        FilterWindowControls controls(&filterWindow, FilterWindowControls::Variant::List,
                                      FilterWindowSetup{[] { return u"王"_s; }, [] { return true; }, nullptr});
        controls.presetMustHave(u"木火"_s);
        const FilterConditions c = controls.conditions(FilterWindowControls::ElementsTab);
        // The preset's 木 and 火 come first; the surname's element 土 is appended after them.
        QCOMPARE(c.mustHave, (QStringList{u"木"_s, u"火"_s, u"土"_s}));
        // Box 19 is the switch for the must-have row; the preset turns it on so the row takes
        // effect.
        QVERIFY(controls.checkBox(19)->isChecked());
    }
};

// QTEST_MAIN creates the application and runs the private slots in order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCompareWindow)
#include "tst_comparewindow.moc"
