// GB18030 decoding and the date-text parser: any bytes decode, and a parsed date is a real date or the failure.
#include "FuzzSupport.h"

#include "base/GbkText.h"
#include "calendar/CalendarService.h"

using namespace lumio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QString text = fromGbk(input);
    // Text that came from GB18030 goes back to the same bytes when nothing was replaced.
    if (!text.contains(QChar::ReplacementCharacter))
        fuzz::check(fromGbk(toGbk(text)) == text, "GB18030 round trip");
    toHalfWidth(text);
    const QDateTime parsed = CalendarService::parseDateText(text);
    fuzz::check(parsed == CalendarService::parseFailure() || parsed.date().isValid(), "parsed date is valid");
    if (parsed != CalendarService::parseFailure()) {
        CalendarService::solarToLunar(parsed.date());
        CalendarService::fourPillars(parsed);
    }
    return 0;
}
