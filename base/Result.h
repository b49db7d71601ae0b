#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace lumio {

/// Why something failed, in the terms a window tells the user.
enum class ErrorKind {
    BadInput,          // the request itself was refused (a query the server will not take)
    DataMissing,       // what was asked for is not there (a missing corpus, an unknown id)
    ServerUnreachable, // no answer at all: network down, server not running, timed out
    ServerError,       // the server answered, but with an error or an unusable answer
};

/// A failure: its kind and a cause for the log.
struct Error
{
    ErrorKind kind = ErrorKind::ServerError;
    QString cause;
};

/// A value or an Error: the one way core results report failure.
template <typename T> class Result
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

/// The text a window shows for a failure of `kind` (one line, no caption).
QString errorText(ErrorKind kind);

/// Name of the kind for logs and JSON ("bad-input", "data-missing", "server-unreachable", "server-error").
QString errorKindName(ErrorKind kind);

} // namespace lumio
