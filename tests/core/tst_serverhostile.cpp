// The content server under slow and hostile clients: others are still answered, and each bad client is cut off
// after a bounded time.
#include "LoopbackSockets.h"

#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>

using namespace lumio;
using namespace lumio::testing;

namespace {

// One normal request; the whole answer must arrive within the read window.
QByteArray fetch(quint16 port, const QByteArray &path)
{
    return rawExchange(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

bool answeredOk(const QByteArray &answer, const QByteArray &body)
{
    return answer.startsWith("HTTP/1.1 200") && answer.endsWith(body);
}

// Waits until the server closes `fd` (reads and drops anything it sends); false when it stays open.
bool closedByServer(int fd, std::chrono::seconds within)
{
    const auto end = std::chrono::steady_clock::now() + within;
    char buf[65536];
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 200) > 0) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return true;
        }
    }
    return false;
}

// Sends all of `bytes`; false when the peer stopped taking them.
bool sendAll(int fd, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// The status code of the first answer in `answer`, or 0.
int statusOf(const QByteArray &answer)
{
    return answer.startsWith("HTTP/1.") ? answer.mid(9, 3).toInt() : 0;
}

// A header of the first answer (name compared without case), or empty.
QByteArray headerOf(const QByteArray &answer, const QByteArray &name)
{
    const qsizetype end = answer.indexOf("\r\n\r\n");
    for (const QByteArray &line : answer.left(end).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// The body of the first answer.
QByteArray bodyOf(const QByteArray &answer)
{
    const qsizetype end = answer.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : answer.mid(end + 4);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMIO_HAS_ASAN 1
#endif
#endif
#ifndef LUMIO_HAS_ASAN
#define LUMIO_HAS_ASAN 0
#endif

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

ContentResponse textAnswer(const QByteArray &text)
{
    ContentResponse r;
    r.status = 200;
    r.contentType = "text/plain";
    r.body = text;
    return r;
}

} // namespace

class TestServerHostile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    EmbeddedContentServer m_server;

private slots:
    void initTestCase()
    {
        // Room for a thousand idle clients and the server's side of them in one process.
        rlimit limit{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &limit) == 0);
        if (limit.rlim_max < 2600)
            QSKIP("this machine allows too few open files for a thousand clients");
        limit.rlim_cur = limit.rlim_max;
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &limit) == 0);

        QDir(m_dir.path()).mkpath(QStringLiteral("ver"));
        QFile ver(m_dir.filePath(QStringLiteral("ver/ver.txt")));
        QVERIFY(ver.open(QIODevice::WriteOnly));
        ver.write("[Lumio]\r\nver=18.052\r\n");
        ver.close();
        QFile big(m_dir.filePath(QStringLiteral("big.bin")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(4 * 1024 * 1024, 'x'));
        big.close();
        QDir(m_dir.path()).mkpath(QStringLiteral("poetry"));
        QFile corpus(m_dir.filePath(QStringLiteral("poetry/poems.txt.zst")));
        QVERIFY(corpus.open(QIODevice::WriteOnly));
        corpus.write("the corpus");
        corpus.close();
        QVERIFY(m_server.start(m_dir.path()));
    }

    void othersAreAnsweredWhileBadClientsHang()
    {
        const quint16 port = m_server.port();
        const QByteArray ver = "[Lumio]\r\nver=18.052\r\n";
        QVERIFY(answeredOk(fetch(port, "/ver/ver.txt"), ver));

        // A thousand connections opened and left idle.
        std::vector<int> idle;
        for (int i = 0; i < 1000; ++i) {
            const int fd = connectTo("127.0.0.1", port);
            QVERIFY(fd >= 0);
            idle.push_back(fd);
        }
        // A client that sends its request a byte at a time and never finishes.
        const int slow = connectTo("127.0.0.1", port);
        QVERIFY(slow >= 0);
        std::atomic_bool trickling{true};
        std::thread trickle([slow, &trickling] {
            const QByteArray request = "GET /ver/ver.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ";
            for (qsizetype i = 0; trickling; ++i) {
                const char c = i < request.size() ? request.at(i) : 'a';
                if (::send(slow, &c, 1, MSG_NOSIGNAL) != 1)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        // A client that asks for a large file many times over and never reads.
        const int deaf = connectTo("127.0.0.1", port);
        QVERIFY(deaf >= 0);
        QByteArray pipeline;
        for (int i = 0; i < 50; ++i)
            pipeline += "GET /big.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        ::send(deaf, pipeline.constData(), size_t(pipeline.size()), MSG_NOSIGNAL);
        // A client announcing a 100 MB body is refused at once, without the body being read.
        const QByteArray refused =
            rawExchange(port, "POST /ver/ver.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 104857600\r\n\r\nabc");
        QVERIFY2(refused.startsWith("HTTP/1.1 413"), refused.left(80).constData());
        // And one that streams 100 MB in chunks without announcing the size.
        const int flood = connectTo("127.0.0.1", port);
        QVERIFY(flood >= 0);
        std::thread flooding([flood] {
            const QByteArray head =
                "POST /ver/ver.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n";
            ::send(flood, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
            const QByteArray chunk = "100000\r\n" + QByteArray(0x100000, 'z') + "\r\n";
            for (int i = 0; i < 100; ++i) {
                if (::send(flood, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL) != chunk.size())
                    break;
            }
            ::send(flood, "0\r\n\r\n", 5, MSG_NOSIGNAL);
        });

        // Normal requests are still answered, whole.
        for (int i = 0; i < 5; ++i)
            QVERIFY(answeredOk(fetch(port, "/ver/ver.txt"), ver));

        flooding.join();
        QVERIFY(readAll(flood, std::chrono::milliseconds(10000)).startsWith("HTTP/1.1 413"));
        ::close(flood);

        // The bad clients are cut off after a bounded time: idle ones by the idle timeout, the trickling and
        // the deaf one by the request deadline.
        QVERIFY(closedByServer(slow, std::chrono::seconds(30)));
        QVERIFY(closedByServer(deaf, std::chrono::seconds(10)));
        QVERIFY(closedByServer(idle.front(), std::chrono::seconds(5)));
        trickling = false;
        trickle.join();
        ::close(slow);
        ::close(deaf);
        for (int fd : idle)
            ::close(fd);
        QVERIFY(answeredOk(fetch(port, "/ver/ver.txt"), ver));
    }

    void slowEndpointsLeaveFilesAnswered()
    {
        // Endpoints that take seconds (a corpus loading on first use) run on workers, not on the event loops.
        auto handler = std::make_shared<ContentHandler>(m_dir.path());
        handler->addEndpoint("GET", QStringLiteral("/slow"), [](const ContentRequest &) {
            std::this_thread::sleep_for(std::chrono::seconds(8));
            ContentResponse r;
            r.status = 200;
            r.contentType = "text/plain";
            r.body = "done";
            return r;
        });
        EmbeddedContentServer server;
        QVERIFY(server.start(handler));
        std::vector<std::thread> slow;
        std::atomic_int done{0};
        for (int i = 0; i < 8; ++i) {
            slow.emplace_back([&server, &done] {
                fetch(server.port(), "/slow");
                ++done;
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QVERIFY(answeredOk(fetch(server.port(), "/ver/ver.txt"), "[Lumio]\r\nver=18.052\r\n"));
        QCOMPARE(done.load(), 0); // the slow ones are still waiting
        for (auto &t : slow)
            t.join();
        server.stop();
    }

    void filesCarryValidatorsAndAnswerConditionally()
    {
        const quint16 port = m_server.port();
        const QByteArray full = fetch(port, "/big.bin");
        QCOMPARE(statusOf(full), 200);
        QCOMPARE(headerOf(full, "Content-Length"), QByteArray::number(4 * 1024 * 1024));
        QCOMPARE(bodyOf(full).size(), 4 * 1024 * 1024);
        const QByteArray etag = headerOf(full, "ETag");
        const QByteArray modified = headerOf(full, "Last-Modified");
        QVERIFY2(etag.startsWith('"') && etag.endsWith('"'), full.left(400).constData());
        QVERIFY(modified.endsWith(" GMT"));

        const auto ask = [port](const QByteArray &method, const QByteArray &extra) {
            return rawExchange(port, method + " /big.bin HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extra +
                                         "\r\n");
        };
        const QByteArray byTag = ask("GET", "If-None-Match: " + etag + "\r\n");
        QCOMPARE(statusOf(byTag), 304);
        QVERIFY(bodyOf(byTag).isEmpty());
        QCOMPARE(statusOf(ask("GET", "If-None-Match: \"other\", " + etag + "\r\n")), 304);
        QCOMPARE(statusOf(ask("GET", "If-None-Match: \"other\"\r\n")), 200);
        QCOMPARE(statusOf(ask("GET", "If-Modified-Since: " + modified + "\r\n")), 304);
        QCOMPARE(statusOf(ask("GET", "If-Modified-Since: Thu, 01 Jan 1998 00:00:00 GMT\r\n")), 200);
        // A tag that no longer matches wins over a date that does.
        QCOMPARE(statusOf(ask("GET", "If-None-Match: \"other\"\r\nIf-Modified-Since: " + modified + "\r\n")), 200);
        const QByteArray head = ask("HEAD", {});
        QCOMPARE(statusOf(head), 200);
        QCOMPARE(headerOf(head, "Content-Length"), QByteArray::number(4 * 1024 * 1024));
        QCOMPARE(headerOf(head, "ETag"), etag);
        QVERIFY(bodyOf(head).isEmpty());
    }

    void pathsThatAreNotPages_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::newRow("file") << QByteArray("/ver/ver.txt") << 200;
        QTest::newRow("trailing slash on a file") << QByteArray("/ver/ver.txt/") << 404;
        QTest::newRow("corpus") << QByteArray("/poetry/poems.txt.zst") << 404;
        QTest::newRow("corpus, other case") << QByteArray("/Poetry/poems.txt.zst") << 404;
        QTest::newRow("corpus folder") << QByteArray("/poetry/") << 404;
    }
    void pathsThatAreNotPages()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        const QByteArray answer = fetch(m_server.port(), target);
        QVERIFY2(statusOf(answer) == status, answer.left(200).constData());
        QVERIFY(!answer.contains("the corpus"));
    }

    void deafClientsOfALargeFileCostNoMemory()
    {
        // Clients that ask for a large file and never read: the file must not be held in memory per client.
        QTemporaryDir dir;
        QFile huge(dir.filePath(QStringLiteral("huge.bin")));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        const QByteArray block(1024 * 1024, 'h');
        for (int i = 0; i < 24; ++i)
            QVERIFY(huge.write(block) == block.size());
        huge.close();
        EmbeddedContentServer server;
        QVERIFY(server.start(dir.path()));
        const qint64 before = residentKb();
        std::vector<int> deaf;
        for (int i = 0; i < 20; ++i) {
            const int fd = connectTo("127.0.0.1", server.port());
            QVERIFY(fd >= 0);
            const int small = 4096;
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
            QVERIFY(sendAll(fd, "GET /huge.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
            deaf.push_back(fd);
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const QByteArray whole = fetch(server.port(), "/huge.bin");
        QCOMPARE(statusOf(whole), 200);
        QCOMPARE(bodyOf(whole).size(), 24 * 1024 * 1024);
        const qint64 grown = residentKb() - before;
        for (int fd : deaf)
            ::close(fd);
        server.stop();
        // Buffered answers would take 20 x 24 MB; streamed ones take next to nothing.
        QVERIFY2(grown < 150 * 1024, qPrintable(QStringLiteral("grew by %1 kB").arg(grown)));
    }

    void requestsHttpForbids_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QList<int>>("statuses");
        const QByteArray smuggled = "GET /ver/ver.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        QTest::newRow("length and chunked")
            << QByteArray("POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n" +
                          smuggled)
            << QList<int>{400};
        QTest::newRow("chunked and length")
            << QByteArray("POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n"
                          "Content-Length: 48\r\n\r\n0\r\n\r\n" +
                          smuggled)
            << QList<int>{400};
        QTest::newRow("two lengths")
            << QByteArray("POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n"
                          "a=1b")
            << QList<int>{400};
        QTest::newRow("chunk size overflows")
            << QByteArray("POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                          "1000000000000000000000001\r\na\r\n")
            << QList<int>{400, 501};
        QTest::newRow("huge chunk size")
            << QByteArray("POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                          "FFFFFFFFFFFFFFFF\r\na\r\n")
            << QList<int>{400, 501};
        QTest::newRow("chunked, identity")
            << QByteArray("POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked, identity\r\n\r\n"
                          "3\r\na=1\r\n0\r\n\r\n")
            << QList<int>{400, 501};
        QTest::newRow("gzip") << QByteArray("POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: gzip\r\n\r\n"
                                            "a=1")
                              << QList<int>{400, 501};
        // A field name followed by white space: whoever reads the name trimmed frames the body otherwise.
        QTest::newRow("space before colon, chunked")
            << QByteArray("POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding : chunked\r\n\r\n"
                          "3\r\na=1\r\n0\r\n\r\n" +
                          smuggled)
            << QList<int>{400};
        QTest::newRow("space before colon, length")
            << QByteArray("POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length : 5\r\n\r\na=1xx" + smuggled)
            << QList<int>{400};
        QTest::newRow("tab before colon")
            << QByteArray("GET /ver/ver.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Any\t: 1\r\n\r\n" + smuggled)
            << QList<int>{400};
    }
    void requestsHttpForbids()
    {
        QFETCH(QByteArray, request);
        QFETCH(QList<int>, statuses);
        auto handler = std::make_shared<ContentHandler>(m_dir.path());
        handler->addEndpoint("POST", QStringLiteral("/form"), [](const ContentRequest &r) {
            return textAnswer(r.formValue(QStringLiteral("a")).value_or(QString()).toUtf8());
        });
        EmbeddedContentServer server;
        QVERIFY(server.start(handler));
        const int fd = connectTo("127.0.0.1", server.port());
        QVERIFY(fd >= 0);
        QVERIFY(sendAll(fd, request));
        // Answered at once and closed: nothing after the bad request is taken as a request of its own.
        const auto t0 = std::chrono::steady_clock::now();
        const QByteArray answer = readAll(fd, std::chrono::milliseconds(4000));
        ::close(fd);
        QVERIFY2(std::chrono::steady_clock::now() - t0 < std::chrono::seconds(4), answer.constData());
        QVERIFY2(statuses.contains(statusOf(answer)), answer.constData());
        QCOMPARE(answer.count("HTTP/1."), 1);
        server.stop();
    }

    // Lengths that are not plain numbers: refused, the connection closed, and nothing after them taken as a request.
    void lengthsThatAreNotNumbers()
    {
        auto handler = std::make_shared<ContentHandler>(m_dir.path());
        handler->addEndpoint("POST", QStringLiteral("/form"),
                             [](const ContentRequest &) { return textAnswer("endpoint answered"); });
        EmbeddedContentServer server;
        QVERIFY(server.start(handler));
        for (const char *length : {"-1", "+5", "18446744073709551617", "0x5", "5 5"}) {
            const int fd = connectTo("127.0.0.1", server.port());
            QVERIFY(fd >= 0);
            QVERIFY(sendAll(fd, "POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray(length) +
                                    "\r\n\r\na=1xxGET /ver/ver.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
            const QByteArray answer = readAll(fd, std::chrono::milliseconds(3000));
            const bool closed = closedByServer(fd, std::chrono::seconds(1));
            ::close(fd);
            QVERIFY2(QList<int>({400, 413}).contains(statusOf(answer)), length);
            QVERIFY2(closed, length);
            QVERIFY2(!answer.contains("endpoint answered") && !answer.contains("ver=18.052"), answer.constData());
            // The library refuses these itself, before any of the server's code sees the request, and writes the
            // head of its refusal twice.
            QEXPECT_FAIL("", "libmicrohttpd 0.9.75 writes the status line of its own refusal twice", Continue);
            QCOMPARE(answer.count("HTTP/1."), 1);
        }
        server.stop();
    }

    void bodiesWherePathsTakeNone_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QList<int>>("statuses");
        QTest::newRow("stored file") << QByteArray("POST /ver/ver.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n")
                                     << QList<int>{413};
        QTest::newRow("GET of a file") << QByteArray("GET /ver/ver.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n")
                                       << QList<int>{413};
        QTest::newRow("GET endpoint") << QByteArray("GET /get HTTP/1.1\r\nHost: 127.0.0.1\r\n") << QList<int>{413};
        QTest::newRow("missing file") << QByteArray("PUT /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n") << QList<int>{413};
        QTest::newRow("form over its limit")
            << QByteArray("POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\n") << QList<int>{413, 501};
    }
    void bodiesWherePathsTakeNone()
    {
        QFETCH(QByteArray, head);
        QFETCH(QList<int>, statuses);
        auto handler = std::make_shared<ContentHandler>(m_dir.path());
        handler->addEndpoint("GET", QStringLiteral("/get"), [](const ContentRequest &) { return textAnswer("get"); });
        handler->addEndpoint("POST", QStringLiteral("/form"), [](const ContentRequest &) { return textAnswer("f"); });
        EmbeddedContentServer server;
        QVERIFY(server.start(handler));
        // Announced: refused before a byte of the body is sent.
        QByteArray answer = rawExchange(server.port(), head + "Content-Length: 1000000\r\n\r\n");
        QVERIFY2(statuses.contains(statusOf(answer)), answer.constData());
        // Chunked: refused as soon as the limit is crossed, long before the 100 MB end.
        const int fd = connectTo("127.0.0.1", server.port());
        QVERIFY(fd >= 0);
        QVERIFY(sendAll(fd, head + "Transfer-Encoding: chunked\r\n\r\n"));
        const QByteArray chunk = "10000\r\n" + QByteArray(0x10000, 'z') + "\r\n";
        int sent = 0;
        for (; sent < 1600; ++sent) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0 || !sendAll(fd, chunk))
                break;
        }
        answer = readAll(fd, std::chrono::milliseconds(3000));
        ::close(fd);
        QVERIFY2(sent < 200, qPrintable(QStringLiteral("%1 chunks of 64 KiB taken").arg(sent)));
        QVERIFY2(answer.isEmpty() || statuses.contains(statusOf(answer)), answer.constData());
        server.stop();
    }

    void formBodiesCannotStopTheEndpoints()
    {
        // Bodies of nothing but separators, each field read many times, from several clients at once.
        auto handler = std::make_shared<ContentHandler>(m_dir.path());
        handler->addEndpoint("POST", QStringLiteral("/form"), [](const ContentRequest &r) {
            QByteArray out;
            for (const char *k : {"a", "b", "c", "d", "e", "f", "g", "h"})
                out += r.formValue(QString::fromLatin1(k)).value_or(QString()).toUtf8();
            return textAnswer(out);
        });
        handler->addEndpoint("GET", QStringLiteral("/get"), [](const ContentRequest &r) {
            return textAnswer(r.queryValue(QStringLiteral("word")).value_or(QString()).toUtf8());
        });
        EmbeddedContentServer server;
        QVERIFY(server.start(handler));
        const QByteArray body(4 * 1024 * 1024 - 16, '&');
        const QByteArray request = "POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: " +
                                   QByteArray::number(body.size()) + "\r\n\r\n" + body;
        std::vector<int> floods;
        std::vector<std::thread> senders;
        for (int i = 0; i < 6; ++i) {
            const int fd = connectTo("127.0.0.1", server.port());
            QVERIFY(fd >= 0);
            floods.push_back(fd);
            senders.emplace_back([fd, &request] { sendAll(fd, request); });
        }
        for (auto &t : senders)
            t.join(); // every body is with the server (or refused)
        const QByteArray answer = fetch(server.port(), "/get?word=1");
        for (int fd : floods)
            ::close(fd);
        QVERIFY2(answeredOk(answer, "1"), answer.constData());
        // A form of the usual size still reaches its endpoint.
        const QByteArray form = "x=1&a=" + QByteArray(2000, 'q') + "&b=2";
        const QByteArray ok = rawExchange(server.port(), "POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: "
                                                         "close\r\nContent-Length: " +
                                                             QByteArray::number(form.size()) + "\r\n\r\n" + form);
        QVERIFY2(answeredOk(ok, QByteArray(2000, 'q') + "2"), ok.left(200).constData());
        server.stop();
    }

    void fullQueueIsToldToComeBack()
    {
        // More requests for a slow endpoint than the workers and the queue hold: the rest hear 503 at once.
        auto handler = std::make_shared<ContentHandler>(m_dir.path());
        handler->addEndpoint("GET", QStringLiteral("/slow"), [](const ContentRequest &) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            return textAnswer("done");
        });
        EmbeddedContentServer server;
        QVERIFY(server.start(handler));
        std::vector<int> clients;
        for (int i = 0; i < 300; ++i) {
            const int fd = connectTo("127.0.0.1", server.port());
            QVERIFY(fd >= 0);
            QVERIFY(sendAll(fd, "GET /slow HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
            clients.push_back(fd);
        }
        const QByteArray busy = readAll(clients.back(), std::chrono::milliseconds(3000));
        QVERIFY2(statusOf(busy) == 503, busy.constData());
        QVERIFY(headerOf(busy, "Retry-After").toInt() > 0);
        // Files are still served meanwhile.
        QVERIFY(answeredOk(fetch(server.port(), "/ver/ver.txt"), "[Lumio]\r\nver=18.052\r\n"));
        for (int fd : clients)
            ::close(fd);
        server.stop();
    }

    void oneFileIsKeptOnceHoweverItIsSpelled()
    {
        // 600 spellings of one 62 KB page, then 400 different pages of that size: the kept answers stay one copy
        // of the page and a bounded number of bytes in all.
        QTemporaryDir dir;
        const QByteArray page(62 * 1000, 'p');
        QFile one(dir.filePath(QStringLiteral("page.htm")));
        QVERIFY(one.open(QIODevice::WriteOnly) && one.write(page) == page.size());
        one.close();
        for (int i = 0; i < 400; ++i) {
            QFile f(dir.filePath(QStringLiteral("p%1.htm").arg(i)));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(page) == page.size());
        }
        EmbeddedContentServer server;
        QVERIFY(server.start(dir.path()));
        QVERIFY(answeredOk(fetch(server.port(), "/page.htm"), page));
        const qint64 before = residentKb();
        const QByteArray name = "page.htm";
        int spellings = 0;
        for (int mask = 0; mask < 256 && spellings < 600; ++mask) {
            for (const QByteArray &slashes : {QByteArray("/"), QByteArray("//"), QByteArray("///")}) {
                QByteArray path = slashes;
                for (int i = 0; i < name.size(); ++i) {
                    if (mask & (1 << i))
                        path += '%' + QByteArray::number(uchar(name[i]), 16).toUpper();
                    else
                        path += name[i];
                }
                if (spellings++ < 5 || spellings % 100 == 0)
                    QVERIFY2(answeredOk(fetch(server.port(), path), page), path.constData());
                else
                    fetch(server.port(), path);
            }
        }
        const qint64 spelled = residentKb() - before;
        for (int i = 0; i < 400; ++i)
            QVERIFY(answeredOk(fetch(server.port(), "/p" + QByteArray::number(i) + ".htm"), page));
        const qint64 many = residentKb() - before;
        server.stop();
#if defined(__SANITIZE_ADDRESS__) || LUMIO_HAS_ASAN
        // AddressSanitizer keeps freed blocks resident in its quarantine, so the process's size says nothing here;
        // the answers above were checked all the same.
        QSKIP("resident size is not a measure under AddressSanitizer");
#endif
        QVERIFY2(spelled < 4 * 1024, qPrintable(QStringLiteral("600 spellings took %1 kB").arg(spelled)));
        QVERIFY2(many < 16 * 1024, qPrintable(QStringLiteral("400 pages took %1 kB").arg(many)));
    }

    void unfinishedHeadsAreCutShort()
    {
        // Clients that send a long head and never end it: each is refused once its head outgrows what any request
        // of ours needs, rather than held with all it sent; a normal client is answered meanwhile.
        EmbeddedContentServer server;
        QVERIFY(server.start(m_dir.path()));
        const QByteArray held = "GET /ver/ver.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + QByteArray(60 * 1024, 'a');
        std::vector<int> clients;
        for (int i = 0; i < 200; ++i) {
            const int fd = connectTo("127.0.0.1", server.port());
            QVERIFY(fd >= 0);
            clients.push_back(fd);
            sendAll(fd, held); // the server may refuse before all of it is sent
        }
        const auto t0 = std::chrono::steady_clock::now();
        QVERIFY(answeredOk(fetch(server.port(), "/ver/ver.txt"), "[Lumio]\r\nver=18.052\r\n"));
        QVERIFY(std::chrono::steady_clock::now() - t0 < std::chrono::seconds(1));
        const QByteArray refusal = readAll(clients.front(), std::chrono::milliseconds(3000));
        // Said before the close (unless the close, with the rest of the head unread, reset the connection first).
        QVERIFY2(refusal.isEmpty() || QList<int>({413, 414, 431}).contains(statusOf(refusal)),
                 refusal.left(200).constData());
        int open = 0;
        for (int fd : clients) {
            if (!closedByServer(fd, std::chrono::seconds(open ? 0 : 3)))
                ++open;
            ::close(fd);
        }
        QCOMPARE(open, 0);

        // A head of the usual size still goes through.
        const QByteArray usual = rawExchange(
            server.port(), "GET /ver/ver.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + QByteArray(4000, 'b') +
                               "\r\nConnection: close\r\n\r\n");
        QVERIFY2(answeredOk(usual, "ver=18.052\r\n"), usual.left(200).constData());
        server.stop();
    }

    void stopsWhileEndpointRequestsArrive()
    {
        // Clients keep sending pipelined endpoint requests while the server stops: every one is answered or its
        // connection closed, and the stop returns (it must not find a connection still waiting for a worker).
        for (int round = 0; round < 10; ++round) {
            auto handler = std::make_shared<ContentHandler>(m_dir.path());
            handler->addEndpoint("GET", QStringLiteral("/work"), [](const ContentRequest &) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return textAnswer("done");
            });
            EmbeddedContentServer server;
            QVERIFY(server.start(handler));
            std::atomic_bool running{true};
            std::atomic<int> answers{0};
            std::vector<std::thread> clients;
            for (int c = 0; c < 16; ++c)
                clients.emplace_back([port = server.port(), &running, &answers] {
                    const QByteArray batch = QByteArray("GET /work HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").repeated(8);
                    char buf[65536];
                    while (running) {
                        const int fd = connectTo("127.0.0.1", port);
                        if (fd < 0)
                            return;
                        while (running && sendAll(fd, batch)) {
                            pollfd p{fd, POLLIN, 0};
                            if (::poll(&p, 1, 20) <= 0)
                                continue;
                            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                            if (n <= 0)
                                break;
                            answers += int(QByteArray::fromRawData(buf, n).count("HTTP/1.1 "));
                        }
                        ::close(fd);
                    }
                });
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            server.stop();
            running = false;
            for (auto &t : clients)
                t.join();
            QVERIFY(!server.isRunning());
            QVERIFY(answers > 0);
        }
    }

    void cleanupTestCase()
    {
        m_server.stop();
    }
};

QTEST_GUILESS_MAIN(TestServerHostile)
#include "tst_serverhostile.moc"
