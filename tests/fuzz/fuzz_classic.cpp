// The classic name page and the super filter's character pool as any server might send them: sections are cut,
// shuffled and laid out, pools split, without crashing; a pool never repeats a character.
#include "FuzzSupport.h"

#include "base/GbkText.h"
#include "filters/SuperFilter.h"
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
    for (bool boy : {true, false}) {
        QStringList pool = superFilterPool(page, boy);
        fuzz::check(pool.removeDuplicates() == 0, "pool characters are distinct");
        (void)cleanSuperFilterSurname(page.left(8));
    }
    return 0;
}
