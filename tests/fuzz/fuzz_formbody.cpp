// Form bodies and queries ("a=1&b=%C4%E3+x"): split once into a bounded number of fields, and every value found
// is the one a plain first-match scan of the text finds.
#include "FuzzSupport.h"

#include "base/GbkText.h"
#include "online/ContentHandler.h"

using namespace lumio;

namespace {

// The value of `key` (raw bytes) by the simplest reading: the first "&"-separated pair whose decoded key matches.
std::optional<QByteArray> firstMatch(const QByteArray &text, const QByteArray &key)
{
    int fields = 0;
    for (const QByteArray &pair : text.split('&')) {
        if (pair.isEmpty())
            continue;
        if (++fields > FormFields::maxFields)
            break;
        const qsizetype eq = pair.indexOf('=');
        QByteArray k = eq < 0 ? pair : pair.left(eq);
        k.replace('+', ' ');
        if (QByteArray::fromPercentEncoding(k) != key)
            continue;
        QByteArray v = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        v.replace('+', ' ');
        return QByteArray::fromPercentEncoding(v);
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const FormFields fields(input);
    qsizetype pieces = 0;
    for (const QByteArray &piece : input.split('&'))
        pieces += piece.isEmpty() ? 0 : 1;
    fuzz::check(fields.tooMany() == (pieces > FormFields::maxFields), "tooMany exactly past the cap");
    for (const char *name : {"word", "name", "a", "xb", "key1", ""}) {
        const std::optional<QString> value = fields.value(QString::fromLatin1(name));
        const std::optional<QByteArray> plain = firstMatch(input, QByteArray(name));
        fuzz::check(value.has_value() == plain.has_value(), "found exactly when a plain scan finds it");
        if (value && plain)
            fuzz::check(*value == fromGbk(*plain), "the value a plain scan finds");
    }
    // Through a request: the body is split once and the answers agree.
    ContentRequest request;
    request.method = "POST";
    request.target = "/form?" + input.left(512);
    request.body = input;
    fuzz::check(request.formValue(QStringLiteral("word")) == fields.value(QStringLiteral("word")), "form value");
    fuzz::check(request.formValue(QStringLiteral("word")) == decodeFormValue(input, QStringLiteral("word")),
                "decodeFormValue agrees");
    request.queryValue(QStringLiteral("a"));
    return 0;
}
