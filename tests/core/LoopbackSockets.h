#pragma once

// Plain loopback sockets for the network tests: raw requests that no HTTP client would send, and servers
// that misbehave on purpose. Every wait is bounded.

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace lumio::testing {

/// A socket listening on host:0; the chosen port goes to `port`. -1 on failure.
inline int listenLoopback(quint16 *port, const char *host = "127.0.0.1")
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = 0;
    ::inet_pton(AF_INET, host, &a.sin_addr);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(a.sin_port);
    return fd;
}

/// A loopback port on which nothing listens (it was free a moment ago).
inline quint16 closedPort()
{
    quint16 port = 0;
    const int fd = listenLoopback(&port);
    ::close(fd);
    return port;
}

/// A connected socket, or -1 when the connection is refused.
inline int connectTo(const char *host, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, host, &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// Reads what arrives until the peer closes or `timeout` passes without data.
inline QByteArray readAll(int fd, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
{
    QByteArray out;
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, int(timeout.count())) > 0) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        out.append(buf, n);
    }
    return out;
}

/// Sends `request` as it is and returns the whole answer ("" when the connection is refused).
inline QByteArray rawExchange(quint16 port, const QByteArray &request, const char *host = "127.0.0.1")
{
    const int fd = connectTo(host, port);
    if (fd < 0)
        return {};
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    const QByteArray answer = readAll(fd);
    ::close(fd);
    return answer;
}

} // namespace lumio::testing
