/*
 * Tests the HTTP client helpers of OnlineQuery against two kinds of server: an embedded content
 * server serving a temporary tree, and a raw-socket server that answers every connection in one
 * wrong way. initTestCase writes a GBK page and a GBK ver/ver.txt into the temporary tree. It adds
 * echo and status endpoints, starts the server and sets the client's global limits: 2 s timeouts
 * and a 256 KiB answer cap, which later tests depend on. m_echoCalls counts hits on the echo
 * endpoint, so a test can prove that a request did or did not reach the shared server.
 */
#include "LoopbackSockets.h"

#include "base/GbkText.h"
#include "base/ServerAddresses.h"
#include "base/SettingsStore.h"
#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"
#include "online/RemoteConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace lumio;
using namespace lumio::testing;
using namespace std::chrono_literals;

namespace {

// A server that answers every connection in one wrong way.
class MisbehavingServer
{
public:
    // Each mode is one wrong answer; misbehavingServers_data expects Reset and Silent to be
    // reported as ServerUnreachable and every other mode as ServerError.
    enum Mode { Garbage, Truncated, Endless, HugeDeclared, ServerError, Reset, Silent };

    explicit MisbehavingServer(Mode mode)
        : m_mode(mode)
    {
        // m_listen and m_port are set before the thread starts, so run() and url() both see them
        // once the constructor returns.
        m_listen = listenLoopback(&m_port);
        m_thread = std::thread([this] { run(); });
    }
    ~MisbehavingServer()
    {
        // Setting the flag lets run() and the Endless and Silent loops end at their next 20 ms
        // poll; join then waits for the connection being answered to finish.
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/page.htm").arg(m_port); }
    int connections() const { return m_connections; }

private:
    // Serves connections one at a time on the helper thread, so a second request waits until the
    // first has been answered and closed.
    void run()
    {
        pollfd p{m_listen, POLLIN, 0};
        while (!m_stop) {
            // The short poll timeout is what lets the loop notice m_stop instead of blocking in
            // accept.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            // Counted at accept, before any answer, so connections() counts every request that
            // arrived, even one that is only reset or ignored.
            ++m_connections;
            readRequest(fd);
            answer(fd);
            ::close(fd);
        }
    }

    // Reads only until the blank line that ends the headers, or until 2 s pass with no data, or
    // until the peer closes; the bytes are discarded and any body is left unread.
    static void readRequest(int fd)
    {
        QByteArray head;
        char buf[1024];
        pollfd p{fd, POLLIN, 0};
        while (!head.contains("\r\n\r\n") && ::poll(&p, 1, 2000) > 0) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            head.append(buf, n);
        }
    }

    // MSG_NOSIGNAL makes a send to a client that has already left fail with an error instead of
    // raising SIGPIPE, which would end the whole test process.
    void send(int fd, const QByteArray &bytes) const
    {
        ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    }

