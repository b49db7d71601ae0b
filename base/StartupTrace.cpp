/*
 * Logs start-up timings under a category that passes only fatal messages by default, so a
 * checkpoint costs one enabled check unless logging rules turn info on. The origin is fixed once,
 * on the first enabled checkpoint.
 */
#include "base/StartupTrace.h"

#include <QLoggingCategory>

#include <ctime>

namespace lumio {
namespace {

Q_LOGGING_CATEGORY(lcStartup, "lumio.startup", QtFatalMsg)

qint64 monotonicNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

void startupCheckpoint(const char *what)
{
    if (!lcStartup().isInfoEnabled())
        return;
    static const qint64 origin = [] {
        bool ok = false;
        const qint64 launched = qEnvironmentVariable("LUMIO_LAUNCH_NS").toLongLong(&ok);
        return ok && launched > 0 ? launched : monotonicNs();
    }();
    qCInfo(lcStartup, "%7.1f ms  %s", double(monotonicNs() - origin) / 1e6, what);
}

} // namespace lumio
