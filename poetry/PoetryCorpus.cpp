/*
 * Turns a tab-separated GB18030 poetry corpus, plain or zstd-compressed, into one little-endian
 * index image and answers queries from it. ImageWriter parses the text and lays out entries, a
 * string pool, poet tables, per-character posting lists for bodies and titles, and the bodies in
 * blocks. The image is either kept in memory or written to a file and memory-mapped later, after
 * Image::attach has checked its header and section bounds. PoetryCorpus reads poems, poets, title
 * lists and character searches through Image's bounds-checked accessors. A process-wide map of
 * shared futures loads each corpus once on a background thread and hands the same instance to
 * every caller.
 */
#include "poetry/PoetryCorpus.h"

#include "base/Resources.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>

#include <zstd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <future>
#include <map>
#include <mutex>
#include <numeric>
#include <span>
#include <string_view>

namespace lumio {

// Accepts the CJK Unified Ideographs, Extension A, the Compatibility Ideographs and the
// supplementary-plane ideograph blocks up to U+323AF; punctuation, full-width marks included, is
// not Han.
bool isHanCharacter(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x323AF);
}

bool isHanText(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Empty text is not Han. An unpaired surrogate comes out of toUcs4 as itself, outside every
    // range, so it fails the test.
    for (const char32_t c : text.toUcs4()) {
        if (!isHanCharacter(c))
            return false;
    }
    return true;
}

