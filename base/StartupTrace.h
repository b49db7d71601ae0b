#pragma once

namespace lumio {

/// A start-up checkpoint, logged under the category "lumio.startup" (quiet unless QT_LOGGING_RULES turns it on):
/// the milliseconds since the launch when the launcher put its CLOCK_MONOTONIC time in nanoseconds into
/// LUMIO_LAUNCH_NS (the start-up benchmark does), else since the first checkpoint.
void startupCheckpoint(const char *what);

} // namespace lumio
