/*
 * Answers per-character questions from table texts or from a packed binary fact table: simplified
 * and Kangxi stroke counts, five-element class and pinyin readings. CharacterTables holds either
 * the texts themselves or a carried-file reader plus a fact image. Each part is parsed once, on
 * its first lookup, under a std::once_flag in the shared Parts block. When the fact image is
 * valid, single-character strokes and elements come from its binary search, and the text parts for
 * them are not read. CharacterFactTable::build writes that image by asking text-based tables about
 * every candidate character, and the free helpers parse the text record formats for both routes.
 */
#include "namescience/CharacterTables.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace lumio {
namespace {

const QString kElements = QStringLiteral("金木水火土");
const QChar kUnknownElement = QChar(0x672A); // 未

/// 金 木 水 火 土 for 0 to 4, else 未; shared texts, so that a lookup copies a reference and never allocates.
const QString &elementName(qsizetype i)
{
    static const QString names[6] = {QStringLiteral("金"), QStringLiteral("木"), QStringLiteral("水"),
                                     QStringLiteral("火"), QStringLiteral("土"), QStringLiteral("未")};
    // Any index outside 0..4, including the -1 of a failed indexOf, selects 未.
    return names[i < 0 || i > 4 ? 5 : i];
}

bool isStructural(char32_t cp)
{
    // ASCII, the quotation marks, the full-width colon and space of the element table's layout.
    return cp < 0x80 || cp == 0x201C || cp == 0x201D || cp == 0xFF1A || cp == 0x3000;
}

/// Entries "√key|...": calls f(key code point, fields after the key) for each entry whose key is one character.
template <typename F> void forEachKeyedEntry(const QString &text, F f)
{
    // Entries start at U+221A; the key runs from just after it to the next '|', and the search
    // resumes after that bar.
    qsizetype pos = text.indexOf(QChar(0x221A));
    while (pos >= 0) {
        const qsizetype bar = text.indexOf(QLatin1Char('|'), pos + 1);
        if (bar < 0)
            break;
        // An empty key or a key of more than one character gives 0, and that entry is skipped.
        const char32_t key = singleCodePoint(text.mid(pos + 1, bar - pos - 1));
        if (key)
            f(key, QStringView(text).mid(bar + 1));
        pos = text.indexOf(QChar(0x221A), bar + 1);
    }
}

// Fact table layout: magic, record count, four zero bytes, then the records sorted by code point, little-endian.
static_assert(std::endian::native == std::endian::little, "fact tables are little-endian");
constexpr char kFactMagic[8] = {'L', 'U', 'M', 'C', 'H', 'A', 'R', '1'};
constexpr qsizetype kFactHeader = 16;

// One 8-byte record: code point (4 bytes), Kangxi count (2), simplified count as a signed byte so
// that -1 fits (1), and element index 0..5 (1); the static_assert keeps this layout free of
// padding.
struct FactRecord
{
    quint32 cp;
    quint16 kangxi;
    qint8 simplified;
    quint8 element;
};
static_assert(sizeof(FactRecord) == 8);

} // namespace

char32_t singleCodePoint(const QString &c)
{
    // A lone surrogate, or a pair in the wrong order, yields 0 like a longer text.
    if (c.size() == 1 && !c.at(0).isSurrogate())
        return c.at(0).unicode();
    if (c.size() == 2 && c.at(0).isHighSurrogate() && c.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(c.at(0), c.at(1));
    return 0;
}

// Example: "  12|3" skips the two spaces, reads 1 then 2 and stops at '|', giving 12; "|12" gives
// 0.
int leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    int n = 0;
    // Only ASCII digits count, since isDigit also accepts the digits of other scripts.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 0x80; ++i)
        n = n * 10 + (text.at(i).unicode() - '0');
    return n;
}

QString extractSection(const QString &text, const QString &name)
{
    // Example: name "X" in "aX_1[body]X_2b" gives "body"; the closing mark is searched only after
    // the opening one.
    const QString open = name + QStringLiteral("_1[");
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    const qsizetype end = text.indexOf(QLatin1Char(']') + name + QStringLiteral("_2"), from);
    if (end < 0)
        return {};
    return text.mid(from, end - from);
}

