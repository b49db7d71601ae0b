// Load on lumio-content-server over loopback, side by side with nginx serving the same content tree (dynamic paths
// proxied to lumio-content-server, as behind a reverse proxy). For a static page, a large file and a dynamic
// endpoint: 16 keep-alive clients for N seconds each (argv "--seconds N", default 10); prints requests/s, p50/p99
// latency, errors, the ratios lumio / nginx, both servers' resident memory, and their memory while 30 clients ask
// for the large file and never read. Without nginx (bench/run_load_server installs nginx-light) only lumio runs.
//
//   bench_load_server [--seconds N] [--server PATH] [--root DIR] [--nginx PATH] [--large TARGET]
#include "online/EmbeddedContentServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Threads per case in load. Each thread keeps one curl handle, so each holds one keep-alive
// connection.
constexpr int kClients = 16;
// Connections opened by deafAttackKb, each sending requests and then never reading.
constexpr int kDeafClients = 30;

// curl write callback: returning size * n reports the whole chunk as consumed, so the transfer
// goes on while the body is thrown away.
size_t discard(char *, size_t size, size_t n, void *)
{
    return size * n;
}

// Reads VmRSS, in kB, from /proc/<pid>/status. A line "VmRSS:    5120 kB" gives 5120. The result
// is 0 when the file can't be opened or has no such line, for example after the process has
// exited.
qint64 residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Resident memory of a process and all its children (nginx's master and workers).
qint64 treeResidentKb(qint64 pid)
{
    // Scans every numeric /proc entry for processes whose parent is pid and adds each child's
    // whole subtree by recursion.
    qint64 total = residentKb(pid);
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 child = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The command name sits in parentheses and may contain spaces, so fields are split after
        // the last ')'. The first field after ") " is the state, which makes field 1 the parent
        // pid.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.value(1).toLongLong() == pid)
            total += treeResidentKb(child);
    }
    return total;
}

// Figures for one server and case. Latencies are in milliseconds, and perSecond counts failed
// requests too.
struct Result
{
    double perSecond = 0;
    double p50 = 0;
    double p99 = 0;
    long errors = 0;
};

// All threads run until the shared deadline. Each collects latencies in its own vector and merges
// them under the mutex once, so the lock is not taken per request. errors is atomic because every
// thread increments it.
Result load(const std::string &url, int seconds)
{
    std::mutex mutex;
    std::vector<double> latencies;
    std::atomic<long> errors{0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&] {
            CURL *curl = curl_easy_init();
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
            // The 5 s timeout bounds a stalled request, so a thread still reaches the deadline
            // check.
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            std::vector<double> mine;
            // A request that starts just before the deadline may finish after it, so the real
            // duration can exceed seconds by up to one request.
            while (std::chrono::steady_clock::now() < end) {
                const auto t0 = std::chrono::steady_clock::now();
                const CURLcode rc = curl_easy_perform(curl);
                long status = 0;
                curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
                mine.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                // Both transport failures and non-200 answers count as errors. Their latencies are
                // still recorded.
                if (rc != CURLE_OK || status != 200)
                    ++errors;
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
        // Picks the sample at index q × (n − 1), truncated. With 1,000 samples p99 is index 989
        // (0.99 × 999 = 989.01) and p50 is index 499. With no samples both are 0.
        return latencies.empty() ? 0.0 : latencies[size_t(q * double(latencies.size() - 1))];
    };
    // Throughput is the total number of requests divided by the nominal seconds, not by the
    // measured time.
    return {double(latencies.size()) / seconds, at(0.5), at(0.99), errors.load()};
}

// 30 clients that ask for `target` with a tiny receive window and never read; the server's peak memory meanwhile.
qint64 deafAttackKb(quint16 port, const QByteArray &target, qint64 pid, bool tree)
{
    std::vector<int> fds;
    for (int i = 0; i < kDeafClients; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The small receive buffer is set before connect so it applies to the window this
        // connection advertises.
        const int small = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        // A connection that fails is closed and skipped, so fewer than 30 clients may actually be
        // held.
        if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            ::close(fd);
            continue;
        }
        QByteArray request;
        // Four pipelined requests per connection leave the server with several answers to send to
        // a reader that never reads.
        for (int k = 0; k < 4; ++k)
            request += "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
        fds.push_back(fd);
    }
    // The peak over 10 s: a server that buffers answers grows as it gets to each client.
    qint64 kb = 0;
    // Twenty samples 500 ms apart cover the 10 s window, and only the highest reading is kept.
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kb = std::max(kb, tree ? treeResidentKb(pid) : residentKb(pid));
    }
    for (int fd : fds)
        ::close(fd);
    // Pauses after closing the sockets before returning, so the measurement that follows does not
    // start while the server is still seeing these closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return kb;
}

