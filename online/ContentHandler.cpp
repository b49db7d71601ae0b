/*
 * Answers HTTP requests from registered endpoints and from files beneath one root folder. handle
 * decodes and checks the path, passes the request to the first endpoint whose path and method
 * match, answers 405 when only the path matches, and otherwise calls serveFile. serveFile opens
 * the file through openBeneath, so links cannot lead out of the root. It then takes ETag and
 * Last-Modified from the opened descriptor, honours conditional headers and single ranges, and
 * returns either the descriptor or the bytes read. Query and form fields are split on first use
 * and cached per request, and endpoint installers gathered in a process-wide registry are applied
 * to each handler makeContentHandler builds.
 */
#include "online/ContentHandler.h"

#include "base/GbkText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

namespace lumio {
namespace {

// A small plain-text reply: statusOnly(404, "Not Found") gives status 404 and the body "Not Found"
// followed by a newline.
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
    // NUL and backslash are refused outright, so no segment can carry a second kind of separator
    // or end early.
    if (decoded.contains('\0') || decoded.contains('\\'))
        return std::nullopt;
    QStringList segments;
    for (const QByteArray &s : decoded.split('/')) {
        // Empty segments from "//" or a trailing slash are dropped, so "/a//b/" gives the segments
        // a and b.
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
    // Only the first '?' separates, so "/a?b=1?c" has the path "/a".
    const qsizetype q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QByteArray ContentRequest::rawQuery() const
{
    // Everything after the first '?': "/a?b=1?c" gives "b=1?c", and a target without '?' gives an
    // empty array.
    const qsizetype q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

QByteArray ContentRequest::header(const QByteArray &name) const
{
    // The first header whose name matches case-insensitively wins; a missing header gives an empty
    // array, the same as one sent empty.
    for (const auto &[n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

FormFields::FormFields(const QByteArray &encoded)
{
    const char *const data = encoded.constData();
    const qsizetype n = encoded.size();
    // start runs up to n inclusive, so the last pair is handled; empty pairs, as in "a=1&&b=2",
    // are skipped without counting toward the cap.
    for (qsizetype start = 0; start <= n;) {
        const char *amp = static_cast<const char *>(std::memchr(data + start, '&', size_t(n - start)));
        const qsizetype end = amp ? amp - data : n;
        if (end > start) {
            // A further non-empty pair once maxFields are stored sets tooMany and stops; handle
            // answers such a request with 400.
            if (int(m_fields.size()) == maxFields) {
                m_tooMany = true;
                break;
            }
            const QByteArrayView pair(data + start, end - start);
            const qsizetype eq = pair.indexOf('=');
            // A pair without '=' is kept as that key with an empty value. Keys are decoded here
            // ('+' to space, then percent escapes), while values stay encoded until value() asks
            // for one.
            QByteArray key = (eq < 0 ? pair : pair.first(eq)).toByteArray();
            key.replace('+', ' ');
            m_fields.emplace_back(QByteArray::fromPercentEncoding(key),
                                  eq < 0 ? QByteArray() : pair.sliced(eq + 1).toByteArray());
        }
        start = end + 1;
    }
}

std::optional<QString> FormFields::value(const QString &name) const
{
    // The name is encoded as GBK to compare against the decoded key bytes, and the match is byte
    // for byte.
    const QByteArray key = toGbk(name);
    for (const auto &[k, v] : m_fields) {
        // Only the first field with that key is returned; nullopt means no such key, while a
        // present but empty value gives an empty string.
        if (k != key)
            continue;
        QByteArray value = v;
        value.replace('+', ' ');
        return fromGbk(QByteArray::fromPercentEncoding(value));
    }
    return std::nullopt;
}

namespace {

// Whether `cache` was split from `from` as it is now (the same shared bytes: a changed text is detached).
bool splitFrom(const std::shared_ptr<const SplitFields> &cache, const QByteArray &from)
{
    // Compares the data pointer and size, not the bytes: this is cheap, and equal bytes held in
    // another buffer only cost one extra split.
    return cache && cache->from.constData() == from.constData() && cache->from.size() == from.size();
}

} // namespace

const FormFields &ContentRequest::queryFields() const
{
    // splitQuery is filled inside a const method on first use; it stores its own shared copy of
    // target, so a later replacement of target is detected and split again.
    if (!splitFrom(splitQuery, target))
        splitQuery = std::make_shared<const SplitFields>(SplitFields{target, FormFields(rawQuery())});
    return splitQuery->fields;
}

const FormFields &ContentRequest::formFields() const
{
    // The form cache works like the query cache, keyed on body instead of target.
    if (!splitFrom(splitForm, body))
        splitForm = std::make_shared<const SplitFields>(SplitFields{body, FormFields(body)});
    return splitForm->fields;
}

std::optional<QString> ContentRequest::queryValue(const QString &name) const
{
    return queryFields().value(name);
}

std::optional<QString> ContentRequest::formValue(const QString &name) const
{
    return formFields().value(name);
}

std::optional<QString> decodeFormValue(const QByteArray &encoded, const QString &name)
{
    // Splits the whole text for this one lookup, with no cache.
    return FormFields(encoded).value(name);
}

StoredFile::~StoredFile()
{
    // Each StoredFile closes its own descriptor; serveFile duplicates the descriptor for a range,
    // so the whole-file and partial objects close separately.
    if (fd >= 0)
        ::close(fd);
}

QByteArray contentTypeForFile(const QString &fileName)
{
    // The suffix is lower-cased, so "A.HTM" gets text/html with the gb2312 charset; an unknown or
    // missing suffix gets application/octet-stream.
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
    // m_canonicalRoot is kept only alongside an open O_PATH descriptor, and is cleared when the
    // open fails. Its links are resolved, so openedInside can compare it with paths the kernel
    // reports.
    const QFileInfo info(m_root);
    if (info.isDir()) {
        m_canonicalRoot = info.canonicalFilePath();
        m_rootFd = ::open(QFile::encodeName(m_canonicalRoot).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_rootFd < 0)
            m_canonicalRoot.clear();
    }
}

ContentHandler::~ContentHandler()
{
    if (m_rootFd >= 0)
        ::close(m_rootFd);
}

void ContentHandler::addEndpoint(const QByteArray &method, const QString &path, ContentEndpoint endpoint,
                                 qsizetype maxBody)
{
    // Stored upper-cased to match the upper-cased method in handle and route.
    const QByteArray m = method.toUpper();
    const bool bodiless = m == "GET" || m == "HEAD";
    // GET and HEAD endpoints get a body limit of 0; other methods keep maxBody, or defaultMaxBody
    // when it is negative. So POST with -1 gets the default, while POST with 0 keeps 0.
    m_endpoints.push_back({m, path, std::move(endpoint), bodiless ? 0 : maxBody < 0 ? defaultMaxBody : maxBody});
}

namespace {

// The decoded path of a target ("/a/b"), or nullopt when it is not absolute or not safe.
std::optional<QString> pathOf(const QByteArray &rawPath, std::optional<QStringList> *segmentsOut = nullptr)
{
    if (!rawPath.startsWith('/'))
        return std::nullopt;
    // Decoding happens before the segment check, so "%2e%2e" is refused just like "..".
    std::optional<QStringList> segments = safeSegments(QByteArray::fromPercentEncoding(rawPath));
    if (!segments)
        return std::nullopt;
    // Rebuilt from the kept segments, so "/a//b/" becomes "/a/b" and "/" stays "/".
    const QString path = QLatin1Char('/') + segments->join(QLatin1Char('/'));
    if (segmentsOut)
        *segmentsOut = std::move(segments);
    return path;
}

bool answersMethod(const QByteArray &endpointMethod, const QByteArray &method)
{
    // A GET endpoint also answers HEAD, and both methods arrive upper-cased.
    return endpointMethod == method || (method == "HEAD" && endpointMethod == "GET");
}

} // namespace

ContentResponse ContentHandler::handle(const ContentRequest &request, FileBodies files) const
{
    const QByteArray raw = request.rawPath();
    // A path not starting with '/' is 400, while one that decodes to a dot segment, NUL or
    // backslash is 403.
    if (!raw.startsWith('/'))
        return statusOnly(400, "Bad Request");
    std::optional<QStringList> segments;
    const std::optional<QString> path = pathOf(raw, &segments);
    if (!path)
        return statusOnly(403, "Forbidden");

    const QByteArray method = request.method.toUpper();
    bool pathKnown = false;
    for (const Endpoint &e : m_endpoints) {
        // Endpoint paths compare case-insensitively with the rebuilt path, so "/API//" reaches an
        // endpoint registered as "/api".
        if (e.path.compare(*path, Qt::CaseInsensitive) != 0)
            continue;
        pathKnown = true;
        if (answersMethod(e.method, method)) {
            // Fields are split once and capped: more than any form of ours has is not a form of ours.
            if (request.queryFields().tooMany() || (e.maxBody > 0 && request.formFields().tooMany()))
                return statusOnly(400, "Bad Request");
            return e.answer(request);
        }
    }
    // The path belongs to an endpoint but no method matched, so the request gets 405 instead of
    // falling through to files.
    if (pathKnown)
        return statusOnly(405, "Method Not Allowed");
    // segments is filled here because pathOf succeeded above.
    return serveFile(request, *segments, files);
}

bool ContentHandler::isEndpointRequest(const ContentRequest &request) const
{
    return route(request.method, request.target).endpoint;
}

ContentRoute ContentHandler::route(const QByteArray &method, const QByteArray &target) const
{
    // Applies handle's matching to the method and target alone, giving whether the target is an
    // endpoint, whether the method is allowed and its body limit. A path pathOf refuses is not an
    // endpoint and falls to the file rule.
    const qsizetype q = target.indexOf('?');
    const std::optional<QString> path = pathOf(q < 0 ? target : target.left(q));
    const QByteArray m = method.toUpper();
    ContentRoute r;
    if (path) {
        for (const Endpoint &e : m_endpoints) {
            if (e.path.compare(*path, Qt::CaseInsensitive) != 0)
                continue;
            r.endpoint = true;
            if (answersMethod(e.method, m)) {
                r.methodAllowed = true;
                r.maxBody = e.maxBody;
                return r;
            }
        }
        if (r.endpoint)
            return r;
    }
    // Stored files (and refusals of bad paths) take GET and HEAD, never a body.
    r.methodAllowed = m == "GET" || m == "HEAD";
    return r;
}

namespace {

// "Sun, 06 Nov 1994 08:49:37 GMT"
QByteArray httpDate(qint64 secondsSinceEpoch)
{
    // Day and month names come from fixed English tables, not the locale, and the modulo keeps
    // each index in range.
    static const char days[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char months[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t t = time_t(secondsSinceEpoch);
    tm u{};
    if (!::gmtime_r(&t, &u))
        return {};
    char text[40];
    const int n = std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[u.tm_wday % 7],
                                u.tm_mday, months[u.tm_mon % 12], u.tm_year + 1900, u.tm_hour, u.tm_min, u.tm_sec);
    // A failing gmtime_r gives an empty array, and the clamp bounds the length if snprintf reports
    // an error or truncation.
    return QByteArray(text, std::clamp(n, 0, int(sizeof text) - 1));
}

// An IMF-fixdate as httpDate writes it (what clients send back), else the RFC 2822 form; invalid otherwise.
QDateTime parseHttpDate(const QByteArray &text)
{
    // The C locale makes "ddd" and "MMM" match English names, and the result is marked UTC because
    // the text says GMT.
    QDateTime when =
        QLocale::c().toDateTime(QString::fromLatin1(text.trimmed()), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
    if (when.isValid()) {
        when.setTimeSpec(Qt::UTC);
        return when;
    }
    return QDateTime::fromString(QString::fromLatin1(text), Qt::RFC2822Date);
}

// Whether an If-None-Match list names `etag` (weak comparison, as for GET and HEAD).
bool tagListMatches(const QByteArray &list, const QByteArray &etag)
{
    for (QByteArray tag : list.split(',')) {
        tag = tag.trimmed();
        if (tag == "*")
            return true;
        // "W/" is stripped only from the client's tags, so W/"1f-2a" matches the strong tag
        // "1f-2a" written by serveFile.
        if (tag.startsWith("W/"))
            tag.remove(0, 2);
        if (tag == etag)
            return true;
    }
    return false;
}

// Set only through detail::openByComponentsForTests; while it is true, openBeneath skips openat2
// and walks components.
std::atomic_bool byComponents{false};

// Whether the file open as `fd` lies in the folder `canonicalRoot`, by the path the kernel knows for it.
bool openedInside(int fd, const QByteArray &canonicalRoot)
{
    // A failed or truncated readlink counts as outside. The byte after the root must be '/', so a
    // root "/srv/www" does not accept "/srv/wwwold".
    char path[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), path, sizeof path);
    if (n <= 0 || size_t(n) >= sizeof path)
        return false;
    const QByteArrayView opened(path, n);
    return opened.startsWith(canonicalRoot) &&
           (opened.size() == canonicalRoot.size() || opened.at(canonicalRoot.size()) == '/');
}

// Opens `relative` (components without dot segments) beneath the folder `rootFd` in one step: links are followed
// only while they stay inside, and what was checked is what was opened. -errno on failure.
int openBeneath(int rootFd, const QByteArray &canonicalRoot, const QByteArray &relative)
{
    // unsupported is shared by all calls: after openat2 fails once with ENOSYS or EPERM, every
    // later open uses the component walk.
    static std::atomic_bool unsupported{false};
    if (!byComponents && !unsupported) {
        open_how how{};
        how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
        // RESOLVE_BENEATH makes the kernel fail with EXDEV on any step outside rootFd, absolute
        // links included, and RESOLVE_NO_MAGICLINKS refuses /proc-style links.
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        const long fd = ::syscall(SYS_openat2, rootFd, relative.constData(), &how, sizeof how);
        if (fd >= 0)
            return int(fd);
        if (errno == EXDEV) {
            // A link that leaves the folder, if only in how it is written (an absolute link back inside): opened as
            // the kernel resolves it, and kept only when what was opened lies inside.
            const int opened = ::openat(rootFd, relative.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (opened < 0)
                return -errno;
            if (openedInside(opened, canonicalRoot))
                return opened;
            ::close(opened);
            return -EXDEV;
        }
        if (errno != ENOSYS && errno != EPERM) // EPERM: a seccomp filter that does not know the call
            return -errno;
        unsupported = true;
    }
    // Without openat2 every link is refused: each component is opened without following one.
    int dir = ::fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
    if (dir < 0)
        return -errno;
    // serveFile passes "." for the root itself, which opens as a single component.
    const QList<QByteArray> parts = relative.split('/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        // Intermediate components are opened with O_PATH. O_NOFOLLOW with O_PATH can return a
        // descriptor for a link itself, which the fstat check refuses as ELOOP.
        const int next =
            ::openat(dir, parts.at(i).constData(), (last ? O_RDONLY | O_NONBLOCK : O_PATH) | O_NOFOLLOW | O_CLOEXEC);
        // errno is saved before close can overwrite it.
        const int error = errno;
        ::close(dir);
        if (next < 0)
            return -error;
        struct stat st
        {
        };
        if (::fstat(next, &st) != 0 || S_ISLNK(st.st_mode)) {
            ::close(next);
            return -ELOOP;
        }
        if (!last && !S_ISDIR(st.st_mode)) {
            ::close(next);
            return -ENOTDIR;
        }
        // Each step's descriptor replaces the previous one, so at most one directory descriptor is
        // held at a time.
        dir = next;
    }
    return dir;
}

ContentResponse openRefusal(int error)
{
    // Missing entries and a file used as a folder give 404; every other failure, ELOOP and EXDEV
    // included, gives 403.
    return error == -ENOENT || error == -ENOTDIR ? statusOnly(404, "Not Found") : statusOnly(403, "Forbidden");
}

// The byte range a Range header asks of a file of `size` bytes: nullopt for the whole file (no header, one it
// cannot read, or several ranges), an empty range when it lies past the end.
std::optional<std::pair<qint64, qint64>> requestedRange(const QByteArray &header, qint64 size)
{
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes=") || value.contains(','))
        return std::nullopt;
    const QByteArray range = value.mid(6).trimmed();
    const qsizetype dash = range.indexOf('-');
    if (dash < 0)
        return std::nullopt;
    const QByteArray first = range.left(dash).trimmed();
    const QByteArray last = range.mid(dash + 1).trimmed();
    // At most 18 digits keeps the value within qint64, and signs or inner spaces make the range
    // unreadable, so the whole file is sent.
    auto number = [](const QByteArray &digits, bool *ok) {
        *ok = !digits.isEmpty() && digits.size() <= 18 &&
              std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        return *ok ? digits.toLongLong() : 0;
    };
    bool ok = false;
    // The result is half-open: for 100 bytes, "bytes=-30" gives {70,100}, and "bytes=-500" gives
    // {0,100}.
    if (first.isEmpty()) { // the last n bytes
        const qint64 n = number(last, &ok);
        if (!ok)
            return std::nullopt;
        if (n == 0 || size == 0)
            return std::pair<qint64, qint64>{0, 0};
        return std::pair<qint64, qint64>{size - std::min(n, size), size};
    }
    const qint64 from = number(first, &ok);
    if (!ok)
        return std::nullopt;
    // With no end, the range runs to the last byte: for 100 bytes, "bytes=90-" gives {90,100}, and
    // "bytes=10-19" gives {10,20}.
    qint64 to = size - 1;
    if (!last.isEmpty()) {
        to = number(last, &ok);
        if (!ok || to < from)
            return std::nullopt;
    }
    // A start at or past the end, like "bytes=150-" for 100 bytes, gives the empty {0,0} that
    // serveFile answers with 416.
    if (from >= size)
        return std::pair<qint64, qint64>{0, 0};
    return std::pair<qint64, qint64>{from, std::min(to, size - 1) + 1};
}

} // namespace

namespace detail {
// Switches every later openBeneath call between the openat2 path and the component walk.
void openByComponentsForTests(bool on)
{
    byComponents = on;
}
} // namespace detail

ContentResponse ContentHandler::serveFile(const ContentRequest &request, const QStringList &segments,
                                          FileBodies files) const
{
    const QByteArray method = request.method.toUpper();
    if (!hasRoot())
        return statusOnly(404, "Not Found");
    // The poetry corpus is data read by the program, not a page.
    if (!segments.isEmpty() && segments.first().compare(QStringLiteral("poetry"), Qt::CaseInsensitive) == 0)
        return statusOnly(404, "Not Found");
    // The segments came from safeSegments, so relative holds no dot segments, and an empty list
    // means the root, opened as ".".
    QByteArray relative = QFile::encodeName(segments.join(QLatin1Char('/')));
    const QByteArray canonicalRoot = QFile::encodeName(m_canonicalRoot);
    int fd = openBeneath(m_rootFd, canonicalRoot, relative.isEmpty() ? QByteArray(".") : relative);
    if (fd < 0)
        return openRefusal(fd);
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return statusOnly(404, "Not Found");
    }
    // The method is checked after the open, so POST to a missing file gets 404, while POST to an
    // existing one gets 405.
    if (method != "GET" && method != "HEAD") {
        ::close(fd);
        return statusOnly(405, "Method Not Allowed");
    }

    const QByteArray raw = request.rawPath();
    const bool folder = S_ISDIR(st.st_mode);
    QString fileName = segments.isEmpty() ? QString() : segments.last();
    if (folder) {
        ::close(fd);
        if (!raw.endsWith('/')) {
            // Relative links of a folder's index page need the trailing slash.
            ContentResponse r = statusOnly(301, "Moved Permanently");
            // For example, "/docs?x=1" naming a folder redirects to "/docs/?x=1".
            r.location = raw + '/';
            if (!request.rawQuery().isEmpty())
                r.location += '?' + request.rawQuery();
            return r;
        }
        const QByteArray base = relative.isEmpty() ? QByteArray() : relative + '/';
        // index.htm is tried first, and the first result other than ENOENT decides, so a refused
        // index.htm does not fall back to index.html.
        for (const char *index : {"index.htm", "index.html"}) {
            fd = openBeneath(m_rootFd, canonicalRoot, base + index);
            if (fd != -ENOENT) {
                relative = base + index;
                fileName = QString::fromLatin1(index);
                break;
            }
        }
        // When neither index exists, fd is still -ENOENT, which gives 404.
        if (fd < 0)
            return openRefusal(fd);
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return statusOnly(404, "Not Found");
        }
    } else if (raw.endsWith('/')) {
        ::close(fd);
        return statusOnly(404, "Not Found"); // a file is not a folder
    }
    // Devices and fifos give 404; O_NONBLOCK on the open keeps a fifo from blocking before this
    // check.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return statusOnly(404, "Not Found");
    }
    // From here the StoredFile owns fd and closes it.
    auto file = std::make_shared<const StoredFile>(fd, qint64(st.st_size), std::move(relative), folder);

    // Validators from what was opened, so that they describe the bytes sent.
    const qint64 mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // For example, 255 bytes modified at exactly one second after the epoch give "ff-3b9aca00".
    const QByteArray etag =
        '"' + QByteArray::number(qulonglong(st.st_size), 16) + '-' + QByteArray::number(qulonglong(mtimeNs), 16) + '"';
    ContentResponse r;
    r.status = 200;
    r.contentType = contentTypeForFile(fileName);
    r.headers = {{"ETag", etag}, {"Last-Modified", httpDate(qint64(st.st_mtim.tv_sec))}, {"Accept-Ranges", "bytes"}};
    const QByteArray ifNoneMatch = request.header("If-None-Match");
    bool notModified = false;
    // If-None-Match takes precedence, and If-Modified-Since is read only when it is absent.
    if (!ifNoneMatch.isEmpty()) {
        notModified = tagListMatches(ifNoneMatch, etag);
    } else if (const QByteArray since = request.header("If-Modified-Since"); !since.isEmpty()) {
        const QDateTime when = parseHttpDate(since);
        // Compared in whole seconds, the precision the header carries.
        notModified = when.isValid() && QDateTime::fromSecsSinceEpoch(qint64(st.st_mtim.tv_sec), Qt::UTC) <= when;
    }
    if (notModified) {
        // A 304 keeps the validators but has no body, and the opened file is released when file
        // leaves scope.
        r.status = 304;
        return r;
    }
    // A range is taken while the client's copy is still the one it names (If-Range), else the whole file goes.
    const QByteArray ifRange = request.header("If-Range").trimmed();
    const QByteArray rangeHeader = request.header("Range");
    // If-Range is compared only with the ETag, so a date sent there never matches, and the whole
    // file is sent.
    if (!rangeHeader.isEmpty() && (ifRange.isEmpty() || ifRange == etag)) {
        if (const auto range = requestedRange(rangeHeader, file->size)) {
            const auto [from, to] = *range;
            // Only the empty {0,0} range gets here, and the 416 reports the full size.
            if (to <= from) {
                ContentResponse unsatisfiable = statusOnly(416, "Range Not Satisfiable");
                unsatisfiable.headers = {{"Content-Range", "bytes */" + QByteArray::number(file->size)}};
                return unsatisfiable;
            }
            r.status = 206;
            // The end is inclusive here: the range {10,20} of 100 bytes gives "bytes 10-19/100".
            r.headers.append({"Content-Range", "bytes " + QByteArray::number(from) + '-' + QByteArray::number(to - 1) +
                                                   '/' + QByteArray::number(file->size)});
            const int part = ::fcntl(file->fd, F_DUPFD_CLOEXEC, 0);
            if (part < 0)
                return statusOnly(403, "Forbidden");
            // The duplicate gives the partial StoredFile its own descriptor, and from becomes its
            // offset for reads.
            file = std::make_shared<const StoredFile>(part, to - from, file->path, file->folderIndex, from);
        }
    }
    // In descriptor mode the caller reads the file; otherwise it is read into the body below.
    if (files == FileBodies::Descriptor) {
        r.file = std::move(file);
        return r;
    }
    r.body.resize(file->size);
    qsizetype got = 0;
    // pread reads at offset plus got, so the descriptor's position is never used. EINTR retries,
    // while an error or an early end, as when the file shrank, gives 403.
    while (got < r.body.size()) {
        const ssize_t n =
            ::pread(file->fd, r.body.data() + got, size_t(r.body.size() - got), off_t(file->offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return statusOnly(403, "Forbidden");
        got += n;
    }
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
    // Only handlers made afterwards see this installer; ones already built keep their endpoints.
    EndpointRegistry &r = endpointRegistry();
    const std::lock_guard lock(r.mutex);
    r.installers.push_back(std::move(installer));
}

std::shared_ptr<ContentHandler> makeContentHandler(const QString &root)
{
    auto handler = std::make_shared<ContentHandler>(root);
    EndpointRegistry &r = endpointRegistry();
    // Installers run in registration order while the registry mutex is held, so an installer must
    // not register another while it runs.
    const std::lock_guard lock(r.mutex);
    for (const auto &install : r.installers)
        install(*handler);
    return handler;
}

} // namespace lumio
