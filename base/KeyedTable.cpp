/*
 * Builds and reads a compact table of text lines sorted by key. build cuts the text into lines and
 * takes each line's key, either a field or its tone-free pinyin. It sorts the lines stably by key
 * and writes a header, then fixed-size records of offsets and lengths, then the key and line
 * bytes. The constructor checks the magic, the record count and every record's bounds before it
 * accepts an image. lines() then binary-searches the keys in place, without copying.
 */
#include "base/KeyedTable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace lumio {
namespace {

// Layout: magic, record count, then the records (key and line as offset and length into the text), then the text.
static_assert(std::endian::native == std::endian::little, "keyed tables are little-endian");
constexpr char kMagic[8] = {'L', 'U', 'M', 'K', 'E', 'Y', 'S', '1'};
constexpr qsizetype kHeader = 16;

// Fields count from zero, and the last field runs to the end of the line: fieldOf("a|b|c", 1) is
// "b". A line with too few bars gives an empty view.
QByteArrayView fieldOf(QByteArrayView line, int field)
{
    for (int i = 0; i < field; ++i) {
        const qsizetype bar = line.indexOf('|');
        if (bar < 0)
            return {};
        line = line.sliced(bar + 1);
    }
    const qsizetype bar = line.indexOf('|');
    return bar < 0 ? line : line.first(bar);
}

} // namespace

QByteArray KeyedTable::pinyinKeyOf(QByteArrayView syllables)
{
    QByteArray key;
    key.reserve(syllables.size());
    for (qsizetype i = 0; i < syllables.size(); ++i) {
        const char c = syllables[i];
        // A digit counts as a tone only at the end of a syllable, before a space or the end: "ma1
        // ma5" loses both 1 and 5, but a digit inside a syllable is kept.
        const bool toneDigit = c >= '0' && c <= '9' && (i + 1 == syllables.size() || syllables[i + 1] == ' ');
        if (c != ' ' && !toneDigit)
            key.append(c);
    }
    return key;
}

QByteArray KeyedTable::build(const QByteArray &text, int keyField, bool pinyinKey)
{
    struct Line
    {
        QByteArray key;
        QByteArrayView text;
    };
    std::vector<Line> lines;
    // A final line without a newline is still taken, "\r\n" endings lose their '\r', and blank
    // lines are skipped.
    for (qsizetype pos = 0; pos < text.size();) {
        qsizetype eol = text.indexOf('\n', pos);
        if (eol < 0)
            eol = text.size();
        QByteArrayView line(text.constData() + pos, eol - pos);
        pos = eol + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QByteArrayView field = fieldOf(line, keyField);
        lines.push_back({pinyinKey ? pinyinKeyOf(field) : field.toByteArray(), line});
    }
    // A stable sort keeps the lines of one key in source order, which is what lines() returns them
    // in.
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.key < b.key; });

    std::vector<Record> records;
    QByteArray blob;
    for (const Line &l : lines) {
        // Each record's key and line sit next to each other in the blob, key first, and the
        // offsets count from the start of the text that follows the records.
        Record r{quint32(blob.size()), quint32(l.key.size()), 0, quint32(l.text.size())};
        blob += l.key;
        r.line = quint32(blob.size());
        blob += l.text;
        records.push_back(r);
    }
    QByteArray image(kMagic, 8);
    const quint32 count = quint32(records.size());
    image.append(reinterpret_cast<const char *>(&count), 4);
    // Four zero bytes pad the header out to kHeader, 16 bytes.
    image.append(4, '\0');
    image.append(reinterpret_cast<const char *>(records.data()), qsizetype(records.size()) * qsizetype(sizeof(Record)));
    image += blob;
    return image;
}

KeyedTable::KeyedTable(QByteArrayView image)
{
    if (image.size() < kHeader || std::memcmp(image.data(), kMagic, 8) != 0)
        return;
    quint32 count = 0;
    std::memcpy(&count, image.data() + 8, 4);
    const qsizetype recordBytes = qsizetype(count) * qsizetype(sizeof(Record));
    // The record area must fit after the header. If the count claims more records than the image
    // holds, the table stays empty.
    if (recordBytes > image.size() - kHeader)
        return;
    m_records = image.data() + kHeader;
    m_text = image.sliced(kHeader + recordBytes);
    for (quint32 i = 0; i < count; ++i) {
        const Record r = record(i);
        // The sums are taken in 64 bits, so an offset near the 32-bit limit cannot wrap past the
        // check. One bad record empties the whole table.
        if (quint64(r.key) + r.keyLength > quint64(m_text.size()) ||
            quint64(r.line) + r.lineLength > quint64(m_text.size())) {
            m_records = nullptr;
            m_text = {};
            return;
        }
    }
    // m_count is set last, so every rejected image leaves isValid false. An image with zero
    // records also reads as invalid.
    m_count = count;
}

KeyedTable::Record KeyedTable::record(quint32 i) const
{
    Record r;
    std::memcpy(&r, m_records + qsizetype(i) * qsizetype(sizeof(Record)), sizeof r);
    return r;
}

QByteArrayView KeyedTable::key(const Record &r) const
{
    return m_text.sliced(r.key, r.keyLength);
}

QByteArrayView KeyedTable::line(int i) const
{
    if (i < 0 || quint32(i) >= m_count)
        return {};
    const Record r = record(quint32(i));
    return m_text.sliced(r.line, r.lineLength);
}

QList<QByteArrayView> KeyedTable::lines(QByteArrayView wanted) const
{
    QList<QByteArrayView> out;
    // This is a lower-bound search: lo ends at the first record whose key is not less than
    // `wanted`. The loop below then collects the run of equal keys, and an absent key yields an
    // empty list.
    quint32 lo = 0, hi = m_count;
    while (lo < hi) {
        const quint32 mid = lo + (hi - lo) / 2;
        if (key(record(mid)) < wanted)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (; lo < m_count; ++lo) {
        const Record r = record(lo);
        if (key(r) != wanted)
            break;
        out.append(m_text.sliced(r.line, r.lineLength));
    }
    return out;
}

} // namespace lumio
