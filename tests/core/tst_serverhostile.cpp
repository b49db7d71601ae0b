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

    void cleanupTestCase() { m_server.stop(); }
};

QTEST_GUILESS_MAIN(TestServerHostile)
#include "tst_serverhostile.moc"
