/*
 * Registers each feature's dynamic content endpoints once per process; std::call_once makes
 * repeated calls, from any caller or thread, add no duplicates.
 */
#include "app/ContentSite.h"

#include "englishnames/EnglishNameSearch.h"
#include "online/ContentHandler.h"
#include "poetry/PoetryEndpoints.h"
#include "readers/SongLists.h"
#include "tools/ToolAnswers.h"

#include <mutex>

namespace lumio {

void installContentSite()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Each feature adds its endpoints here: registerContentEndpoints(addFooEndpoints);
        registerContentEndpoints(addEnglishNameEndpoints);
        registerContentEndpoints(addSongEndpoints);
        registerContentEndpoints(addOnlineToolEndpoints);
        registerContentEndpoints(addPoetryEndpoints);
    });
}

} // namespace lumio
