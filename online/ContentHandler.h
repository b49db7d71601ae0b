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

/// The fields of an "a=1&b=2" text (a query or a form body), split once. Keys are percent-decoded ("+" is a
/// space); values stay encoded until asked for. Beyond `maxFields` fields the rest is dropped and `tooMany` set.
class FormFields final
{
public:
    static constexpr int maxFields = 256;

    FormFields() = default;
    explicit FormFields(const QByteArray &encoded);

    /// The first value of `name`, percent-decoded and read as GBK; nullopt when absent.
    std::optional<QString> value(const QString &name) const;
    bool tooMany() const { return m_tooMany; }

private:
    std::vector<std::pair<QByteArray, QByteArray>> m_fields;
    bool m_tooMany = false;
};

struct SplitFields;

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
    /// The query and the body split into fields, once per request (made on first use).
    const FormFields &queryFields() const;
    const FormFields &formFields() const;

    // The query and the body as split, with the text each was split from; a request is answered on one thread.
    mutable std::shared_ptr<const SplitFields> splitQuery = {};
    mutable std::shared_ptr<const SplitFields> splitForm = {};
};

struct SplitFields
{
    QByteArray from;
    FormFields fields;
};

/// A stored file opened for an answer, sent from its descriptor without being read into memory: `size` bytes from
/// `offset` on (a part of the file when a range was asked for).
struct StoredFile
{
    int fd = -1;
    qint64 size = 0;
    QByteArray path;          // within the tree, as opened
    bool folderIndex = false; // the index page of the folder the target named, not a file it named
    qint64 offset = 0;
    StoredFile(int descriptor, qint64 bytes, QByteArray openedPath = {}, bool index = false, qint64 from = 0)
        : fd(descriptor)
        , size(bytes)
        , path(std::move(openedPath))
        , folderIndex(index)
        , offset(from)
    {
    }
    ~StoredFile();
    StoredFile(const StoredFile &) = delete;
    StoredFile &operator=(const StoredFile &) = delete;
};

/// The answer to one request.
struct ContentResponse
{
    int status = 404;
    QByteArray contentType;
    QByteArray body;
    QByteArray location;                               // for redirects
    QList<QPair<QByteArray, QByteArray>> headers = {}; // further fields: validators, Retry-After
    /// A stored file's bytes when the handler was asked for descriptors: `body` is empty then.
    std::shared_ptr<const StoredFile> file = {};
};

/// How `handle` hands over a stored file: read into `body`, or as an open descriptor in `file`.
enum class FileBodies { InMemory, Descriptor };

/// What a request may carry, known from its method and target before its body is read.
struct ContentRoute
{
    bool endpoint = false;      // a registered endpoint rather than a stored file
    bool methodAllowed = false; // false: the path answers this method with 405
    qsizetype maxBody = 0;      // bytes of body the path takes; 0 refuses any body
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
    ~ContentHandler();
    ContentHandler(const ContentHandler &) = delete;
    ContentHandler &operator=(const ContentHandler &) = delete;

    /// The tree's folder as given, and whether it exists.
    const QString &root() const { return m_root; }
    bool hasRoot() const { return !m_canonicalRoot.isEmpty(); }

    /// Largest body a POST endpoint takes unless it says otherwise: a form is a few kilobytes.
    static constexpr qsizetype defaultMaxBody = 16 * 1024;

    /// Answers `method` requests for `path` (decoded, starting with "/", compared without case). GET and HEAD
    /// endpoints take no body; others take up to `maxBody` bytes (defaultMaxBody when negative).
    void addEndpoint(const QByteArray &method, const QString &path, ContentEndpoint endpoint, qsizetype maxBody = -1);
    /// Paths that leave the tree (dot segments, also encoded; links pointing outside), are not absolute or
    /// name hidden entries are refused with 403 or 400; folders answer with their index.htm or index.html.
    /// Stored files carry Last-Modified and an ETag and answer If-None-Match / If-Modified-Since with 304 and a
    /// single byte range with 206 (416 when it lies past the end); the poetry corpus folder is data, never
    /// served; a file named with a trailing slash is not found.
    ContentResponse handle(const ContentRequest &request, FileBodies files = FileBodies::InMemory) const;
    /// Whether `request` goes to a registered endpoint (which may take a while) rather than to a stored file.
    bool isEndpointRequest(const ContentRequest &request) const;
    /// Where a request of `method` for `target` goes and how much body it may send.
    ContentRoute route(const QByteArray &method, const QByteArray &target) const;

private:
    struct Endpoint
    {
        QByteArray method;
        QString path;
        ContentEndpoint answer;
        qsizetype maxBody = 0;
    };

    ContentResponse serveFile(const ContentRequest &request, const QStringList &segments, FileBodies files) const;

    QString m_root;
    QString m_canonicalRoot;
    int m_rootFd = -1; // the tree's folder: every file is opened beneath it, never by a checked name
    std::vector<Endpoint> m_endpoints;
};

/// Adds a feature's dynamic endpoints to every handler that `makeContentHandler` makes; register before serving.
void registerContentEndpoints(std::function<void(ContentHandler &handler)> installer);
/// A handler of the tree `root` carrying every registered endpoint (the in-process and the standalone server).
std::shared_ptr<ContentHandler> makeContentHandler(const QString &root);

namespace detail {
/// Opens files by walking the path one component at a time without following any link, as on a kernel that
/// cannot resolve a path beneath a folder in one call; for tests of that way.
void openByComponentsForTests(bool on);
} // namespace detail

/// Content type of a stored file by its extension; text and pages declare charset=gb2312.
QByteArray contentTypeForFile(const QString &fileName);
/// Percent-decoded value of `name` in an "a=1&b=2" text, read as GBK ("+" stands for a space); the text is split
/// once per call, so callers that ask for several names use FormFields.
std::optional<QString> decodeFormValue(const QByteArray &encoded, const QString &name);

} // namespace lumio
