#include "online/EmbeddedContentServer.h"

#include "base/Log.h"
#include "base/SettingsStore.h"
#include "base/SharedLibrary.h"
#include "base/Worker.h"
#include "online/ContentHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <microhttpd.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace lumio {
namespace {

using Clock = std::chrono::steady_clock;

// libmicrohttpd is opened when a server first starts: a process that serves nothing does not load it.
struct Mhd
{
    SharedLibrary library{"libmicrohttpd.so.12"};
    decltype(&::MHD_create_response_from_fd64) create_response_from_fd64 = nullptr;
    decltype(&::MHD_create_response_from_buffer) create_response_from_buffer = nullptr;
    decltype(&::MHD_add_response_header) add_response_header = nullptr;
    decltype(&::MHD_queue_response) queue_response = nullptr;
    decltype(&::MHD_destroy_response) destroy_response = nullptr;
    decltype(&::MHD_get_connection_values) get_connection_values = nullptr;
    decltype(&::MHD_lookup_connection_value) lookup_connection_value = nullptr;
    decltype(&::MHD_suspend_connection) suspend_connection = nullptr;
    decltype(&::MHD_resume_connection) resume_connection = nullptr;
    decltype(&::MHD_get_connection_info) get_connection_info = nullptr;
    decltype(&::MHD_start_daemon) start_daemon = nullptr;
    decltype(&::MHD_get_daemon_info) get_daemon_info = nullptr;
    decltype(&::MHD_stop_daemon) stop_daemon = nullptr;
    bool ok = library.resolve(create_response_from_fd64, "MHD_create_response_from_fd64") &&
              library.resolve(create_response_from_buffer, "MHD_create_response_from_buffer") &&
              library.resolve(add_response_header, "MHD_add_response_header") &&
              library.resolve(queue_response, "MHD_queue_response") &&
              library.resolve(destroy_response, "MHD_destroy_response") &&
              library.resolve(get_connection_values, "MHD_get_connection_values") &&
              library.resolve(lookup_connection_value, "MHD_lookup_connection_value") &&
              library.resolve(suspend_connection, "MHD_suspend_connection") &&
              library.resolve(resume_connection, "MHD_resume_connection") &&
              library.resolve(get_connection_info, "MHD_get_connection_info") &&
              library.resolve(start_daemon, "MHD_start_daemon") &&
              library.resolve(get_daemon_info, "MHD_get_daemon_info") &&
              library.resolve(stop_daemon, "MHD_stop_daemon");
};

const Mhd &mhd()
{
    static const Mhd *api = new Mhd;
    return *api;
}

// Limits that keep one client from starving the others. Bodies are limited by each path (ContentRoute).
constexpr unsigned kIdleTimeoutSeconds = 10;                // a connection silent this long is closed
constexpr auto kRequestDeadline = std::chrono::seconds(20); // nor may one request take longer, however it trickles
constexpr unsigned kThreads = 4;                            // event loops; each serves many connections
constexpr unsigned kWorkers = 4;                            // threads answering dynamic endpoints off the event loops
constexpr size_t kMaxQueuedJobs = 64;                       // beyond that, endpoint requests hear 503 at once
constexpr int kRetryAfterSeconds = 2;

// One request while it arrives.
struct RequestState
{
    QByteArray target; // as sent, still percent-encoded
    QByteArray body;
    qsizetype maxBody = 0; // what the path takes (ContentRoute::maxBody)
    bool started = false;
    bool answered = false;
    bool dispatched = false;                 // handed to a worker, the connection suspended meanwhile
    std::optional<ContentResponse> response; // a worker's answer, queued once the connection resumes
};

// An endpoint's request waiting for a worker.
struct Job
{
    MHD_Connection *connection = nullptr;
    RequestState *state = nullptr;
    ContentRequest request;
};

// A small stored file as a ready answer (bytes and headers), with the identity of the file it was read from. The
// answer is shared by every request for the same target while the file at that path stays the same.
struct CachedFile
{
    MHD_Response *response = nullptr;
    QByteArray path; // as opened
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    CachedFile() = default;
    CachedFile(const CachedFile &) = delete;
    CachedFile &operator=(const CachedFile &) = delete;
    ~CachedFile()
    {
        if (response)
            mhd().destroy_response(response);
    }
    bool describes(const struct stat &st) const
    {
        return st.st_dev == device && st.st_ino == inode && st.st_size == size &&
               st.st_mtim.tv_sec == modified.tv_sec && st.st_mtim.tv_nsec == modified.tv_nsec;
    }
};

// Files up to this size are answered from memory; the cache holds at most so many of them.
constexpr qint64 kMaxCachedFileBytes = 64 * 1024;
constexpr qsizetype kMaxCachedFiles = 512;

struct Tracked
{
    int fd = -1;
    Clock::time_point since; // start of the request in progress, or of the connection
    bool cut = false;
};

} // namespace