namespace {

// Calls f(start, end) for each run of Chinese characters of `text` (UTF-16 offsets).
template <class F> void forEachHanRun(QStringView text, F &&f)
{
    // A valid surrogate pair counts as one character of width 2, a lone surrogate as a non-Han
    // unit that ends a run; for "床前，明月" the calls are (0, 2) and (3, 5). f returning false stops
    // the walk.
    qsizetype i = 0;
    const qsizetype n = text.size();
    qsizetype runStart = -1;
    while (i < n) {
        char32_t c = text[i].unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        if (isHanCharacter(c)) {
            if (runStart < 0)
                runStart = i;
        } else if (runStart >= 0) {
            if (!f(runStart, i))
                return;
            runStart = -1;
        }
        i += width;
    }
    if (runStart >= 0)
        f(runStart, n);
}

bool isHanUnit(QChar c)
{
    // Every surrogate counts, so a run is never cut through the middle of a supplementary
    // character.
    return c.isSurrogate() || isHanCharacter(c.unicode());
}

// The run of Chinese characters around position `at` of `text`.
std::pair<qsizetype, qsizetype> hanRunAround(QStringView text, qsizetype at)
{
    // Grows left and right from `at` while the units are Han; in "春眠，不觉晓" a hit at 4 gives the run
    // 3 to 6.
    qsizetype s = at, t = at;
    while (s > 0 && isHanUnit(text[s - 1]))
        --s;
    while (t < text.size() && isHanUnit(text[t]))
        ++t;
    return {s, t};
}

// QStringView::indexOf for a short text: its first unit found by the vectorised search for one character, the
// rest compared there. The general search cost more than everything else a poem search does.
qsizetype findText(QStringView text, QStringView needle, qsizetype from)
{
    // An empty needle keeps indexOf's own answer.
    if (needle.isEmpty())
        return text.indexOf(needle, from);
    const QChar first = needle.front();
    const QStringView rest = needle.sliced(1);
    // Stops once fewer units remain than the needle needs, so a needle longer than the text gives
    // -1 at once. Searching "明月" in "床前明月光": the first 明 is at 2, the unit after it matches, the
    // result is 2.
    while (from <= text.size() - needle.size()) {
        const qsizetype at = text.indexOf(first, from);
        if (at < 0 || at > text.size() - needle.size())
            return -1;
        if (text.sliced(at + 1, rest.size()) == rest)
            return at;
        from = at + 1;
    }
    return -1;
}

QByteArray decompressZstd(const QByteArray &in, QString *error)
{
    // Streamed: a frame written from a pipe does not record its size.
    ZSTD_DCtx *ctx = ZSTD_createDCtx();
    // Caps the window the decoder accepts at 2^30 bytes, bounding the memory any frame can demand.
    ZSTD_DCtx_setParameter(ctx, ZSTD_d_windowLogMax, 30);
    QByteArray out;
    const unsigned long long known = ZSTD_getFrameContentSize(in.constData(), size_t(in.size()));
    // ZSTD_getFrameContentSize returns huge error values when the size is unknown or the header
    // bad, so anything of 2 GiB or more falls back to three times the input.
    out.reserve(known < (1ULL << 31) ? qsizetype(known) : in.size() * 3);
    ZSTD_inBuffer input{in.constData(), size_t(in.size()), 0};
    std::vector<char> chunk(ZSTD_DStreamOutSize());
    size_t r = 0;
    while (true) {
        ZSTD_outBuffer output{chunk.data(), chunk.size(), 0};
        r = ZSTD_decompressStream(ctx, &output, &input);
        if (ZSTD_isError(r))
            break;
        out.append(chunk.data(), qsizetype(output.pos));
        // Stops at the end of the frame, when the output passes 2 GiB, or when all input is
        // consumed and the decoder produced nothing more.
        if (r == 0 || out.size() > (qsizetype(1) << 31) || (input.pos == input.size && output.pos == 0))
            break;
    }
    // Success needs a finished frame and all input consumed, so truncated data, or data left after
    // the first frame, returns an empty array with a message.
    const bool ok = !ZSTD_isError(r) && r == 0 && input.pos == input.size;
    if (!ok && error)
        *error = ZSTD_isError(r) ? QString::fromUtf8(ZSTD_getErrorName(r)) : QStringLiteral("truncated zstd data");
    ZSTD_freeDCtx(ctx);
    return ok ? out : QByteArray();
}

QString escapeHtml(const QString &text)
{
    return text.toHtmlEscaped();
}

// The index image. Little-endian, every section 8-byte aligned:
//   header: magic, version, flags, size and fingerprint of the corpus file, then offset and size of each section;
//   entries (one record per poem in id order), a string pool (UTF-16, offsets), poets and their poems, the
//   collection, dynasty and ref-file tables, the character postings of the bodies and of the titles (sorted keys,
//   byte offsets, delta-coded varints of entry indexes), and the bodies themselves in blocks of about 64 KiB of
//   UTF-16, stored raw: a search reads thousands of poems spread over the whole corpus, and decompressing them
//   cost far more than mapping the plain text (the text shrank by only a quarter under zstd).
static_assert(std::endian::native == std::endian::little, "the index image is little-endian");

constexpr char kMagic[8] = {'L', 'U', 'M', 'P', 'O', 'E', 'M', 'S'};
constexpr quint32 kVersion = 2;
// 32768 UTF-16 units are the 64 KiB of a block; a block is closed once it reaches this, so it can
// run over by one poem but no poem spans two blocks.
constexpr qsizetype kBlockUnits = 32768;

// The header's section table follows this order, and attach's table of element sizes lists them in
// this same order.
enum Section : int {
    Entries,
    StringOffsets,
    StringData,
    Poets,
    PoetOrder,
    PoetPostingOffsets,
    PoetPostings,
    Collections,
    Dynasties,
    RefFiles,
    BodyKeys,
    BodyOffsets,
    BodyData,
    TitleKeys,
    TitleOffsets,
    TitleData,
    BlockOffsets,
    BlockUnits,
    BlockData,
    SectionCount
};

struct SectionRange
{
    quint64 offset = 0;
    quint64 size = 0;
};

// Copied raw into the first bytes of the image and back out by attach, so its layout is part of
// the file format.
struct Header
{
    char magic[8];
    quint32 version = 0;
    quint32 flags = 0;
    quint64 corpusSize = 0;
    quint64 fingerprint = 0;
    SectionRange sections[SectionCount];
};

// One fixed-size record per poem; for ref file 5, collection 2 and dynasty 3, meta is 5 | 2 << 16
// | 3 << 24 = 0x03020005, and a famous poem of 28 units has lengthFamous 57.
struct EntryRecord
{
    quint32 id;
    quint32 poet;
    quint32 title;   // string index
    quint32 refTail; // string index: the ref after "#"
    quint32 meta;    // ref file (16 bits), collection (8), dynasty (8)
    quint32 block;
    quint32 offset;       // UTF-16 units into the block
    quint32 lengthFamous; // length << 1 | famous
};

// FNV-1a over the size and 64 spread samples of the corpus file: a regenerated corpus differs in them (its
// compressed bytes change throughout), and the check stays cheap at every start.
quint64 fileFingerprint(QFile &f)
{
    // The FNV-1a 64-bit offset basis; the multiplier below is its prime.
    quint64 h = 1469598103934665603ULL;
    const auto mix = [&h](const char *data, qsizetype n) {
        for (qsizetype i = 0; i < n; ++i) {
            h ^= uchar(data[i]);
            h *= 1099511628211ULL;
        }
    };
    const qint64 size = f.size();
    mix(reinterpret_cast<const char *>(&size), sizeof size);
    constexpr qint64 kSample = 4096;
    constexpr int kSamples = 64;
    QByteArray buffer;
    for (int i = 0; i < kSamples; ++i) {
        // The 64 samples start at 0 and end at size - 4096, evenly spread; a file of at most 4096
        // bytes is hashed in one read. A failed seek gives 0.
        const qint64 at = size <= kSample ? 0 : (size - kSample) * i / (kSamples - 1);
        if (!f.seek(at))
            return 0;
        buffer = f.read(kSample);
        mix(buffer.constData(), buffer.size());
        if (size <= kSample)
            break;
    }
    return h;
}

void appendVarint(QByteArray &out, quint32 v)
{
    // Seven bits per byte, low bits first, the high bit set on all but the last byte; 300 becomes
    // 0xAC 0x02.
    while (v >= 0x80) {
        out.append(char(v | 0x80));
        v >>= 7;
    }
    out.append(char(v));
}

// Delta-coded, each value one more than the step so that a zero delta never happens.
void appendPostings(QByteArray &out, const std::vector<quint32> &list)
{
    // The list must be ascending without duplicates; each stored value is the gap minus one, the
    // first measured from -1, so [3, 4, 10] is stored as 3, 0, 5.
    qint64 previous = -1;
    for (const quint32 v : list) {
        appendVarint(out, quint32(qint64(v) - previous - 1));
        previous = v;
    }
}

void decodePostings(const uchar *p, const uchar *end, std::vector<int> &out)
{
    out.clear();
    qint64 previous = -1;
    while (p < end) {
        quint32 v = 0;
        int shift = 0;
        // Reads at most five bytes per value, enough for 32 bits; a value cut off by the end of
        // the data is taken as read so far.
        while (p < end && shift < 35) {
            const uchar b = *p++;
            v |= quint32(b & 0x7F) << shift;
            shift += 7;
            if (!(b & 0x80))
                break;
        }
        // Undoes the minus one: 3, 0, 5 gives back 3, 4, 10.
        previous += qint64(v) + 1;
        out.push_back(int(previous));
    }
}

// Builds the image from the corpus text.
class ImageWriter
{
public:
    ImageWriter()
    {
        // One posting list per BMP code unit, so a character's list is found by indexing;
        // supplementary characters go to m_otherIndex.
        m_bmpIndex.assign(0x10000, {});
        m_titleIndex.assign(0x10000, {});
        // The string pool's offsets start with 0; string i spans offsets i to i + 1.
        m_stringOffsets.push_back(0);
    }