CharacterTableTexts carriedTableTexts(const CarriedFileReader &read, unsigned parts)
{
    CharacterTableTexts t;
    if (parts & SimplifiedPart) {
        const QByteArray strokes = read(QStringLiteral("simplified_strokes.txt"));
        // Lines are split on '\n' and trimmed, so "\r\n" endings also work. An empty line adds no
        // count, and a line that toInt cannot read adds 0.
        t.simplifiedStrokes.reserve(6768);
        for (qsizetype from = 0; from < strokes.size();) {
            qsizetype eol = strokes.indexOf('\n', from);
            if (eol < 0)
                eol = strokes.size();
            if (eol > from)
                t.simplifiedStrokes.append(QByteArrayView(strokes).sliced(from, eol - from).trimmed().toInt());
            from = eol + 1;
        }
        t.simplifiedExtra = QString::fromUtf8(read(QStringLiteral("simplified_strokes_extra.txt")));
    }
    if (parts & KangxiPart) {
        t.kangxiPlain = QString::fromUtf8(read(QStringLiteral("kangxi_plain.txt")));
        t.kangxiVariant = QString::fromUtf8(read(QStringLiteral("kangxi_variant.txt")));
        t.strokeList = QString::fromUtf8(read(QStringLiteral("stroke_list.txt")));
    }
    // The element table is also read for the Kangxi part, because its stroke groups are the last
    // Kangxi source.
    if (parts & (KangxiPart | ElementsPart)) {
        t.elementTable =
            extractSection(QString::fromUtf8(read(QStringLiteral("symbol_table.txt"))), QStringLiteral("汉字五行属性"));
    }
    if (parts & ReadingsPart) {
        t.pinyinTable = QString::fromUtf8(read(QStringLiteral("pinyin.txt")));
        t.platformPinyin = QString::fromUtf8(read(QStringLiteral("platform_pinyin.txt")));
    }
    return t;
}

CharacterFactTable::CharacterFactTable(QByteArray image)
{
    // Anything without the 16-byte header and magic leaves m_image empty, which is what isValid
    // tests.
    if (image.size() < kFactHeader || std::memcmp(image.constData(), kFactMagic, 8) != 0)
        return;
    quint32 count = 0;
    std::memcpy(&count, image.constData() + 8, 4);
    // The size must match exactly. For example, 3 records need 16 + 3 × 8 = 40 bytes; any other
    // length leaves the table invalid.
    if (qsizetype(count) * qsizetype(sizeof(FactRecord)) != image.size() - kFactHeader)
        return;
    m_image = std::move(image);
    m_count = count;
}

char32_t CharacterFactTable::codePointAt(int i) const
{
    // An index out of range gives 0, a code point build never stores, since it drops everything
    // below 0x80.
    if (i < 0 || quint32(i) >= m_count)
        return 0;
    quint32 cp = 0;
    std::memcpy(&cp, m_image.constData() + kFactHeader + qsizetype(i) * qsizetype(sizeof(FactRecord)), 4);
    return cp;
}

CharacterFactTable::Facts CharacterFactTable::facts(char32_t cp) const
{
    // Records are read with memcpy: a resource has no alignment.
    quint32 lo = 0, hi = m_count;
    // Binary search over [lo, hi) relies on build's sorted, duplicate-free records; hi starts at
    // m_count, so an invalid table returns the defaults at once.
    while (lo < hi) {
        const quint32 mid = lo + (hi - lo) / 2;
        const char32_t at = codePointAt(int(mid));
        if (at == cp) {
            FactRecord r;
            std::memcpy(&r, m_image.constData() + kFactHeader + qsizetype(mid) * qsizetype(sizeof r), sizeof r);
            // An element byte above 5 is read as 5 (未).
            return {r.simplified, r.kangxi, std::min<int>(r.element, 5)};
        }
        if (at < cp)
            lo = mid + 1;
        else
            hi = mid;
    }
    return {};
}

