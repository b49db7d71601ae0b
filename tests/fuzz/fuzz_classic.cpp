// The classic name page as any server might send it: sections are cut, shuffled and laid out without crashing.
#include "FuzzSupport.h"

#include "base/GbkText.h"
#include "generation/ClassicNames.h"

using namespace lumio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = fromGbk(fuzz::bytes(data, size));
    GenerationInputs inputs;
    inputs.surname = QStringLiteral("王");
    for (int length : {0, 1}) {
        inputs.lengthIndex = length;
        inputs.boy = length == 1;
        const ClassicText t = buildClassicText(page, inputs, 7);
        (void)t;
    }
    for (const QString &section : classicSections(true, 1))
        classicSectionList(page, section);
    return 0;
}