    void parse(const QByteArray &gbk)
    {
        QHash<QString, quint32> collections, dynasties, refFiles, poets;
        const auto intern = [this](QHash<QString, quint32> &map, std::vector<quint32> &list, QStringView s) {
            const QString key = s.toString();
            auto it = map.constFind(key);
            if (it != map.constEnd())
                return *it;
            list.push_back(addString(key));
            return *map.insert(key, quint32(list.size() - 1));
        };
        QStringDecoder decoder("GB18030");
        qsizetype pos = 0;
        while (pos < gbk.size()) {
            qsizetype eol = gbk.indexOf('\n', pos);
            if (eol < 0)
                eol = gbk.size();
            const QString decoded = decoder.decode(QByteArrayView(gbk.constData() + pos, eol - pos));
            pos = eol + 1;
            QStringView line(decoded);
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            // Fields in order: id, collection, dynasty, poet, title, famous flag, ref and body.
            auto fields = line.split(QLatin1Char('\t'));
            // A poet's name is cut at its first blank; a tab in it leaves extra fields behind the poet.
            if (fields.size() > 8)
                fields.remove(4, fields.size() - 8);
            // Lines still not of eight fields are skipped, blank lines among them.
            if (fields.size() != 8)
                continue;
            bool ok = false;
            EntryRecord e{};
            e.id = quint32(fields[0].toInt(&ok));
            // Ids must be positive and strictly rising; any other line is skipped, which keeps
            // entries sorted for indexOf's binary search.
            if (!ok || int(e.id) <= 0 || (!m_entries.empty() && e.id <= m_entries.back().id))
                continue;
            const quint32 collection = quint8(intern(collections, m_collections, fields[1]));
            const quint32 dynasty = quint8(intern(dynasties, m_dynasties, fields[2]));
            // The ref splits at its last '#': the part before is interned as a ref file, the part
            // after stored per poem. Without '#', the file part is empty and the tail is the whole
            // ref.
            const qsizetype hash = fields[6].lastIndexOf(QLatin1Char('#'));
            const quint32 refFile = quint16(intern(refFiles, m_refFiles, fields[6].left(std::max<qsizetype>(hash, 0))));
            e.meta = refFile | collection << 16 | dynasty << 24;
            const QString poet = fields[3].toString();
            auto pit = poets.constFind(poet);
            if (pit == poets.constEnd()) {
                m_poets.push_back(addString(poet));
                m_poemsByPoet.emplace_back();
                pit = poets.insert(poet, quint32(m_poets.size() - 1));
            }
            e.poet = *pit;
            // Only the exact text "1" marks a poem as famous.
            const bool famous = fields[5] == QLatin1String("1");
            e.title = addString(fields[4]);
            e.refTail = addString(fields[6].mid(hash + 1));
            const quint32 index = quint32(m_entries.size());
            m_poemsByPoet[e.poet].push_back(index);

            // Title postings are keyed by UTF-16 unit, so only BMP characters of a title are
            // indexed; the back() check lists a poem once, since index only grows.
            for (const QChar ch : fields[4]) {
                if (isHanCharacter(ch.unicode())) {
                    std::vector<quint32> &list = m_titleIndex[ch.unicode()];
                    if (list.empty() || list.back() != index)
                        list.push_back(index);
                }
            }
            // The character index: each poem once per character.
            const QStringView b = fields[7];
            for (qsizetype i = 0; i < b.size(); ++i) {
                const char16_t u = b[i].unicode();
                std::vector<quint32> *list = nullptr;
                // A pair is read as one code point and its low unit skipped; a lone high surrogate
                // at the end is tested alone and fails.
                if (QChar::isHighSurrogate(u) && i + 1 < b.size()) {
                    const char32_t cp = QChar::surrogateToUcs4(u, b[i + 1].unicode());
                    ++i;
                    if (!isHanCharacter(cp))
                        continue;
                    list = &m_otherIndex[cp];
                } else {
                    if (!isHanCharacter(u))
                        continue;
                    list = &m_bmpIndex[u];
                }
                if (list->empty() || list->back() != index)
                    list->push_back(index);
            }
            // The block is closed before appending, so the poem goes whole into the current block;
            // offset counts UTF-16 units within it.
            if (m_block.size() >= kBlockUnits)
                closeBlock();
            e.block = quint32(m_blockUnits.size());
            e.offset = quint32(m_block.size());
            e.lengthFamous = quint32(b.size()) << 1 | (famous ? 1 : 0);
            // The body is stored as given, its lines still separated by '|', which poem() splits
            // on.
            m_block.append(b);
            m_entries.push_back(e);
        }
    }