    void answer(int fd)
    {
        switch (m_mode) {
        case Garbage:
            // Bytes that form no status line, then a blank line and a short body.
            send(fd, QByteArray("\x7f\x01 this is no HTTP \xff\xfe\r\n\r\nLumio"));
            break;
        case Truncated:
            // Declares 1000 body bytes but sends far fewer and then closes, so the client must
            // treat a short body as a failure rather than as a page.
            send(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 1000\r\n\r\nLumio only a part");
            break;
        case Endless: {
            // No length: the body ends when the server closes; it stops after 64 MB or when the client leaves.
            send(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n");
            // 1024 chunks of 64 KiB give far more than the 256 KiB cap set in initTestCase, so the
            // client must stop reading at the cap.
            const QByteArray chunk(64 * 1024, 'x');
            for (int i = 0; i < 1024 && !m_stop; ++i) {
                // A failed send means the client has already closed, so the loop stops early
                // instead of writing all chunks.
                if (::send(fd, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL) <= 0)
                    break;
            }
            break;
        }
        case HugeDeclared:
            // The declared length of 9000000000 is beyond both the cap and a 32-bit size, and only
            // five body bytes follow.
            send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 9000000000\r\n\r\nLumio");
            break;
        case ServerError:
            // A complete, well-formed 500 answer: the status alone must make it a ServerError.
            send(fd, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\n\r\nLumio");
            break;
        case Reset: {
            // Linger on with a zero timeout makes the ::close in run() abort the connection, and
            // nothing is sent first.
            const linger l{1, 0}; // close with RST
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            break;
        }
        case Silent: {
            // Holds the connection without a word until the client gives up (bounded by the test's stop).
            pollfd p{fd, POLLIN, 0};
            char c;
            while (!m_stop) {
                // Ends when the client closes (recv returns 0) or errors; until then it waits, so
                // the client's own 2 s timeout must give up first.
                if (::poll(&p, 1, 20) > 0 && ::recv(fd, &c, 1, 0) <= 0)
                    break;
            }
            break;
        }
        }
    }

    Mode m_mode;
    int m_listen = -1;
    quint16 m_port = 0;
    // Atomic because the destructor writes it on the test thread while run() reads it on the
    // helper thread.
    std::atomic_bool m_stop{false};
    // Atomic because run() increments it on the helper thread while connections() reads it on the
    // test thread.
    std::atomic_int m_connections{0};
    std::thread m_thread;
};

// Echoes what arrived, for checking the request a call sends.
ContentResponse echo(const ContentRequest &r)
{
    // Joins the method, three request headers, the raw query and the body with '|', so one string
    // comparison checks the whole request; a header that was not sent shows as an empty field
    // between two bars.
    ContentResponse a;
    a.status = 200;
    a.contentType = "text/plain";
    a.body = r.method + '|' + r.header("Content-Type") + '|' + r.header("Referer") + '|' + r.header("Connection") +
             '|' + r.rawQuery() + '|' + r.body;
    return a;
}

} // namespace

class TestOnlineQuery : public QObject
{
    Q_OBJECT

private:
    // Holds the served files; the directory and its files live for the whole test case.
    QTemporaryDir m_tree;
    EmbeddedContentServer m_server;
    // Incremented only by the echo endpoints of m_server, never by the in-process handler, so
    // tests can tell which path a request took.
    std::atomic_int m_echoCalls{0};

    QString base() const { return m_server.baseUrl(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tree.isValid());
        QFile page(m_tree.filePath(QStringLiteral("index.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        // Stored as GBK bytes, so getPageReturnsStoredBytes compares raw bytes and
        // concurrentRequestsFromWorkers can search them for ASCII text.
        page.write(toGbk(QStringLiteral("<html>Lumio 首页</html>")));
        page.close();
        QVERIFY(QDir(m_tree.path()).mkpath(QStringLiteral("ver")));
        QFile ver(m_tree.filePath(QStringLiteral("ver/ver.txt")));
        QVERIFY(ver.open(QIODevice::WriteOnly));
        // The key 宝宝娱乐 appears first with 7 in another section, so remoteConfigFromTheServer can
        // check that only the second section is read; "1x" and "是" test number and text parsing.
        ver.write(
            toGbk(QStringLiteral("[Other]\r\n宝宝娱乐=7\r\n[Lumio]\r\nkang=鑫-24/\r\n评分附加信息=2\r\n宝宝娱乐=1\r\n"
                                 "网络异常a=1x\r\n显示帮助链接=是\r\n最新版本=18.053\r\n")));
        ver.close();

        auto handler = std::make_shared<ContentHandler>(m_tree.path());
        // One counting endpoint is shared by GET and POST, so either method raises m_echoCalls by
        // one.
        const ContentEndpoint counted = [this](const ContentRequest &r) {
            ++m_echoCalls;
            return echo(r);
        };
        handler->addEndpoint("GET", QStringLiteral("/echo"), counted);
        handler->addEndpoint("POST", QStringLiteral("/echo"), counted);
        // Answers with the status given in "code"; a missing or non-numeric code becomes 0 through
        // toInt.
        handler->addEndpoint("GET", QStringLiteral("/status"), [](const ContentRequest &r) {
            return ContentResponse{
                r.queryValue(QStringLiteral("code")).value_or(QString()).toInt(), "text/plain", "x", {}};
        });
        QVERIFY(m_server.start(std::shared_ptr<const ContentHandler>(handler)));
        // The limits are global to OnlineQuery and stay set for every later test:
        // answerAtTheCapIsKept relies on the 256 KiB cap and the Silent server on the 2 s
        // timeouts.
        OnlineQuery::setLimits({.connectTimeout = 2s, .totalTimeout = 2s, .maxAnswerBytes = 256 * 1024});
    }

    // Rows pin the encoding: the text becomes GBK bytes, letters, digits and *,-./@_ pass through,
    // and every other byte, including space (as %20), '+' and control characters, becomes % plus
    // two upper-case hex digits.
    void urlEncodeBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        // One GBK character is two bytes, so it gives two escapes.
        QTest::newRow("右") << QStringLiteral("右") << QStringLiteral("%D3%D2");
        QTest::newRow("左") << QStringLiteral("左") << QStringLiteral("%D7%F3");
        QTest::newRow("space") << QStringLiteral("a b") << QStringLiteral("a%20b");
        QTest::newRow("kept") << QStringLiteral("*,-./09@AZaz_") << QStringLiteral("*,-./09@AZaz_");
        QTest::newRow("escaped ascii") << QStringLiteral("!+:?[^`{~=&%")
                                       << QStringLiteral("%21%2B%3A%3F%5B%5E%60%7B%7E%3D%26%25");
        QTest::newRow("control") << QStringLiteral("\t\n") << QStringLiteral("%09%0A");
        // A null string encodes to an empty result, not an error.
        QTest::newRow("empty") << QString() << QString();
    }
    void urlEncodeBytes()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(OnlineQuery::urlEncodeBytes(text), encoded);
    }

    // extractFirstGroup returns capture group 1 of the first, shortest match after removing up to
    // three strings; it returns empty when the text does not match, the pattern has no group or
    // the pattern is invalid.
    void extractFirstGroup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("removals");
        QTest::addColumn<QString>("group");
        const QString pattern = QStringLiteral("(您用.*?测得.*?)说明下第五部分");
        QTest::newRow("phrase missing") << QStringLiteral("<html>没有结果</html>") << pattern << QStringList()
                                        << QString();
        QTest::newRow("first of two, shortest")
            << QStringLiteral("a您用甲测得乙说明下第五部分b您用丙测得丁说明下第五部分") << pattern << QStringList()
            << QStringLiteral("您用甲测得乙");
        // "<BR>", "<br>" and "Z" are all removed and "<TD>" still matches "<td>", so both removal
        // and matching ignore case; the third, null removal is skipped, leaving "xy".
        QTest::newRow("removals ignore case")
            << QStringLiteral("<TD>x<BR>y<br>Z</td>") << QStringLiteral("<td>(.*?)</td>")
            << QStringList{QStringLiteral("<br>"), QStringLiteral("z"), QString()} << QStringLiteral("xy");
        QTest::newRow("no group") << QStringLiteral("abc") << QStringLiteral("b") << QStringList() << QString();
        QTest::newRow("invalid pattern") << QStringLiteral("(abc") << QStringLiteral("(abc") << QStringList()
                                         << QString();
    }
    void extractFirstGroup()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QStringList, removals);
        QFETCH(QString, group);
        // Pads the list to three entries with null strings so at(0) to at(2) are valid for rows
        // that give fewer removals.
        removals.resize(3);
        QCOMPARE(OnlineQuery::extractFirstGroup(text, pattern, removals.at(0), removals.at(1), removals.at(2)), group);
    }

