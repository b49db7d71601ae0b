#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>

namespace lumio {

class ContentHandler;

/// Bounds of every request: a silent or endless server must not hold a caller for ever.
struct OnlineLimits
{
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    qint64 maxAnswerBytes = 32 * 1024 * 1024;
};

/// The one HTTP client of the program. Requests are synchronous and block the calling thread, so they must
/// never run on the UI thread. A failure says what went wrong: no connection or a time-out (server
/// unreachable), 400-class refusals (bad input), 404 and 503 (data missing), other error statuses and oversized
/// answers (server error). Failures are logged in "lumio.online".
class OnlineQuery final
{
public:
    OnlineQuery() = delete;

    /// POST of a form body (sent as GBK bytes) with an optional referer; kinds 1 to 4 (lower counts as 1).
    static Result<QByteArray> post(const QString &address, const QString &referer, const QString &body, int kind);
    /// Answers the addresses under `baseUrl` ("http://host:port", no trailing slash) from `handler` in this
    /// process, as the server of that handler would: the same statuses, redirects and limits, without a socket or
    /// the HTTP libraries. For a command that asks the bundled content once; a null handler ends it.
    static void answerInProcess(const QString &baseUrl, std::shared_ptr<const ContentHandler> handler);
    /// GET of an address; the raw answer body.
    static Result<QByteArray> get(const QString &address);
    /// The same, with every failure as empty bytes.
    static QByteArray postForm(const QString &address, const QString &referer, const QString &body, int kind);
    static QByteArray getPage(const QString &address);
    /// The kind of failure an HTTP status stands for (a status from 200 to 399 is no failure).
    static ErrorKind statusKind(long status);
    /// Answer bytes as text (GBK via GB18030).
    static QString responseText(const QByteArray &bytes);
    /// Percent-encodes the GBK bytes of `text`, keeping only * , - . / digits @ letters _ as they are.
    static QString urlEncodeBytes(const QString &text);
    /// Capture group 1 of the first case-insensitive match of `pattern`, with every occurrence of the given
    /// texts removed (case-insensitive); empty when nothing matches or the pattern is invalid.
    static QString extractFirstGroup(const QString &text, const QString &pattern, const QString &remove1 = {},
                                     const QString &remove2 = {}, const QString &remove3 = {});

    /// The limits applied to requests started from now on (process-wide).
    static OnlineLimits limits();
    static void setLimits(const OnlineLimits &limits);
};

} // namespace lumio
