// The settings reader on any file: reads never crash, and a written value reads back.
#include "FuzzSupport.h"

#include "base/SettingsStore.h"

using namespace lumio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::fileWith("Namorasoft.p", fuzz::bytes(data, size));
    const SettingsStore settings(path);
    settings.read(QStringLiteral("姓"));
    settings.readIndex(QStringLiteral("组合框_年"), 3);
    settings.readState(QStringLiteral("单选框男"), true);
    const QString value = QStringLiteral("王小明");
    if (settings.write(QStringLiteral("姓"), value))
        fuzz::check(settings.read(QStringLiteral("姓")) == value, "a written key reads back");
    return 0;
}