struct EmbeddedContentServer::Private
{
    std::shared_ptr<const ContentHandler> handler;
    MHD_Daemon *daemon = nullptr;
    std::atomic_bool serving{false};
    QString host;
    quint16 port = 0;

    std::mutex stateMutex;
    std::condition_variable stopped;

    // Every open connection, so that the watchdog can end the ones that take too long.
    std::mutex connectionsMutex;
    std::unordered_map<MHD_Connection *, Tracked> connections;
    OwnedThread watchdog;
    std::mutex watchMutex;
    std::condition_variable watchWake; // a stop wakes the watchdog at once: a short process does not wait a round
    bool watching = false;

    // Endpoints may be slow (a corpus loading on first use): workers answer them while the event loops go on.
    std::mutex jobsMutex;
    std::condition_variable jobsChanged;
    std::deque<Job> jobs;
    bool stopping = false;
    std::vector<OwnedThread> workers;

    // For the log: answers given, and how many of them were errors.
    std::atomic<quint64> answers{0};
    std::atomic<quint64> errors{0};

    // Ready answers of small stored files, by the target's path as sent (only paths that the handler served as a
    // file it named, so the path checks were passed when they went in).
    std::shared_mutex cacheMutex;
    QHash<QByteArray, std::shared_ptr<const CachedFile>> cache;

    // A server started on first request: the thread that waits for it, and what wakes that thread to stop.
    OwnedThread gate;
    int gateWake = -1;
};

namespace {

using Private = EmbeddedContentServer::Private;

void *onUri(void *, const char *uri, MHD_Connection *)
{
    auto *state = new RequestState;
    state->target = QByteArray(uri);
    return state;
}

MHD_Result collectHeader(void *cls, MHD_ValueKind, const char *key, const char *value)
{
    static_cast<ContentRequest *>(cls)->headers.append({QByteArray(key), QByteArray(value ? value : "")});
    return MHD_YES;
}

// Every answer passes here: counted, and logged when it is an error.
void logAnswer(Private *p, const RequestState &state, int status)
{
    ++p->answers;
    if (status < 400)
        return;
    ++p->errors;
    qCInfo(lcServer).noquote() << status << QString::fromUtf8(state.target);
}

void addHeaders(MHD_Response *response, const ContentResponse &r)
{
    mhd().add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                              r.contentType.isEmpty() ? "application/octet-stream" : r.contentType.constData());
    if (!r.location.isEmpty())
        mhd().add_response_header(response, MHD_HTTP_HEADER_LOCATION, r.location.constData());
    for (const auto &[name, value] : r.headers)
        mhd().add_response_header(response, name.constData(), value.constData());
}

// The path of a target, as the cache keys it (a stored file ignores the query).
QByteArray cacheKey(const QByteArray &target)
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

// Whether a request may take a cached answer: a plain GET or HEAD, without a condition that could make it a 304.
bool plainFileRequest(MHD_Connection *connection, const char *method)
{
    return (std::strcmp(method, "GET") == 0 || std::strcmp(method, "HEAD") == 0) &&
           !mhd().lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_IF_NONE_MATCH) &&
           !mhd().lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_IF_MODIFIED_SINCE);
}