    bool finish(QByteArray &image, quint64 corpusSize, quint64 fingerprint, QString *error)
    {
        // Closes a pending block, or writes an empty one when nothing was parsed, so BlockOffsets
        // always has one more element than BlockUnits.
        if (!m_block.isEmpty() || m_blockOffsets.empty())
            closeBlock();
        Header h{};
        std::copy(std::begin(kMagic), std::end(kMagic), h.magic);
        h.version = kVersion;
        h.corpusSize = corpusSize;
        h.fingerprint = fingerprint;
        // Space for the header is reserved first; its section table is filled as sections are
        // appended and copied in at the end.
        image = QByteArray(sizeof(Header), '\0');
        const auto put = [&](Section s, const void *data, qsizetype bytes) {
            // Pads with zeros to the next multiple of 8, the alignment attach requires.
            while (image.size() % 8)
                image.append('\0');
            h.sections[s] = {quint64(image.size()), quint64(bytes)};
            image.append(static_cast<const char *>(data), bytes);
        };
        const auto putVector = [&](Section s, const auto &v) {
            put(s, v.data(), qsizetype(v.size()) * qsizetype(sizeof(v[0])));
        };
        putVector(Entries, m_entries);
        putVector(StringOffsets, m_stringOffsets);
        put(StringData, m_strings.constData(), m_strings.size() * 2);
        putVector(Poets, m_poets);

        // Poet indexes sorted by name in UTF-16 unit order, the same comparison poetIndex's binary
        // search uses.
        std::vector<quint32> order(m_poets.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [this](quint32 a, quint32 b) { return string(m_poets[a]) < string(m_poets[b]); });
        putVector(PoetOrder, order);
        // Prefix sums: poet p's entries lie between offsets p and p + 1; with lists of 2 and 3
        // poems the offsets are 0, 2, 5.
        std::vector<quint32> poetOffsets{0}, poetPostings;
        for (const auto &list : m_poemsByPoet) {
            poetPostings.insert(poetPostings.end(), list.begin(), list.end());
            poetOffsets.push_back(quint32(poetPostings.size()));
        }
        putVector(PoetPostingOffsets, poetOffsets);
        putVector(PoetPostings, poetPostings);
        putVector(Collections, m_collections);
        putVector(Dynasties, m_dynasties);
        putVector(RefFiles, m_refFiles);

        const auto putIndex = [&](Section keys, Section offsets, Section data, const auto &bmp, const auto *other) {
            std::vector<quint32> keyList, offsetList{0};
            QByteArray bytes;
            const auto add = [&](char32_t key, const std::vector<quint32> &list) {
                if (list.empty())
                    return;
                keyList.push_back(key);
                appendPostings(bytes, list);
                offsetList.push_back(quint32(bytes.size()));
            };
            // BMP keys ascend first, then the map's keys above 0xFFFF in order, so the key list is
            // sorted for the lower_bound in postings.
            for (char32_t c = 0; c < 0x10000; ++c)
                add(c, bmp[c]);
            if (other) {
                for (const auto &[c, list] : *other)
                    add(c, list);
            }
            putVector(keys, keyList);
            putVector(offsets, offsetList);
            put(data, bytes.constData(), bytes.size());
        };
        putIndex(BodyKeys, BodyOffsets, BodyData, m_bmpIndex, &m_otherIndex);
        // Titles have no supplementary table; the null pointer is typed so that the lambda's
        // parameter type deduces.
        putIndex(TitleKeys, TitleOffsets, TitleData, m_titleIndex, static_cast<decltype(&m_otherIndex)>(nullptr));

        putVector(BlockOffsets, m_blockOffsets);
        putVector(BlockUnits, m_blockUnits);
        put(BlockData, m_blockData.constData(), m_blockData.size());
        // Refuses images of 4 GiB or more.
        if (quint64(image.size()) >= (quint64(1) << 32) && error) {
            *error = QStringLiteral("poetry index too large");
            return false;
        }
        // The header goes in last, now that every section's range is known.
        std::memcpy(image.data(), &h, sizeof h);
        return true;
    }

private:
    quint32 addString(QStringView s)
    {
        m_strings.append(s);
        m_stringOffsets.push_back(quint32(m_strings.size()));
        // Returns the new string's index: after the first add the offsets are 0 and its length,
        // and the result is 0.
        return quint32(m_stringOffsets.size() - 2);
    }

    std::u16string_view string(quint32 i) const
    {
        return std::u16string_view(reinterpret_cast<const char16_t *>(m_strings.constData()) + m_stringOffsets[i],
                                   m_stringOffsets[i + 1] - m_stringOffsets[i]);
    }

    void closeBlock()
    {
        if (m_blockOffsets.empty())
            m_blockOffsets.push_back(0);
        // Block data is raw UTF-16 bytes; BlockOffsets holds byte positions and BlockUnits the
        // unit count of each block.
        m_blockData.append(reinterpret_cast<const char *>(m_block.constData()), m_block.size() * 2);
        m_blockOffsets.push_back(quint64(m_blockData.size()));
        m_blockUnits.push_back(quint32(m_block.size()));
        m_block.clear();
    }

    std::vector<EntryRecord> m_entries;
    QString m_strings;
    std::vector<quint32> m_stringOffsets;
    std::vector<quint32> m_poets, m_collections, m_dynasties, m_refFiles;
    std::vector<std::vector<quint32>> m_poemsByPoet;
    std::vector<std::vector<quint32>> m_bmpIndex;   // by UTF-16 code unit, entry indexes
    std::vector<std::vector<quint32>> m_titleIndex; // the same for the titles
    // Body postings of supplementary characters, kept sorted by code point.
    std::map<char32_t, std::vector<quint32>> m_otherIndex;
    QString m_block;
    std::vector<quint64> m_blockOffsets; // starts the first block at 0 once one is written
    std::vector<quint32> m_blockUnits;
    QByteArray m_blockData;
};

} // namespace

// Holds the image either in owned (built in memory) or mapped from file, with base and size
// pointing at its bytes; every accessor reads sections through header ranges that attach has
// checked.
struct PoetryCorpus::Image
{
    QByteArray owned;
    QFile file;
    const uchar *base = nullptr;
    quint64 size = 0;
    Header header{};

    // Trusts the range, so it is meaningful only after attach accepted the header; a trailing
    // partial element is not included.
    template <class T> std::span<const T> section(Section s) const
    {
        const SectionRange &r = header.sections[s];
        return {reinterpret_cast<const T *>(base + r.offset), size_t(r.size / sizeof(T))};
    }

