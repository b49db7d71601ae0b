/*
 * Holds the four server base addresses: read from settings, filled from a fallback, and published
 * as one process-wide copy guarded by a read-write lock. Every stored address passes through
 * normalizedServerAddress, so callers can append a path starting with "/" as contentAddress does.
 */
#include "base/ServerAddresses.h"

#include "base/SettingsStore.h"

#include <QReadWriteLock>

namespace lumio {
namespace {

QReadWriteLock g_lock;
ServerAddresses g_current;

} // namespace

bool ServerAddresses::isComplete() const
{
    return !contentServer.isEmpty() && !dataServer.isEmpty() && !predictionServer.isEmpty() &&
           !analysisServer.isEmpty();
}

QString normalizedServerAddress(const QString &address)
{
    QString a = address.trimmed();
    while (a.endsWith(QLatin1Char('/')))
        a.chop(1);
    return a;
}

ServerAddresses readServerAddresses(const SettingsStore &settings)
{
    ServerAddresses a;
    a.contentServer = normalizedServerAddress(settings.read(contentServerKey()));
    a.dataServer = normalizedServerAddress(settings.read(dataServerKey()));
    a.predictionServer = normalizedServerAddress(settings.read(predictionServerKey()));
    a.analysisServer = normalizedServerAddress(settings.read(analysisServerKey()));
    return a;
}

ServerAddresses withFallbackAddress(const ServerAddresses &configured, const QString &fallback)
{
    const QString base = normalizedServerAddress(fallback);
    // Only empty entries take the fallback; a configured address is kept as read, and an empty
    // fallback leaves the entry empty.
    const auto pick = [&base](const QString &a) { return a.isEmpty() ? base : a; };
    return {.contentServer = pick(configured.contentServer),
            .dataServer = pick(configured.dataServer),
            .predictionServer = pick(configured.predictionServer),
            .analysisServer = pick(configured.analysisServer)};
}

ServerAddresses currentServerAddresses()
{
    QReadLocker locker(&g_lock);
    // Returns a copy made under the read lock, so a caller's copy is not torn by a concurrent
    // setCurrentServerAddresses.
    return g_current;
}

void setCurrentServerAddresses(const ServerAddresses &addresses)
{
    QWriteLocker locker(&g_lock);
    // Normalizing here keeps the shared copy free of trailing slashes whatever the caller passed.
    g_current = {.contentServer = normalizedServerAddress(addresses.contentServer),
                 .dataServer = normalizedServerAddress(addresses.dataServer),
                 .predictionServer = normalizedServerAddress(addresses.predictionServer),
                 .analysisServer = normalizedServerAddress(addresses.analysisServer)};
}

QString contentAddress(const QString &path)
{
    return currentServerAddresses().contentServer + path;
}

} // namespace lumio