    void responseTextReadsGbk()
    {
        // Two bytes of GBK followed by ASCII decode to one Chinese character plus the ASCII text.
        QCOMPARE(OnlineQuery::responseText(QByteArray::fromHex("d3d2") + "Lumio"), QStringLiteral("右Lumio"));
    }

    void getPageReturnsStoredBytes()
    {
        QFile f(m_tree.filePath(QStringLiteral("index.htm")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A request for "/" returns the stored index.htm byte for byte.
        QCOMPARE(OnlineQuery::getPage(base() + QStringLiteral("/")), f.readAll());
        QCOMPARE(OnlineQuery::getPage(base() + QStringLiteral("/missing.htm")), QByteArray()); // 404
        QCOMPARE(OnlineQuery::getPage(base() + QStringLiteral("/ver")).size() > 0,
                 false); // no index: 404 after redirect
    }

    // The echo body shows what each request really carried, so header differences between GET and
    // POST are visible.
    void requestsCarryTheFixedHeadersAndGbkValues()
    {
        // Values go into the address as GBK text; the server sees them percent-encoded and reads them back.
        const QByteArray get = OnlineQuery::getPage(base() + QStringLiteral("/echo?word=右&n=1"));
        // A GET carries a form Content-Type even with no body, no Referer and "Connection: close";
        // the query's GBK value arrives percent-encoded.
        QCOMPARE(get, QByteArray("GET|application/x-www-form-urlencoded||close|word=%D3%D2&n=1|"));

        const QString referer = base() + QStringLiteral("/echo");
        // Kinds 0 to 4 all give the same request: the Referer is passed through, no Connection
        // header is sent and the form's value stays as raw GBK bytes in the body.
        for (int kind : {0, 1, 2, 3, 4}) {
            const QByteArray post = OnlineQuery::postForm(referer, referer, QStringLiteral("act=ok&fx=左"), kind);
            QCOMPARE(post, "POST|application/x-www-form-urlencoded|" + referer.toLatin1() + "||" +
                               "|act=ok&fx=" + toGbk(QStringLiteral("左")));
        }
        // An empty referer and an empty form give an empty header and an empty body, not a
        // failure.
        const QByteArray bare = OnlineQuery::postForm(referer, QString(), QString(), 4);
        QCOMPARE(bare, QByteArray("POST|application/x-www-form-urlencoded||||"));

        // The count before and after proves that kind 5 is refused before any connection is made.
        const int before = m_echoCalls;
        QCOMPARE(OnlineQuery::postForm(referer, referer, QStringLiteral("a=1"), 5), QByteArray());
        QCOMPARE(int(m_echoCalls), before); // a kind beyond 4 sends nothing
    }

    void failuresGiveEmptyBytes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<ErrorKind>("kind");
        // Nothing is expected to listen on closedPort(), so the connection itself fails.
        QTest::newRow("unreachable") << QStringLiteral("http://127.0.0.1:%1/").arg(closedPort())
                                     << ErrorKind::ServerUnreachable;
        QTest::newRow("empty") << QString() << ErrorKind::BadInput;
        // A non-http address is refused as input, before any network use.
        QTest::newRow("not http") << QStringLiteral("file:///etc/hostname") << ErrorKind::BadInput;
    }
    // Each failure is checked through three entry points: getPage and postForm reduce it to empty
    // bytes, while get keeps its kind and a non-empty cause.
    void failuresGiveEmptyBytes()
    {
        QFETCH(QString, address);
        QFETCH(ErrorKind, kind);
        QCOMPARE(OnlineQuery::getPage(address), QByteArray());
        QCOMPARE(OnlineQuery::postForm(address, address, QStringLiteral("a=1"), 4), QByteArray());
        const Result<QByteArray> got = OnlineQuery::get(address);
        QVERIFY(!got);
        QCOMPARE(got.error().kind, kind);
        QVERIFY(!got.error().cause.isEmpty());
    }

    // What a window tells the user depends on the kind: refused input, missing data and a server's own error
    // are not a dead network.
    void statusesGiveTheirKind_data()
    {
        // Client errors map to BadInput, 404 and 503 to DataMissing, and 500 to ServerError, so
        // only a real network failure is reported as unreachable.
        QTest::addColumn<int>("status");
        QTest::addColumn<ErrorKind>("kind");
        QTest::newRow("400") << 400 << ErrorKind::BadInput;
        QTest::newRow("405") << 405 << ErrorKind::BadInput;
        QTest::newRow("404") << 404 << ErrorKind::DataMissing;
        QTest::newRow("503") << 503 << ErrorKind::DataMissing;
        QTest::newRow("500") << 500 << ErrorKind::ServerError;
    }
    void statusesGiveTheirKind()
    {
        QFETCH(int, status);
        QFETCH(ErrorKind, kind);
        const Result<QByteArray> got = OnlineQuery::get(base() + QStringLiteral("/status?code=%1").arg(status));
        QVERIFY(!got);
        QCOMPARE(got.error().kind, kind);
        // The cause is the text "HTTP status " followed by the code, e.g. "HTTP status 503".
        QCOMPARE(got.error().cause, QStringLiteral("HTTP status %1").arg(status));
        // The same endpoint with 200 succeeds, so the failure above comes from the status alone.
        QVERIFY(OnlineQuery::get(base() + QStringLiteral("/status?code=200")).ok());
        // A form kind of 5 is refused as BadInput even with a valid address.
        QCOMPARE(OnlineQuery::post(base() + QStringLiteral("/echo"), {}, {}, 5).error().kind, ErrorKind::BadInput);
        QVERIFY(errorText(ErrorKind::ServerUnreachable) != errorText(kind));
    }

    void misbehavingServers_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<ErrorKind>("kind");
        QTest::newRow("garbage") << int(MisbehavingServer::Garbage) << ErrorKind::ServerError;
        QTest::newRow("truncated body") << int(MisbehavingServer::Truncated) << ErrorKind::ServerError;
        QTest::newRow("endless body") << int(MisbehavingServer::Endless) << ErrorKind::ServerError;
        QTest::newRow("huge declared body") << int(MisbehavingServer::HugeDeclared) << ErrorKind::ServerError;
        QTest::newRow("500") << int(MisbehavingServer::ServerError) << ErrorKind::ServerError;
        QTest::newRow("reset") << int(MisbehavingServer::Reset) << ErrorKind::ServerUnreachable;
        QTest::newRow("never answers") << int(MisbehavingServer::Silent) << ErrorKind::ServerUnreachable;
    }
    void misbehavingServers()
    {
        QFETCH(int, mode);
        QFETCH(ErrorKind, kind);
        // A fresh server per row; its destructor stops and joins the helper thread when the row
        // ends.
        MisbehavingServer server(static_cast<MisbehavingServer::Mode>(mode));
        QCOMPARE(OnlineQuery::getPage(server.url()), QByteArray());
        // The POST uses kind 4, one that sends, so it reaches the server as the count below
        // requires.
        QCOMPARE(OnlineQuery::post(server.url(), server.url(), QStringLiteral("act=ok"), 4).error().kind, kind);
        QCOMPARE(server.connections(), 2); // both requests really reached it
    }

