// The online tools end to end: requests as the client builds them, the bundled server's answers through the real
// HTTP client on a loopback port, the cut-out results, and the command line.
#include "base/Clock.h"
#include "base/GbkText.h"
#include "base/ServerAddresses.h"
#include "calendar/CalendarService.h"
#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"
#include "online/OnlineTools.h"
#include "tools/ToolAnswers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

using namespace lumio;

namespace {

// The bundled content directory of the source tree; the tests below check the pages and answers
// its handler produces.
QString bundledTree()
{
    return QStringLiteral(LUMIO_SOURCE_DIR "/content");
}

} // namespace

// Serves the bundled content plus the online tool endpoints from one handler. get and post call
// that handler directly to check statuses without the network, while page, sendOnlineRequest and
// the command line reach it over HTTP.
class OnlineToolsTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<ContentHandler> m_handler;
    EmbeddedContentServer m_server;

    // Calls the handler in this process, so a test sees the status and body the server would send.
    ContentResponse get(const QByteArray &target) { return m_handler->handle(ContentRequest{"GET", target, {}, {}}); }
    ContentResponse post(const QByteArray &path, const QByteArray &body)
    {
        return m_handler->handle(ContentRequest{"POST", path, {}, body});
    }
    // Keeps / ? = & unescaped so the query keeps its structure; the answer is decoded from GBK,
    // and a failed fetch gives empty bytes and therefore empty text.
    QString page(const QString &path)
    {
        // As a browser sends it: the path percent-encoded as UTF-8.
        return fromGbk(
            OnlineQuery::getPage(contentAddress(QString::fromLatin1(QUrl::toPercentEncoding(path, "/?=&")))));
    }
    // Waits up to 30 s and parses standard output as one JSON object; output that is not JSON
    // gives an empty object.
    static QJsonObject runCli(const QStringList &args, int *exitCode)
    {
        QProcess p;
        p.start(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli"), args);
        p.waitForFinished(30000);
        *exitCode = p.exitCode();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

private slots:
    // All four server addresses point at the one embedded server, so every tool request and
    // contentAddress call reaches this handler.
    void initTestCase()
    {
        m_handler = std::make_shared<ContentHandler>(bundledTree());
        addOnlineToolEndpoints(*m_handler);
        QVERIFY(m_server.start(m_handler));
        const QString base = m_server.baseUrl();
        setCurrentServerAddresses({base, base, base, base});
    }

    // Runs after every test and drops any fixed clock, so a date set by one test never affects
    // another.
    void cleanup() { clock::setNow({}); }

    // The word comes from the last four digits, as the rows show: 1234 gives 34, 0012 gives 12,
    // and both 8000 and 0080 give 81. 4 to 15 digits are accepted, "+" only at the start, and
    // spaces and dashes are ignored.
    void phoneNumbers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("word"); // 0: refused
        QTest::newRow("8000 is 81") << u"138 0013 8000"_qs << 81;
        QTest::newRow("1234 is 34") << u"139 0013 1234"_qs << 34;
        QTest::newRow("plus, dashes") << u"+86 139-0013-1234"_qs << 34;
        QTest::newRow("four digits") << u"0080"_qs << 81;
        QTest::newRow("too short") << u"123"_qs << 0;
        QTest::newRow("fifteen digits") << u"+86 138 0013 8000 12"_qs << 12;
        QTest::newRow("sixteen digits") << u"+86 138 0013 8000 123"_qs << 0;
        QTest::newRow("200 digits") << QString(200, u'8') << 0;
        QTest::newRow("letter") << u"1380013800a"_qs << 0;
        QTest::newRow("plus inside") << u"138+0013"_qs << 0;
        QTest::newRow("blank") << u"   "_qs << 0;
    }
    void phoneNumbers()
    {
        QFETCH(QString, number);
        QFETCH(int, word);
        // A refused number is an empty optional, compared here as 0.
        QCOMPARE(phoneLuckNumber(number).value_or(0), word);
        if (word == 0)
            return;
        // Only accepted words are sent; the answer text must use line breaks where the page had
        // <br>.
        const QString text = phoneAnswerText(sendOnlineRequest(phoneRequest(word)));
        QVERIFY2(text.contains(QStringLiteral("吉凶：")) && text.contains(QStringLiteral("\r\n")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("<br>"), Qt::CaseInsensitive));
    }

    void phoneServerRefusesBadWords()
    {
        // 0 and 82 lie just outside the words accepted above (81 is the largest row), and "1e1" is
        // not read as a number.
        for (const QByteArray &word : QByteArrayList{"0", "82", "abc", "", "1e1"})
            QCOMPARE(get("/yuce/getshouji.asp?word=" + word).status, 400);
        // A request without word is refused the same way.
        QCOMPARE(get("/yuce/getshouji.asp").status, 400);
    }

    void omenRequestsAndReadings()
    {
        // The side goes into fx as percent-encoded GBK and the period into stime; Face has no
        // side, so fx is left out entirely.
        QCOMPARE(omenRequest(Omen::Eye, 3, QStringLiteral("右")).body, u"act=ok&fx=%D3%D2&stime=3"_qs);
        QCOMPARE(omenRequest(Omen::Ear, 1, QStringLiteral("左")).body, u"act=ok&fx=%D7%F3&stime=1"_qs);
        QCOMPARE(omenRequest(Omen::Face, 12, {}).body, u"act=ok&stime=12"_qs);
        QCOMPARE(omenPeriods().size(), 12);
        // Twelve periods, the last one spanning 23 to 01.
        QCOMPARE(omenPeriods().last(), u"23-01[子时]"_qs);
        const Omen all[] = {Omen::Face, Omen::Heart, Omen::Eye, Omen::Ear};
        // Every omen and every one of the 12 periods must give a non-empty reading with its
        // disclaimer; for omens with a side, left and right must differ.
        for (Omen omen : all) {
            for (int t = 1; t <= 12; ++t) {
                const QString left = omenAnswerText(sendOnlineRequest(omenRequest(omen, t, QStringLiteral("左"))));
                QVERIFY2(!left.isEmpty() && left.contains(QStringLiteral("仅供娱乐")), qPrintable(omenPath(omen)));
                if (omenHasSide(omen))
                    QVERIFY(left != omenAnswerText(sendOnlineRequest(omenRequest(omen, t, QStringLiteral("右")))));
            }
        }
        // Period 13, a missing period, a side other than left or right and a missing side on a
        // sided path are all refused with 400.
        QCOMPARE(post("/yuce/myyc.asp", "act=ok&stime=13").status, 400);
        QCOMPARE(post("/yuce/myyc.asp", "act=ok").status, 400);
        QCOMPARE(post("/yuce/ytyc.asp", "act=ok&fx=%C9%CF&stime=2").status, 400); // 上
        QCOMPARE(post("/yuce/ytyc.asp", "act=ok&stime=2").status, 400);
    }

    void genderRhyme()
    {
        // A name holding 年 and 名 stays one field.
        const OnlineRequest r =
            genderRequest(QStringLiteral("年"), QStringLiteral("名"), QStringLiteral("30"), QStringLiteral("5"));
        // Surname and given name are joined into the single mqname field, followed by the age in
        // nn and the month in yue.
        QCOMPARE(r.body, u"act=ok&cs=1&mqname=%C4%EA%C3%FB&nn=30&yue=5"_qs);
        // 49 + 5 - 30 + 19 = 43: odd, a boy; month 4 gives 42: a girl.
        QVERIFY(genderMessage(sendOnlineRequest(r)).startsWith(QStringLiteral("恭喜,您的宝贝可能是位公子")));
        const QString girl = genderMessage(sendOnlineRequest(
            genderRequest(QStringLiteral("李"), QStringLiteral("梅"), QStringLiteral("30"), QStringLiteral("4"))));
        QVERIFY(girl.startsWith(QStringLiteral("恭喜,您的宝贝可能是位千金")));
        QVERIFY(girl.contains(QStringLiteral("民间“七七四十九”口诀")));
        // An empty answer gives an empty message rather than a guess.
        QVERIFY(genderMessage({}).isEmpty());
        // A non-numeric age and month 13 are both refused.
        QCOMPARE(post("/yuce/snsn.asp", "act=ok&cs=1&mqname=a&nn=x&yue=5").status, 400);
        QCOMPARE(post("/yuce/snsn.asp", "act=ok&cs=1&mqname=a&nn=30&yue=13").status, 400);
    }

    void analyses()
    {
        const QString form = personForm(QStringLiteral("王"), QStringLiteral("小明"), QStringLiteral("男"),
                                        QStringLiteral("2008"), QStringLiteral("9"), QStringLiteral("10"));
        // Each value is GBK percent-encoded: surname, given name and sex lead the form.
        QVERIFY(form.startsWith(QStringLiteral("txtMFirstName=%CD%F5&txtMLastName=%D0%A1%C3%F7&sex1=%C4%D0")));
        const Analysis kinds[] = {Analysis::Person, Analysis::Career, Analysis::Other};
        // Each kind posts the same form to each of its paths, and analysisPage joins the answers;
        // one product marker per path shows that every answer was used.
        for (Analysis kind : kinds) {
            QList<QByteArray> answers;
            for (const QString &path : analysisPaths(kind))
                answers << sendOnlineRequest({"POST", OnlineServer::Analysis, path, form});
            const auto page = analysisPage(kind, answers);
            QVERIFY2(page, qPrintable(analysisName(kind)));
            QVERIFY(page->startsWith(QStringLiteral("<title>分析结果</title>您用“王小明”测得")));
            QCOMPARE(page->count(QStringLiteral("Lumio 提供---->")), analysisPaths(kind).size());
            if (kind == Analysis::Person) {
                // The grids of the name score: 王小明 is 5, 7, 11, 15, 9 and scores 91.
                QVERIFY(page->contains(QStringLiteral("天格5")) && page->contains(QStringLiteral("外格9")));
                QVERIFY(page->contains(QStringLiteral("评分：91分")));
                // The cut-out page must not carry the explain class.
                QVERIFY(!page->contains(QStringLiteral("class=\"explain\"")));
            } else {
                // A birthday of 10 September falls under 处女座.
                QVERIFY(page->contains(QStringLiteral("处女座")));
                QVERIFY(page->contains(QStringLiteral("的结果为：<br>")));
            }
        }
        // 29 February 2009 does not exist; the career page is still built and carries
        // missingDateText().
        const QString impossible = personForm(QStringLiteral("王"), QStringLiteral("小明"), QStringLiteral("男"),
                                              QStringLiteral("2009"), QStringLiteral("2"), QStringLiteral("29"));
        const auto page = analysisPage(
            Analysis::Career,
            {sendOnlineRequest({"POST", OnlineServer::Analysis, QStringLiteral("/AstroCarrer.html"), impossible})});
        QVERIFY(page && page->contains(missingDateText()));
    }

    void analysisWithoutResultIsNoAnswer()
    {
        // An empty answer and a page without the result phrase both give no page at all.
        QVERIFY(!analysisPage(Analysis::Career, {QByteArray()}));
        QVERIFY(!analysisPage(Analysis::Career, {toGbk(QStringLiteral("<html>服务器维护中</html>"))}));
        QVERIFY(!analysisPage(Analysis::Other, {toGbk(QStringLiteral("您用a测得b说明下第五部分"))})); // four missing
        // From "您用" to before "说明下第五部分" is kept; the image tag and the whole link with its text
        // are dropped, the product link becomes the marker, and <br> is added after "的结果为：".
        const auto cut = analysisPage(
            Analysis::Career, {toGbk(QStringLiteral("x您用A测得<img src=\"p.gif\">B的结果为：C<a href=\"q\">link</a>") +
                                     analysisProductLink() + QStringLiteral("说明下第五部分y"))});
        QCOMPARE(cut.value_or(QString()), u"<title>分析结果</title>您用A测得B的结果为：<br>CLumio 提供---->"_qs);
    }

    void analysisPageIsPrivate()
    {
        const QString path = analysisPagePath();
        // The page must not be written directly into the shared temporary directory.
        QVERIFY(QFileInfo(path).absolutePath() != QDir::tempPath());
        QVERIFY(writeAnalysisPage(QStringLiteral("<title>分析结果</title>甲")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(fromGbk(f.readAll()).endsWith(QStringLiteral("<title>分析结果</title>甲")));
        const auto perms = QFileInfo(QFileInfo(path).absolutePath()).permissions();
        // The page's directory must not be readable by group or others, nor writable by others.
        QVERIFY(!(perms & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup)));
    }

    void horoscopesFollowTheServersDate()
    {
        // 19 April 2024: the Sun enters 金牛座 that evening (China time) and the new moon was on 9 April.
        clock::setNow([] { return QDateTime(QDate(2024, 4, 19), QTime(9, 0)); });
        // 19 April is still sign 1, whose page names 白羊座, since the change happens that evening.
        QCOMPARE(CalendarService::constellationNumber(4, 19), 1);
        // Sign 1 with view 1 is the page astro11.htm.
        QVERIFY(horoscopePath(1, 1).endsWith(QStringLiteral("/astro11.htm")));
        const QString today = page(horoscopePath(1, 1));
        QVERIFY2(today.contains(QStringLiteral("白羊座今日运势")) && today.contains(QStringLiteral("2024年4月19日")),
                 qPrintable(today));
        QVERIFY(today.contains(QStringLiteral("仅供娱乐")));
        // View 2 is the next day: 20 April.
        QVERIFY(page(horoscopePath(1, 2)).contains(QStringLiteral("2024年4月20日")));
        QCOMPARE(page(horoscopePath(12, 3)).count(QStringLiteral("<tr>")), 7);
        // View 4 of sign 2 is the month page that lists the Sun's entry and the new moon.
        const QString month = page(horoscopePath(2, 4));
        QVERIFY2(month.contains(QStringLiteral("太阳于4月19日进入金牛座")), qPrintable(month));
        QVERIFY(month.contains(QStringLiteral("新月：4月9日")));
        // A clock far past the tables still gives a page, and it names 2079, the last year the
        // month endpoint accepts.
        clock::setNow([] { return QDateTime(QDate(2090, 1, 1), QTime(9, 0)); });
        QVERIFY(page(horoscopePath(1, 1)).contains(QStringLiteral("2079")));
    }

    void constellationPages()
    {
        const QString virgo = page(constellationQueryPath(6));
        QVERIFY(virgo.contains(QStringLiteral("室女座")) && virgo.contains(QStringLiteral("8月23日-9月22日")));
        // Each page also names the sign's alternative name.
        QVERIFY(page(contentPath(QStringLiteral("/xzmm/射手座.htm"))).contains(QStringLiteral("人马座")));
        QVERIFY(page(contentPath(QStringLiteral("/xzmm/天蝎座.htm"))).contains(QStringLiteral("蛇夫座")));
        QVERIFY(page(contentPath(QStringLiteral("/xzmm/水瓶座.htm"))).contains(QStringLiteral("宝瓶座")));
    }

    void birthdayAndZodiacPages()
    {
        clock::setNow([] { return QDateTime(QDate(2025, 6, 1), QTime(9, 0)); });
        // With the clock in 2025, a non-leap year, the page for 2-29 says that year has no such
        // day.
        QVERIFY(page(contentPath(QStringLiteral("/srmm/2-29.htm"))).contains(QStringLiteral("2025年没有这一天")));
        const QString national = page(contentPath(QStringLiteral("/srmm/10-1.htm")));
        // 1 October is day 31+28+31+30+31+30+31+31+30 + 1 = 274 of 2025.
        QVERIFY(national.contains(QStringLiteral("国庆节")) && national.contains(QStringLiteral("第274天")));
        QVERIFY(national.contains(QStringLiteral("得2。"))); // 1 + 0 + 1
        // The same pages answer directly under the prefixed path: 12-31 exists, and 2-30 is 404.
        QCOMPARE(get(QByteArray("/P20111229/srmm/12-31.htm")).status, 200);
        QCOMPARE(get(QByteArray("/P20111229/srmm/2-30.htm")).status, 404);
        // 2024 is a 龙 year from 10 February (Spring Festival); 立春 fell on 4 February.
        const QString dragon = page(contentPath(QStringLiteral("/sxmm/龙.htm")));
        QVERIFY2(dragon.contains(QStringLiteral("<tr><td>2024</td><td>甲辰</td><td>2月10日</td><td>2月4日")),
                 qPrintable(dragon.left(2000)));
        // The page also lists the sign that clashes with 龙.
        QVERIFY(dragon.contains(QStringLiteral("六冲：狗（戌）")));
    }

    // The day's almanac in the server's year, in Chinese, from the program's own calendar.
    void todayInHistory_data()
    {
        QTest::addColumn<QDate>("now");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("spring festival 2026")
            << QDate(2026, 12, 13) << QStringLiteral("2月17日")
            << QStringList{QStringLiteral("2026年2月17日，星期二"), QStringLiteral("农历正月初一"),
                           QStringLiteral("春节：农历新年"), QStringLiteral("丙午年（属马")};
        QTest::newRow("eve 2026") << QDate(2026, 1, 1) << QStringLiteral("2月16日")
                                  << QStringList{QStringLiteral("除夕：")};
        QTest::newRow("qingming 2024") << QDate(2024, 7, 1) << QStringLiteral("4月4日")
                                       << QStringList{QStringLiteral("今天交清明节气"), QStringLiteral("清明节：")};
        // 20 July is 20 - 6 = 14 days after the term's day of 6 July.
        QTest::newRow("inside a term") << QDate(2024, 7, 1) << QStringLiteral("7月20日")
                                       << QStringList{QStringLiteral("今天处在小暑节气（7月6日交节）之后第14天")};
        // The day after the term's own day is its first day.
        QTest::newRow("first day after a term")
            << QDate(2024, 7, 1) << QStringLiteral("7月7日")
            << QStringList{QStringLiteral("今天处在小暑节气（7月6日交节）之后第1天")};
        // 2025 is not a leap year, so the page says so and points to 2028.
        QTest::newRow("no leap day") << QDate(2025, 3, 1) << QStringLiteral("2月29日")
                                     << QStringList{QStringLiteral("2025年不是闰年"), QStringLiteral("2028年")};
    }
    void todayInHistory()
    {
        QFETCH(QDate, now);
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        clock::setNow([now] { return QDateTime(now, QTime(9, 0)); });
        // The same key is sent as UTF-8 and as GBK percent-encoding; both must give the same text.
        const QByteArray utf8 = "/today/index.asp?key=" + QUrl::toPercentEncoding(key);
        const QByteArray gbk = "/today/index.asp?key=" + toGbk(key).toPercentEncoding();
        for (const QByteArray &target : {utf8, gbk}) {
            const ContentResponse r = get(target);
            QCOMPARE(r.status, 200);
            const QString text = fromGbk(r.body);
            for (const QString &e : expected)
                QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" not in ") + text));
            QVERIFY(text.contains(QStringLiteral("不是完整的历史大事记")));
            // Chinese for a Chinese parent: no English sentence anywhere on the page.
            const QString visible = QString(text).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
            QVERIFY2(!visible.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,} [A-Za-z]{3,}"))),
                     qPrintable(visible));
        }
    }

    void todayBadKeys()
    {
        // An unknown key gives 404, and the key is shown with its markup escaped, not rendered.
        const ContentResponse bad = get("/today/index.asp?key=" + QUrl::toPercentEncoding(u"<b>13月1日"_qs));
        QCOMPARE(bad.status, 404);
        QVERIFY(fromGbk(bad.body).contains(QStringLiteral("&lt;b&gt;13月1日")));
        QCOMPARE(get("/today/index.asp?key=" + QUrl::toPercentEncoding(u"2月30日"_qs)).status, 404);
        // A missing key is also 404.
        QCOMPARE(get("/today/index.asp").status, 404);
    }

    void perpetualCalendarMonth()
    {
        // February 2024 has 29 days, so index 9 is 10 February and index 3 is 4 February.
        const ContentResponse r = get("/wnl2/month.asp?y=2024&m=2");
        QCOMPARE(r.status, 200);
        const QJsonArray days = QJsonDocument::fromJson(r.body).object().value(QStringLiteral("days")).toArray();
        QCOMPARE(days.size(), 29);
        const QJsonObject spring = days.at(9).toObject();
        QCOMPARE(spring.value(QStringLiteral("date")).toString(), u"2024-02-10"_qs);
        QCOMPARE(spring.value(QStringLiteral("lunarMonth")).toString(), u"正月"_qs);
        QCOMPARE(spring.value(QStringLiteral("lunarDay")).toString(), u"初一"_qs);
        QVERIFY(spring.value(QStringLiteral("festivals")).toArray().contains(u"春节"_qs));
        QCOMPARE(spring.value(QStringLiteral("dayPillar")).toString(), u"甲辰"_qs);
        QCOMPARE(days.at(3).toObject().value(QStringLiteral("term")).toString(), u"立春"_qs);
        // Years outside 1880 to 2079, month 13, a missing month and a non-numeric year are all
        // refused with 400.
        for (const QByteArray &q : QByteArrayList{"y=1879&m=12", "y=2080&m=1", "y=2024&m=13", "y=2024", "y=x&m=1"})
            QCOMPARE(get("/wnl2/month.asp?" + q).status, 400);
        // The whole range of the calendar tables answers, to its first and last day.
        const auto monthDays = [this](const QByteArray &q) {
            const ContentResponse m = get("/wnl2/month.asp?" + q);
            return m.status == 200 ? QJsonDocument::fromJson(m.body).object().value(QStringLiteral("days")).toArray()
                                   : QJsonArray();
        };
        const QJsonObject first = monthDays("y=1880&m=1").at(0).toObject();
        QCOMPARE(first.value(QStringLiteral("lunarDay")).toString(), u"二十"_qs);
        QCOMPARE(first.value(QStringLiteral("dayPillar")).toString(), u"己丑"_qs);
        // Index 30 is 31 December 2079, the last day the tables cover.
        QCOMPARE(monthDays("y=2079&m=12").at(30).toObject().value(QStringLiteral("lunarDay")).toString(), u"初九"_qs);
        // 1901 is not a leap year, so February has 28 days.
        QCOMPARE(monthDays("y=1901&m=2").size(), 28);
        QCOMPARE(get("/wnl2/index.html").status, 200);
        // The calendar page contains no "://", so it links to no other host.
        QVERIFY(!get("/wnl2/index.html").body.contains("://")); // no other host
    }

    void dictionaryCaptionTellsTheTruth()
    {
        // 252 characters of the standard list have no page: the caption must not claim them all.
        QCOMPARE(dictionaryCaption(20957), u"汉字字典(收录20957个汉字,英文释义)"_qs);
        QCOMPARE(get("/P20111229/html/index.htm").status, 200);
    }

    // Without a year the command line lists this year's auspicious days, as the window does.
    void auspiciousDaysDefaultToThisYear()
    {
        // Runs the command with "fixed-text" before its arguments and returns its raw output.
        const auto run = [](const QStringList &args) {
            QProcess p;
            p.start(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli"), QStringList{u"fixed-text"_qs} + args);
            p.waitForFinished(30000);
            return p.readAllStandardOutput();
        };
        // The child process uses the real date, so the year is taken from QDate::currentDate, not
        // from the test's clock.
        const QString year = QString::number(QDate::currentDate().year());
        const QByteArray plain = run({u"auspicious-days"_qs});
        QVERIFY(!plain.isEmpty());
        QCOMPARE(plain, run({u"auspicious-days"_qs, year}));
        // A different year must list different days, so equal output above does not come from
        // ignoring the year.
        QVERIFY(plain != run({u"auspicious-days"_qs, u"2012"_qs}));
    }

    // Exit codes: 0 for an answer, 1 for refused input or a failed connection with a JSON error,
    // and 2 for an unknown omen name.
    void commandLine()
    {
        QVERIFY2(QFile::exists(QStringLiteral(LUMIO_BINARY_DIR "/bin/lumio-cli")), "lumio-cli not built");
        const QString server = m_server.baseUrl();
        int code = -1;
        QJsonObject o = runCli({u"online"_qs, u"phone"_qs, u"138 0013 8000"_qs, u"--server"_qs, server}, &code);
        QCOMPARE(code, 0);
        const QJsonObject request = o.value(QStringLiteral("request")).toObject();
        QCOMPARE(request.value(QStringLiteral("method")).toString(), u"GET"_qs);
        // "138 0013 8000" becomes word 81, as in phoneNumbers.
        QCOMPARE(request.value(QStringLiteral("path")).toString(), u"/yuce/getshouji.asp?word=81"_qs);
        QCOMPARE(o.value(QStringLiteral("caption")).toString(), u"138 0013 8000查询结果"_qs);
        o = runCli({u"online"_qs, u"phone"_qs, u"12-3"_qs, u"--server"_qs, server}, &code);
        QCOMPARE(code, 1);
        QCOMPARE(o.value(QStringLiteral("error")).toString(), u"请输入正确的手机号码"_qs);
        o = runCli({u"online"_qs, u"omen"_qs, u"eye"_qs, u"3"_qs, u"右"_qs, u"--server"_qs, server}, &code);
        QCOMPARE(code, 0);
        QCOMPARE(o.value(QStringLiteral("request")).toObject().value(QStringLiteral("body")).toString(),
                 u"act=ok&fx=%D3%D2&stime=3"_qs);
        QCOMPARE(o.value(QStringLiteral("caption")).toString(), u"预测结果"_qs);
        // 31 April does not exist, so the horoscope is refused.
        o = runCli({u"online"_qs, u"horoscope"_qs, u"4"_qs, u"31"_qs, u"1"_qs, u"--server"_qs, server}, &code);
        QCOMPARE(code, 1);
        QCOMPARE(o.value(QStringLiteral("error")).toString(), u"所选日期不存在"_qs);
        // Nothing is expected to listen on port 1, so the analysis reports connectionFailedText().
        o = runCli({u"online"_qs, u"analysis"_qs, u"person"_qs, u"王"_qs, u"小明"_qs, u"男"_qs, u"2008"_qs, u"9"_qs,
                    u"10"_qs, u"--server"_qs, u"http://127.0.0.1:1"_qs},
                   &code);
        QCOMPARE(code, 1);
        QCOMPARE(o.value(QStringLiteral("error")).toString(), connectionFailedText());
        runCli({u"online"_qs, u"omen"_qs, u"nose"_qs, u"3"_qs}, &code);
        QCOMPARE(code, 2);
        o = runCli({u"constellation"_qs, u"2"_qs, u"29"_qs}, &code);
        QCOMPARE(o.value(QStringLiteral("name")).toString(), u"双鱼座"_qs);
        QCOMPARE(o.value(QStringLiteral("number")).toInt(), 12);
        // Days the month does not have are errors, not nameless signs.
        for (const auto &[month, day] : {std::pair{u"4"_qs, u"31"_qs}, std::pair{u"2"_qs, u"30"_qs}}) {
            o = runCli({u"constellation"_qs, month, day}, &code);
            QCOMPARE(code, 1);
            QCOMPARE(o.value(QStringLiteral("error")).toString(), u"所选日期不存在"_qs);
            QVERIFY(!o.contains(QStringLiteral("name")));
        }
        // The character's page is under the html3 directory of the dictionary.
        o = runCli({u"dict"_qs, u"羋"_qs}, &code);
        QVERIFY(o.value(QStringLiteral("page")).toString().startsWith(QStringLiteral("/P20111229/html3/")));
        QCOMPARE(runCli({u"dict"_qs, u"a"_qs}, &code).value(QStringLiteral("error")).toString(),
                 u"对不起,未找到此字"_qs);
    }
};

// Runs the slots under a core application without a GUI.
QTEST_GUILESS_MAIN(OnlineToolsTest)
#include "tst_onlinetools.moc"
