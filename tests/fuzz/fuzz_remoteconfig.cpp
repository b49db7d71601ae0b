// The remote configuration as any server might answer it.
#include "FuzzSupport.h"

#include "online/RemoteConfig.h"

using namespace lumio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const RemoteConfig config = readRemoteConfigFile(fuzz::fileWith("update.ini", fuzz::bytes(data, size)));
    remoteConfigNumber(config.kang);
    remoteConfigNumber(config.latestVersion);
    return 0;
}