// Binding port 0 lets the kernel choose a free port, which getsockname then reads back. The socket
// is closed right away, so the port is known to be free only at that moment, and nginx binds it
// later.
quint16 freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

QString nginxConfig(const QString &dir, const QString &root, quint16 port, quint16 upstream)
{
    // Two workers (this machine's cores), files with sendfile, everything else proxied with keep-alive.
    QString user = ::geteuid() == 0 ? QStringLiteral("user root;\n") : QString();
    // Each .arg replaces the lowest-numbered marker still present, so the call order fixes the
    // mapping: %1 the temporary directory for pid, logs and temp paths, %2 nginx's port, %3
    // lumio's port, %4 the content root. try_files serves existing files and sends everything else
    // to lumio over reused upstream connections.
    return user + QStringLiteral(R"(daemon off;
worker_processes 2;
pid %1/nginx.pid;
error_log %1/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 1000000;
  client_body_temp_path %1/body;
  proxy_temp_path %1/proxy;
  fastcgi_temp_path %1/fastcgi;
  uwsgi_temp_path %1/uwsgi;
  scgi_temp_path %1/scgi;
  types { text/html htm html; text/plain txt; }
  upstream lumio { server 127.0.0.1:%3; keepalive 32; }
  server {
    listen 127.0.0.1:%2;
    root %4;
    location /poetry/ { return 404; }
    location / { try_files $uri $uri/ @lumio; }
    location @lumio {
      proxy_pass http://lumio;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
    }
  }
}
)")
                      .arg(dir)
                      .arg(port)
                      .arg(upstream)
                      .arg(root);
}

