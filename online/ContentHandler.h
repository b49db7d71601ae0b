#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lumio {

/// One HTTP request as the content server received it.
struct ContentRequest
{
    QByteArray method;                            // "GET", "HEAD", "POST", ...
    QByteArray target;                            // path and query as sent, still percent-encoded
    QList<QPair<QByteArray, QByteArray>> headers; // names as sent
    QByteArray body;

    /// The path part of the target, still encoded.
    QByteArray rawPath() const;
    /// The query part of the target (after "?"), still encoded.
    QByteArray rawQuery() const;
    /// First header of that name (case-insensitive), or empty.
    QByteArray header(const QByteArray &name) const;
    /// A value of the query or of a form body, percent-decoded and read as GBK; nullopt when absent.
    std::optional<QString> queryValue(const QString &name) const;
    std::optional<QString> formValue(const QString &name) const;
};

/// The answer to one request.
struct ContentResponse
{
    int status = 404;
    QByteArray contentType;
    QByteArray body;
    QByteArray location; // for redirects
};

/// A dynamic answer for one method and path.
using ContentEndpoint = std::function<ContentResponse(const ContentRequest &request)>;

/// Answers requests from a content tree (the stored bytes of its files) and from registered endpoints, without
/// sockets: the network server and the tests both call `handle`. Register endpoints before serving;
/// `handle` may then run on many threads at once.
class ContentHandler final
{
public:
    explicit ContentHandler(QString root);

    /// The tree's folder as given, and whether it exists.
    const QString &root() const { return m_root; }
    bool hasRoot() const { return !m_canonicalRoot.isEmpty(); }

    /// Answers `method` requests for `path` (decoded, starting with "/", compared without case).
    void addEndpoint(const QByteArray &method, const QString &path, ContentEndpoint endpoint);
    /// Paths that leave the tree (dot segments, also encoded; links pointing outside), are not absolute or
    /// name hidden entries are refused with 403 or 400; folders answer with their index.htm or index.html.
    ContentResponse handle(const ContentRequest &request) const;
    /// Whether `request` goes to a registered endpoint (which may take a while) rather than to a stored file.
    bool isEndpointRequest(const ContentRequest &request) const;

private:
    struct Endpoint
    {
        QByteArray method;
        QString path;
        ContentEndpoint answer;
    };

    ContentResponse serveFile(const ContentRequest &request, const QStringList &segments) const;
    bool insideTree(const QString &canonicalPath) const;

    QString m_root;
    QString m_canonicalRoot;
    std::vector<Endpoint> m_endpoints;
};

/// Adds a feature's dynamic endpoints to every handler that `makeContentHandler` makes; register before serving.
void registerContentEndpoints(std::function<void(ContentHandler &handler)> installer);
/// A handler of the tree `root` carrying every registered endpoint (the in-process and the standalone server).
std::shared_ptr<ContentHandler> makeContentHandler(const QString &root);

/// Content type of a stored file by its extension; text and pages declare charset=gb2312.
QByteArray contentTypeForFile(const QString &fileName);
/// Percent-decoded value of `name` in an "a=1&b=2" text, read as GBK ("+" stands for a space).
std::optional<QString> decodeFormValue(const QByteArray &encoded, const QString &name);

} // namespace lumio
