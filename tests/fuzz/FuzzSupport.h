#pragma once

// Shared pieces of the fuzz targets: a private folder for the files a parser reads, and a check that aborts
// (so libFuzzer keeps the input) when an invariant breaks.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace lumio::fuzz {

inline const QString &folder()
{
    static const QString path = []() -> QString {
        const QString p =
            QDir::tempPath() + QStringLiteral("/lumio-fuzz-") + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(p);
        return p + QLatin1Char('/');
    }();
    return path;
}

/// Writes `bytes` to a file of the private folder and returns its path.
inline QString fileWith(const char *name, const QByteArray &bytes)
{
    const QString path = folder() + QString::fromLatin1(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

inline void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace lumio::fuzz