// The cached answer of `target` while the file at its path is still the one read, else null (and a stale entry
// goes). One stat() in place of the path checks, the open and the headers.
std::shared_ptr<const CachedFile> cachedAnswer(Private *p, const QByteArray &target)
{
    const QByteArray key = cacheKey(target);
    std::shared_ptr<const CachedFile> hit;
    {
        const std::shared_lock lock(p->cacheMutex);
        hit = p->cache.value(key);
    }
    if (!hit)
        return nullptr;
    struct stat st
    {
    };
    if (::stat(hit->path.constData(), &st) == 0 && hit->describes(st))
        return hit;
    const std::unique_lock lock(p->cacheMutex);
    if (const auto it = p->cache.find(key); it != p->cache.end() && *it == hit)
        p->cache.erase(it);
    return nullptr;
}

// Keeps a small stored file's answer for the next requests of the same path and returns it; null when the file is
// not one to keep (large, a folder's index, changed while read).
std::shared_ptr<const CachedFile> cacheAnswer(Private *p, const QByteArray &target, const ContentResponse &r)
{
    if (r.status != 200 || !r.file || r.file->folderIndex || r.file->path.isEmpty() ||
        r.file->size > kMaxCachedFileBytes)
        return nullptr;
    struct stat before
    {
    };
    if (::fstat(r.file->fd, &before) != 0 || before.st_size != r.file->size)
        return nullptr;
    QByteArray bytes(qsizetype(before.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(r.file->fd, bytes.data() + got, size_t(bytes.size() - got), off_t(got));
        if (n <= 0)
            return nullptr;
        got += n;
    }
    auto entry = std::make_shared<CachedFile>();
    entry->path = r.file->path;
    entry->device = before.st_dev;
    entry->inode = before.st_ino;
    entry->size = before.st_size;
    entry->modified = before.st_mtim;
    struct stat after
    {
    };
    if (::fstat(r.file->fd, &after) != 0 || !entry->describes(after))
        return nullptr; // written to while read
    entry->response = mhd().create_response_from_buffer(size_t(bytes.size()), bytes.data(), MHD_RESPMEM_MUST_COPY);
    if (!entry->response)
        return nullptr;
    addHeaders(entry->response, r);
    const std::unique_lock lock(p->cacheMutex);
    if (p->cache.size() < kMaxCachedFiles)
        p->cache.insert(cacheKey(target), entry);
    return entry;
}

MHD_Result queueCached(Private *p, MHD_Connection *connection, const RequestState &state, const CachedFile &entry)
{
    logAnswer(p, state, 200);
    return mhd().queue_response(connection, MHD_HTTP_OK, entry.response);
}

MHD_Result queue(Private *p, MHD_Connection *connection, const RequestState &state, const ContentResponse &r,
                 bool close = false)
{
    logAnswer(p, state, r.status);
    MHD_Response *response = nullptr;
    if (r.file) {
        // Sent from the descriptor (sendfile where it can): a large file costs no memory per client.
        const int fd = ::fcntl(r.file->fd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            return MHD_NO;
        response = mhd().create_response_from_fd64(uint64_t(r.file->size), fd);
        if (!response)
            ::close(fd);
    } else {
        response = mhd().create_response_from_buffer(size_t(r.body.size()), const_cast<char *>(r.body.constData()),
                                                     MHD_RESPMEM_MUST_COPY);
    }
    if (!response)
        return MHD_NO;
    addHeaders(response, r);
    if (close)
        mhd().add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result result = mhd().queue_response(connection, unsigned(r.status), response);
    mhd().destroy_response(response);
    return result;
}

ContentResponse plainStatus(int status, const char *text)
{
    ContentResponse r;
    r.status = status;
    r.contentType = "text/plain; charset=us-ascii";
    r.body = QByteArray(text) + '\n';
    return r;
}

// How the request's head frames its body, as far as this server accepts it.
struct Framing
{
    int refusal = 0;       // a status to answer with at once (and close), or 0
    bool chunked = false;  // Transfer-Encoding: chunked
    qulonglong length = 0; // Content-Length, when given
    bool hasLength = false;
};

struct HeaderScan
{
    QList<QByteArray> lengths;
    QList<QByteArray> encodings;
};

MHD_Result scanHeader(void *cls, MHD_ValueKind, const char *key, const char *value)
{
    auto *scan = static_cast<HeaderScan *>(cls);
    if (qstricmp(key, MHD_HTTP_HEADER_CONTENT_LENGTH) == 0)
        scan->lengths.append(QByteArray(value ? value : ""));
    else if (qstricmp(key, MHD_HTTP_HEADER_TRANSFER_ENCODING) == 0)
        scan->encodings.append(QByteArray(value ? value : ""));
    return MHD_YES;
}

// The message framing rules of HTTP/1.1: a length and a transfer coding together, lengths that disagree or are
// not numbers, and codings other than a lone "chunked" are refused before any of the body is read.
Framing framingOf(MHD_Connection *connection)
{
    HeaderScan scan;
    mhd().get_connection_values(connection, MHD_HEADER_KIND, scanHeader, &scan);
    Framing f;
    if (!scan.encodings.isEmpty() && !scan.lengths.isEmpty()) {
        f.refusal = 400;
        return f;
    }
    for (const QByteArray &l : scan.lengths) {
        // Only digits: no sign, no spaces inside, no list of values.
        const QByteArray v = l.trimmed();
        bool ok = !v.isEmpty() && v.size() <= 18;
        for (char c : v)
            ok = ok && c >= '0' && c <= '9';
        if (!ok || (f.hasLength && v.toULongLong() != f.length)) {
            f.refusal = 400;
            return f;
        }
        f.hasLength = true;
        f.length = v.toULongLong();
    }
    if (!scan.encodings.isEmpty()) {
        if (scan.encodings.size() != 1 ||
            scan.encodings.first().trimmed().compare("chunked", Qt::CaseInsensitive) != 0) {
            f.refusal = 501;
            return f;
        }
        f.chunked = true;
    }
    return f;
}

ContentResponse refusalResponse(int status)
{
    switch (status) {
    case 405:
        return plainStatus(405, "Method Not Allowed");
    case 413:
        return plainStatus(413, "Payload Too Large");
    case 501:
        return plainStatus(501, "Not Implemented");
    default:
        return plainStatus(400, "Bad Request");
    }
}

MHD_Result onRequest(void *cls, MHD_Connection *connection, const char *, const char *method, const char *,
                     const char *uploadData, size_t *uploadSize, void **context)
{
    auto *p = static_cast<Private *>(cls);
    auto *state = static_cast<RequestState *>(*context);
    if (!state)
        return MHD_NO;
    if (!state->started) {
        // Headers are in: a body that is badly framed, not wanted here or announced too large is refused before it
        // is read, and the connection closed so that nothing of it is taken for a request.
        state->started = true;
        const Framing framing = framingOf(connection);
        int refusal = framing.refusal;
        if (!refusal && (framing.chunked || framing.length > 0)) {
            const ContentRoute route = p->handler->route(QByteArray(method), state->target);
            if (!route.methodAllowed || route.maxBody == 0 || framing.length > qulonglong(route.maxBody))
                refusal = 413;
            else if (framing.chunked)
                // Bodies come with Content-Length (every form sender sends one). libmicrohttpd waits for every byte
                // a chunk announces, so a huge chunk size would hold the connection until the idle timeout, and the
                // size cannot be checked before it does: a chunked body is refused before it is read.
                refusal = 501;
            state->maxBody = route.maxBody;
        }
        if (refusal) {
            state->answered = true;
            return queue(p, connection, *state, refusalResponse(refusal), true);
        }
        return MHD_YES;
    }
    if (*uploadSize > 0) {
        if (state->answered) {
            *uploadSize = 0; // refused already; the connection closes after the answer
            return MHD_YES;
        }
        // A chunked body is cut as soon as it passes the limit.
        if (state->body.size() + qsizetype(*uploadSize) > state->maxBody)
            return MHD_NO;
        state->body.append(uploadData, qsizetype(*uploadSize));
        *uploadSize = 0;
        return MHD_YES;
    }
    if (state->response) {
        // Back from a worker.
        const ContentResponse r = std::move(*state->response);
        state->response.reset();
        return queue(p, connection, *state, r);
    }
    if (state->answered || state->dispatched)
        return MHD_YES;
    const bool plainFile = plainFileRequest(connection, method);
    if (plainFile) {
        if (const auto hit = cachedAnswer(p, state->target)) {
            state->answered = true;
            return queueCached(p, connection, *state, *hit);
        }
    }
    ContentRequest request;
    request.method = QByteArray(method);
    request.target = state->target;
    request.body = std::move(state->body);
    mhd().get_connection_values(connection, MHD_HEADER_KIND, collectHeader, &request);
    if (!p->handler->isEndpointRequest(request)) {
        state->answered = true;
        const ContentResponse r = p->handler->handle(request, FileBodies::Descriptor); // a stored file: quick
        if (plainFile) {
            if (const auto kept = cacheAnswer(p, state->target, r))
                return queueCached(p, connection, *state, *kept);
        }
        return queue(p, connection, *state, r);
    }
    {
        const std::lock_guard lock(p->jobsMutex);
        if (p->jobs.size() >= kMaxQueuedJobs) {
            // Every worker is busy and many wait: say when to come back rather than keep the client past its
            // deadline.
            state->answered = true;
            ContentResponse busy = plainStatus(503, "Service Unavailable");
            busy.headers.append({"Retry-After", QByteArray::number(kRetryAfterSeconds)});
            return queue(p, connection, *state, busy);
        }
        state->dispatched = true;
        mhd().suspend_connection(connection);
        p->jobs.push_back({connection, state, std::move(request)});
    }
    p->jobsChanged.notify_one();
    return MHD_YES;
}

// A worker: answers queued endpoint requests and resumes their connections; leaves when stopping and idle.
void work(Private *p)
{
    for (;;) {
        Job job;
        bool stopping = false;
        {
            std::unique_lock lock(p->jobsMutex);
            p->jobsChanged.wait(lock, [p] { return p->stopping || !p->jobs.empty(); });
            if (p->jobs.empty())
                return;
            job = std::move(p->jobs.front());
            p->jobs.pop_front();
            stopping = p->stopping;
        }
        if (stopping) {
            // Shutting down: requests not yet started are told to come back rather than held up.
            ContentResponse busy = plainStatus(503, "Service Unavailable");
            busy.headers.append({"Retry-After", QByteArray::number(kRetryAfterSeconds)});
            job.state->response = std::move(busy);
            job.state->answered = true;
            mhd().resume_connection(job.connection);
            continue;
        }
        job.state->response = p->handler->handle(job.request);
        job.state->answered = true;
        mhd().resume_connection(job.connection);
    }
}

void onCompleted(void *cls, MHD_Connection *connection, void **context, MHD_RequestTerminationCode)
{
    delete static_cast<RequestState *>(*context);
    *context = nullptr;
    auto *p = static_cast<Private *>(cls);
    const std::lock_guard lock(p->connectionsMutex);
    if (auto it = p->connections.find(connection); it != p->connections.end())
        it->second.since = Clock::now(); // the next request's time starts now; idling is the idle timeout's
}

void onConnection(void *cls, MHD_Connection *connection, void **, MHD_ConnectionNotificationCode code)
{
    auto *p = static_cast<Private *>(cls);
    const std::lock_guard lock(p->connectionsMutex);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo *info = mhd().get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        p->connections[connection] = {info ? int(info->connect_fd) : -1, Clock::now(), false};
    } else {
        p->connections.erase(connection);
    }
}

// Ends connections whose request has taken longer than the deadline (a client trickling its request or
// never reading the answer); shutting the socket down makes its event loop close it.
void watch(Private *p)
{
    for (;;) {
        {
            std::unique_lock lock(p->watchMutex);
            if (p->watchWake.wait_for(lock, std::chrono::milliseconds(250), [p] { return !p->watching; }))
                return;
        }
        const auto now = Clock::now();
        const std::lock_guard lock(p->connectionsMutex);
        for (auto &[connection, t] : p->connections) {
            if (!t.cut && t.fd >= 0 && now - t.since > kRequestDeadline) {
                ::shutdown(t.fd, SHUT_RDWR);
                t.cut = true;
            }
        }
    }
}

// As many connections as the process may open files, less a margin for everything else.
unsigned connectionLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 65536);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 4096;
    return unsigned(std::max<rlim_t>(limit.rlim_cur > 128 ? limit.rlim_cur - 128 : 64, 64));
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

