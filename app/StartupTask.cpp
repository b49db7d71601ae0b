/*
 * Runs the start-up sequence using two process-wide hooks that other threads may set. It loads the
 * generation parameters, calls the caller's callback, then gets the remote configuration from the
 * installed source or the default fetch. It applies the Kangxi corrections and the report flag,
 * then hands the configuration to the installed consumer.
 */
#include "app/StartupTask.h"

#include "base/GenerationParameters.h"
#include "namescience/CharacterData.h"
#include "namescience/NameScore.h"

#include <mutex>

namespace lumio {
namespace {

// Guards both hooks; setters and runStartupTask may run on different threads.
std::mutex g_mutex;
std::function<RemoteConfig()> g_source;
std::function<void(const RemoteConfig &)> g_consumer;

} // namespace

void setRemoteConfigurationSource(std::function<RemoteConfig()> fetch)
{
    std::lock_guard lock(g_mutex);
    g_source = std::move(fetch);
}

void setRemoteConfigurationConsumer(std::function<void(const RemoteConfig &)> apply)
{
    std::lock_guard lock(g_mutex);
    g_consumer = std::move(apply);
}

RemoteConfig runStartupTask(const std::function<void()> &loaded)
{
    loadGenerationParameters();
    if (loaded)
        loaded();
    std::function<RemoteConfig()> source;
    std::function<void(const RemoteConfig &)> consumer;
    {
        // The hooks are copied under the lock and called after it is released, so a slow fetch
        // never blocks a setter.
        std::lock_guard lock(g_mutex);
        source = g_source;
        consumer = g_consumer;
    }
    const RemoteConfig config = source ? source() : fetchRemoteConfig();
    setKangxiCorrections(config.kang);
    // Any nonzero value enables the report extras.
    setScoreReportExtrasEnabled(config.scoreExtraInfo != 0);
    if (consumer)
        consumer(config);
    return config;
}

} // namespace lumio