    bool attach(const uchar *data, quint64 bytes, QString *error)
    {
        base = data;
        size = bytes;
        const auto fail = [error](const char *why) {
            if (error)
                *error = QString::fromLatin1(why);
            return false;
        };
        if (bytes < sizeof(Header))
            return fail("not a poetry index");
        std::memcpy(&header, data, sizeof header);
        if (!std::equal(std::begin(kMagic), std::end(kMagic), header.magic) || header.version != kVersion)
            return fail("not a poetry index of this version");
        // Element size of each section in Section order; a size that is not a whole number of
        // elements counts as damage.
        const std::array<size_t, SectionCount> unit{
            sizeof(EntryRecord), 4, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4, 1, 4, 4, 1, 8, 4, 1};
        for (int s = 0; s < SectionCount; ++s) {
            const SectionRange &r = header.sections[s];
            // Each section must be 8-byte aligned and lie inside the image; r.size is compared
            // with bytes - r.offset so the sum cannot overflow.
            if (r.offset % 8 || r.offset > bytes || r.size > bytes - r.offset || r.size % unit[size_t(s)])
                return fail("damaged poetry index");
        }
        // Every offsets table must have one more element than the table it indexes, the extra one
        // closing the last range.
        const auto offsetsFit = [this](Section offsets, size_t count) {
            return section<quint32>(offsets).size() == count + 1;
        };
        if (section<quint32>(StringOffsets).empty() ||
            !offsetsFit(PoetPostingOffsets, section<quint32>(Poets).size()) ||
            !offsetsFit(BodyOffsets, section<quint32>(BodyKeys).size()) ||
            !offsetsFit(TitleOffsets, section<quint32>(TitleKeys).size()) ||
            section<quint64>(BlockOffsets).size() != section<quint32>(BlockUnits).size() + 1)
            return fail("damaged poetry index");
        return true;
    }

    std::span<const EntryRecord> entries() const { return section<EntryRecord>(Entries); }

    // A damaged image gives empty strings and lists, never reads outside itself.
    QStringView string(quint32 i) const
    {
        const auto offsets = section<quint32>(StringOffsets);
        const auto data = section<char16_t>(StringData);
        // An out-of-range index or inconsistent offsets give an empty view instead of a read
        // outside the pool.
        if (size_t(i) + 1 >= offsets.size() || offsets[i] > offsets[i + 1] || offsets[i + 1] > data.size())
            return {};
        return QStringView(data.data() + offsets[i], qsizetype(offsets[i + 1] - offsets[i]));
    }

    QStringView tableString(Section table, quint32 i) const
    {
        const auto t = section<quint32>(table);
        return i < t.size() ? string(t[i]) : QStringView();
    }

    QStringView poetName(quint32 poet) const { return tableString(Poets, poet); }

    template <class T> std::span<const T> range(Section offsetsSection, Section dataSection, size_t i) const
    {
        const auto offsets = section<quint32>(offsetsSection);
        const auto data = section<T>(dataSection);
        if (i + 1 >= offsets.size() || offsets[i] > offsets[i + 1] || offsets[i + 1] > data.size())
            return {};
        return data.subspan(offsets[i], offsets[i + 1] - offsets[i]);
    }

    // The entry indexes of a key's posting list (empty when the key has none).
    void postings(Section keys, Section offsets, Section data, char32_t key, std::vector<int> &out) const
    {
        const auto k = section<quint32>(keys);
        // Keys are sorted, so lower_bound finds the key or shows it absent.
        const auto it = std::lower_bound(k.begin(), k.end(), quint32(key));
        out.clear();
        if (it == k.end() || *it != key)
            return;
        const auto bytes = range<uchar>(offsets, data, size_t(it - k.begin()));
        decodePostings(bytes.data(), bytes.data() + bytes.size(), out);
        const int n = int(entries().size());
        // Drops decoded indexes that do not name an entry.
        std::erase_if(out, [n](int i) { return i < 0 || i >= n; });
    }

    // The poet's index, by binary search of the poets in name order.
    int poetIndex(QStringView name) const
    {
        const auto order = section<quint32>(PoetOrder);
        const std::u16string_view key(name.utf16(), size_t(name.size()));
        const auto view = [this](quint32 p) {
            const QStringView s = poetName(p);
            return std::u16string_view(s.utf16(), size_t(s.size()));
        };
        // Binary search over name order; -1 when no poet has exactly this name.
        const auto it = std::lower_bound(order.begin(), order.end(), key,
                                         [&view](quint32 p, std::u16string_view k) { return view(p) < k; });
        return it != order.end() && view(*it) == key ? int(*it) : -1;
    }
};

namespace {

// The text of one poem, a view into the image (empty when the image is damaged).
QStringView bodyOf(const PoetryCorpus::Image &image, const EntryRecord &e)
{
    const auto offsets = image.section<quint64>(BlockOffsets);
    const auto units = image.section<quint32>(BlockUnits);
    const auto data = image.section<uchar>(BlockData);
    const size_t index = e.block;
    // The block must lie inside the data and hold exactly two bytes per unit before its text is
    // viewed.
    if (index >= units.size() || offsets[index] > offsets[index + 1] || offsets[index + 1] > data.size() ||
        offsets[index + 1] - offsets[index] != quint64(units[index]) * 2)
        return {};
    const QStringView block(reinterpret_cast<const char16_t *>(data.data() + offsets[index]), qsizetype(units[index]));
    const qsizetype length = qsizetype(e.lengthFamous >> 1);
    // The poem must fit inside its block, otherwise the view is empty.
    if (qsizetype(e.offset) > block.size() || length > block.size() - qsizetype(e.offset))
        return {};
    return block.mid(e.offset, length);
}

bool isFamous(const EntryRecord &e)
{
    return e.lengthFamous & 1;
}

QByteArray readCorpusText(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return {};
    }
    QByteArray bytes = f.readAll();
    // Only a .zst suffix triggers decompression; a failure there yields an empty array and the
    // zstd message.
    if (path.endsWith(QLatin1String(".zst")))
        bytes = decompressZstd(bytes, error);
    return bytes;
}

} // namespace