QByteArray CharacterFactTable::build(const CharacterTables &tables, const CharacterTableTexts &texts)
{
    // Every character a fact can come from: the GB2312 codes, each character of the texts, the element characters.
    std::vector<char32_t> candidates;
    // Decodes all 94 × 94 = 8836 two-byte codes with both bytes in 0xA1..0xFE. A code that does
    // not decode to exactly one character gives 0, which the ASCII filter below drops.
    QStringDecoder gb("GB18030");
    for (int hi = 0xA1; hi <= 0xFE; ++hi) {
        for (int lo = 0xA1; lo <= 0xFE; ++lo) {
            const char bytes[2] = {char(hi), char(lo)};
            candidates.push_back(singleCodePoint(gb.decode(QByteArrayView(bytes, 2))));
            // Resetting the decoder keeps a byte pair that fails to decode from carrying state
            // into the next pair.
            gb.resetState();
        }
    }
    for (const QString *text : {&texts.simplifiedExtra, &texts.kangxiPlain, &texts.kangxiVariant, &texts.strokeList,
                                &texts.elementTable, &kElements})
        forEachCodePoint(*text, [&candidates](char32_t cp, qsizetype) { candidates.push_back(cp); });
    // Sorting and removing duplicates gives the record order that facts() binary-searches.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    std::vector<FactRecord> records;
    for (const char32_t cp : candidates) {
        if (cp < 0x80 || (cp >= 0xD800 && cp <= 0xDFFF)) // no lookup gives a fact to these
            continue;
        const QString c = QString::fromUcs4(&cp, 1);
        const Facts f{tables.simplifiedStrokes(c), tables.kangxiStrokes(c),
                      int(kElements.indexOf(tables.fiveElement(c).at(0)))};
        const int element = f.element < 0 ? 5 : f.element;
        // A character with all three defaults is left out: facts() returns the same defaults for
        // absent characters, so answers are unchanged and the image is smaller.
        if (f.simplifiedStrokes == -1 && f.kangxiStrokes == 0 && element == 5)
            continue;
        // A count outside the field ranges (simplified -1..127, Kangxi 0..65535) makes the whole
        // build return an empty image, which the constructor treats as invalid.
        if (f.simplifiedStrokes < -1 || f.simplifiedStrokes > 127 || f.kangxiStrokes < 0 || f.kangxiStrokes > 0xFFFF)
            return {}; // a count the records cannot hold
        records.push_back({quint32(cp), quint16(f.kangxiStrokes), qint8(f.simplifiedStrokes), quint8(element)});
    }
    // The header is the 8-byte magic, then the record count as 4 native bytes (little-endian by
    // the static_assert), then 4 zero bytes to make 16.
    QByteArray image(kFactMagic, 8);
    const quint32 count = quint32(records.size());
    image.append(reinterpret_cast<const char *>(&count), 4);
    image.append(4, '\0');
    image.append(reinterpret_cast<const char *>(records.data()),
                 qsizetype(records.size()) * qsizetype(sizeof(FactRecord)));
    return image;
}

struct CharacterTables::Parts
{
    std::once_flag simplifiedOnce, kangxiOnce, elementsOnce, readingsOnce;
    CharacterFactTable facts;
    // Simplified counts are looked up one character at a time (a check asks for a few, a run for a few hundred),
    // so the 6,768 GB2312 codes are never all decoded.
    std::mutex simplifiedMutex;
    QList<int> simplifiedCounts;
    QString simplifiedExtra; // after "\n"
    // Created on the first GB lookup and reused afterwards. They keep state, so they are used only
    // under simplifiedMutex and are reset after each call.
    std::optional<QStringEncoder> gbEncoder;
    std::optional<QStringDecoder> gbDecoder;
    QHash<QString, int> m_simplified; // the answers given so far
    QHash<char32_t, int> m_kangxi;
    ElementTable m_elements;
    // Readings too are searched one character at a time; the answers given so far.
    std::mutex readingsMutex;
    QString pinyinText, platformText;
    QHash<char32_t, QString> m_pinyin;
    QHash<char32_t, QString> m_platformPinyin;
};

CharacterTables::CharacterTables(CharacterTableTexts texts)
    : m_texts(std::move(texts))
    , m_parts(std::make_unique<Parts>())
{
}

