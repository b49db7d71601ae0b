// Load on lumio-content-server over loopback: 16 clients with keep-alive for 20 s (or argv[1] seconds) on a mix of
// static pages and dynamic endpoints, three runs. Prints throughput, p50/p99 latency, errors (must be 0) and the
// server's resident memory after each run (must not grow from run to run).
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const char *const kPaths[] = {
    "/ver/ver.txt",
    "/index.htm",
    "/P20111229/html3/1.html",
    "/P20111229/name2.htm",
    "/poemsearch.asp?q=%C3%F7%D4%C2&max=20",
    "/stitlelist2.asp?sname=%C0%EE%B0%D7",
    "/ename/search123.asp?key1=a&key2=&xb=%C5%AE",
    "/wnl2/month.asp?y=2024&m=5",
};

size_t discard(char *, size_t size, size_t n, void *)
{
    return size * n;
}

qint64 residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    curl_global_init(CURL_GLOBAL_ALL);

    QProcess server;
    server.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumio-content-server"),
                 {QStringLiteral("--port"), QStringLiteral("0")});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000)) {
        out << "cannot start lumio-content-server\n";
        return 1;
    }
    const std::string base = server.readLine().trimmed().toStdString();
    out << "server " << QString::fromStdString(base) << ", 16 clients, " << seconds << " s per run\n";

    for (int run = 1; run <= 3; ++run) {
        std::mutex mutex;
        std::vector<double> latencies;
        std::atomic<long> errors{0};
        std::vector<long> statusErrors(std::size(kPaths), 0);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        std::vector<std::thread> clients;
        for (int c = 0; c < 16; ++c) {
            clients.emplace_back([&, c] {
                CURL *curl = curl_easy_init();
                curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
                curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
                std::vector<double> mine;
                for (size_t i = size_t(c); std::chrono::steady_clock::now() < end; ++i) {
                    const size_t which = i % std::size(kPaths);
                    const std::string url = base + kPaths[which];
                    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                    const auto t0 = std::chrono::steady_clock::now();
                    const CURLcode rc = curl_easy_perform(curl);
                    long status = 0;
                    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
                    mine.push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                    if (rc != CURLE_OK || status != 200) {
                        ++errors;
                        const std::lock_guard lock(mutex);
                        ++statusErrors[which];
                    }
                }
                curl_easy_cleanup(curl);
                const std::lock_guard lock(mutex);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            });
        }
        for (auto &t : clients)
            t.join();
        std::sort(latencies.begin(), latencies.end());
        const auto at = [&latencies](double q) {
            return latencies.empty() ? 0.0 : latencies[size_t(q * (latencies.size() - 1))];
        };
        out << "run " << run << ": " << latencies.size() / double(seconds) << " requests/s, p50 " << at(0.5)
            << " ms, p99 " << at(0.99) << " ms, errors " << errors.load() << ", server RSS "
            << residentKb(server.processId()) << " kB\n";
        for (size_t i = 0; i < std::size(kPaths); ++i) {
            if (statusErrors[i])
                out << "  errors on " << kPaths[i] << ": " << statusErrors[i] << '\n';
        }
        out.flush();
    }
    server.terminate();
    server.waitForFinished(5000);
    curl_global_cleanup();
    return 0;
}
