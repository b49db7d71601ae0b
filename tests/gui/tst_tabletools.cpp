#include "RecordingPrompts.h"

#include "app/MainWindow.h"
#include "base/Clock.h"
#include "base/GbkText.h"
#include "base/ServerAddresses.h"
#include "online/RemoteConfig.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lumio;

namespace {

template <class T> T *child(const QWidget &w, const QString &name)
{
    T *found = w.findChild<T *>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

} // namespace

class TestTableTools : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::ScopedPrompts> m_prompts;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
        clock::setNow([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 30)); });
        m_prompts = std::make_unique<test::ScopedPrompts>();
    }

    void cleanup()
    {
        m_prompts.reset();
        clock::setNow({});
        setCurrentServerAddresses({});
        m_dir.reset();
    }

    void tablesShowTheirTexts()
    {
        MainWindow w;
        w.runCommand(QStringLiteral("趣味工具"));
        // Blood types start at B and B.
        auto *man = child<QComboBox>(w, QStringLiteral("组合框5"));
        QCOMPARE(man->currentText(), QStringLiteral("B"));
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("按钮3")), Qt::LeftButton);
        auto *match = child<QPlainTextEdit>(w, QStringLiteral("编辑框8"));
        QVERIFY(match->toPlainText().contains(QStringLiteral("有共同语言的朋友")));
        man->setCurrentText(QStringLiteral("AB"));
        child<QComboBox>(w, QStringLiteral("组合框6"))->setCurrentText(QStringLiteral("O"));
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("按钮3")), Qt::LeftButton);
        QVERIFY(match->toPlainText().startsWith(QStringLiteral("「男生」血型为「AB」,「女生」血型为「O」")));
        QVERIFY(match->toPlainText().contains(QStringLiteral("最佳事业型组合")));
        QCOMPARE(child<QLabel>(w, QStringLiteral("标签_子女血型"))->text(), QStringLiteral("子女可能的血型：A、B"));

        // Fortunes: the list is refilled on opening the fun tools; the last item shows the pig's text.
        auto *fortunes = child<QComboBox>(w, QStringLiteral("组合框12"));
        QCOMPARE(fortunes->count(), 12);
        fortunes->setCurrentIndex(11);
        QVERIFY(child<QPlainTextEdit>(w, QStringLiteral("编辑框12"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("属猪的人2012年总体运势")));
        // Refilling passes through index -1 without emptying the text box.
        w.runCommand(QStringLiteral("趣味工具"));
        QVERIFY(child<QPlainTextEdit>(w, QStringLiteral("编辑框12"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("属鼠的人2012年龙年总体运势")));

        // The auspicious days: the current year first, any year of the calendar through the year box.
        auto *days = child<QPlainTextEdit>(w, QStringLiteral("编辑框6"));
        auto *year = child<QSpinBox>(w, QStringLiteral("黄道吉日年份"));
        const int thisYear = lumio::clock::now().date().year();
        QCOMPARE(year->value(), thisYear);
        QVERIFY(days->toPlainText().startsWith(QString::number(thisYear) + QStringLiteral("年黄道吉日表")));
        year->setValue(2012);
        QVERIFY(days->toPlainText().startsWith(QStringLiteral("2012年黄道吉日表")));
        QVERIFY(days->toPlainText().contains(QStringLiteral("2012年01月05日 农历12月(小)12日 星期四 冲羊(己未)煞东")));
        year->setValue(2040);
        QVERIFY(days->toPlainText().startsWith(QStringLiteral("2040年黄道吉日表")));
        QVERIFY(days->toPlainText().count(QStringLiteral("\n2040年")) > 100);
        QVERIFY(child<QLabel>(w, QStringLiteral("透明标签26"))->text().contains(QStringLiteral("不是今年")));
        QVERIFY(child<QPlainTextEdit>(w, QStringLiteral("编辑框7"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("新年元旦[01/01]")));
        QVERIFY(
            child<QPlainTextEdit>(w, QStringLiteral("编辑框13"))->toPlainText().contains(QStringLiteral("1900 1901")));

        QVERIFY(w.runCommand(QStringLiteral("生日对应星座")));
        QCOMPARE(m_prompts->recorder.shown.last().title, QStringLiteral("生日对应星座"));
        QVERIFY(m_prompts->recorder.lastText().startsWith(QStringLiteral("白羊座 03月21日-04月19日")));

        if (qEnvironmentVariableIsSet("LUMIO_SHOTS")) {
            w.resize(1000, 700);
            w.show();
            auto *pages = child<QStackedWidget>(w, QStringLiteral("高级选择夹2"));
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
        w.runCommand(QStringLiteral("趣味工具"));
        auto *pages = child<QStackedWidget>(w, QStringLiteral("高级选择夹2"));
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

        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(m_prompts->recorder.shown.last().title, QStringLiteral("提示"));
        QCOMPARE(m_prompts->recorder.lastText(), QStringLiteral("已存在相同记录"));
        type(QStringLiteral("编辑框21"), QStringLiteral("31"));
        type(QStringLiteral("编辑框20"), QStringLiteral("2"));
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(m_prompts->recorder.lastText(), QStringLiteral("生日日期不正确"));
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("编辑框21"))->text(), QStringLiteral("31"));

        // A selected row fills the boxes with plain numbers and enables 修改 and 删除.
        list->selectRow(0);
        QVERIFY(change->isEnabled() && remove->isEnabled());
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("编辑框20"))->text(), QStringLiteral("4"));
        type(QStringLiteral("编辑框18"), QStringLiteral("大宝"));
        QTest::mouseClick(change, Qt::LeftButton);
        QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("大宝"));
        QFile file(w.folders().dataDirectory + QStringLiteral("Birthday.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), toGbk(QStringLiteral("大宝|2024年4月2日\r\n")));
        file.close();
        list->selectRow(0);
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
};

QTEST_MAIN(TestTableTools)
#include "tst_tabletools.moc"
