#include "namescience/CharacterData.h"

#include "base/GbkText.h"
#include "base/Resources.h"
#include "base/ServerAddresses.h"

#include <QSet>
#include <QStringDecoder>

#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>

#include <atomic>
#include <memory>
#include <mutex>

namespace lumio {
namespace {

const QString kElements = QStringLiteral("金木水火土");
const QChar kUnknownElement = QChar(0x672A); // 未

/// The code point of a one-character text; 0 for an empty or longer text.
char32_t codePoint(const QString &c)
{
    if (c.size() == 1 && !c.at(0).isSurrogate())
        return c.at(0).unicode();
    if (c.size() == 2 && c.at(0).isHighSurrogate() && c.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(c.at(0), c.at(1));
    return 0;
}

/// Reads a leading decimal number as the old text-to-number conversion did: spaces skipped, digits until the
/// first other character, 0 when there are none.
int leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    int n = 0;
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 0x80; ++i)
        n = n * 10 + (text.at(i).unicode() - '0');
    return n;
}

bool isStructural(char32_t cp)
{
    // ASCII, the quotation marks, the full-width colon and space of the element table's layout.
    return cp < 0x80 || cp == 0x201C || cp == 0x201D || cp == 0xFF1A || cp == 0x3000;
}

/// Walks the code points of a text: f(code point, index of its first UTF-16 unit).
template <typename F> void forEachCodePoint(const QString &text, F f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, text.at(i + 1)), i);
            ++i;
        } else {
            f(char32_t(c.unicode()), i);
        }
    }
}

/// Entries "√key|...": calls f(key code point, fields after the key) for each entry whose key is one character.
template <typename F> void forEachKeyedEntry(const QString &text, F f)
{
    qsizetype pos = text.indexOf(QChar(0x221A));
    while (pos >= 0) {
        const qsizetype bar = text.indexOf(QLatin1Char('|'), pos + 1);
        if (bar < 0)
            break;
        const char32_t key = codePoint(text.mid(pos + 1, bar - pos - 1));
        if (key)
            f(key, QStringView(text).mid(bar + 1));
        pos = text.indexOf(QChar(0x221A), bar + 1);
    }
}

const QString &symbolTableText()
{
    static const QString text = resourceText(QStringLiteral(":/data/namescience/symbol_table.txt"));
    return text;
}

struct Globals
{
    std::mutex mutex;
    std::shared_ptr<const QHash<char32_t, int>> corrections;
    std::atomic_bool hasCorrections{false};
    QString contentServerBase;
    QHash<QString, QString> sections;
};

Globals &globals()
{
    static Globals g;
    return g;
}

class TraditionalConverter
{
public:
    // Only single characters are converted, and OpenCC's phrase table (the bulk of "s2t.json", some 70 ms to load)
    // holds no single character: its character table alone gives the same answers.
    TraditionalConverter()
    {
        static const char characters[] =
            R"({"name": "s2t characters",
                "segmentation": {"type": "mmseg", "dict": {"type": "ocd2", "file": "STCharacters.ocd2"}},
                "conversion_chain": [{"dict": {"type": "ocd2", "file": "STCharacters.ocd2"}}]})";
        try {
            m_converter = opencc::Config().NewFromString(characters, std::string());
        } catch (...) {
        }
        if (!m_converter) {
            try {
                m_converter = opencc::Config().NewFromFile("s2t.json");
            } catch (...) {
                // Without OpenCC's data every character stays as it is.
            }
        }
    }

    QString convert(char32_t cp)
    {
        if (cp == 0x949F) // 钟: the bell and the surname both take 鍾
            return QString(QChar(0x937E));
        const QString c = QString::fromUcs4(&cp, 1);
        std::lock_guard lock(m_mutex);
        if (const auto it = m_cache.constFind(cp); it != m_cache.cend())
            return *it;
        QString out = c;
        if (m_converter) {
            try {
                const QString t = QString::fromStdString(m_converter->Convert(c.toStdString()));
                if (codePoint(t)) // only a one-to-one mapping is a traditional form
                    out = t;
            } catch (...) {
            }
        }
        m_cache.insert(cp, out);
        return out;
    }

private:
    std::mutex m_mutex;
    opencc::ConverterPtr m_converter;
    QHash<char32_t, QString> m_cache;
};

TraditionalConverter &traditionalConverter()
{
    static TraditionalConverter converter;
    return converter;
}

