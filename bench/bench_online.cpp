// Loopback cost of the query client and the embedded content server: start-up, small and large pages,
// and concurrent workers. Prints milliseconds; asserts nothing.
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <atomic>
#include <thread>
#include <vector>

using namespace lumio;

namespace {

// Sends count requests one after another and returns the average time per request. bytes is set to
// the size of the last page fetched.
double perRequestMs(const QString &address, int count, qsizetype *bytes)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i)
        *bytes = OnlineQuery::getPage(address).size();
    return double(t.nsecsElapsed()) / 1e6 / count;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString root = bundledContentDirectory();
    if (root.isEmpty()) {
        out << "no content tree\n";
        return 1;
    }

    QElapsedTimer t;
    t.start();
    EmbeddedContentServer server;
    // If the server cannot start, the program exits with 1 without printing anything.
    if (!server.start(root))
        return 1;
    out << "start: " << double(t.nsecsElapsed()) / 1e6 << " ms\n";

    qsizetype bytes = 0;
    // Each path is fetched 200 times on its own before the concurrent test below.
    for (const char *path : {"/ver/ver.txt", "/P20111229/name.htm", "/P20111229/name2.htm"}) {
        const double ms = perRequestMs(server.baseUrl() + QLatin1String(path), 200, &bytes);
        out << path << ": " << ms << " ms per request, " << bytes << " bytes\n";
    }

    t.restart();
    std::atomic_int ok{0};
    std::vector<std::thread> workers;
    // Eight threads of 50 requests give 400 requests in all. ok counts non-empty answers and is
    // atomic because every thread adds to it.
    for (int w = 0; w < 8; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                ok += OnlineQuery::getPage(server.baseUrl() + QStringLiteral("/P20111229/name.htm")).isEmpty() ? 0 : 1;
        });
    }
    for (auto &w : workers)
        w.join();
    out << "8 workers x 50 name pages: " << double(t.nsecsElapsed()) / 1e6 << " ms, " << ok << " answered\n";

    t.restart();
    // Stopping is timed separately from the requests.
    server.stop();
    out << "stop: " << double(t.nsecsElapsed()) / 1e6 << " ms\n";
    return 0;
}
