/*
 * Sends the program's HTTP requests synchronously, either to a content handler registered in this
 * process or through libcurl, which is loaded at first use. get and post turn the address and
 * referer into GBK bytes with unsafe bytes escaped. perform first asks performInProcess, which
 * answers addresses under the registered base with the same redirect, body-size and status rules
 * as the curl path, and falls back to libcurl for any other address or for a redirect that leaves
 * that base. Both paths map failures to an ErrorKind, and logged reports every outcome. Two pieces
 * of process-wide state, the limits and the in-process handler, each sit behind their own mutex
 * and are copied at the start of a request.
 */
#include "online/OnlineQuery.h"

#include "base/GbkText.h"
#include "base/Identity.h"
#include "base/Log.h"
#include "base/SharedLibrary.h"
#include "online/ContentHandler.h"

#include <QMutex>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <optional>

namespace lumio {
namespace {

// Upper-case hex digits used by both percent-encoders, so a byte 0xC4 becomes "%C4".
constexpr char hexDigits[] = "0123456789ABCDEF";

QMutex g_limitsLock;
// Starts from the OnlineLimits defaults (10 s to connect, 30 s in all, 32 MiB per answer) until
// setLimits replaces it.
OnlineLimits g_limits;

// libcurl is opened at the first request: a process that never goes online does not load it.
struct Curl
{
    SharedLibrary library{"libcurl.so.4"};
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    // Members initialise in declaration order, so `library` is already open when these resolves
    // run; the chain stops at the first missing symbol and leaves ok false.
    bool ok =
        library.resolve(global_init, "curl_global_init") && library.resolve(easy_init, "curl_easy_init") &&
        library.resolve(easy_setopt, "curl_easy_setopt") && library.resolve(easy_perform, "curl_easy_perform") &&
        library.resolve(easy_getinfo, "curl_easy_getinfo") && library.resolve(easy_strerror, "curl_easy_strerror") &&
        library.resolve(easy_cleanup, "curl_easy_cleanup") && library.resolve(slist_append, "curl_slist_append") &&
        library.resolve(slist_free_all, "curl_slist_free_all");

