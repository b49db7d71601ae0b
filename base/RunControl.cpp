/*
 * Lets a controlling thread pause, resume or cancel a worker that calls checkpoint(). The flags
 * change under the mutex before notify_all, so a waiting worker cannot miss a wake-up between
 * testing the flags and blocking.
 */
#include "base/RunControl.h"

namespace lumio {

void RunControl::pause()
{
    std::lock_guard lock(m_mutex);
    m_paused.store(true, std::memory_order_release);
}

void RunControl::resume()
{
    {
        std::lock_guard lock(m_mutex);
        m_paused.store(false, std::memory_order_release);
    }
    m_wake.notify_all();
}

void RunControl::cancel()
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelled.store(true, std::memory_order_release);
    }
    m_wake.notify_all();
}

bool RunControl::wait(const std::function<void()> &parked)
{
    if (isCancelled())
        return false;
    if (parked)
        parked();
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return !isPaused() || isCancelled(); });
    return !isCancelled();
}

} // namespace lumio
