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
    decltype(&::MHD_create_response_from_fd_at_offset64) create_response_from_fd_at_offset64 = nullptr;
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
    decltype(&::MHD_quiesce_daemon) quiesce_daemon = nullptr;
    decltype(&::MHD_stop_daemon) stop_daemon = nullptr;
    bool ok = library.resolve(create_response_from_fd_at_offset64, "MHD_create_response_from_fd_at_offset64") &&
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
              library.resolve(quiesce_daemon, "MHD_quiesce_daemon") && library.resolve(stop_daemon, "MHD_stop_daemon");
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
// What one connection may hold: the head of its request (a longer one hears 431), later the head of the answer. Our
// requests' heads are well under 2 KB; a form's body passes through in pieces.
constexpr size_t kConnectionMemory = 16 * 1024;
// With the library's and the kernel's share, a connection holding a full head costs about 24 KB here, so this many
// come to about 400 MB: within the service's MemoryMax=1G beside the tables, the workers and the cached answers.
constexpr unsigned kMaxConnections = 16384;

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
    bool resumed = false;                    // resumed with that answer, which is not queued yet
};

// An endpoint's request waiting for a worker.
struct Job
{
    MHD_Connection *connection = nullptr;
    RequestState *state = nullptr;
    ContentRequest request;
};

// A small stored file as a ready answer (bytes and headers), with the identity of the file it was read from. The
// answer is shared by every request that opens the same file while that file stays as it was read.
struct CachedFile
{
    MHD_Response *response = nullptr;
    qint64 bytes = 0;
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

// Files up to this size are answered from memory; the cache holds at most so many bytes of them.
constexpr qint64 kMaxCachedFileBytes = 64 * 1024;
constexpr qint64 kMaxCachedBytes = 8 * 1024 * 1024;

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
    bool stopping = false; // no connection is suspended any more: endpoint requests hear 503 at once
    std::vector<OwnedThread> workers;
    std::atomic<int> resumedUnanswered{0}; // connections resumed with an answer that is not queued yet

    // For the log: answers given, and how many of them were errors.
    std::atomic<quint64> answers{0};
    std::atomic<quint64> errors{0};