namespace {

// The socket address of host:port; false when the host is not an address.
bool socketAddress(const QString &host, quint16 port, sockaddr_storage *address, bool *v6)
{
    *address = {};
    *v6 = host.contains(QLatin1Char(':'));
    if (*v6) {
        auto *a = reinterpret_cast<sockaddr_in6 *>(address);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(port);
        return ::inet_pton(AF_INET6, host.toLatin1().constData(), &a->sin6_addr) == 1;
    }
    auto *a = reinterpret_cast<sockaddr_in *>(address);
    a->sin_family = AF_INET;
    a->sin_port = htons(port);
    const QByteArray name = host == QStringLiteral("localhost") ? QByteArray("127.0.0.1") : host.toLatin1();
    return ::inet_pton(AF_INET, name.constData(), &a->sin_addr) == 1;
}

// Starts the daemon and its helpers on `address`, or on `listening` when that is an open listening socket (which the
// daemon then owns).
bool launch(Private *d, std::shared_ptr<const ContentHandler> handler, const sockaddr_storage &address, bool v6,
            int listening)
{
    if (!mhd().ok) {
        qCWarning(lcServer) << "libmicrohttpd:" << mhd().library.errorString();
        return false;
    }
    d->handler = std::move(handler);
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_TURBO | MHD_ALLOW_SUSPEND_RESUME;
    if (v6)
        flags |= MHD_USE_IPv6;
    const MHD_OptionItem where[] = {
        listening >= 0 ? MHD_OptionItem{MHD_OPTION_LISTEN_SOCKET, listening, nullptr}
                       : MHD_OptionItem{MHD_OPTION_SOCK_ADDR, 0, const_cast<sockaddr_storage *>(&address)},
        {MHD_OPTION_END, 0, nullptr}};
    d->daemon = mhd().start_daemon(
        flags, 0, nullptr, nullptr, &onRequest, d, MHD_OPTION_ARRAY, where, MHD_OPTION_THREAD_POOL_SIZE, kThreads,
        MHD_OPTION_CONNECTION_TIMEOUT, kIdleTimeoutSeconds, MHD_OPTION_CONNECTION_LIMIT, connectionLimit(),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, size_t(64 * 1024), MHD_OPTION_LISTEN_BACKLOG_SIZE, unsigned(SOMAXCONN),
        MHD_OPTION_URI_LOG_CALLBACK, &onUri, nullptr, MHD_OPTION_NOTIFY_COMPLETED, &onCompleted, d,
        MHD_OPTION_NOTIFY_CONNECTION, &onConnection, d, MHD_OPTION_END);
    if (!d->daemon) {
        d->handler.reset();
        return false;
    }
    {
        const std::lock_guard lock(d->watchMutex);
        d->watching = true;
    }
    d->watchdog = OwnedThread("ServerWatchdog", [d] { watch(d); });
    d->stopping = false;
    for (unsigned i = 0; i < kWorkers; ++i)
        d->workers.emplace_back("ServerWorker", [d] { work(d); });
    return true;
}

} // namespace