CharacterTables::CharacterTables(QByteArray facts, CarriedFileReader read)
    : m_read(std::move(read))
    , m_parts(std::make_unique<Parts>())
{
    m_parts->facts = CharacterFactTable(std::move(facts));
}

CharacterTables::~CharacterTables() = default;

bool CharacterTables::usesFactTable() const
{
    return m_parts->facts.isValid();
}

const CharacterTableTexts &CharacterTables::textsFor(CharacterTablePart part, CharacterTableTexts &own) const
{
    if (!m_read)
        return m_texts;
    own = carriedTableTexts(m_read, part);
    return own;
}

const CharacterTables::Parts &CharacterTables::simplified() const
{
    Parts &p = *m_parts;
    // Under call_once, concurrent first lookups wait while one thread fills the part from the
    // texts.
    std::call_once(p.simplifiedOnce, [this, &p] {
        CharacterTableTexts own;
        const CharacterTableTexts &texts = textsFor(SimplifiedPart, own);
        p.simplifiedCounts = texts.simplifiedStrokes;
        // The leading '\n' lets the first line match the "\n字 " pattern that simplifiedStrokes
        // searches for.
        p.simplifiedExtra = QLatin1Char('\n') + texts.simplifiedExtra;
    });
    return p;
}

int CharacterTables::simplifiedStrokes(const QString &c) const
{
    if (c.isEmpty())
        return -1;
    const char32_t cp = singleCodePoint(c);
    // Only a single-character text uses the fact table. A longer text falls through to the text
    // search, where it can match only in the extra lines.
    if (cp && m_parts->facts.isValid())
        return m_parts->facts.facts(cp).simplifiedStrokes;
    simplified();
    Parts &p = *m_parts;
    // One lock covers the cache, the stateful codecs and the search, so only one thread computes a
    // character at a time.
    std::lock_guard lock(p.simplifiedMutex);
    if (const auto it = p.m_simplified.constFind(c); it != p.m_simplified.cend())
        return *it;
    int n = -1;
    // A GB2312 level 1 or 2 code whose character it decodes to is this one (and encodes back to it).
    if (cp) {
        if (!p.gbEncoder) {
            p.gbEncoder.emplace("GB18030");
            p.gbDecoder.emplace("GB18030");
        }
        const QByteArray bytes = p.gbEncoder->encode(c);
        p.gbEncoder->resetState();
        // GB2312 levels 1 and 2 occupy lead bytes from 0xB0 and trail bytes 0xA1..0xFE, with 94
        // cells per row, so index = row × 94 + cell. Example: 0xB1 0xA2 gives 1 × 94 + 1 = 95. The
        // pair 0xF7 0xFE gives 71 × 94 + 93 = 6767, the last of the 6,768 counts, so the check i <
        // 6768 rejects lead bytes from 0xF8.
        if (bytes.size() == 2 && uchar(bytes[0]) >= 0xB0 && uchar(bytes[1]) >= 0xA1 && uchar(bytes[1]) <= 0xFE) {
            const qsizetype i = qsizetype(uchar(bytes[0]) - 0xB0) * 94 + (uchar(bytes[1]) - 0xA1);
            const QString back = p.gbDecoder->decode(bytes);
            p.gbDecoder->resetState();
            // The decoded text must be c itself and not the replacement character; otherwise the
            // index is not used.
            if (i < p.simplifiedCounts.size() && i < 6768 && back == c && back != QChar(QChar::ReplacementCharacter))
                n = p.simplifiedCounts.at(i);
        }
    }
    // Then the first usable "字 n" line of the other characters.
    const QString head = QLatin1Char('\n') + c + QLatin1Char(' ');
    // Runs only when the GB table gave nothing. Each "\n字 " line is tried in order, and a line
    // whose count is not a positive number is passed over. Example: "\n婼 11" gives 11.
    for (qsizetype at = n < 0 ? p.simplifiedExtra.indexOf(head) : -1; at >= 0;
         at = p.simplifiedExtra.indexOf(head, at + 1)) {
        const qsizetype from = at + head.size();
        const qsizetype eol = p.simplifiedExtra.indexOf(QLatin1Char('\n'), from);
        bool ok = false;
        const int count = QStringView(p.simplifiedExtra).mid(from, eol < 0 ? -1 : eol - from).trimmed().toInt(&ok);
        if (ok && count > 0) {
            n = count;
            break;
        }
    }
    // Misses are cached too, as -1, so a repeated unknown text is not searched again.
    p.m_simplified.insert(c, n);
    return n;
}

