#pragma once

namespace lumio {

/// Registers the dynamic endpoints of every feature with the content server (once per process). The app, the
/// standalone server and the command line call it before they serve or query the bundled content.
void installContentSite();

} // namespace lumio