PoetryCorpus::PoetryCorpus()
    : m_image(std::make_unique<Image>())
{
}

PoetryCorpus::~PoetryCorpus() = default;

std::shared_ptr<const PoetryCorpus> PoetryCorpus::fromText(const QByteArray &gbk)
{
    // Builds and attaches an in-memory image with no size or fingerprint, so it is never checked
    // against a corpus file; returns null if either step fails.
    ImageWriter writer;
    writer.parse(gbk);
    std::shared_ptr<PoetryCorpus> corpus(new PoetryCorpus);
    Image &image = *corpus->m_image;
    // base points into owned, which lives in the same Image as every view taken from it.
    if (!writer.finish(image.owned, 0, 0, nullptr) ||
        !image.attach(reinterpret_cast<const uchar *>(image.owned.constData()), quint64(image.owned.size()), nullptr))
        return nullptr;
    return corpus;
}

Result<void> PoetryCorpus::writeIndex(const QString &corpusPath, const QString &indexPath)
{
    QFile corpusFile(corpusPath);
    if (!corpusFile.open(QIODevice::ReadOnly))
        return Error{ErrorKind::DataMissing, corpusPath + QStringLiteral(": ") + corpusFile.errorString()};
    // Size and fingerprint are of the file as stored, compressed or not, since openIndex compares
    // them against that same file.
    const quint64 fingerprint = fileFingerprint(corpusFile);
    const quint64 size = quint64(corpusFile.size());
    corpusFile.close();
    QString error;
    const QByteArray text = readCorpusText(corpusPath, &error);
    if (text.isEmpty())
        return Error{ErrorKind::DataMissing, corpusPath + QStringLiteral(": ") + error};
    ImageWriter writer;
    writer.parse(text);
    QByteArray image;
    if (!writer.finish(image, size, fingerprint, &error))
        return Error{ErrorKind::FileDamaged, corpusPath + QStringLiteral(": ") + error};
    // QSaveFile writes to a temporary file and replaces the index only on commit, so a failed
    // write leaves any old index in place.
    QSaveFile out(indexPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(image) != image.size() || !out.commit()) {
        Error failed = fileWriteError(indexPath, 0, image.size());
        failed.cause += QStringLiteral(" (") + out.errorString() + u')';
        return failed;
    }
    return {};
}

Result<std::shared_ptr<const PoetryCorpus>> PoetryCorpus::openIndex(const QString &indexPath, const QString &corpusPath)
{
    std::shared_ptr<PoetryCorpus> corpus(new PoetryCorpus);
    Image &image = *corpus->m_image;
    image.file.setFileName(indexPath);
    if (!image.file.open(QIODevice::ReadOnly))
        return Error{ErrorKind::DataMissing, indexPath + QStringLiteral(": ") + image.file.errorString()};
    QString error;
    // The whole file is mapped; the QFile stays in the Image together with the mapping for the
    // corpus's lifetime.
    const uchar *data = image.file.map(0, image.file.size());
    if (!data || !image.attach(data, quint64(image.file.size()), &error))
        return Error{ErrorKind::FileDamaged, indexPath + QStringLiteral(": ") + error};
    // With a corpus path, the index must match its size and fingerprint; an empty path skips the
    // check.
    if (!corpusPath.isEmpty()) {
        QFile corpusFile(corpusPath);
        if (!corpusFile.open(QIODevice::ReadOnly) || quint64(corpusFile.size()) != image.header.corpusSize ||
            fileFingerprint(corpusFile) != image.header.fingerprint)
            return Error{ErrorKind::FileDamaged,
                         indexPath + QStringLiteral(": the poetry index belongs to another corpus")};
    }
    return std::shared_ptr<const PoetryCorpus>(std::move(corpus));
}

Result<std::shared_ptr<const PoetryCorpus>> PoetryCorpus::load(const QString &path)
{
    // Beside the corpus (a test's or a copied tree), else the one the build wrote into the installed layout.
    const QStringList indexes{QFileInfo(path).absolutePath() + QStringLiteral("/poems.idx"),
                              installedDataPath(QStringLiteral("poetry/poems.idx"))};
    // An index that fails to open or belongs to another corpus is passed over, and the corpus is
    // parsed in memory instead.
    for (const QString &index : indexes) {
        if (QFileInfo::exists(index)) {
            if (auto corpus = openIndex(index, path))
                return corpus;
        }
    }
    QString error;
    const QByteArray text = readCorpusText(path, &error);
    std::shared_ptr<const PoetryCorpus> corpus = text.isEmpty() ? nullptr : fromText(text);
    if (!corpus)
        return Error{ErrorKind::DataMissing,
                     path + QStringLiteral(": ") + (error.isEmpty() ? QStringLiteral("no corpus") : error)};
    return corpus;
}

int PoetryCorpus::size() const
{
    return int(m_image->entries().size());
}

int PoetryCorpus::indexOf(int id) const
{
    const auto entries = m_image->entries();
    const auto it =
        std::lower_bound(entries.begin(), entries.end(), id, [](const EntryRecord &e, int v) { return int(e.id) < v; });
    return it != entries.end() && int(it->id) == id ? int(it - entries.begin()) : -1;
}