    Curl()
    {
        if (ok)
            global_init(CURL_GLOBAL_DEFAULT);
        else
            qCWarning(lcOnline) << "libcurl:" << library.errorString();
    }
};

const Curl &curl()
{
    // Built once on first call (static initialisation is thread-safe) and never deleted, so the
    // library and its functions stay valid for the deleters below until the process ends.
    static const Curl *api = new Curl;
    return *api;
}

struct Sink
{
    QByteArray body;
    qint64 cap = 0;
    bool overflow = false;
};

size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    // Example: with cap 32 MiB and 32 MiB − 10 bytes already stored, a 16-byte chunk exceeds the
    // cap, so nothing of it is kept and the transfer is refused.
    const qint64 n = qint64(size) * qint64(count); // curl gives size 1; no product of the two can wrap
    if (sink->body.size() + n > sink->cap) {
        sink->overflow = true;
        // Any count other than size*count makes curl stop with a write error; perform checks
        // `overflow` before that code so the answer is reported as oversized.
        return 0; // makes curl abort the transfer
    }
    sink->body.append(data, n);
    return size_t(n);
}

// Values are inserted into addresses as GBK text; bytes a URL cannot carry are escaped, the rest is kept.
QByteArray addressBytes(const QString &address)
{
    const QByteArray gbk = toGbk(address.trimmed());
    QByteArray out;
    out.reserve(gbk.size());
    for (const char c : gbk) {
        const auto b = static_cast<unsigned char>(c);
        // Control bytes, space, DEL and every GBK byte at 0x80 or above are escaped, so a space
        // becomes "%20". '%', '?', '#' and '/' are kept, so an address that is already escaped
        // passes unchanged.
        if (b <= 0x20 || b >= 0x7f) {
            out += '%';
            out += hexDigits[b >> 4];
            out += hexDigits[b & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

bool isLoopbackHost(const QByteArray &url)
{
    // QUrl returns an IPv6 host without brackets, which is why "::1" is compared bare.
    const QString host = QUrl(QString::fromLatin1(url)).host();
    // Matches any 127.x.y.z written with one to three digits per part, without range checks.
    static const QRegularExpression ipv4Loopback(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1") ||
           ipv4Loopback.match(host).hasMatch();
}

// A transfer that failed before a usable answer: an address that cannot be asked, no server reached, a
// connection that gave nothing, or a server that answered something other than HTTP.
ErrorKind transferKind(CURLcode code, long status, bool connected)
{
    // A nonzero status means an HTTP answer arrived before the error, so the server is blamed
    // rather than the network.
    if (status != 0)
        return ErrorKind::ServerError; // it answered, then broke off
    // No connection was made: a refused scheme or malformed address is the caller's input,
    // anything else (DNS, refused, connect time-out) means unreachable.
    if (!connected)
        return code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT ? ErrorKind::BadInput
                                                                                 : ErrorKind::ServerUnreachable;
    switch (code) {
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_OPERATION_TIMEDOUT:
        return ErrorKind::ServerUnreachable; // reset or silent
    default:
        return ErrorKind::ServerError;
    }
}

struct CurlDeleter
{
    void operator()(CURL *c) const { curl().easy_cleanup(c); }
};
struct ListDeleter
{
    void operator()(curl_slist *l) const { curl().slist_free_all(l); }
};

// The base and handler are always replaced together under `lock`, so a reader never sees one
// without the other.
struct InProcess
{
    QMutex lock;
    QByteArray base;
    std::shared_ptr<const ContentHandler> handler;
};

InProcess &inProcess()
{
    static InProcess p;
    return p;
}

// The target as the client sends it: no fragment, and the path without dot segments (RFC 3986 5.2.4).
QByteArray sentTarget(QByteArray target)
{
    if (const qsizetype hash = target.indexOf('#'); hash >= 0)
        target.truncate(hash);
    const qsizetype q = target.indexOf('?');
    // The query is split off first, so dots inside it are never treated as segments. The leading
    // empty part before the first '/' is skipped by starting at 1.
    const QList<QByteArray> parts = (q < 0 ? target : target.left(q)).split('/');
    QList<QByteArray> kept;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        if (parts[i] == "." || parts[i] == "..") {
            if (parts[i] == ".." && !kept.isEmpty())
                kept.removeLast();
            // A final "." or ".." keeps a trailing slash: "/a/b/.." gives "/a/", and
            // "/a/./b/../c?x=1#f" gives "/a/c?x=1".
            if (last)
                kept.append(QByteArray());
            continue;
        }
        kept.append(parts[i]);
    }
    // An empty target (the bare base) becomes "/".
    return '/' + kept.join('/') + (q < 0 ? QByteArray() : target.mid(q));
}

// A request under the in-process base, answered by the handler as its server would answer it; nullopt for any
// other address.
std::optional<Result<QByteArray>> performInProcess(const QByteArray &url, const QByteArray *postBody,
                                                   const QByteArray &referer, const OnlineLimits &limits)
{
    // Copied under the lock and used outside it; the shared_ptr copy keeps the handler alive even
    // if answerInProcess clears it meanwhile.
    QByteArray base;
    std::shared_ptr<const ContentHandler> handler;
    {
        InProcess &p = inProcess();
        const QMutexLocker locker(&p.lock);
        base = p.base;
        handler = p.handler;
    }
    const QByteArray prefix = base + '/';
    if (!handler || (!url.startsWith(prefix) && url != base))
        return std::nullopt;
    ContentRequest request;
    request.method = postBody ? QByteArray("POST") : QByteArray("GET");
    request.target = sentTarget(url.mid(base.size()));
    // These headers are the ones the curl path sends, so the handler sees the same request either
    // way.
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                       {"User-Agent", (programName() + QLatin1Char('/') + versionText()).toLatin1()}};
    if (!referer.isEmpty())
        request.headers.append({"Referer", referer});
    if (postBody) {
        request.body = *postBody;
        request.headers.append({"Content-Length", QByteArray::number(postBody->size())});
    } else {
        request.headers.append({QByteArray("Connection"), QByteArray("close")});
    }
    for (int redirects = 0;; ++redirects) {
        int status = 0;
        ContentResponse r;
        // Mirrors the server's body check: a body on a route that refuses the method, takes no
        // body or takes fewer bytes gets 413 without calling the handler, and statusKind then
        // reports BadInput.
        if (!request.body.isEmpty()) {
            const ContentRoute route = handler->route(request.method, request.target);
            if (!route.methodAllowed || route.maxBody == 0 || request.body.size() > route.maxBody)
                status = 413;
        }
        if (status == 0) {
            r = handler->handle(request);
            status = r.status;
        }
        if (status >= 300 && status < 400 && status != 304 && !r.location.isEmpty()) {
            // The sixth redirect fails, matching the limit of 5 given to curl via
            // CURLOPT_MAXREDIRS.
            if (redirects == 5)
                return Result<QByteArray>(
                    Error{ErrorKind::ServerError, QStringLiteral("Number of redirects hit maximum amount")});
            QByteArray next = r.location;
            // An absolute location under the base is reduced to its path so it is still answered
            // here.
            if (next.startsWith(prefix))
                next = next.mid(base.size());
            // Returning nullopt makes perform start over through curl from the original address,
            // not from this location.
            if (!next.startsWith('/'))
                return std::nullopt; // somewhere else: asked over the network
            request.target = sentTarget(next);
            if (status != 307 && status != 308) {
                // As the client follows it: a POST becomes a GET without its body.
                request.method = "GET";
                request.body.clear();
                request.headers.removeIf([](const auto &h) { return h.first == "Content-Length"; });
            }
            continue;
        }
        // The size check comes after redirects, so only the final answer is bounded, as curl's cap
        // applies to the body it keeps.
        if (r.body.size() > limits.maxAnswerBytes)
            return Result<QByteArray>(
                Error{ErrorKind::ServerError, QStringLiteral("answer over %1 bytes").arg(limits.maxAnswerBytes)});
        // A 3xx without a location, or a 304, ends here as success with whatever body it carried.
        if (status < 200 || status >= 400)
            return Result<QByteArray>(
                Error{OnlineQuery::statusKind(status), QStringLiteral("HTTP status %1").arg(status)});
        return Result<QByteArray>(r.body);
    }
}

Result<QByteArray> perform(const QString &address, const QByteArray *postBody, const QString &referer)
{
    // Addresses are escaped once for matching; the curl path below recomputes the same bytes.
    if (auto answer = performInProcess(addressBytes(address), postBody, addressBytes(referer), OnlineQuery::limits()))
        return std::move(*answer);
    const Curl &api = curl();
    if (!api.ok)
        return Error{ErrorKind::ServerUnreachable, QStringLiteral("no HTTP client")};
    const OnlineLimits limits = OnlineQuery::limits();
    // Both the handle and the header list are owned by unique_ptrs, so every early return below
    // frees them.
    std::unique_ptr<CURL, CurlDeleter> handle(api.easy_init());
    if (!handle)
        return Error{ErrorKind::ServerUnreachable, QStringLiteral("no HTTP client")};
    CURL *c = handle.get();
    const QByteArray url = addressBytes(address);
    const QByteArray agent = (programName() + QLatin1Char('/') + versionText()).toLatin1();
    const QByteArray refererBytes = addressBytes(referer);
    Sink sink;
    sink.cap = limits.maxAnswerBytes;

    std::unique_ptr<curl_slist, ListDeleter> headers;
    // The list head is handed to curl, which appends and returns the new head, and ownership is
    // taken back.
    const auto addHeader = [&headers, &api](const char *h) { headers.reset(api.slist_append(headers.release(), h)); };
    addHeader("Content-Type: application/x-www-form-urlencoded");
    addHeader("Expect:"); // no 100-continue round trip for larger forms

    api.easy_setopt(c, CURLOPT_URL, url.constData());
    // Only http and https are allowed, both for the first request and for any redirect target.
    api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for its time-outs, which matters because requests run on
    // worker threads.
    api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connectTimeout.count()));
    api.easy_setopt(c, CURLOPT_TIMEOUT_MS, long(limits.totalTimeout.count()));
    // Lets curl refuse early when the server announces a larger size; writeBody enforces the cap
    // when no size is announced.
    api.easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxAnswerBytes));
    api.easy_setopt(c, CURLOPT_USERAGENT, agent.constData());
    api.easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
    api.easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    if (isLoopbackHost(url))
        api.easy_setopt(c, CURLOPT_NOPROXY, "*"); // the bundled server is never behind a proxy
    if (!referer.isEmpty())
        api.easy_setopt(c, CURLOPT_REFERER, refererBytes.constData());
    if (postBody) {
        api.easy_setopt(c, CURLOPT_POST, 1L);
        api.easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody->size()));
        // curl does not copy POSTFIELDS, so *postBody must outlive easy_perform, which it does
        // because the caller holds it.
        api.easy_setopt(c, CURLOPT_POSTFIELDS, postBody->constData());
    } else {
        api.easy_setopt(c, CURLOPT_HTTPGET, 1L);
        addHeader("Connection: close");
    }
    api.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode code = api.easy_perform(c);
    // Checked before the status, so an oversized answer is always a server error whatever its
    // status or curl code.
    if (sink.overflow || code == CURLE_FILESIZE_EXCEEDED)
        return Error{ErrorKind::ServerError, QStringLiteral("answer over %1 bytes").arg(limits.maxAnswerBytes)};
    long status = 0;
    api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        curl_off_t connectTime = 0;
        // CURLINFO_CONNECT_TIME_T is in microseconds; any nonzero value means a connection was
        // made, which transferKind uses to tell refusal from breakage.
        api.easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connectTime);
        return Error{transferKind(code, status, connectTime > 0), QString::fromLatin1(api.easy_strerror(code))};
    }
    // curl succeeds on any received status, so 4xx and 5xx answers are sorted here by statusKind.
    if (status < 200 || status >= 400)
        return Error{OnlineQuery::statusKind(status), QStringLiteral("HTTP status %1").arg(status)};
    return sink.body;
}