enum class TablePart { Simplified, Kangxi, Elements, Readings };

/// The carried texts one part of the tables is built from; the others stay empty.
CharacterTableTexts builtinTexts(TablePart part)
{
    CharacterTableTexts t;
    switch (part) {
    case TablePart::Simplified: {
        const QByteArray strokes = resourceData(QStringLiteral(":/data/namescience/simplified_strokes.txt"));
        t.simplifiedStrokes.reserve(6768);
        for (qsizetype from = 0; from < strokes.size();) {
            qsizetype eol = strokes.indexOf('\n', from);
            if (eol < 0)
                eol = strokes.size();
            if (eol > from)
                t.simplifiedStrokes.append(QByteArrayView(strokes).sliced(from, eol - from).trimmed().toInt());
            from = eol + 1;
        }
        t.simplifiedExtra =
            QString::fromUtf8(resourceData(QStringLiteral(":/data/namescience/simplified_strokes_extra.txt")));
        break;
    }
    case TablePart::Kangxi:
        t.kangxiPlain = resourceText(QStringLiteral(":/data/namescience/kangxi_plain.txt"));
        t.kangxiVariant = resourceText(QStringLiteral(":/data/namescience/kangxi_variant.txt"));
        t.strokeList = resourceText(QStringLiteral(":/data/namescience/stroke_list.txt"));
        t.elementTable = sectionText(QStringLiteral("汉字五行属性"));
        break;
    case TablePart::Elements:
        t.elementTable = sectionText(QStringLiteral("汉字五行属性"));
        break;
    case TablePart::Readings:
        t.pinyinTable = QString::fromUtf8(resourceData(QStringLiteral(":/data/namescience/pinyin.txt")));
        t.platformPinyin = QString::fromUtf8(resourceData(QStringLiteral(":/data/namescience/platform_pinyin.txt")));
        break;
    }
    return t;
}

/// The count the remote corrections give a character, if any.
std::optional<int> correctedStrokes(const QString &c)
{
    Globals &g = globals();
    if (!g.hasCorrections.load(std::memory_order_acquire))
        return std::nullopt;
    std::shared_ptr<const QHash<char32_t, int>> corrections;
    {
        std::lock_guard lock(g.mutex);
        corrections = g.corrections;
    }
    if (corrections) {
        if (const auto it = corrections->constFind(codePoint(c)); it != corrections->cend())
            return *it;
    }
    return std::nullopt;
}

/// "字|形|笔画|理由" lines of the carried surname-form table.
const QHash<char32_t, SurnameForm> &surnameForms()
{
    static const QHash<char32_t, SurnameForm> forms = [] {
        QHash<char32_t, SurnameForm> out;
        const QString text = resourceText(QStringLiteral(":/data/namescience/surname_forms.txt"));
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.trimmed().split(QLatin1Char('|'));
            const char32_t key = f.size() == 4 ? codePoint(f.at(0)) : 0;
            if (key && !out.contains(key))
                out.insert(key, SurnameForm{f.at(1), f.at(2).toInt(), f.at(3)});
        }
        return out;
    }();
    return forms;
}

} // namespace