std::optional<Poem> PoetryCorpus::poem(int id) const
{
    const int i = indexOf(id);
    if (i < 0)
        return std::nullopt;
    const Image &image = *m_image;
    const EntryRecord &e = image.entries()[size_t(i)];
    Poem p;
    p.id = int(e.id);
    // meta unpacks as parse packed it: collection in bits 16 to 23, dynasty in the top byte, ref
    // file in the low 16 bits.
    p.collection = image.tableString(Collections, (e.meta >> 16) & 0xFF).toString();
    p.dynasty = image.tableString(Dynasties, e.meta >> 24).toString();
    p.poet = image.poetName(e.poet).toString();
    p.title = image.string(e.title).toString();
    p.famous = isFamous(e);
    p.ref = image.tableString(RefFiles, e.meta & 0xFFFF) + QLatin1Char('#') + image.string(e.refTail);
    p.lines = bodyOf(image, e).toString().split(QLatin1Char('|'));
    return p;
}

const QStringList &PoetryCorpus::poets() const
{
    // Filled on the first call even when several threads call at once; afterwards m_poets is only
    // read.
    std::call_once(m_poetsOnce, [this] {
        const size_t n = m_image->section<quint32>(Poets).size();
        m_poets.reserve(qsizetype(n));
        for (size_t i = 0; i < n; ++i)
            m_poets.append(m_image->poetName(quint32(i)).toString());
    });
    return m_poets;
}

std::vector<int> PoetryCorpus::poetEntries(const QString &poet) const
{
    const int p = m_image->poetIndex(poet);
    if (p < 0)
        return {};
    const auto list = m_image->range<quint32>(PoetPostingOffsets, PoetPostings, size_t(p));
    std::vector<int> out;
    out.reserve(list.size());
    // Entry indexes out of range are dropped.
    for (const quint32 i : list) {
        if (i < m_image->entries().size())
            out.push_back(int(i));
    }
    return out;
}

int PoetryCorpus::poemCount(const QString &poet) const
{
    return int(poetEntries(poet).size());
}

// Converts entry positions to poem ids, in the order the poet's poems appeared in the corpus.
QList<int> PoetryCorpus::poemsOf(const QString &poet) const
{
    QList<int> ids;
    for (const int i : poetEntries(poet))
        ids.append(int(m_image->entries()[size_t(i)].id));
    return ids;
}

QStringList PoetryCorpus::titleList(const QString &name) const
{
    QStringList out;
    if (name.isEmpty())
        return out;
    const Image &image = *m_image;
    const auto entries = image.entries();
    // The poet's own poems are listed whether or not their titles contain the name.
    std::vector<int> own = poetEntries(name);
    // Titles holding the name: from the title index when every character of the name is in it.
    std::vector<int> candidates;
    bool indexed = true;
    // The title index is keyed by unit, so it can be used only when every unit of the name is a
    // BMP Han character.
    for (const QChar ch : name)
        indexed = indexed && isHanCharacter(ch.unicode());
    if (indexed) {
        std::vector<int> list;
        for (qsizetype k = 0; k < name.size(); ++k) {
            image.postings(TitleKeys, TitleOffsets, TitleData, name.at(k).unicode(), list);
            if (k == 0) {
                candidates = list;
            } else {
                std::vector<int> next;
                // Intersection keeps the poems whose titles hold every character; the lists are
                // ascending, as set_intersection needs.
                std::set_intersection(candidates.begin(), candidates.end(), list.begin(), list.end(),
                                      std::back_inserter(next));
                candidates.swap(next);
            }
        }
    } else {
        // Otherwise every poem is a candidate and the contains test below does all the work.
        candidates.resize(entries.size());
        std::iota(candidates.begin(), candidates.end(), 0);
    }
    std::vector<int> other;
    for (const int i : candidates) {
        const EntryRecord &e = entries[size_t(i)];
        // The index only shows that the characters occur; contains checks that they occur together
        // and in order, and poems by the named poet are left to the first part.
        if (image.poetName(e.poet) != name && image.string(e.title).contains(name))
            other.push_back(i);
    }
    const auto famousFirst = [&entries](int a, int b) {
        return isFamous(entries[size_t(a)]) > isFamous(entries[size_t(b)]);
    };
    // Stable sort puts famous poems first while keeping corpus order within each group.
    std::stable_sort(own.begin(), own.end(), famousFirst);
    std::stable_sort(other.begin(), other.end(), famousFirst);
    for (const auto *part : {&own, &other}) {
        for (const int i : *part) {
            const EntryRecord &e = entries[size_t(i)];
            // Each line reads poet, ": ", title, " /" and the id; a poem with id 42 ends in "
            // /42".
            out.append(image.poetName(e.poet) + QStringLiteral(": ") + image.string(e.title) + QStringLiteral(" /") +
                       QString::number(e.id));
        }
    }
    return out;
}

