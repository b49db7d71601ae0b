// Server answers: decoding and the cutting of the first group, with a pattern and removals from the input.
#include "FuzzSupport.h"

#include "online/OnlineQuery.h"

using namespace lumio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QString text = OnlineQuery::responseText(input);
    // The patterns the program uses, on the answer as it came.
    OnlineQuery::extractFirstGroup(text, QStringLiteral("<body>([\\s\\S]*?)</body>"), QStringLiteral("<br>"));
    OnlineQuery::extractFirstGroup(text, QStringLiteral("结果为：([\\s\\S]*?)<!--"));
    // A pattern from the input itself: invalid ones must be refused, not crash.
    const qsizetype cut = input.indexOf('\n');
    if (cut > 0)
        OnlineQuery::extractFirstGroup(text.mid(cut), QString::fromUtf8(input.left(cut)), QStringLiteral("a"));
    OnlineQuery::urlEncodeBytes(text.left(256));
    return 0;
}
