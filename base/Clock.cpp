/*
 * Gives the local time from a replaceable source, called under one mutex while it runs; with none
 * set, the system clock answers.
 */
#include "base/Clock.h"

#include <mutex>

namespace lumio::clock {
namespace {
std::mutex g_mutex;
std::function<QDateTime()> g_source;
} // namespace

QDateTime now()
{
    std::lock_guard lock(g_mutex);
    return g_source ? g_source() : QDateTime::currentDateTime();
}

void setNow(std::function<QDateTime()> source)
{
    std::lock_guard lock(g_mutex);
    g_source = std::move(source);
}

} // namespace lumio::clock
