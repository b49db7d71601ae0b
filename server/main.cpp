// lumio-content-server: serves the content tree over HTTP, standalone.
#include "app/ContentSite.h"
#include "base/Clock.h"
#include "base/Worker.h"
#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <csignal>
#include <cstdio>
#include <optional>

namespace {

struct ListenAddress
{
    QString host;
    std::optional<uint> port;
};

// "HOST:PORT", "[V6]:PORT", "HOST" or "V6"; an empty host is the loopback address. nullopt when malformed.
std::optional<ListenAddress> parseListen(const QString &text)
{
    ListenAddress a;
    QString portText;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        a.host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return std::nullopt;
            portText = rest.mid(1);
        }
    } else if (text.count(QLatin1Char(':')) == 1) {
        a.host = text.section(QLatin1Char(':'), 0, 0);
        portText = text.section(QLatin1Char(':'), 1);
    } else {
        a.host = text; // a host alone, or a bare IPv6 address
    }
    if (a.host.isEmpty())
        a.host = QStringLiteral("127.0.0.1");
    if (!portText.isNull()) {
        bool ok = false;
        const uint port = portText.toUInt(&ok);
        if (!ok || port > 65535)
            return std::nullopt;
        a.port = port;
    }
    return a;
}

// Whether `host` is reachable from this machine only.
bool isLoopback(const QString &host)
{
    const QByteArray text = host.toLatin1();
    in_addr v4{};
    in6_addr v6{};
    if (::inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    if (::inet_pton(AF_INET6, text.constData(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    return host == QStringLiteral("localhost");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumio-content-server"));
    // A server logs its request errors and a summary at exit; QT_LOGGING_RULES still overrides this.
    QLoggingCategory::setFilterRules(QStringLiteral("lumio.server.info=true"));
    lumio::installContentSite();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves the Lumio content tree over HTTP."));
    parser.addHelpOption();
    const QCommandLineOption rootOption(QStringLiteral("root"), QStringLiteral("Content tree to serve."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption listenOption(
        QStringLiteral("listen"),
        QStringLiteral("Address to listen on: HOST:PORT, [V6]:PORT or HOST (default 127.0.0.1, loopback only)."),
        QStringLiteral("ADDR"));
    const QCommandLineOption hostOption(QStringLiteral("host"),
                                        QStringLiteral("Address to listen on (as --listen HOST)."),
                                        QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port; 0 picks a free one."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption todayOption(QStringLiteral("today"),
                                         QStringLiteral("Date the dated pages are made for (default: the real date)."),
                                         QStringLiteral("YYYY-MM-DD"));
    parser.addOptions({rootOption, listenOption, hostOption, portOption, todayOption});
    parser.process(app);

    QTextStream err(stderr);
    const QString root = parser.isSet(rootOption) ? parser.value(rootOption) : lumio::bundledContentDirectory();
    bool portOk = false;
    uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        err << "invalid port: " << parser.value(portOption) << '\n';
        return 2;
    }
    QString host = parser.value(hostOption);
    if (parser.isSet(listenOption)) {
        const std::optional<ListenAddress> listen = parseListen(parser.value(listenOption));
        if (!listen) {
            err << "invalid listen address: " << parser.value(listenOption) << '\n';
            return 2;
        }
        host = listen->host;
        port = listen->port.value_or(port);
    }
    if (root.isEmpty() || !lumio::ContentHandler(root).hasRoot()) {
        err << "no content tree at: " << root << '\n';
        return 2;
    }

    if (parser.isSet(todayOption)) {
        const QDate today = QDate::fromString(parser.value(todayOption), Qt::ISODate);
        if (!today.isValid()) {
            err << "invalid date: " << parser.value(todayOption) << '\n';
            return 2;
        }
        // The day stays fixed; the time of day runs on.
        lumio::clock::setNow([today] { return QDateTime(today, QTime::currentTime()); });
    }

    // SIGINT and SIGTERM stop the server in order (and so log its summary): every thread started from here on
    // blocks them, and one waits for them. SIGHUP, which asks a daemon to reopen its files, is taken and ignored: the
    // server logs to standard error and keeps no file open to reopen.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (!isLoopback(host))
        err << "warning: listening on " << host
            << ", which other machines can reach; put a reverse proxy in front or listen on 127.0.0.1\n";
    err.flush();
    lumio::EmbeddedContentServer server;
    if (!server.start(root, host, quint16(port))) {
        err << "cannot listen on " << host << ':' << port << '\n';
        return 1;
    }
    // The first line of standard output is the base address, for scripts that start the server on port 0.
    QTextStream out(stdout);
    out << server.baseUrl() << Qt::endl;
    err << "serving " << root << '\n';
    err.flush();
    lumio::OwnedThread stopper("SignalWait", [&server, stopSignals] {
        int signal = 0;
        while (sigwait(&stopSignals, &signal) != 0 || signal == SIGHUP) {
        }
        server.stop();
    });
    stopper.join();
    return 0;
}