PoemSearchResult PoetryCorpus::search(const QString &text, bool pair, int max, bool countLines) const
{
    PoemSearchResult result;
    const QList<uint> chars = text.toUcs4();
    // Only 1 to 10 Han characters are searched, and pair mode needs exactly two; anything else
    // returns an empty result.
    if (!isHanText(text) || chars.size() > 10 || (pair && chars.size() != 2))
        return result;
    const Image &image = *m_image;
    // Candidates: the poems holding every character, from the shortest list.
    std::vector<std::vector<int>> lists(size_t(chars.size()));
    for (qsizetype k = 0; k < chars.size(); ++k) {
        image.postings(BodyKeys, BodyOffsets, BodyData, chars[k], lists[size_t(k)]);
        // A character found in no poem ends the search at once.
        if (lists[size_t(k)].empty())
            return result;
    }
    // Intersecting from the shortest list keeps every intermediate result small.
    std::sort(lists.begin(), lists.end(), [](const auto &a, const auto &b) { return a.size() < b.size(); });
    std::vector<int> candidates = std::move(lists.front());
    for (size_t k = 1; k < lists.size() && !candidates.empty(); ++k) {
        std::vector<int> next;
        std::set_intersection(candidates.begin(), candidates.end(), lists[k].begin(), lists[k].end(),
                              std::back_inserter(next));
        candidates.swap(next);
    }

    // In pair mode a is the first character and b the second; a line qualifies when it holds a and
    // its run also holds b, in either order. Otherwise the whole text is looked for.
    const QString a = pair ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&chars[0]), 1) : text;
    const QString b = pair ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&chars[1]), 1) : QString();
    // Every poem holding a single character has a line holding it.
    const bool everyCandidate = !pair && chars.size() == 1 && !countLines;
    const auto entries = image.entries();
    std::vector<PoemHit> famous, plain;
    for (const int i : candidates) {
        const EntryRecord &e = entries[size_t(i)];
        auto &bucket = isFamous(e) ? famous : plain;
        // Up to max famous and max plain hits are kept, because famous ones are placed first and
        // the merged list is cut to max below.
        const bool keep = int(bucket.size()) < max;
        // Once the bucket is full, a single-character search counts the poem without reading its
        // text.
        if (everyCandidate && !keep) {
            ++result.poems;
            continue;
        }
        const QStringView poemText = bodyOf(image, e);
        PoemHit hit;
        hit.id = int(e.id);
        // The text holds only Chinese characters, so an occurrence never crosses a line.
        qsizetype from = 0;
        while (true) {
            const qsizetype at = findText(poemText, a, from);
            if (at < 0)
                break;
            const auto [runStart, runEnd] = hanRunAround(poemText, at);
            const QStringView run = poemText.mid(runStart, runEnd - runStart);
            // from = runEnd below skips the rest of the line, so each line is counted at most
            // once.
            if (!pair || run.contains(b)) {
                // The first qualifying line becomes the hit's line.
                if (hit.lines++ == 0 && keep)
                    hit.line = run.toString();
                // Without line counting one qualifying line is enough.
                if (!countLines)
                    break;
            }
            from = runEnd;
        }
        if (hit.lines == 0)
            continue;
        ++result.poems;
        result.lines += hit.lines;
        if (keep)
            bucket.push_back(std::move(hit));
    }
    // Lines are reported only when counted; otherwise the partial count is cleared.
    if (!countLines)
        result.lines = 0;
    // Famous hits first, then plain, cut to max: with max 2, three famous and one plain match give
    // the first two famous.
    for (auto *part : {&famous, &plain}) {
        for (auto &h : *part) {
            if (result.hits.size() >= max)
                break;
            result.hits.append(std::move(h));
        }
    }
    return result;
}

QStringList PoetryCorpus::hanLines(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines) {
        // Each Han run becomes its own line: "床前明月光，疑是地上霜" gives two.
        forEachHanRun(QStringView(l), [&](qsizetype s, qsizetype t) {
            out.append(l.mid(s, t - s));
            return true;
        });
    }
    return out;
}

namespace {

QString corpusPath(const QString &root)
{
    // The compressed corpus wins when both exist; with neither the path is empty.
    const QString zst = root + QStringLiteral("/poetry/poems.txt.zst");
    if (QFileInfo::exists(zst))
        return zst;
    const QString txt = root + QStringLiteral("/poetry/poems.txt");
    return QFileInfo::exists(txt) ? txt : QString();
}

std::mutex corpusMutex;
std::map<QString, std::shared_future<std::shared_ptr<const PoetryCorpus>>> &corpora()
{
    // Keyed by resolved corpus path; the map and its futures live for the whole process.
    static std::map<QString, std::shared_future<std::shared_ptr<const PoetryCorpus>>> map;
    return map;
}

std::shared_future<std::shared_ptr<const PoetryCorpus>> corpusFuture(const QString &root)
{
    const QString path = corpusPath(root);
    std::lock_guard lock(corpusMutex);
    auto &map = corpora();
    auto it = map.find(path);
    // Only the first caller for a path starts the load on a separate thread; later callers share
    // its future. A failed load is stored as null and not retried.
    if (it == map.end()) {
        auto future = std::async(std::launch::async, [path] {
                          // No corpus file gives a null corpus without loading.
                          return path.isEmpty() ? std::shared_ptr<const PoetryCorpus>()
                                                : PoetryCorpus::load(path).valueOr(nullptr);
                      }).share();
        it = map.emplace(path, future).first;
    }
    return it->second;
}

} // namespace

std::shared_ptr<const PoetryCorpus> contentPoetryCorpus(const QString &root)
{
    // Blocks until the load for this root has finished.
    return corpusFuture(root).get();
}

void warmContentPoetryCorpus(const QString &root)
{
    // Starts the load, unless already started, without waiting for it.
    corpusFuture(root);
}

QString poemPageHtml(const Poem &poem)
{
    QString body;
    // Each line is escaped and ended with <br> and CR LF.
    for (const QString &line : poem.lines)
        body += escapeHtml(line) + QStringLiteral("<br>\r\n");
    return QStringLiteral(
               "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
               "<title>") +
           escapeHtml(poem.poet) + QStringLiteral(": ") + escapeHtml(poem.title) +
           QStringLiteral(" </title>\r\n<meta name=\"dynasty\" content=\"") + escapeHtml(poem.dynasty) +
           QStringLiteral("\">\r\n<meta name=\"collection\" content=\"") + escapeHtml(poem.collection) +
           QStringLiteral("\">\r\n</head>\r\n<body>") + body + QStringLiteral("</body>\r\n</html>\r\n");
}

QString poemSourceTitle(const Poem &poem)
{
    // The same poet《 title 》 form as the source column of the pick list's seed rows.
    return poem.poet + QStringLiteral("《 ") + poem.title + QStringLiteral(" 》");
}

} // namespace lumio