const CharacterTables::Parts &CharacterTables::kangxi() const
{
    Parts &p = *m_parts;
    // Builds one map from code point to count. add() never overwrites, so plain entries beat
    // variant entries, which beat the stroke list, which beats the element table's stroke groups.
    std::call_once(p.kangxiOnce, [this, &p] {
        CharacterTableTexts own;
        const CharacterTableTexts &texts = textsFor(KangxiPart, own);
        auto &m_kangxi = p.m_kangxi;
        // Kangxi sources in lookup order; within a source the first entry wins, and an earlier source wins.
        const auto add = [&m_kangxi](char32_t cp, int n) {
            if (!m_kangxi.contains(cp))
                m_kangxi.insert(cp, n);
        };
        QHash<char32_t, int> source;
        // Example: "√健|11|" leaves "11|" after the key's bar, which reads as 11; a repeated key
        // keeps its first value.
        forEachKeyedEntry(texts.kangxiPlain, [&source](char32_t key, QStringView rest) {
            if (!source.contains(key))
                source.insert(key, leadingNumber(rest));
        });
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            add(it.key(), it.value());
        source.clear();
        forEachKeyedEntry(texts.kangxiVariant, [&source](char32_t key, QStringView rest) {
            // The count is the field after the traditional form. "√轩|軒|10|" leaves "軒|10|", and
            // the text after its bar reads 10; an entry with no second bar gives 0.
            const qsizetype bar = rest.indexOf(QLatin1Char('|'));
            if (!source.contains(key))
                source.insert(key, bar < 0 ? 0 : leadingNumber(rest.mid(bar + 1)));
        });
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            add(it.key(), it.value());
        source.clear();
        // Every non-layout character is a key, and its count is the next two UTF-16 units with
        // spaces removed. So "一1 丁2" gives 1 for 一 and 2 for 丁, and "啊11 " gives 11; the digits
        // are ASCII and so are skipped as layout.
        forEachCodePoint(texts.strokeList, [&](char32_t cp, qsizetype i) {
            if (isStructural(cp) || source.contains(cp))
                return;
            // Steps over both units of a surrogate pair, so the count is read after the whole
            // character.
            const qsizetype after = i + (cp > 0xFFFF ? 2 : 1);
            QString count = texts.strokeList.mid(after, 2);
            count.remove(QLatin1Char(' '));
            source.insert(cp, leadingNumber(count));
        });
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            add(it.key(), it.value());

        // Element table: the group of a character is the header before its first occurrence.
        ElementTable::forEachEntry(texts.elementTable, [&add](char32_t cp, int group, QChar) { add(cp, group); });
    });
    return p;
}

const CharacterTables::Parts &CharacterTables::elements() const
{
    Parts &p = *m_parts;
    std::call_once(p.elementsOnce, [this, &p] {
        CharacterTableTexts own;
        p.m_elements = ElementTable(textsFor(ElementsPart, own).elementTable);
    });
    return p;
}

const CharacterTables::Parts &CharacterTables::readings() const
{
    Parts &p = *m_parts;
    std::call_once(p.readingsOnce, [this, &p] {
        CharacterTableTexts own;
        const CharacterTableTexts &texts = textsFor(ReadingsPart, own);
        p.pinyinText = texts.pinyinTable;
        p.platformText = texts.platformPinyin;
    });
    return p;
}

