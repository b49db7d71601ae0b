#include "online/ContentHandler.h"

#include "base/GbkText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace lumio {
namespace {

ContentResponse statusOnly(int status, const char *text)
{
    ContentResponse r;
    r.status = status;
    r.contentType = "text/plain; charset=us-ascii";
    r.body = QByteArray(text) + '\n';
    return r;
}

// Splits a decoded path into its segments; nullopt when a segment could climb out or names a hidden entry.
std::optional<QStringList> safeSegments(const QByteArray &decoded)
{
    if (decoded.contains('\0') || decoded.contains('\\'))
        return std::nullopt;
    QStringList segments;
    for (const QByteArray &s : decoded.split('/')) {
        if (s.isEmpty())
            continue;
        if (s.startsWith('.'))
            return std::nullopt; // ".", "..", and hidden files
        segments << QString::fromUtf8(s);
    }
    return segments;
}

} // namespace

QByteArray ContentRequest::rawPath() const
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QByteArray ContentRequest::rawQuery() const
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

QByteArray ContentRequest::header(const QByteArray &name) const
{
    for (const auto &[n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

std::optional<QString> ContentRequest::queryValue(const QString &name) const
{
    return decodeFormValue(rawQuery(), name);
}

std::optional<QString> ContentRequest::formValue(const QString &name) const
{
    return decodeFormValue(body, name);
}

std::optional<QString> decodeFormValue(const QByteArray &encoded, const QString &name)
{
    const QByteArray key = toGbk(name);
    for (const QByteArray &pair : encoded.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        QByteArray k = eq < 0 ? pair : pair.left(eq);
        k.replace('+', ' ');
        if (QByteArray::fromPercentEncoding(k) != key)
            continue;
        QByteArray v = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        v.replace('+', ' ');
        return fromGbk(QByteArray::fromPercentEncoding(v));
    }
    return std::nullopt;
}

QByteArray contentTypeForFile(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    static const QList<QPair<QString, QByteArray>> types = {
        {QStringLiteral("htm"), "text/html; charset=gb2312"},
        {QStringLiteral("html"), "text/html; charset=gb2312"},
        {QStringLiteral("txt"), "text/plain; charset=gb2312"},
        {QStringLiteral("ini"), "text/plain; charset=gb2312"},
        {QStringLiteral("css"), "text/css; charset=gb2312"},
        {QStringLiteral("js"), "application/javascript; charset=gb2312"},
        {QStringLiteral("xml"), "text/xml; charset=gb2312"},
        {QStringLiteral("json"), "application/json"},
        {QStringLiteral("gif"), "image/gif"},
        {QStringLiteral("png"), "image/png"},
        {QStringLiteral("jpg"), "image/jpeg"},
        {QStringLiteral("jpeg"), "image/jpeg"},
        {QStringLiteral("ico"), "image/x-icon"},
        {QStringLiteral("svg"), "image/svg+xml"},
        {QStringLiteral("mp3"), "audio/mpeg"},
        {QStringLiteral("wav"), "audio/wav"},
        {QStringLiteral("ogg"), "audio/ogg"},
    };
    for (const auto &[e, type] : types) {
        if (e == ext)
            return type;
    }
    return "application/octet-stream";
}

ContentHandler::ContentHandler(QString root)
    : m_root(std::move(root))
{
    const QFileInfo info(m_root);
    if (info.isDir())
        m_canonicalRoot = info.canonicalFilePath();
}

void ContentHandler::addEndpoint(const QByteArray &method, const QString &path, ContentEndpoint endpoint)
{
    m_endpoints.push_back({method.toUpper(), path, std::move(endpoint)});
}

bool ContentHandler::insideTree(const QString &canonicalPath) const
{
    return !canonicalPath.isEmpty() && !m_canonicalRoot.isEmpty() &&
           (canonicalPath == m_canonicalRoot || canonicalPath.startsWith(m_canonicalRoot + QLatin1Char('/')));
}

ContentResponse ContentHandler::handle(const ContentRequest &request) const
{
    const QByteArray raw = request.rawPath();
    if (!raw.startsWith('/'))
        return statusOnly(400, "Bad Request");
    const QByteArray decoded = QByteArray::fromPercentEncoding(raw);
    const std::optional<QStringList> segments = safeSegments(decoded);
    if (!segments)
        return statusOnly(403, "Forbidden");

    const QString path = QLatin1Char('/') + segments->join(QLatin1Char('/'));
    const QByteArray method = request.method.toUpper();
    bool pathKnown = false;
    for (const Endpoint &e : m_endpoints) {
        if (e.path.compare(path, Qt::CaseInsensitive) != 0)
            continue;
        pathKnown = true;
        if (e.method == method || (method == "HEAD" && e.method == "GET"))
            return e.answer(request);
    }
    if (pathKnown)
        return statusOnly(405, "Method Not Allowed");
    return serveFile(request, *segments);
}

bool ContentHandler::isEndpointRequest(const ContentRequest &request) const
{
    const QByteArray raw = request.rawPath();
    if (!raw.startsWith('/'))
        return false;
    const std::optional<QStringList> segments = safeSegments(QByteArray::fromPercentEncoding(raw));
    if (!segments)
        return false;
    const QString path = QLatin1Char('/') + segments->join(QLatin1Char('/'));
    for (const Endpoint &e : m_endpoints) {
        if (e.path.compare(path, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

ContentResponse ContentHandler::serveFile(const ContentRequest &request, const QStringList &segments) const
{
    const QByteArray method = request.method.toUpper();
    if (!hasRoot())
        return statusOnly(404, "Not Found");
    QFileInfo info(m_root + QLatin1Char('/') + segments.join(QLatin1Char('/')));
    if (!info.exists())
        return statusOnly(404, "Not Found");
    if (!insideTree(info.canonicalFilePath()))
        return statusOnly(403, "Forbidden");
    if (method != "GET" && method != "HEAD")
        return statusOnly(405, "Method Not Allowed");

    if (info.isDir()) {
        const QByteArray raw = request.rawPath();
        if (!raw.endsWith('/')) {
            // Relative links of a folder's index page need the trailing slash.
            ContentResponse r = statusOnly(301, "Moved Permanently");
            r.location = raw + '/';
            if (!request.rawQuery().isEmpty())
                r.location += '?' + request.rawQuery();
            return r;
        }
        const QDir dir(info.filePath());
        QFileInfo index(dir.filePath(QStringLiteral("index.htm")));
        if (!index.isFile())
            index = QFileInfo(dir.filePath(QStringLiteral("index.html")));
        if (!index.isFile())
            return statusOnly(404, "Not Found");
        if (!insideTree(index.canonicalFilePath()))
            return statusOnly(403, "Forbidden");
        info = index;
    }
    if (!info.isFile())
        return statusOnly(404, "Not Found");

    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return statusOnly(403, "Forbidden");
    ContentResponse r;
    r.status = 200;
    r.contentType = contentTypeForFile(info.fileName());
    r.body = file.readAll();
    return r;
}

namespace {

struct EndpointRegistry
{
    std::mutex mutex;
    std::vector<std::function<void(ContentHandler &)>> installers;
};

EndpointRegistry &endpointRegistry()
{
    static EndpointRegistry registry;
    return registry;
}

} // namespace

void registerContentEndpoints(std::function<void(ContentHandler &handler)> installer)
{
    EndpointRegistry &r = endpointRegistry();
    const std::lock_guard lock(r.mutex);
    r.installers.push_back(std::move(installer));
}

std::shared_ptr<ContentHandler> makeContentHandler(const QString &root)
{
    auto handler = std::make_shared<ContentHandler>(root);
    EndpointRegistry &r = endpointRegistry();
    const std::lock_guard lock(r.mutex);
    for (const auto &install : r.installers)
        install(*handler);
    return handler;
}

} // namespace lumio