    // Uses a file of exactly 256 * 1024 = 262144 bytes, the cap set in initTestCase, to show the
    // comparison is "greater than".
    void answerAtTheCapIsKept()
    {
        // The cap refuses only what exceeds it.
        QFile big(m_tree.filePath(QStringLiteral("big.txt")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(256 * 1024, 'a'));
        big.close();
        QCOMPARE(OnlineQuery::getPage(base() + QStringLiteral("/big.txt")).size(), 256 * 1024);
        // Appending one byte makes 262145 bytes, one over the cap, so getPage now gives empty
        // bytes.
        QVERIFY(big.open(QIODevice::Append));
        big.write("b");
        big.close();
        QCOMPARE(OnlineQuery::getPage(base() + QStringLiteral("/big.txt")), QByteArray());
    }

    // Six threads each make five requests at once; all 30 must succeed, so getPage must work from
    // threads other than the main one.
    void concurrentRequestsFromWorkers()
    {
        std::vector<std::thread> workers;
        std::atomic_int good{0};
        for (int t = 0; t < 6; ++t) {
            // Captures good and this by reference; both outlive the threads because every worker
            // is joined below.
            workers.emplace_back([&] {
                for (int i = 0; i < 5; ++i) {
                    if (OnlineQuery::getPage(base() + QStringLiteral("/")).contains("Lumio"))
                        ++good;
                }
            });
        }
        for (auto &w : workers)
            w.join();
        QCOMPARE(int(good), 30);
    }

    void remoteConfigFromTheServer()
    {
        // Parses the ver.txt written in initTestCase; each field below is checked against the
        // value written there.
        const RemoteConfig c = fetchRemoteConfig(base());
        QVERIFY(c.received);
        QCOMPARE(c.kang, QStringLiteral("鑫-24/"));
        QCOMPARE(c.scoreExtraInfo, 2);
        QCOMPARE(c.babyEntertainment, 1); // from section Lumio, not the section before it
        // Only the leading digits count, so "1x" gives 1.
        QCOMPARE(c.networkTrouble, 1);    // leading number of "1x"
        QCOMPARE(c.showHelpLinks, QStringLiteral("是"));
        QCOMPARE(c.latestVersion, QStringLiteral("18.053"));
        // No key in the file sets it, so it keeps its empty default.
        QCOMPARE(c.downloadAddress, QString());
    }

    void remoteConfigUnreachableKeepsDefaults()
    {
        // When nothing answers, received stays false and every field keeps its default: empty text
        // and 0.
        const RemoteConfig c = fetchRemoteConfig(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        QVERIFY(!c.received);
        QCOMPARE(c.kang, QString());
        QCOMPARE(c.babyEntertainment, 0);
        QCOMPARE(c.showHelpLinks, QString());
        // An empty base address is also not received.
        QVERIFY(!fetchRemoteConfig(QString()).received);
    }

    // Rows pin remoteConfigNumber: surrounding spaces and a sign are allowed, trailing text is
    // ignored, and text, empty input and a value beyond int all give 0.
    void remoteConfigNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("one") << QStringLiteral("1") << 1;
        QTest::newRow("spaces") << QStringLiteral(" 12 ") << 12;
        QTest::newRow("negative") << QStringLiteral("-3") << -3;
        QTest::newRow("trailing text") << QStringLiteral("2abc") << 2;
        QTest::newRow("text") << QStringLiteral("abc") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("too big") << QStringLiteral("99999999999") << 0;
    }
    void remoteConfigNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(remoteConfigNumber(text), number);
    }