Result<QByteArray> logged(const QString &address, Result<QByteArray> result)
{
    // Successes are logged only at debug level; failures at info with their kind name and cause.
    if (result)
        qCDebug(lcOnline) << "got" << result->size() << "bytes from" << address;
    else
        qCInfo(lcOnline).noquote() << errorKindName(result.error().kind) << address << result.error().cause;
    return result;
}

} // namespace

Result<QByteArray> OnlineQuery::post(const QString &address, const QString &referer, const QString &body, int kind)
{
    // Kinds stand for the request objects of the original platform; one client serves them all, and a kind
    // beyond the last names no object, so nothing is sent.
    if (kind > 4)
        return logged(address, Error{ErrorKind::BadInput, QStringLiteral("no request object of kind %1").arg(kind)});
    // Forms go out as GBK bytes; the caller is expected to have percent-encoded values already,
    // e.g. with urlEncodeBytes.
    const QByteArray bytes = toGbk(body);
    return logged(address, perform(address, &bytes, referer));
}

void OnlineQuery::answerInProcess(const QString &baseUrl, std::shared_ptr<const ContentHandler> handler)
{
    InProcess &p = inProcess();
    const QMutexLocker locker(&p.lock);
    // A null handler also clears the base, so performInProcess returns nullopt and every address
    // goes over the network.
    p.base = handler ? baseUrl.toLatin1() : QByteArray();
    p.handler = std::move(handler);
}

