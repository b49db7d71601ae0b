#include "online/EmbeddedContentServer.h"

#include "base/SettingsStore.h"
#include "online/ContentHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/socket.h>

namespace lumio {

struct EmbeddedContentServer::Private
{
    std::shared_ptr<const ContentHandler> handler;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::atomic_bool serving{false};
    QString host;
    quint16 port = 0;
    int listeningSocket = -1;
};

namespace {

ContentRequest toContentRequest(const httplib::Request &req)
{
    ContentRequest r;
    r.method = QByteArray::fromStdString(req.method);
    r.target = QByteArray::fromStdString(req.target);
    for (const auto &[name, value] : req.headers)
        r.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
    r.body = QByteArray::fromStdString(req.body);
    return r;
}

void answer(const ContentHandler &handler, const httplib::Request &req, httplib::Response &res)
{
    const ContentResponse r = handler.handle(toContentRequest(req));
    res.status = r.status;
    if (!r.location.isEmpty())
        res.set_header("Location", r.location.toStdString());
    res.set_content(r.body.constData(), size_t(r.body.size()),
                    r.contentType.isEmpty() ? "application/octet-stream" : r.contentType.constData());
}

} // namespace

EmbeddedContentServer::EmbeddedContentServer()
    : d(std::make_unique<Private>())
{
}

EmbeddedContentServer::~EmbeddedContentServer()
{
    stop();
}

bool EmbeddedContentServer::start(const QString &root, const QString &host, quint16 port)
{
    auto handler = makeContentHandler(root);
    if (!handler->hasRoot())
        return false;
    return start(std::shared_ptr<const ContentHandler>(std::move(handler)), host, port);
}

bool EmbeddedContentServer::start(std::shared_ptr<const ContentHandler> handler, const QString &host, quint16 port)
{
    if (d->thread.joinable() || !handler)
        return false;
    d->handler = std::move(handler);
    d->server = std::make_unique<httplib::Server>();
    httplib::Server &s = *d->server;
    const ContentHandler *h = d->handler.get();
    const auto route = [h](const httplib::Request &req, httplib::Response &res) { answer(*h, req, res); };
    s.Get(".*", route);
    s.Post(".*", route);
    s.Put(".*", route);
    s.Delete(".*", route);
    s.Options(".*", route);
    // The library's default also sets SO_REUSEPORT, which lets a second server share a port in use.
    d->listeningSocket = -1;
    s.set_socket_options([p = d.get()](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        p->listeningSocket = sock;
    });
    s.set_payload_max_length(4 * 1024 * 1024);
    s.set_read_timeout(10, 0);
    s.set_write_timeout(10, 0);

    const std::string hostName = host.toStdString();
    int bound = 0;
    if (port == 0)
        bound = s.bind_to_any_port(hostName);
    else
        bound = s.bind_to_port(hostName, port) ? port : -1;
    if (bound <= 0) {
        d->server.reset();
        d->handler.reset();
        return false;
    }
    // The library listens with a backlog of 5: a burst of connections (a page with its images, several
    // workers) would overflow it and wait a second for the SYN to be sent again. Listening again raises it.
    if (d->listeningSocket >= 0)
        ::listen(d->listeningSocket, SOMAXCONN);
    d->host = host;
    d->port = quint16(bound);
    d->serving = true;
    d->thread = std::thread([p = d.get()] {
        p->server->listen_after_bind();
        p->serving = false;
    });
    return true;
}

void EmbeddedContentServer::stop()
{
    if (!d->thread.joinable())
        return;
    // A stop before the serving thread has entered its accept loop would be missed: wait for the loop.
    while (d->serving && !d->server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (d->serving)
        d->server->stop();
    d->thread.join();
    d->server.reset();
    d->handler.reset();
    d->port = 0;
    d->host.clear();
}

void EmbeddedContentServer::wait()
{
    if (d->thread.joinable())
        d->thread.join();
}

bool EmbeddedContentServer::isRunning() const
{
    return d->serving;
}

QString EmbeddedContentServer::host() const
{
    return d->host;
}

quint16 EmbeddedContentServer::port() const
{
    return d->port;
}

QString EmbeddedContentServer::baseUrl() const
{
    if (!d->serving)
        return {};
    const QString host = d->host.contains(QLatin1Char(':')) ? QLatin1Char('[') + d->host + QLatin1Char(']') : d->host;
    return QStringLiteral("http://") + host + QLatin1Char(':') + QString::number(d->port);
}

QString bundledContentDirectory()
{
    const QString fromEnv = qEnvironmentVariable("LUMIO_CONTENT_DIR");
    if (!fromEnv.isEmpty() && QFileInfo(fromEnv).isDir())
        return QDir::cleanPath(fromEnv);
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QString bin = QCoreApplication::applicationDirPath();
        candidates << bin + QStringLiteral("/../content") << bin + QStringLiteral("/../share/lumio/content");
    }
#ifdef LUMIO_BUNDLED_CONTENT_DIR
    candidates << QStringLiteral(LUMIO_BUNDLED_CONTENT_DIR);
#endif
    for (const QString &c : candidates) {
        if (QFileInfo(c + QStringLiteral("/ver/ver.txt")).isFile())
            return QDir::cleanPath(c);
    }
    return {};
}

ServerAddresses useServerAddresses(const SettingsStore &settings, EmbeddedContentServer &server)
{
    ServerAddresses addresses = readServerAddresses(settings);
    if (!addresses.isComplete()) {
        if (!server.isRunning())
            server.start(bundledContentDirectory());
        addresses = withFallbackAddress(addresses, server.baseUrl());
    }
    setCurrentServerAddresses(addresses);
    return addresses;
}

} // namespace lumio