    // Ready answers of small stored files, by the file they were read from (device, inode and content type): however
    // a path is spelled, one file is kept once. The handler opens the file for every request, so the path checks
    // hold as they do for files not kept.
    std::shared_mutex cacheMutex;
    QHash<QByteArray, std::shared_ptr<const CachedFile>> cache;
    qint64 cachedBytes = 0;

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

// The file an answer was read from, as the cache keys it: one file named by any spelling of any path (its content type
// comes from the name, so two names of one file with different extensions are two entries).
QByteArray cacheKey(const struct stat &st, const QByteArray &contentType)
{
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':' +
           contentType;
}

// The ready answer for the stored file `r` opened, kept when it is small; null when it is not one to keep (large,
// changed while read, or the cache is full).
std::shared_ptr<const CachedFile> cachedAnswer(Private *p, const ContentResponse &r)
{
    if (r.status != 200 || !r.file || r.file->offset != 0 || r.file->size > kMaxCachedFileBytes)
        return nullptr;
    struct stat before
    {
    };
    if (::fstat(r.file->fd, &before) != 0 || before.st_size != r.file->size)
        return nullptr;
    const QByteArray key = cacheKey(before, r.contentType);
    {
        const std::shared_lock lock(p->cacheMutex);
        const auto hit = p->cache.value(key);
        if (hit && hit->describes(before))
            return hit;
    }
    QByteArray bytes(qsizetype(before.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(r.file->fd, bytes.data() + got, size_t(bytes.size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return nullptr;
        got += n;
    }
    auto entry = std::make_shared<CachedFile>();
    entry->bytes = bytes.size();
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
    if (const auto it = p->cache.find(key); it != p->cache.end()) {
        p->cachedBytes -= (*it)->bytes; // the file changed since it was kept
        p->cache.erase(it);
    }
    if (p->cachedBytes + entry->bytes <= kMaxCachedBytes) {
        p->cache.insert(key, entry);
        p->cachedBytes += entry->bytes;
    }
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
        response = mhd().create_response_from_fd_at_offset64(uint64_t(r.file->size), fd, uint64_t(r.file->offset));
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
    bool spacedName = false;
};

MHD_Result scanHeader(void *cls, MHD_ValueKind, const char *key, const char *value)
{
    auto *scan = static_cast<HeaderScan *>(cls);
    // libmicrohttpd keeps the white space of "Name : value" in the name; HTTP/1.1 forbids it there, since whoever
    // trims it reads another field (and so another framing) than whoever does not.
    if (std::strpbrk(key, " \t"))
        scan->spacedName = true;
    if (qstricmp(key, MHD_HTTP_HEADER_CONTENT_LENGTH) == 0)
        scan->lengths.append(QByteArray(value ? value : ""));
    else if (qstricmp(key, MHD_HTTP_HEADER_TRANSFER_ENCODING) == 0)
        scan->encodings.append(QByteArray(value ? value : ""));
    return MHD_YES;
}

// The message framing rules of HTTP/1.1: white space between a field name and its colon, a length and a transfer
// coding together, lengths that disagree or are not numbers, and codings other than a lone "chunked" are refused
// before any of the body is read.
Framing framingOf(MHD_Connection *connection)
{
    HeaderScan scan;
    mhd().get_connection_values(connection, MHD_HEADER_KIND, scanHeader, &scan);
    Framing f;
    if (scan.spacedName || (!scan.encodings.isEmpty() && !scan.lengths.isEmpty())) {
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
        if (std::exchange(state->resumed, false))
            --p->resumedUnanswered;
        return queue(p, connection, *state, r);
    }
    if (state->answered || state->dispatched)
        return MHD_YES;
    ContentRequest request;
    request.method = QByteArray(method);
    request.target = state->target;
    request.body = std::move(state->body);
    mhd().get_connection_values(connection, MHD_HEADER_KIND, collectHeader, &request);
    if (!p->handler->isEndpointRequest(request)) {
        state->answered = true;
        const ContentResponse r = p->handler->handle(request, FileBodies::Descriptor); // a stored file: quick
        if (const auto kept = cachedAnswer(p, r))
            return queueCached(p, connection, *state, *kept);
        return queue(p, connection, *state, r);
    }
    {
        const std::lock_guard lock(p->jobsMutex);
        if (p->stopping || p->jobs.size() >= kMaxQueuedJobs) {
            // Every worker is busy and many wait, or the server stops (and must not leave a connection suspended):
            // say when to come back rather than keep the client past its deadline.
            state->answered = true;
            ContentResponse busy = plainStatus(503, "Service Unavailable");
            busy.headers.append({"Retry-After", QByteArray::number(kRetryAfterSeconds)});
            return queue(p, connection, *state, busy, p->stopping);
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
            job.state->resumed = true;
            ++p->resumedUnanswered;
            mhd().resume_connection(job.connection);
            continue;
        }
        job.state->response = p->handler->handle(job.request);
        job.state->answered = true;
        job.state->resumed = true;
        ++p->resumedUnanswered;
        mhd().resume_connection(job.connection);
    }
}

void onCompleted(void *cls, MHD_Connection *connection, void **context, MHD_RequestTerminationCode)
{
    auto *p = static_cast<Private *>(cls);
    auto *state = static_cast<RequestState *>(*context);
    if (state && state->resumed)
        --p->resumedUnanswered; // closed before its answer went out
    delete state;
    *context = nullptr;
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

// As many connections as the process may open files, less a margin for everything else, and no more than the memory
// bound allows.
unsigned connectionLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 65536);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 4096;
    return std::min(kMaxConnections, unsigned(std::max<rlim_t>(limit.rlim_cur > 128 ? limit.rlim_cur - 128 : 64, 64)));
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
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory, MHD_OPTION_LISTEN_BACKLOG_SIZE, unsigned(SOMAXCONN),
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
    // In order: no new connection; no connection suspended from now on (endpoint requests hear 503); every
    // suspended one answered and resumed, and given a moment to send that answer; only then may the daemon stop,
    // which it refuses to do while a connection is still suspended.
    const MHD_socket listening = mhd().quiesce_daemon(d->daemon);
    {
        const std::lock_guard lock(d->watchMutex);
        d->watching = false;
    }
    d->watchWake.notify_all();
    d->watchdog.join();
    {
        const std::lock_guard lock(d->jobsMutex);
        d->stopping = true;
    }
    d->jobsChanged.notify_all();
    for (OwnedThread &t : d->workers)
        t.join();
    d->workers.clear();
    const auto flushEnd = Clock::now() + std::chrono::seconds(2);
    while (d->resumedUnanswered > 0 && Clock::now() < flushEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    mhd().stop_daemon(d->daemon);
    d->daemon = nullptr;
    if (listening != MHD_INVALID_SOCKET)
        ::close(listening); // a quiesced daemon leaves its socket to the caller
    d->resumedUnanswered = 0;
    {
        const std::unique_lock lock(d->cacheMutex);
        d->cache.clear();
        d->cachedBytes = 0;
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
