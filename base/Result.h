#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace lumio {

/// Why something failed, in the terms a window tells the user.
enum class ErrorKind {
    BadInput,          // the request itself was refused (a bad name, a query the server will not take)
    DataMissing,       // what was asked for is not there (a missing corpus, an unknown id, a gone record)
    FileUnwritable,    // a file could not be written: disk full, read-only, no permission (see Error::systemError)
    FileDamaged,       // a file is there but not what the program wrote (a work database that is not one)
    FileBusy,          // another copy of the program holds the file's lock
    ServerUnreachable, // no answer at all: network down, server not running, timed out
    ServerError,       // the server answered, but with an error or an unusable answer
};

/// A failure: its kind and a cause for the log.
struct Error
{
    ErrorKind kind = ErrorKind::ServerError;
    QString cause{};
    /// The system's error number behind a file failure (ENOSPC, EROFS, EACCES, ...), 0 when none is known; it words
    /// the message ("磁盘已满", "只读").
    int systemError = 0;
    /// What the user is told, when the failure words itself (a refused name, a full disk); else errorText(kind).
    QString message{};
};

/// A failure of `kind` whose `message` is shown as it is and also logged as its cause.
Error failure(ErrorKind kind, const QString &message);

/// A value or an Error: the one way core results report failure.
template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value)
        : m_data(std::move(value))
    {
    }
    Result(Error error)
        : m_data(std::move(error))
    {
    }

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T &value() const { return std::get<0>(m_data); }
    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }
    const T &operator*() const { return value(); }
    const T *operator->() const { return &value(); }
    /// Only on a failed result.
    const Error &error() const { return std::get<1>(m_data); }

    /// The same failure for a result of another type.
    template <typename U> Result<U> failure() const { return error(); }

private:
    std::variant<T, Error> m_data;
};

/// Success without a value, or an Error.
template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Error error)
        : m_error(std::move(error))
    {
    }

    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }
    /// Only on a failed result.
    const Error &error() const { return *m_error; }
    template <typename U> Result<U> failure() const { return error(); }

private:
    std::optional<Error> m_error;
};

/// The text a window shows for a failure of `kind` (one line, no caption).
QString errorText(ErrorKind kind);
/// The text a window shows for `error`: its message, else the kind's text.
QString errorText(const Error &error);

/// Name of the kind for logs and JSON ("bad-input", "data-missing", "file-unwritable", "file-damaged", "file-busy",
/// "server-unreachable", "server-error").
QString errorKindName(ErrorKind kind);

/// The failure to write `path`: FileUnwritable with the system's reason, found from `systemError` when known and
/// else from the folder (a read-only file system, too little free space for `neededBytes`, no write permission); its
/// message names the file and says "磁盘已满" or "只读" where that is the reason.
Error fileWriteError(const QString &path, int systemError = 0, qint64 neededBytes = 0);

/// One line for the log: the kind's name, the cause and the system's reason.
QString errorLogText(const Error &error);

} // namespace lumio
