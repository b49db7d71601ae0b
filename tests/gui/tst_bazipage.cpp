#include "base/Clock.h"
#include "base/GbkText.h"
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

using namespace lumio;

namespace {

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

const QString kExample =
    QStringLiteral("公历：2008年9月10日15时(星期三)\n\n农历：戊子年八月十一日申时\n\n春节：2月7日\n\n"
                   "天运五行：火\n\n纳音：霹雳火 石榴木 桑怀木 石榴木\n\n八字：戊子 辛酉 癸丑 庚申\n\n"
                   "五行：土水 金金 水土 金金 (五行缺木火)\n\n生肖：鼠\n");

} // namespace

class TestBaziPage : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
        m_settings = std::make_unique<SettingsStore>(m_dir->filePath(QStringLiteral("Namorasoft.p")));
        clock::setNow([] { return QDateTime(QDate(2008, 9, 10), QTime(8, 30)); });
        setPrompts(&m_prompts);
        m_prompts.shown.clear();
        m_birth =
            BirthInfo{0, QStringLiteral("2008"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("未知")};
    }
    void cleanup()
    {
        setPrompts(nullptr);
        clock::setNow({});
    }

    void selectorsFillRestoreAndSave()
    {
        {
            BaziPage page(*m_settings, [this] { return m_birth; });
            // First start: today from the clock, hour 0, the naming-time source.
            QCOMPARE(combo(page, "组合框18")->count(), 61);
            QCOMPARE(combo(page, "组合框18")->currentText(), QStringLiteral("2008"));
            QCOMPARE(combo(page, "组合框21")->currentText(), QStringLiteral("9"));
            QCOMPARE(combo(page, "组合框22")->count(), 31);
            QCOMPARE(combo(page, "组合框22")->currentText(), QStringLiteral("10"));
            QCOMPARE(combo(page, "组合框23")->count(), 24);
            QCOMPARE(combo(page, "组合框23")->currentText(), QStringLiteral("0"));
            QVERIFY(radio(page, "单选框1")->isChecked());
            QVERIFY(!combo(page, "组合框18")->isEnabled());
            combo(page, "组合框23")->setCurrentIndex(15);
            page.saveSettings();
        }
        QCOMPARE(m_settings->read(QStringLiteral("组合框18.现行选中项")), QStringLiteral("38"));
        QCOMPARE(m_settings->read(QStringLiteral("组合框23.现行选中项")), QStringLiteral("15"));
        m_settings->writeIndex(QStringLiteral("组合框21.现行选中项"), 12); // outside the list
        BaziPage page(*m_settings, [this] { return m_birth; });
        QCOMPARE(combo(page, "组合框23")->currentText(), QStringLiteral("15"));
        QCOMPARE(combo(page, "组合框21")->currentIndex(), -1);
        // The radio buttons are not stored: every start uses the naming-time data.
        QVERIFY(radio(page, "单选框1")->isChecked());
    }

    void unknownHourThenManualSource()
    {
        BaziPage page(*m_settings, [this] { return m_birth; });
        page.analyse();
        QCOMPARE(edit(page)->toPlainText(), QStringLiteral("所选时间不存在"));
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("透明标签53"))->text(), QStringLiteral("2008年9月10日未知时"));
        QVERIFY(!QFile::exists(page.pageFolder() + QStringLiteral("生辰八字.htm")));

        combo(page, "组合框23")->setCurrentIndex(15);
        radio(page, "单选框2")->click();
        QVERIFY(combo(page, "组合框23")->isEnabled());
        QCOMPARE(edit(page)->toPlainText(), kExample);
        QCOMPARE(page.profile().hourBranch, QStringLiteral("申时"));
        QFile printable(page.pageFolder() + QStringLiteral("生辰八字.htm"));
        QVERIFY(printable.open(QIODevice::ReadOnly));
        QVERIFY(fromGbk(printable.readAll()).contains(QStringLiteral("八字：戊子 辛酉 癸丑 庚申<br>")));

        // A selector change of the manual source runs the analysis again.
        combo(page, "组合框23")->setCurrentIndex(20);
        QVERIFY(edit(page)->toPlainText().contains(QStringLiteral("农历：戊子年八月十一日戌时\n")));

        // Back to the naming-time source: failure again, the selectors disabled but keeping their values,
        // the profile of the last success kept.
        radio(page, "单选框1")->click();
        QCOMPARE(edit(page)->toPlainText(), QStringLiteral("所选时间不存在"));
        QVERIFY(!combo(page, "组合框23")->isEnabled());
        QCOMPARE(combo(page, "组合框23")->currentText(), QStringLiteral("20"));
        QCOMPARE(page.profile().hour, QStringLiteral("未知"));
        QCOMPARE(page.profile().hourPillar, QStringLiteral("壬戌"));

        // The failure is shown in the text box, never in a message box.
        QVERIFY2(m_prompts.shown.isEmpty(), qPrintable(m_prompts.shown.join(u'\n')));
    }

    void namingTimeSourceIsReadEachRun()
    {
        BaziPage page(*m_settings, [this] { return m_birth; });
        m_birth.hour = QStringLiteral("15");
        m_birth.kind = 2; // an unknown kind does not blank the date
        page.analyse();
        QCOMPARE(edit(page)->toPlainText(), kExample);
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("透明标签53"))->text(), QStringLiteral("2008年9月10日15时"));
        m_birth.day = QStringLiteral("31");
        m_birth.month = QStringLiteral("4");
        page.analyse();
        QCOMPARE(edit(page)->toPlainText(), QStringLiteral("所选时间不存在"));
    }

    void nayinButton()
    {
        BaziPage page(*m_settings, [this] { return m_birth; });
        QSignalSpy spy(&page, &BaziPage::openPage);
        page.analyse(); // fails on the unknown hour
        button(page, "按钮26")->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toString(), QStringLiteral("甲子纳音"));
        const QString path = spy[0][1].toString();
        QCOMPARE(path, page.pageFolder() + QStringLiteral("jzny.htm"));
        QCOMPARE(readGbk(path).count(QStringLiteral("<td width=\"173\" bgcolor=\"#FFF0FF\"></td>")), 4);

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

    void onlineToolButtons()
    {
        BaziPage page(*m_settings, [this] { return m_birth; });
        QSignalSpy spy(&page, &BaziPage::onlineToolRequested);
        button(page, "星座密码")->click();
        button(page, "历史上的今天")->click();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy[1][0].toString(), QStringLiteral("历史上的今天"));
    }

private:
    static QComboBox *combo(BaziPage &page, const char *name)
    {
        auto *box = page.findChild<QComboBox *>(QString::fromUtf8(name));
        Q_ASSERT(box);
        return box;
    }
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
    static QString readGbk(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? fromGbk(f.readAll()) : QString();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    RecordingPrompts m_prompts;
    BirthInfo m_birth;
};

QTEST_MAIN(TestBaziPage)
#include "tst_bazipage.moc"
