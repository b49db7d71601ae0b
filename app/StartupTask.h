#pragma once

#include "online/RemoteConfig.h"

#include <functional>

namespace lumio {

/// Replaces the request for the remote configuration (by default `fetchRemoteConfig` from the current content
/// server, which gives the defaults while no content server is set); runs on the start-up thread.
void setRemoteConfigurationSource(std::function<RemoteConfig()> fetch);
/// Installs what applies the core values (Kangxi corrections, report flag); runs on the start-up thread.
void setRemoteConfigurationConsumer(std::function<void(const RemoteConfig &)> apply);

/// The start-up task body (call it on a worker thread): loads the generation parameters, sets the loaded flag,
/// calls `loaded`, then fetches the remote configuration, applies the Kangxi corrections and the report flag,
/// hands it to the consumer and returns it.
RemoteConfig runStartupTask(const std::function<void()> &loaded);

} // namespace lumio
