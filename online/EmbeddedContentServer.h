#pragma once

#include "base/ServerAddresses.h"

#include <QString>

#include <memory>

namespace lumio {

class ContentHandler;
class SettingsStore;

/// The content server on a thread of its own: serves a `ContentHandler` over HTTP. Used in-process by the
/// application (on a free loopback port) and by the standalone `lumio-content-server`.
class EmbeddedContentServer final
{
public:
    EmbeddedContentServer();
    ~EmbeddedContentServer();
    EmbeddedContentServer(const EmbeddedContentServer &) = delete;
    EmbeddedContentServer &operator=(const EmbeddedContentServer &) = delete;

    /// Serves the tree `root` on host:port (port 0 picks a free port); false when the root is missing, the
    /// address cannot be bound or a server already runs. Returns once the socket listens: it never waits
    /// for a request.
    bool start(const QString &root, const QString &host = QStringLiteral("127.0.0.1"), quint16 port = 0);
    /// The same with a handler that may carry dynamic endpoints.
    bool start(std::shared_ptr<const ContentHandler> handler, const QString &host = QStringLiteral("127.0.0.1"),
               quint16 port = 0);
    /// As start(root, ...), but only the listening socket opens now (so the address is known and connections
    /// wait): the handler is made and the serving threads start when the first connection arrives. For a program
    /// that should not pay for its own server at start-up.
    bool startOnFirstRequest(const QString &root, const QString &host = QStringLiteral("127.0.0.1"), quint16 port = 0);
    /// Stops listening and waits for the serving thread; safe to call twice.
    void stop();
    /// Blocks until the server stops (the standalone server's main loop).
    void wait();

    bool isRunning() const;
    QString host() const;
    quint16 port() const;
    /// "http://" + host + ":" + port, or empty when not running.
    QString baseUrl() const;

    struct Private; // the serving machinery, shared with its callbacks

private:
    std::unique_ptr<Private> d;
};

/// Where the bundled content tree is: $LUMIO_CONTENT_DIR, else <program folder>/../content (a build links it
/// there), else <program folder>/../share/lumio/content; empty when none exists. No build path is compiled in, so an
/// installed program never looks into the machine it was built on.
QString bundledContentDirectory();

/// Reads the four addresses from the settings; when any is unset, starts `server` on the bundled content
/// (loopback, free port; serving from the first request on) and uses its address for the unset ones. Makes the result
/// current and returns it; the addresses stay empty when the server cannot start.
ServerAddresses useServerAddresses(const SettingsStore &settings, EmbeddedContentServer &server);

} // namespace lumio