struct CharacterTables::Parts
{
    std::once_flag simplifiedOnce, kangxiOnce, elementsOnce, readingsOnce;
    // Simplified counts are looked up one character at a time (a check asks for a few, a run for a few hundred),
    // so the 6,768 GB2312 codes are never all decoded.
    std::mutex simplifiedMutex;
    QList<int> simplifiedCounts;
    QString simplifiedExtra; // after "\n"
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

CharacterTables::CharacterTables()
    : m_builtin(true)
    , m_parts(std::make_unique<Parts>())
{
}

CharacterTables::~CharacterTables() = default;

const CharacterTableTexts &CharacterTables::textsFor(int part, CharacterTableTexts &own) const
{
    if (!m_builtin)
        return m_texts;
    own = builtinTexts(TablePart(part));
    return own;
}

const CharacterTables::Parts &CharacterTables::simplified() const
{
    Parts &p = *m_parts;
    std::call_once(p.simplifiedOnce, [this, &p] {
        CharacterTableTexts own;
        const CharacterTableTexts &texts = textsFor(int(TablePart::Simplified), own);
        p.simplifiedCounts = texts.simplifiedStrokes;
        p.simplifiedExtra = QLatin1Char('\n') + texts.simplifiedExtra;
    });
    return p;
}

int CharacterTables::simplifiedStrokes(const QString &c) const
{
    if (c.isEmpty())
        return -1;
    simplified();
    Parts &p = *m_parts;
    std::lock_guard lock(p.simplifiedMutex);
    if (const auto it = p.m_simplified.constFind(c); it != p.m_simplified.cend())
        return *it;
    int n = -1;
    // A GB2312 level 1 or 2 code whose character it decodes to is this one (and encodes back to it).
    if (codePoint(c)) {
        if (!p.gbEncoder) {
            p.gbEncoder.emplace("GB18030");
            p.gbDecoder.emplace("GB18030");
        }
        const QByteArray bytes = p.gbEncoder->encode(c);
        p.gbEncoder->resetState();
        if (bytes.size() == 2 && uchar(bytes[0]) >= 0xB0 && uchar(bytes[1]) >= 0xA1 && uchar(bytes[1]) <= 0xFE) {
            const qsizetype i = qsizetype(uchar(bytes[0]) - 0xB0) * 94 + (uchar(bytes[1]) - 0xA1);
            const QString back = p.gbDecoder->decode(bytes);
            p.gbDecoder->resetState();
            if (i < p.simplifiedCounts.size() && i < 6768 && back == c && back != QChar(QChar::ReplacementCharacter))
                n = p.simplifiedCounts.at(i);
        }
    }
    // Then the first usable "字 n" line of the other characters.
    const QString head = QLatin1Char('\n') + c + QLatin1Char(' ');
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
    p.m_simplified.insert(c, n);
    return n;
}

const CharacterTables::Parts &CharacterTables::kangxi() const
{
    Parts &p = *m_parts;
    std::call_once(p.kangxiOnce, [this, &p] {
        CharacterTableTexts own;
        const CharacterTableTexts &texts = textsFor(int(TablePart::Kangxi), own);
        auto &m_kangxi = p.m_kangxi;
        // Kangxi sources in lookup order; within a source the first entry wins, and an earlier source wins.
        const auto add = [&m_kangxi](char32_t cp, int n) {
            if (!m_kangxi.contains(cp))
                m_kangxi.insert(cp, n);
        };
        QHash<char32_t, int> source;
        forEachKeyedEntry(texts.kangxiPlain, [&source](char32_t key, QStringView rest) {
            if (!source.contains(key))
                source.insert(key, leadingNumber(rest));
        });
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            add(it.key(), it.value());
        source.clear();
        forEachKeyedEntry(texts.kangxiVariant, [&source](char32_t key, QStringView rest) {
            const qsizetype bar = rest.indexOf(QLatin1Char('|'));
            if (!source.contains(key))
                source.insert(key, bar < 0 ? 0 : leadingNumber(rest.mid(bar + 1)));
        });
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            add(it.key(), it.value());
        source.clear();
        forEachCodePoint(texts.strokeList, [&](char32_t cp, qsizetype i) {
            if (isStructural(cp) || source.contains(cp))
                return;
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
        p.m_elements = ElementTable(textsFor(int(TablePart::Elements), own).elementTable);
    });
    return p;
}

const CharacterTables::Parts &CharacterTables::readings() const
{
    Parts &p = *m_parts;
    std::call_once(p.readingsOnce, [this, &p] {
        CharacterTableTexts own;
        const CharacterTableTexts &texts = textsFor(int(TablePart::Readings), own);
        p.pinyinText = texts.pinyinTable;
        p.platformText = texts.platformPinyin;
    });
    return p;
}

namespace {

/// Where the line holding position `at` of `text` starts.
// A reading worked out once per character and remembered, under the lock that guards the cache.
template <typename Compute>
QString remembered(std::mutex &mutex, QHash<char32_t, QString> &cache, char32_t cp, Compute compute)
{
    const std::lock_guard lock(mutex);
    if (const auto it = cache.constFind(cp); it != cache.cend())
        return *it;
    const QString out = compute();
    cache.insert(cp, out);
    return out;
}

qsizetype lineStart(const QString &text, qsizetype at)
{
    return at > 0 ? text.lastIndexOf(QLatin1Char('\n'), at - 1) + 1 : 0;
}

} // namespace

// Every line holding the character adds its syllable (empty for a line without a space), in table order; then the
// platform table's first syllable for it. A command asks for a few characters: they are searched, not indexed.
QString CharacterTables::pinyin(const QString &c) const
{
    if (c.isEmpty())
        return {};
    const char32_t cp = codePoint(c);
    if (cp < 0x80)
        return {};
    readings();
    Parts &p = *m_parts;
    return remembered(p.readingsMutex, p.m_pinyin, cp, [&p, &c] {
        QStringList marked;
        qsizetype lastLine = -1;
        for (qsizetype at = p.pinyinText.indexOf(c); at >= 0; at = p.pinyinText.indexOf(c, at + c.size())) {
            const qsizetype start = lineStart(p.pinyinText, at);
            if (start == lastLine)
                continue;
            lastLine = start;
            qsizetype eol = p.pinyinText.indexOf(QLatin1Char('\n'), start);
            if (eol < 0)
                eol = p.pinyinText.size();
            const qsizetype space = p.pinyinText.indexOf(QLatin1Char(' '), start);
            marked.append(toneMarked(space < 0 || space > eol ? QString() : p.pinyinText.mid(start, space - start)));
        }
        return marked.isEmpty() ? platformReading(p, c) : marked.join(QLatin1Char(','));
    });
}

QString CharacterTables::platformReading(Parts &p, const QString &c)
{
    for (qsizetype at = p.platformText.indexOf(c); at >= 0; at = p.platformText.indexOf(c, at + c.size())) {
        const qsizetype start = lineStart(p.platformText, at);
        const qsizetype space = p.platformText.indexOf(QLatin1Char(' '), start);
        if (space >= 0 && space < at)
            return p.platformText.mid(start, space - start);
    }
    return {};
}

QString CharacterTables::plainPinyin(const QString &c) const
{
    const char32_t cp = codePoint(c);
    if (cp < 0x80)
        return {};
    readings();
    Parts &p = *m_parts;
    return remembered(p.readingsMutex, p.m_platformPinyin, cp, [&p, &c] { return platformReading(p, c); });
}

int CharacterTables::kangxiStrokes(const QString &c) const
{
    return kangxi().m_kangxi.value(codePoint(c), 0);
}

QString CharacterTables::fiveElement(const QString &c) const
{
    return elements().m_elements.fiveElement(c);
}

ElementTable::ElementTable(const QString &section)
{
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
        f(cp, group, lastElement);
        if (cp <= 0xFFFF && kElements.contains(QChar(char16_t(cp))))
            lastElement = QChar(char16_t(cp));
    }
}

QString ElementTable::fiveElement(const QString &c) const
{
    // Shared texts: a lookup copies a reference, never allocates.
    static const QString names[6] = {QStringLiteral("金"), QStringLiteral("木"), QStringLiteral("水"),
                                     QStringLiteral("火"), QStringLiteral("土"), QStringLiteral("未")};
    if (c.size() == 1 && kElements.contains(c.at(0)))
        return c;
    const qsizetype i = kElements.indexOf(m_element.value(codePoint(c), kUnknownElement));
    return names[i < 0 ? 5 : i];
}

const CharacterTables &builtinCharacterTables()
{
    // Never destroyed: a short process would spend longer freeing the tables than using them.
    static const CharacterTables *tables = new CharacterTables;
    return *tables;
}

int simplifiedStrokes(const QString &c)
{
    return builtinCharacterTables().simplifiedStrokes(c);
}

int kangxiStrokes(const QString &c)
{
    if (const std::optional<int> corrected = correctedStrokes(c))
        return *corrected;
    return builtinCharacterTables().kangxiStrokes(c);
}

QString fiveElement(const QString &c)
{
    return builtinCharacterTables().fiveElement(c);
}

QString pinyin(const QString &c)
{
    return builtinCharacterTables().pinyin(c);
}

QString plainPinyin(const QString &c)
{
    return builtinCharacterTables().plainPinyin(c);
}

QString traditional(const QString &c)
{
    QString out;
    forEachCodePoint(c, [&out](char32_t cp, qsizetype) { out += traditionalConverter().convert(cp); });
    return out;
}

CharacterInfo characterInfo(const QString &c)
{
    return {simplifiedStrokes(c), kangxiStrokes(c), fiveElement(c), pinyin(c), traditional(c)};
}

std::optional<SurnameForm> surnameForm(const QString &c)
{
    const auto &forms = surnameForms();
    if (const auto it = forms.constFind(codePoint(c)); it != forms.cend())
        return *it;
    return std::nullopt;
}

int surnameKangxiStrokes(const QString &c)
{
    if (const std::optional<int> corrected = correctedStrokes(c))
        return *corrected;
    if (const std::optional<SurnameForm> form = surnameForm(c))
        return form->kangxiStrokes;
    return builtinCharacterTables().kangxiStrokes(c);
}

QString surnameTraditional(const QString &text)
{
    QString out;
    for (const QString &c : textCharacters(text)) {
        const std::optional<SurnameForm> form = surnameForm(c);
        out += form ? form->traditional : traditional(c);
    }
    return out;
}

CharacterInfo surnameCharacterInfo(const QString &c)
{
    return {simplifiedStrokes(c), surnameKangxiStrokes(c), fiveElement(c), pinyin(c), surnameTraditional(c)};
}

QString toneMarked(const QString &numbered)
{
    if (numbered.size() < 2 || numbered.back() < QLatin1Char('1') || numbered.back() > QLatin1Char('5'))
        return numbered;
    const int tone = numbered.back().unicode() - '0';
    QString s = numbered.left(numbered.size() - 1);
    const bool hasV = s.contains(QLatin1Char('v'));
    if (tone == 5 && !hasV)
        return s;

    static const QHash<QChar, QString> marks{
        {QLatin1Char('a'), QStringLiteral("āáǎàa")}, {QLatin1Char('o'), QStringLiteral("ōóǒòo")},
        {QLatin1Char('e'), QStringLiteral("ēéěèe")}, {QLatin1Char('i'), QStringLiteral("īíǐìi")},
        {QLatin1Char('u'), QStringLiteral("ūúǔùu")}, {QLatin1Char('v'), QStringLiteral("ǖǘǚǜü")},
    };
    const auto mark = [tone](QChar vowel) { return marks.value(vowel).at(tone - 1); };
    const QString vowels = QStringLiteral("aoeuiv");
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

QStringList textCharacters(const QString &text)
{
    QStringList out;
    forEachCodePoint(text, [&](char32_t cp, qsizetype i) { out.append(text.mid(i, cp > 0xFFFF ? 2 : 1)); });
    return out;
}

QString extractSection(const QString &text, const QString &name)
{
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

QString sectionText(const QString &name)
{
    Globals &g = globals();
    std::lock_guard lock(g.mutex);
    if (const auto it = g.sections.constFind(name); it != g.sections.cend())
        return *it;
    const QString text = extractSection(symbolTableText(), name);
    g.sections.insert(name, text);
    return text;
}

QString symbolAt(int i)
{
    if (i == 12) {
        // The carried address is a placeholder: the content server in use takes its place.
        Globals &g = globals();
        {
            std::lock_guard lock(g.mutex);
            if (!g.contentServerBase.isEmpty())
                return g.contentServerBase;
        }
        const QString current = currentServerAddresses().contentServer;
        if (!current.isEmpty())
            return current;
    }
    const QStringList symbols = sectionText(QStringLiteral("符号")).split(QLatin1Char(','));
    return i >= 1 && i <= symbols.size() ? symbols.at(i - 1) : QString();
}

void setContentServerBase(const QString &base)
{
    Globals &g = globals();
    std::lock_guard lock(g.mutex);
    g.contentServerBase = base;
}

QString contentServerBase()
{
    return symbolAt(12);
}

void setKangxiCorrections(const QString &text)
{
    // The first "字-" of each character decides, as a search of the text from its start would.
    auto index = std::make_shared<QHash<char32_t, int>>();
    for (qsizetype pos = text.indexOf(QLatin1Char('-')); pos >= 0; pos = text.indexOf(QLatin1Char('-'), pos + 1)) {
        if (pos == 0)
            continue;
        qsizetype keyStart = pos - 1;
        if (text.at(keyStart).isLowSurrogate() && keyStart > 0 && text.at(keyStart - 1).isHighSurrogate())
            --keyStart;
        const char32_t key = codePoint(text.mid(keyStart, pos - keyStart));
        if (key && !index->contains(key)) {
            const qsizetype slash = text.indexOf(QLatin1Char('/'), pos + 1);
            index->insert(key, leadingNumber(QStringView(text).mid(pos + 1, slash < 0 ? -1 : slash - pos - 1)));
        }
    }
    Globals &g = globals();
    std::lock_guard lock(g.mutex);
    g.corrections = index->isEmpty() ? nullptr : std::move(index);
    g.hasCorrections.store(g.corrections != nullptr, std::memory_order_release);
}

} // namespace lumio
