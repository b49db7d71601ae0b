#include "app/ContentSite.h"

#include "modes/PoetryEndpoints.h"
#include "online/ContentHandler.h"

#include <mutex>

namespace lumio {

void installContentSite()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Each feature adds its endpoints here: registerContentEndpoints(addFooEndpoints);
        registerContentEndpoints(addPoetryEndpoints);
    });
}

} // namespace lumio