Result<QByteArray> OnlineQuery::get(const QString &address)
{
    return logged(address, perform(address, nullptr, QString()));
}

QByteArray OnlineQuery::postForm(const QString &address, const QString &referer, const QString &body, int kind)
{
    return post(address, referer, body, kind).valueOr({});
}

QByteArray OnlineQuery::getPage(const QString &address)
{
    return get(address).valueOr({});
}

ErrorKind OnlineQuery::statusKind(long status)
{
    // Examples: 404 → DataMissing, 429 → BadInput, 500 → ServerError; a status outside 400–599
    // also falls to ServerError.
    if (status == 404 || status == 410 || status == 503)
        return ErrorKind::DataMissing;
    if (status >= 400 && status < 500)
        return ErrorKind::BadInput;
    return ErrorKind::ServerError;
}

QString OnlineQuery::responseText(const QByteArray &bytes)
{
    return fromGbk(bytes);
}

QString OnlineQuery::urlEncodeBytes(const QString &text)
{
    QString out;
    for (const char c : toGbk(text)) {
        const auto b = static_cast<unsigned char>(c);
        // Stricter than addressBytes: '+', '&', '=' and '%' are escaped too (to "%2B", "%26",
        // "%3D", "%25"), so a value cannot break a form field; space becomes "%20", not '+'.
        const bool plain = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '*' ||
                           b == ',' || b == '-' || b == '.' || b == '/' || b == '@' || b == '_';
        if (plain) {
            out += QLatin1Char(c);
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hexDigits[b >> 4]);
            out += QLatin1Char(hexDigits[b & 0xf]);
        }
    }
    return out;
}

QString OnlineQuery::extractFirstGroup(const QString &text, const QString &pattern, const QString &remove1,
                                       const QString &remove2, const QString &remove3)
{
    // Compiled on every call; an invalid pattern gives an empty result rather than an error.
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    if (!re.isValid())
        return {};
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    // Empty when the pattern has no first group or that group did not take part in the match.
    QString group = m.captured(1);
    // Removals run in order on the captured text, so a later text can match only after earlier
    // ones are removed.
    for (const QString *r : {&remove1, &remove2, &remove3}) {
        if (!r->isEmpty())
            group.remove(*r, Qt::CaseInsensitive);
    }
    return group;
}

OnlineLimits OnlineQuery::limits()
{
    QMutexLocker locker(&g_limitsLock);
    // Returns a copy; a request keeps the limits it read even if setLimits runs while it is in
    // flight.
    return g_limits;
}

void OnlineQuery::setLimits(const OnlineLimits &limits)
{
    QMutexLocker locker(&g_limitsLock);
    g_limits = limits;
}

} // namespace lumio