namespace {

// A reading worked out once per character and remembered, under the lock that guards the cache.
template <typename Compute>
QString remembered(std::mutex &mutex, QHash<char32_t, QString> &cache, char32_t cp, Compute compute)
{
    // The lock is held through compute(), so two threads never compute the same entry at once;
    // empty results are cached as well.
    const std::lock_guard lock(mutex);
    if (const auto it = cache.constFind(cp); it != cache.cend())
        return *it;
    const QString out = compute();
    cache.insert(cp, out);
    return out;
}

/// Where the line holding position `at` of `text` starts.
qsizetype lineStart(const QString &text, qsizetype at)
{
    // Example: in "ab\ncd", position 4 ('d') gives 3, the index just after the '\n'; position 0
    // gives 0.
    return at > 0 ? text.lastIndexOf(QLatin1Char('\n'), at - 1) + 1 : 0;
}

} // namespace

// Every line holding the character adds its syllable (empty for a line without a space), in table order; then the
// platform table's first syllable for it. A command asks for a few characters: they are searched, not indexed.
QString CharacterTables::pinyin(const QString &c) const
{
    if (c.isEmpty())
        return {};
    const char32_t cp = singleCodePoint(c);
    if (cp < 0x80)
        return {};
    readings();
    Parts &p = *m_parts;
    return remembered(p.readingsMutex, p.m_pinyin, cp, [&p, &c] {
        QStringList marked;
        qsizetype lastLine = -1;
        // Each occurrence is mapped to its line. Occurrences are found in increasing order, so
        // lastLine skips further occurrences on a line already counted.
        for (qsizetype at = p.pinyinText.indexOf(c); at >= 0; at = p.pinyinText.indexOf(c, at + c.size())) {
            const qsizetype start = lineStart(p.pinyinText, at);
            if (start == lastLine)
                continue;
            lastLine = start;
            qsizetype eol = p.pinyinText.indexOf(QLatin1Char('\n'), start);
            if (eol < 0)
                eol = p.pinyinText.size();
            const qsizetype space = p.pinyinText.indexOf(QLatin1Char(' '), start);
            // The syllable is the text before the line's first space. A space found past eol
            // belongs to a later line, so this line gives an empty syllable.
            marked.append(toneMarked(space < 0 || space > eol ? QString() : p.pinyinText.mid(start, space - start)));
        }
        // The platform's toneless reading is used only when no line of the numbered table holds
        // the character. Example: lines "zhang1 张章" and "zhang3 张涨" give "zhāng,zhǎng" for 张.
        return marked.isEmpty() ? platformReading(p, c) : marked.join(QLatin1Char(','));
    });
}

QString CharacterTables::platformReading(Parts &p, const QString &c)
{
    for (qsizetype at = p.platformText.indexOf(c); at >= 0; at = p.platformText.indexOf(c, at + c.size())) {
        const qsizetype start = lineStart(p.platformText, at);
        const qsizetype space = p.platformText.indexOf(QLatin1Char(' '), start);
        // The occurrence must come after the line's first space, in the character list rather than
        // the syllable; otherwise the next occurrence is tried.
        if (space >= 0 && space < at)
            return p.platformText.mid(start, space - start);
    }
    return {};
}

QString CharacterTables::plainPinyin(const QString &c) const
{
    const char32_t cp = singleCodePoint(c);
    // An empty or multi-character text gives code point 0, so it returns empty just as an ASCII
    // character does.
    if (cp < 0x80)
        return {};
    readings();
    Parts &p = *m_parts;
    return remembered(p.readingsMutex, p.m_platformPinyin, cp, [&p, &c] { return platformReading(p, c); });
}

int CharacterTables::kangxiStrokes(const QString &c) const
{
    // A multi-character text becomes code point 0, which no record or map entry holds, so it gets
    // 0.
    if (m_parts->facts.isValid())
        return m_parts->facts.facts(singleCodePoint(c)).kangxiStrokes;
    return kangxi().m_kangxi.value(singleCodePoint(c), 0);
}

QString CharacterTables::fiveElement(const QString &c) const
{
    if (!m_parts->facts.isValid())
        return elements().m_elements.fiveElement(c);
    // An element character is its own element without consulting the table, matching
    // ElementTable::fiveElement.
    if (c.size() == 1 && kElements.contains(c.at(0)))
        return c;
    return elementName(m_parts->facts.facts(singleCodePoint(c)).element);
}

