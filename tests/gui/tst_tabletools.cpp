/*
 * Drives the fun-tools pages of the main window through their controls' object names: blood-type
 * matching, the zodiac fortunes, the auspicious-day calendar with its year box, holidays,
 * constellation dates and the age calculator. Each test builds its own MainWindow under a fresh
 * WindowFixture, whose prompt recorder catches every message box and hands back any queued
 * answers. Texts are checked through the widgets, and the birthday list is also checked in the GBK
 * file it is saved to. Screenshots are taken only when LUMIO_SHOTS is set.
 */
#include "RecordingPrompts.h"
#include "WindowFixture.h"

#include "FindChild.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "base/Clock.h"
#include "base/GbkText.h"
#include "base/ServerAddresses.h"
#include "online/RemoteConfig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lumio;

class TestTableTools : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::WindowFixture> m_fixture;

private slots:
    // A new fixture for each test and its reset afterwards keep recorded prompts, queued answers
    // and saved files from carrying over between tests.
    void init() { m_fixture = std::make_unique<test::WindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void tablesShowTheirTexts()
    {
        MainWindow w;
        Application::start(w);
        w.runCommand(Command::FunTools);
        // Blood types start at B and B.
        auto *man = child<QComboBox>(w, QStringLiteral("组合框5"));
        QCOMPARE(man->currentText(), QStringLiteral("B"));
        // Clicking the match button fills the result box for the selected pair; the second click
        // after changing both combos must replace the text with the AB/O pairing.
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("按钮3")), Qt::LeftButton);
        auto *match = child<QPlainTextEdit>(w, QStringLiteral("编辑框8"));
        QVERIFY(match->toPlainText().contains(QStringLiteral("有共同语言的朋友")));
        man->setCurrentText(QStringLiteral("AB"));
        child<QComboBox>(w, QStringLiteral("组合框6"))->setCurrentText(QStringLiteral("O"));
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("按钮3")), Qt::LeftButton);
        QVERIFY(match->toPlainText().startsWith(QStringLiteral("「男生」血型为「AB」,「女生」血型为「O」")));
        QVERIFY(match->toPlainText().contains(QStringLiteral("最佳事业型组合")));
        // The children label follows the two blood types; for AB and O only A and B are listed.
        QCOMPARE(child<QLabel>(w, QStringLiteral("标签_子女血型"))->text(), QStringLiteral("子女可能的血型：A、B"));

        // Fortunes: the list is refilled on opening the fun tools; the last item shows the pig's text.
        auto *fortunes = child<QComboBox>(w, QStringLiteral("组合框12"));
        QCOMPARE(fortunes->count(), 12);
        // Index 11 is the last of the 12 entries and must show the pig's text.
        fortunes->setCurrentIndex(11);
        QVERIFY(child<QPlainTextEdit>(w, QStringLiteral("编辑框12"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("属猪的人2012年总体运势")));
        // Refilling passes through index -1 without emptying the text box.
        w.runCommand(Command::FunTools);
        QVERIFY(child<QPlainTextEdit>(w, QStringLiteral("编辑框12"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("属鼠的人2012年龙年总体运势")));

        // The auspicious days: the current year first, any year of the calendar through the year box.
        auto *days = child<QPlainTextEdit>(w, QStringLiteral("编辑框6"));
        auto *year = child<QSpinBox>(w, QStringLiteral("黄道吉日年份"));
        // The year box starts at the clock's current year, and the table heading follows it.
        const int thisYear = lumio::clock::now().date().year();
        QCOMPARE(year->value(), thisYear);
        QVERIFY(days->toPlainText().startsWith(QString::number(thisYear) + QStringLiteral("年黄道吉日表")));
        // Any year within the calendar rebuilds the table; more than 100 lines starting with the
        // year show a full year of days, not a heading alone.
        year->setValue(2012);
        QVERIFY(days->toPlainText().startsWith(QStringLiteral("2012年黄道吉日表")));
        QVERIFY(days->toPlainText().contains(QStringLiteral("2012年01月05日 农历12月(小)12日 星期四 冲羊(己未)煞东")));
        year->setValue(2040);
        QVERIFY(days->toPlainText().startsWith(QStringLiteral("2040年黄道吉日表")));
        QVERIFY(days->toPlainText().count(QStringLiteral("\n2040年")) > 100);
        // The calendar's first and last years.
        QCOMPARE(year->minimum(), 1880);
        QCOMPARE(year->maximum(), 2079);
        // Both ends of the spin box range, 1880 and 2079, must still produce full tables.
        for (int y : {1880, 2079}) {
            year->setValue(y);
            QVERIFY(days->toPlainText().count(QStringLiteral("\n") + QString::number(y) + QStringLiteral("年")) > 100);
        }
        // After a year other than the current one, the note label says so.
        QVERIFY(child<QLabel>(w, QStringLiteral("透明标签26"))->text().contains(QStringLiteral("不是今年")));
        QVERIFY(child<QPlainTextEdit>(w, QStringLiteral("编辑框7"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("新年元旦[01/01]")));
        QVERIFY(
            child<QPlainTextEdit>(w, QStringLiteral("编辑框13"))->toPlainText().contains(QStringLiteral("1900 1901")));

        // The constellation command shows its table as a prompt, which the recorder catches.
        QVERIFY(w.runCommand(Command::ConstellationDates));
        QCOMPARE(m_fixture->prompts->recorder.shown.last().title, QStringLiteral("生日对应星座"));
        QVERIFY(m_fixture->prompts->recorder.lastText().startsWith(QStringLiteral("白羊座 03月21日-04月19日")));

        if (qEnvironmentVariableIsSet("LUMIO_SHOTS")) {
            w.resize(1000, 700);
            w.show();
            auto *pages = child<QStackedWidget>(w, QStringLiteral("高级选择夹2"));
            // Screenshots of pages 0, 3, 5 and 6 of the stacked fun-tools pages.
            for (int page : {0, 3, 5, 6}) {
                pages->setCurrentIndex(page);
                QTest::qWait(100);
                w.grab().save(QStringLiteral(LUMIO_BINARY_DIR "/shot_tabletools_%1.png").arg(page));
            }
        }
    }

    void ageCalculatorKeepsTheBirthdayList()
    {
        MainWindow w;
        Application::start(w);
        w.runCommand(Command::FunTools);
        auto *pages = child<QStackedWidget>(w, QStringLiteral("高级选择夹2"));
        // Page 13 of the stacked widget is the age calculator.
        pages->setCurrentIndex(13);
        auto *name = child<QLineEdit>(w, QStringLiteral("编辑框18"));
        // Opened with the baby's surname and naming-time date.
        QCOMPARE(name->text(), w.surname());
        const BirthInfo birth = w.namingTimeBirth();
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("编辑框19"))->text(), birth.year);
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("编辑框21"))->text(), birth.day);

        auto *list = child<QTableView>(w, QStringLiteral("超级列表框_年龄"));
        auto *add = child<QPushButton>(w, QStringLiteral("按钮36"));
        auto *change = child<QPushButton>(w, QStringLiteral("按钮35"));
        auto *remove = child<QPushButton>(w, QStringLiteral("按钮37"));
        const auto type = [&w](const QString &box, const QString &text) { child<QLineEdit>(w, box)->setText(text); };
        // The four boxes take name, year, month and day; the first add gives one row whose columns
        // 2 to 5 show the same 45-day age in four forms, and with no row selected change and
        // delete stay disabled.
        type(QStringLiteral("编辑框18"), QStringLiteral("小宝"));
        type(QStringLiteral("编辑框19"), QStringLiteral("2024"));
        type(QStringLiteral("编辑框20"), QStringLiteral("4"));
        type(QStringLiteral("编辑框21"), QStringLiteral("2"));
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(list->model()->index(0, 2).data().toString(), QStringLiteral("0.1周岁"));
        QCOMPARE(list->model()->index(0, 3).data().toString(), QStringLiteral("1.5个月"));
        QCOMPARE(list->model()->index(0, 4).data().toString(), QStringLiteral("45天"));
        QCOMPARE(list->model()->index(0, 5).data().toString(), QStringLiteral("0岁1个月15天"));
        QVERIFY(!change->isEnabled() && !remove->isEnabled());

        // Adding the same record again is refused with a prompt and no second row.
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(m_fixture->prompts->recorder.shown.last().title, QStringLiteral("提示"));
        QCOMPARE(m_fixture->prompts->recorder.lastText(), QStringLiteral("已存在相同记录"));
        // An impossible day is refused and the boxes keep what was typed, so the user can correct
        // it.
        type(QStringLiteral("编辑框21"), QStringLiteral("31"));
        type(QStringLiteral("编辑框20"), QStringLiteral("2"));
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(m_fixture->prompts->recorder.lastText(), QStringLiteral("生日日期不正确"));
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("编辑框21"))->text(), QStringLiteral("31"));

        // A selected row fills the boxes with plain numbers and enables 修改 and 删除.
        list->selectRow(0);
        QVERIFY(change->isEnabled() && remove->isEnabled());
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("编辑框20"))->text(), QStringLiteral("4"));
        type(QStringLiteral("编辑框18"), QStringLiteral("大宝"));
        QTest::mouseClick(change, Qt::LeftButton);
        QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("大宝"));
        // Changing the name rewrites the birthday file at once: one GBK line per record, name and
        // date joined by '|' and ended by CRLF.
        QFile file(w.folders().dataDirectory + QStringLiteral("Birthday.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), toGbk(QStringLiteral("大宝|2024年4月2日\r\n")));
        file.close();
        list->selectRow(0);
        // Delete asks first; the queued yes lets it remove the row, which empties the list and
        // disables change again.
        m_fixture->prompts->recorder.answers << true;
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), 0);
        QVERIFY(!change->isEnabled());

        if (qEnvironmentVariableIsSet("LUMIO_SHOTS")) {
            type(QStringLiteral("编辑框18"), QStringLiteral("小宝"));
            type(QStringLiteral("编辑框19"), QStringLiteral("2024"));
            type(QStringLiteral("编辑框20"), QStringLiteral("4"));
            type(QStringLiteral("编辑框21"), QStringLiteral("2"));
            QTest::mouseClick(add, Qt::LeftButton);
            w.resize(1000, 700);
            w.show();
            QTest::qWait(100);
            w.grab().save(QStringLiteral(LUMIO_BINARY_DIR "/shot_tabletools_age.png"));
        }
    }

    // Faults of the age page as a user saw them: a cut year, the age column out of view, negative ages for a
    // birthday still to come, and a record deleted without asking.
    void agePageShowsWhatItHolds()
    {
        {
            // A larger desktop font still shows all four digits of the year inside the box's frame and margins.
            const QFont normal = QApplication::font();
            // The application font is doubled; the scope guard restores it when the block ends,
            // even when QVERIFY2 returns early, and because it is declared before big it runs only
            // after big is destroyed.
            QFont large = normal;
            large.setPointSizeF(normal.pointSizeF() * 2);
            QApplication::setFont(large);
            const auto restore = qScopeGuard([normal] { QApplication::setFont(normal); });
            MainWindow big;
            Application::start(big);
            big.show();
            big.showFunTool(13);
            QVERIFY(QTest::qWaitForWindowExposed(&big));
            auto *year = child<QLineEdit>(big, QStringLiteral("编辑框19"));
            year->setText(QStringLiteral("2026"));
            // The style's content rectangle of the year box, less 4 px of margin, must be at least
            // as wide as the text 2026 in the box's own font.
            QStyleOptionFrame option;
            option.initFrom(year);
            option.rect = QRect(QPoint(), year->size());
            option.lineWidth = year->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, year);
            const QRect text = year->style()->subElementRect(QStyle::SE_LineEditContents, &option, year);
            QVERIFY2(text.width() - 4 >= year->fontMetrics().horizontalAdvance(year->text()),
                     qPrintable(QStringLiteral("%1 px for the year").arg(text.width())));
        }
        MainWindow w;
        Application::start(w);
        w.show();
        w.runCommand(Command::FunTools);
        w.showFunTool(13);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *list = child<QTableView>(w, QStringLiteral("超级列表框_年龄"));
        auto *remove = child<QPushButton>(w, QStringLiteral("按钮37"));
        const auto type = [&w](const QString &box, const QString &text) { child<QLineEdit>(w, box)->setText(text); };

        // A birthday ten days ahead says so, and "年龄" is in view at the window's own size.
        type(QStringLiteral("编辑框18"), QStringLiteral("小宝"));
        type(QStringLiteral("编辑框19"), QStringLiteral("2024"));
        type(QStringLiteral("编辑框20"), QStringLiteral("5"));
        type(QStringLiteral("编辑框21"), QStringLiteral("27"));
        // A birthday ten days ahead shows a countdown in column 4, an empty column 3 and a marker
        // in column 2, not a negative age.
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("按钮36")), Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(list->model()->index(0, 4).data().toString(), QStringLiteral("还有10天出生"));
        QCOMPARE(list->model()->index(0, 3).data().toString(), QString());
        QCOMPARE(list->model()->index(0, 2).data().toString(), QStringLiteral("预产期"));
        QHeaderView *header = list->horizontalHeader();
        const QString age = list->model()->index(0, 5).data().toString();
        // The age column's start plus the width of its text must fit inside the viewport at the
        // window's own size.
        QVERIFY2(header->sectionViewportPosition(5) + list->fontMetrics().horizontalAdvance(age) <=
                     list->viewport()->width(),
                 qPrintable(QStringLiteral("年龄 at %1 of %2 px")
                                .arg(header->sectionViewportPosition(5))
                                .arg(list->viewport()->width())));

        // Dates past plausible bounds are questioned before they are kept; No keeps the boxes.
        auto &recorder = m_fixture->prompts->recorder;
        // 1879 and 2080 lie just outside the calendar's 1880 to 2079; each add must ask one
        // question naming the date, and with no answer queued the row count stays 1 and the year
        // box keeps the typed year.
        const struct
        {
            QString year, asked;
        } far[] = {{QStringLiteral("1879"), QStringLiteral("生日是1879年5月27日，算下来已经")},
                   {QStringLiteral("2080"), QStringLiteral("预产期是2080年5月27日，还有")}};
        for (const auto &f : far) {
            type(QStringLiteral("编辑框19"), f.year);
            recorder.shown.clear();
            QTest::mouseClick(child<QPushButton>(w, QStringLiteral("按钮36")), Qt::LeftButton);
            QCOMPARE(recorder.shown.size(), 1);
            QCOMPARE(recorder.shown.first().kind, QStringLiteral("question"));
            QVERIFY2(recorder.lastText().startsWith(f.asked) &&
                         recorder.lastText().endsWith(QStringLiteral("日期对吗？")),
                     qPrintable(recorder.lastText()));
            QCOMPARE(list->model()->rowCount(), 1);
            QCOMPARE(child<QLineEdit>(w, QStringLiteral("编辑框19"))->text(), f.year);
        }
        // A plausible date asks nothing; every age column shows its whole text.
        type(QStringLiteral("编辑框19"), QStringLiteral("2012"));
        recorder.shown.clear();
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("按钮36")), Qt::LeftButton);
        QVERIFY(recorder.shown.isEmpty());
        QCOMPARE(list->model()->rowCount(), 2);
        // Columns 2 to 4 of both rows must be at least 8 px wider than their text, so nothing is
        // cut off.
        for (int r = 0; r < 2; ++r) {
            for (int c = 2; c <= 4; ++c) {
                const QString text = list->model()->index(r, c).data().toString();
                QVERIFY2(header->sectionSize(c) >= list->fontMetrics().horizontalAdvance(text) + 8,
                         qPrintable(QStringLiteral("%1 in %2 px").arg(text).arg(header->sectionSize(c))));
            }
        }
        QVERIFY2(header->sectionViewportPosition(5) < list->viewport()->width(), "年龄 in view");
        if (qEnvironmentVariableIsSet("LUMIO_SHOTS"))
            w.grab().save(qEnvironmentVariable("LUMIO_SHOTS") + QStringLiteral("/age_columns.png"));
        // The second row is removed with a queued yes, leaving the ten-days-ahead record.
        list->selectRow(1);
        recorder.answers << true;
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), 1);

        // 删除 asks first; No keeps the record.
        list->selectRow(0);
        // No answer is queued this time, so the question is shown and the record named in it
        // stays; the next click with a queued yes removes it.
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(m_fixture->prompts->recorder.shown.last().kind, QStringLiteral("question"));
        QVERIFY(m_fixture->prompts->recorder.lastText().contains(QStringLiteral("小宝")));
        QCOMPARE(list->model()->rowCount(), 1);
        list->selectRow(0);
        m_fixture->prompts->recorder.answers << true;
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), 0);
    }
};

QTEST_MAIN(TestTableTools)
#include "tst_tabletools.moc"
