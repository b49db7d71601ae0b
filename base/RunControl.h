#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace lumio {

/// Pause, resume and cancel of a worker run; the worker looks at it between two candidates only.
class RunControl
{
public:
    void pause();
    void resume();
    void cancel();
    bool isPaused() const { return m_paused.load(std::memory_order_acquire); }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_acquire); }

    /// Worker side: false once cancelled; while paused calls `parked` once and waits for resume or cancel.
    bool checkpoint(const std::function<void()> &parked = {})
    {
        if (!m_paused.load(std::memory_order_relaxed) && !m_cancelled.load(std::memory_order_relaxed))
            return true;
        return wait(parked);
    }

private:
    bool wait(const std::function<void()> &parked);

    std::atomic_bool m_paused{false};
    std::atomic_bool m_cancelled{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
};

} // namespace lumio