bool EmbeddedContentServer::start(std::shared_ptr<const ContentHandler> handler, const QString &host, quint16 port)
{
    if (d->daemon || d->serving || !handler)
        return false;
    sockaddr_storage address{};
    bool v6 = false;
    if (!socketAddress(host, port, &address, &v6) || !launch(d.get(), std::move(handler), address, v6, -1))
        return false;
    const MHD_DaemonInfo *info = mhd().get_daemon_info(d->daemon, MHD_DAEMON_INFO_BIND_PORT);
    d->host = host;
    d->port = info ? info->port : port;
    d->serving = true;
    return true;
}

bool EmbeddedContentServer::startOnFirstRequest(const QString &root, const QString &host, quint16 port)
{
    if (d->daemon || d->serving || root.isEmpty() || !QFileInfo(root).isDir())
        return false;
    sockaddr_storage address{};
    bool v6 = false;
    if (!socketAddress(host, port, &address, &v6))
        return false;
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (v6)
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    socklen_t length = v6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(fd);
        return false;
    }
    d->gateWake = ::eventfd(0, EFD_CLOEXEC);
    if (d->gateWake < 0) {
        ::close(fd);
        return false;
    }
    d->gate = OwnedThread("ServerGate", [p = d.get(), fd, root, address, v6] {
        pollfd watched[2] = {{fd, POLLIN, 0}, {p->gateWake, POLLIN, 0}};
        while (::poll(watched, 2, -1) < 0 && errno == EINTR) {
        }
        if (!(watched[1].revents & POLLIN) && launch(p, makeContentHandler(root), address, v6, fd))
            return;
        ::close(fd); // stopped before the first request, or the daemon would not start: waiting clients are refused
    });
    d->host = host;
    d->port = ntohs(v6 ? reinterpret_cast<const sockaddr_in6 *>(&address)->sin6_port
                       : reinterpret_cast<const sockaddr_in *>(&address)->sin_port);
    d->serving = true;
    return true;
}