ElementTable::ElementTable(const QString &section)
{
    // Only the first occurrence that follows an element heading is kept. Characters before any
    // heading get no entry and so read as 未.
    forEachEntry(section, [this](char32_t cp, int, QChar element) {
        if (!element.isNull() && !m_element.contains(cp))
            m_element.insert(cp, element);
    });
}

void ElementTable::forEachEntry(const QString &table, const std::function<void(char32_t, int, QChar)> &f)
{
    int group = 0;
    QChar lastElement;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const QChar ch = table.at(i);
        // A "{n}" header sets the stroke group for the characters that follow it; an unclosed '{'
        // ends the walk.
        if (ch == QLatin1Char('{')) {
            const qsizetype close = table.indexOf(QLatin1Char('}'), i + 1);
            if (close < 0)
                break;
            group = leadingNumber(QStringView(table).mid(i + 1, close - i - 1));
            i = close;
            continue;
        }
        char32_t cp = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < table.size() && table.at(i + 1).isLowSurrogate())
            cp = QChar::surrogateToUcs4(ch, table.at(++i));
        if (isStructural(cp))
            continue;
        // The element character itself is reported with the previous heading before it becomes the
        // new one. This is why fiveElement answers element characters directly.
        f(cp, group, lastElement);
        if (cp <= 0xFFFF && kElements.contains(QChar(char16_t(cp))))
            lastElement = QChar(char16_t(cp));
    }
}

QString ElementTable::fiveElement(const QString &c) const
{
    if (c.size() == 1 && kElements.contains(c.at(0)))
        return c;
    // A missing character defaults to 未, whose indexOf in kElements is -1, which elementName maps
    // back to 未.
    return elementName(kElements.indexOf(m_element.value(singleCodePoint(c), kUnknownElement)));
}

QString toneMarked(const QString &numbered)
{
    // A text shorter than two characters, or one not ending in a digit 1..5, is returned
    // unchanged.
    if (numbered.size() < 2 || numbered.back() < QLatin1Char('1') || numbered.back() > QLatin1Char('5'))
        return numbered;
    const int tone = numbered.back().unicode() - '0';
    QString s = numbered.left(numbered.size() - 1);
    const bool hasV = s.contains(QLatin1Char('v'));
    // Tone 5 is neutral: the digit is dropped and no mark is added, except that v still becomes ü
    // below. Example: "ma5" gives "ma" and "lv5" gives "lü".
    if (tone == 5 && !hasV)
        return s;

    static const QHash<QChar, QString> marks{
        {QLatin1Char('a'), QStringLiteral("āáǎàa")}, {QLatin1Char('o'), QStringLiteral("ōóǒòo")},
        {QLatin1Char('e'), QStringLiteral("ēéěèe")}, {QLatin1Char('i'), QStringLiteral("īíǐìi")},
        {QLatin1Char('u'), QStringLiteral("ūúǔùu")}, {QLatin1Char('v'), QStringLiteral("ǖǘǚǜü")},
    };
    // Marks are indexed by tone - 1; the fifth entry of each row is the unmarked vowel, used for
    // tone 5.
    const auto mark = [tone](QChar vowel) { return marks.value(vowel).at(tone - 1); };
    const QString vowels = QStringLiteral("aoeuiv");
    // Only the first vowel in the syllable decides. Example: "zhang1" marks a to give "zhāng". In
    // "liu2", i comes before u, so u takes the mark: "liú". Likewise "gui4" gives "guì" and "hao3"
    // gives "hǎo".
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!vowels.contains(c))
            continue;
        const QChar next = i + 1 < s.size() ? s.at(i + 1) : QChar();
        if (c == QLatin1Char('u') && QStringLiteral("aieo").contains(next) && !next.isNull())
            s[i + 1] = mark(next);
        else if (c == QLatin1Char('i') && QStringLiteral("aueo").contains(next) && !next.isNull())
            s[i + 1] = mark(next);
        else if (c == QLatin1Char('v') && next == QLatin1Char('e'))
            s.replace(i, 2, QChar(0x00FC) + QString(mark(next)));
        else
            s[i] = mark(c);
        return s;
    }
    return numbered; // no vowel: "m2", "ng3" stay as they are
}

} // namespace lumio
