/*
 * Gives stroke-order data for single characters, and builds an HTML page that animates a text's
 * characters stroke by stroke. The data file is a zstd stream of "character<TAB>JSON" lines. It is
 * read and decompressed once, and kept as one byte buffer. An index maps each character's first
 * code point to the offset and length of its JSON in that buffer. strokeOrderData slices the
 * buffer through this index, and strokeOrderPage embeds those slices and the inline drawing
 * library into one page.
 */
#include "namescience/StrokeOrder.h"

#include "base/Resources.h"
#include "namescience/CharacterData.h"

#include <QFile>
#include <QHash>

#include <mutex>
#include <vector>

#include <zstd.h>

namespace lumio {
namespace {

// Decompresses chunk by chunk until the frame ends. The result is empty on a zstd error, or when
// the input ends before the frame is complete, because r stays non-zero then.
QByteArray unpack(const QByteArray &in)
{
    // Streamed: the generator compresses from a pipe, so the frame does not record its size.
    ZSTD_DCtx *ctx = ZSTD_createDCtx();
    QByteArray out;
    ZSTD_inBuffer input{in.constData(), size_t(in.size()), 0};
    std::vector<char> chunk(ZSTD_DStreamOutSize());
    size_t r = 0;
    do {
        ZSTD_outBuffer output{chunk.data(), chunk.size(), 0};
        r = ZSTD_decompressStream(ctx, &output, &input);
        if (ZSTD_isError(r))
            break;
        out.append(chunk.data(), qsizetype(output.pos));
        // Input used up with no further output means no progress is possible, so this stops the
        // loop on a truncated stream.
        if (input.pos == input.size && output.pos == 0)
            break;
    } while (r != 0);
    ZSTD_freeDCtx(ctx);
    return ZSTD_isError(r) || r != 0 ? QByteArray() : out;
}

struct StrokeTable
{
    QByteArray text;                              // the unpacked lines
    QHash<char32_t, std::pair<int, int>> entries; // offset and length of each character's JSON
};

const StrokeTable &table()
{
    // If the file is missing or cannot be opened, the table stays empty: every lookup then returns
    // empty and the count is 0.
    static StrokeTable t;
    static std::once_flag once;
    std::call_once(once, [] {
        // A data file of its own under its own licence, beside the program rather than inside it.
        QFile f(installedDataPath(QStringLiteral("strokes/strokes.txt.zst")));
        if (!f.open(QIODevice::ReadOnly))
            return;
        t.text = unpack(f.readAll());
        qsizetype at = 0;
        while (at < t.text.size()) {
            qsizetype end = t.text.indexOf('\n', at);
            if (end < 0)
                end = t.text.size();
            const qsizetype tab = t.text.indexOf('\t', at);
            // The tab must follow a non-empty key on the same line; other lines are skipped.
            if (tab > at && tab < end) {
                const QString c = QString::fromUtf8(t.text.constData() + at, tab - at);
                if (!c.isEmpty())
                    t.entries.insert(c.toUcs4().value(0), {int(tab + 1), int(end - tab - 1)});
            }
            at = end + 1;
        }
    });
    return t;
}

QString resourceFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

QByteArray strokeOrderData(const QString &character)
{
    const StrokeTable &t = table();
    const QList<uint> ucs = character.toUcs4();
    // Only a single code point can match; an empty string or several characters return empty.
    if (ucs.size() != 1)
        return {};
    const auto it = t.entries.constFind(ucs.first());
    return it == t.entries.cend() ? QByteArray() : t.text.mid(it->first, it->second);
}

int strokeOrderCharacterCount()
{
    return int(table().entries.size());
}

QString strokeOrderPage(const QString &text)
{
    static const QString library = resourceFile(QStringLiteral(":/data/strokes/hanzi-writer.min.js"));
    QString cells, data;
    int index = 0;
    // index counts only characters with data, so the ids c0, c1, … in the cells match the entries
    // of the data array one to one.
    for (const QString &c : textCharacters(text)) {
        const QByteArray json = strokeOrderData(c);
        if (json.isEmpty()) {
            cells += QStringLiteral("<div class=\"cell none\"><div class=\"big\">") + c.toHtmlEscaped() +
                     QStringLiteral("</div><div>暂无“") + c.toHtmlEscaped() + QStringLiteral("”的笔顺数据</div></div>");
            continue;
        }
        cells += QStringLiteral("<div class=\"cell\"><div id=\"c%1\"></div></div>").arg(index);
        // The two-argument arg replaces %2 and %3 in one pass, so a '%' sequence inside the
        // character or the JSON is not substituted again. The JSON goes into the script unquoted,
        // as an object literal.
        data += QStringLiteral("[\"c%1\",\"%2\",%3],").arg(index).arg(c, QString::fromUtf8(json));
        ++index;
    }
    // A character's stroke count is drawn below it, so the picture is useful when printed, too.
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
               "body{margin:8px;font-family:'Noto Sans CJK SC',sans-serif;background:#fff}"
               ".cell{display:inline-block;margin:4px;vertical-align:top;text-align:center;color:#666;font-size:13px}"
               ".cell>div:first-child{border:1px solid #ddd;background:"
               "linear-gradient(#eee,#eee) center/100% 1px no-repeat,linear-gradient(#eee,#eee) center/1px 100% "
               "no-repeat}"
               ".none{width:150px;height:150px;border:1px dashed "
               "#ccc}.big{font-size:64px;color:#bbb;border:0!important;"
               "background:none!important}"
               "</style><script>") +
           library + QStringLiteral("</script></head><body>") + cells + QStringLiteral("<script>var D=[") + data +
           QStringLiteral("];var W=D.map(function(d){var x=d[2];return HanziWriter.create(d[0],d[1],{width:150,"
                          "height:150,padding:6,showOutline:true,showCharacter:false,strokeAnimationSpeed:1,"
                          "delayBetweenStrokes:250,strokeColor:'#333',radicalColor:'#c33',"
                          "charDataLoader:function(c,done){done(x);}});});"
                          "function play(i){if(i<W.length)W[i].animateCharacter({onComplete:function(){"
                          "setTimeout(function(){play(i+1);},300);}});}"
                          "function replay(){W.forEach(function(w){w.hideCharacter();});play(0);}"
                          "play(0);</script></body></html>");
}

} // namespace lumio