void EmbeddedContentServer::stop()
{
    if (d->gate.isStarted()) {
        const uint64_t wake = 1;
        [[maybe_unused]] const ssize_t written = ::write(d->gateWake, &wake, sizeof wake);
        d->gate.join();
        ::close(d->gateWake);
        d->gateWake = -1;
    }
    if (!d->daemon) {
        if (d->serving) { // started on first request, which never came
            {
                const std::lock_guard lock(d->stateMutex);
                d->serving = false;
            }
            d->stopped.notify_all();
            d->port = 0;
            d->host.clear();
        }
        return;
    }
    {
        const std::lock_guard lock(d->watchMutex);
        d->watching = false;
    }
    d->watchWake.notify_all();
    d->watchdog.join();
    // Every suspended connection is answered and resumed before the daemon may stop.
    {
        const std::lock_guard lock(d->jobsMutex);
        d->stopping = true;
    }
    d->jobsChanged.notify_all();
    for (OwnedThread &t : d->workers)
        t.join();
    d->workers.clear();
    mhd().stop_daemon(d->daemon);
    d->daemon = nullptr;
    {
        const std::unique_lock lock(d->cacheMutex);
        d->cache.clear();
    }
    qCInfo(lcServer) << "stopped after" << d->answers.exchange(0) << "answers," << d->errors.exchange(0) << "errors";
    {
        const std::lock_guard lock(d->stateMutex);
        d->serving = false;
    }
    d->stopped.notify_all();
    d->handler.reset();
    d->connections.clear();
    d->port = 0;
    d->host.clear();
}

void EmbeddedContentServer::wait()
{
    std::unique_lock lock(d->stateMutex);
    d->stopped.wait(lock, [this] { return !d->serving; });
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
            server.startOnFirstRequest(bundledContentDirectory());
        addresses = withFallbackAddress(addresses, server.baseUrl());
    }
    setCurrentServerAddresses(addresses);
    return addresses;
}

} // namespace lumio