// Returns the argument after name. If name is absent, or it is the last argument with no value
// after it, the fallback is returned.
QString optionValue(const QStringList &args, const QString &name, const QString &fallback = {})
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    // Clamped to at least 1. A non-number parses as 0 and becomes 1, which also keeps load from
    // dividing by zero.
    const int seconds = std::max(1, optionValue(args, QStringLiteral("--seconds"), QStringLiteral("10")).toInt());
    const QString serverPath =
        optionValue(args, QStringLiteral("--server"),
                    QCoreApplication::applicationDirPath() + QStringLiteral("/lumio-content-server"));
    const QString root =
        QDir(optionValue(args, QStringLiteral("--root"), lumio::bundledContentDirectory())).absolutePath();
    QString nginx = optionValue(args, QStringLiteral("--nginx"));
    // Without --nginx, a binary at /usr/sbin/nginx is used if one exists. Otherwise only lumio is
    // measured.
    if (nginx.isEmpty() && QFileInfo::exists(QStringLiteral("/usr/sbin/nginx")))
        nginx = QStringLiteral("/usr/sbin/nginx");
    const QByteArray large =
        optionValue(args, QStringLiteral("--large"), QStringLiteral("/P20111229/html2/index.htm")).toUtf8();
    const QList<std::pair<const char *, QByteArray>> cases = {
        {"static page", "/index.htm"},
        {"large file", large},
        {"dynamic endpoint", "/yuce/getshouji.asp?word=37"},
    };
    curl_global_init(CURL_GLOBAL_ALL);

    QProcess lumio;
    // Port 0 lets the server choose its own port. The first line it prints is read as its base
    // URL.
    lumio.start(serverPath, {QStringLiteral("--root"), root, QStringLiteral("--port"), QStringLiteral("0")});
    if (!lumio.waitForStarted() || !lumio.waitForReadyRead(10000)) {
        out << "cannot start " << serverPath << '\n';
        return 1;
    }
    const std::string lumioBase = lumio.readLine().trimmed().toStdString();
    const quint16 lumioPort = quint16(QString::fromStdString(lumioBase).section(QLatin1Char(':'), -1).toUInt());

    QTemporaryDir nginxDir;
    QProcess nginxProcess;
    std::string nginxBase;
    if (!nginx.isEmpty()) {
        // nginx listens on its own free port and proxies anything it cannot serve as a file to
        // lumio's port.
        const quint16 port = freePort();
        QFile conf(nginxDir.filePath(QStringLiteral("nginx.conf")));
        if (conf.open(QIODevice::WriteOnly))
            conf.write(nginxConfig(nginxDir.path(), root, port, lumioPort).toUtf8());
        conf.close();
        // -p makes the temporary directory nginx's prefix, so nothing is written outside it.
        nginxProcess.start(nginx, {QStringLiteral("-c"), conf.fileName(), QStringLiteral("-p"), nginxDir.path()});
        nginxBase = "http://127.0.0.1:" + std::to_string(port);
        // Ready once it answers.
        CURL *probe = curl_easy_init();
        curl_easy_setopt(probe, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(probe, CURLOPT_URL, (nginxBase + "/index.htm").c_str());
        bool up = false;
        // Probes up to 50 times with 100 ms pauses, about 5 s in all. On failure nginxBase is
        // cleared, and every later step then runs for lumio only.
        for (int i = 0; i < 50 && !up; ++i) {
            up = curl_easy_perform(probe) == CURLE_OK;
            if (!up)
                QThread::msleep(100);
        }
        curl_easy_cleanup(probe);
        if (!up) {
            out << "nginx did not start: " << nginxProcess.readAllStandardError() << '\n';
            nginxBase.clear();
        }
    }
    out << "lumio " << QString::fromStdString(lumioBase) << (nginxBase.empty() ? ", no nginx" : ", nginx ")
        << QString::fromStdString(nginxBase) << "; " << kClients << " keep-alive clients, " << seconds
        << " s per case\n";
    // Each field is padded to 18 characters, left-aligned. The width is reset before '\n' so the
    // newline itself is not padded.
    out << qSetFieldWidth(18) << Qt::left << "case"
        << "server"
        << "requests/s"
        << "p50 ms"
        << "p99 ms"
        << "errors" << qSetFieldWidth(0) << '\n';
    for (const auto &[name, target] : cases) {
        const Result l = load(lumioBase + target.toStdString(), seconds);
        out << qSetFieldWidth(18) << name << "lumio" << l.perSecond << l.p50 << l.p99 << l.errors << qSetFieldWidth(0)
            << '\n';
        if (nginxBase.empty())
            continue;
        const Result n = load(nginxBase + target.toStdString(), seconds);
        out << qSetFieldWidth(18) << name << "nginx" << n.perSecond << n.p50 << n.p99 << n.errors << qSetFieldWidth(0)
            << '\n';
        // The ratio row holds requests/s in the third column and p99 in the fifth. The empty
        // strings fill the p50 and errors columns so the table stays aligned.
        out << qSetFieldWidth(18) << name << "lumio/nginx" << l.perSecond / n.perSecond << "" << l.p99 / n.p99 << ""
            << qSetFieldWidth(0) << '\n';
        out.flush();
    }
    // Memory is read after every load case has finished. lumio is measured as one process and
    // nginx with all its children.
    const qint64 lumioKb = residentKb(lumio.processId());
    out << "memory after the load: lumio " << lumioKb << " kB";
    if (!nginxBase.empty())
        out << ", nginx (master and workers) " << treeResidentKb(nginxProcess.processId()) << " kB";
    out << '\n';
    out << "memory while " << kDeafClients << " clients ask for " << large << " and never read: lumio "
        << deafAttackKb(lumioPort, large, lumio.processId(), false) << " kB";
    if (!nginxBase.empty()) {
        // nginx's port is recovered from its base URL the same way as lumio's.
        const quint16 port = quint16(QString::fromStdString(nginxBase).section(QLatin1Char(':'), -1).toUInt());
        out << ", nginx " << deafAttackKb(port, large, nginxProcess.processId(), true) << " kB";
    }
    out << '\n';
    out.flush();

    // Each server gets up to 5 s to exit after being asked to terminate.
    if (!nginxBase.empty()) {
        nginxProcess.terminate();
        nginxProcess.waitForFinished(5000);
    }
    lumio.terminate();
    lumio.waitForFinished(5000);
    curl_global_cleanup();
    return 0;
}