    // A command answered in its own process gets what the served handler would have sent: bodies, headers seen,
    // statuses, redirects and refused bodies alike; other addresses still go over the network.
    void inProcessAnswersAsTheServer()
    {
        auto handler = std::make_shared<ContentHandler>(m_tree.path());
        handler->addEndpoint("GET", QStringLiteral("/echo"), echo);
        // The 16 passed here is the POST endpoint's limit; the 20-character body below exceeds it.
        handler->addEndpoint("POST", QStringLiteral("/echo"), echo, 16);
        handler->addEndpoint("GET", QStringLiteral("/status"), [](const ContentRequest &r) {
            return ContentResponse{
                r.queryValue(QStringLiteral("code")).value_or(QString()).toInt(), "text/plain", "x", {}};
        });
        // Port 0 cannot be reached over the network, so any answer for this address must come from
        // the registered handler.
        const QString local = QStringLiteral("http://127.0.0.1:0");
        const QString referer = QStringLiteral("/echo");
        // Turns a result into one comparable string: the body with this server's address replaced
        // by "SERVER", or "error", the kind number and the cause.
        const auto outcome = [&referer](const QString &server, const QString &path, const QString *body) {
            const Result<QByteArray> r =
                body ? OnlineQuery::post(server + path, server + referer, *body, 1) : OnlineQuery::get(server + path);
            // The referer names the server, which differs: compare what follows it.
            return r ? QString::fromLatin1(QByteArray(*r).replace(server.toLatin1(), "SERVER"))
                     : QStringLiteral("error %1 %2").arg(int(r.error().kind)).arg(r.error().cause);
        };
        const QString form = QStringLiteral("act=ok&fx=左"), large = QString(20, QLatin1Char('a'));
        // Covers plain files, the directory redirect, path escapes, a fragment, encoded dots, echo
        // GET and POST, an oversized body, a POST to a static file and two statuses.
        const QList<std::pair<QString, const QString *>> requests{
            {QStringLiteral("/"), nullptr},
            {QStringLiteral("/index.htm"), nullptr},
            {QStringLiteral("/ver"), nullptr}, // redirected, then not found
            {QStringLiteral("/ver/ver.txt"), nullptr},
            {QStringLiteral("/missing.htm"), nullptr},
            {QStringLiteral("/../etc/passwd"), nullptr},
            {QStringLiteral("/ver/./../ver/ver.txt#top"), nullptr},
            {QStringLiteral("/%2e%2e/ver/ver.txt"), nullptr},
            {QStringLiteral("/echo?word=右&n=1"), nullptr},
            {QStringLiteral("/echo"), &form},
            {QStringLiteral("/echo"), &large}, // over the endpoint's limit
            {QStringLiteral("/index.htm"), &form},
            {QStringLiteral("/status?code=503"), nullptr},
            {QStringLiteral("/status?code=302"), nullptr},
        };
        // The baseline comes from the same handler served over a loopback port, so only the
        // transport differs.
        EmbeddedContentServer served;
        QVERIFY(served.start(std::shared_ptr<const ContentHandler>(handler)));
        QStringList expected;
        for (const auto &[path, body] : requests)
            expected << outcome(served.baseUrl(), path, body);
        // Checks that the baseline's echo line matches the one the network test sees, so the
        // baseline is a real network answer.
        QVERIFY(expected.contains(QStringLiteral("GET|application/x-www-form-urlencoded||close|word=%D3%D2&n=1|")));
        // From here on, requests to the local address are answered by the handler in this process.
        OnlineQuery::answerInProcess(local, handler);
        // The handler's echo endpoints are not counted, so m_echoCalls now counts only requests
        // that reached m_server.
        const int before = m_echoCalls;
        for (qsizetype i = 0; i < requests.size(); ++i)
            QCOMPARE(outcome(local, requests[i].first, requests[i].second), expected[i]);
        // Only its own base: the shared server still answers over the network.
        QVERIFY(OnlineQuery::get(base() + QStringLiteral("/echo")).ok());
        // Exactly one more call shows that base() still went over the network to m_server.
        QCOMPARE(int(m_echoCalls), before + 1);
        // A null handler removes the mapping, after which the port-0 address fails as unreachable.
        OnlineQuery::answerInProcess(local, nullptr);
        QCOMPARE(OnlineQuery::get(local + QStringLiteral("/")).error().kind, ErrorKind::ServerUnreachable);
    }

    void serverAddressesFromSettings()
    {
        QTemporaryDir dir;
        const SettingsStore settings(dir.filePath(QStringLiteral("Namorasoft.p")));
        QVERIFY(settings.write(QStringLiteral("ContentServer"), QStringLiteral(" http://example.test:81/ ")));
        QVERIFY(settings.write(QStringLiteral("AnalysisServer"), QStringLiteral("http://a.test")));
        const ServerAddresses read = readServerAddresses(settings);
        QCOMPARE(read.contentServer, QStringLiteral("http://example.test:81"));
        QCOMPARE(read.dataServer, QString());
        // DataServer was never written, so it reads as empty and the set is incomplete.
        QVERIFY(!read.isComplete());

        // Unset addresses are served by the embedded server on the bundled content.
        EmbeddedContentServer embedded;
        // Starts the embedded server only because some addresses are unset, fills those with its
        // base URL and keeps the ones in the settings.
        const ServerAddresses used = useServerAddresses(settings, embedded);
        QVERIFY(embedded.isRunning());
        QCOMPARE(used.contentServer, QStringLiteral("http://example.test:81"));
        QCOMPARE(used.analysisServer, QStringLiteral("http://a.test"));
        QCOMPARE(used.dataServer, embedded.baseUrl());
        QCOMPARE(used.predictionServer, embedded.baseUrl());
        // useServerAddresses also makes the result the current process-wide set.
        QCOMPARE(currentServerAddresses(), used);
        // The embedded server serves the bundled content, whose ver.txt begins with a section
        // header.
        QVERIFY(OnlineQuery::getPage(used.dataServer + QStringLiteral("/ver/ver.txt")).startsWith("[Lumio]"));

        // A complete set starts nothing.
        QVERIFY(settings.write(QStringLiteral("DataServer"), QStringLiteral("http://d.test")));
        QVERIFY(settings.write(QStringLiteral("PredictionServer"), QStringLiteral("http://p.test")));
        EmbeddedContentServer unused;
        // All four addresses are now set, so no server is started.
        QVERIFY(useServerAddresses(settings, unused).isComplete());
        QVERIFY(!unused.isRunning());
        // contentAddress joins the current content server with the path, and the current set is
        // the one the last useServerAddresses call made.
        QCOMPARE(contentAddress(QStringLiteral("/help1/")), QStringLiteral("http://example.test:81/help1/"));
        // Clears the process-wide addresses so this test's servers do not leak into others.
        setCurrentServerAddresses({});
    }
};

// Runs the slots under a core application without a GUI.
QTEST_GUILESS_MAIN(TestOnlineQuery)
#include "tst_onlinequery.moc"
