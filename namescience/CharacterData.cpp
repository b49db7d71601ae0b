/*
 * Answers per-character questions for name analysis: simplified and Kangxi stroke counts,
 * five-element class, pinyin, and traditional form. Most facts come from a built-in table read
 * from resources, but Kangxi strokes first consult remote corrections installed by
 * setKangxiCorrections. Surnames also consult a carried surname-form table before the built-in
 * one. Traditional forms come from OpenCC's character dictionary, cached per code point. Mutable
 * shared state lives in one mutex-guarded Globals; corrections are swapped in as a fresh immutable
 * hash, and an atomic flag lets readers skip the lock when none are set.
 */
#include "namescience/CharacterData.h"

#include "base/GbkText.h"
#include "base/Resources.h"
#include "base/ServerAddresses.h"

#include <QSet>

#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>

#include <atomic>
#include <memory>
#include <mutex>

namespace lumio {
namespace {

const QString &symbolTableText()
{
    // The text is read once, on first use; later calls return the same string.
    static const QString text = resourceText(QStringLiteral(":/data/namescience/symbol_table.txt"));
    return text;
}

struct Globals
{
    std::mutex mutex;
    std::shared_ptr<const QHash<char32_t, int>> corrections;
    // Set only after `corrections` is assigned, under the mutex, so a reader that sees true finds
    // a table there.
    std::atomic_bool hasCorrections{false};
    QString contentServerBase;
    // Caches extracted symbol-table sections by name, including empty results.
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
        // If the character-only configuration cannot be built, the full "s2t.json" configuration
        // is the fallback, at its higher load cost.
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
        // The cache and the converter are only used under this lock. Each code point, changed or
        // not, is converted once and then answered from m_cache.
        std::lock_guard lock(m_mutex);
        if (const auto it = m_cache.constFind(cp); it != m_cache.cend())
            return *it;
        QString out = c;
        if (m_converter) {
            try {
                const QString t = QString::fromStdString(m_converter->Convert(c.toStdString()));
                // When OpenCC answers with more or fewer than one code point, the input character
                // is kept.
                if (singleCodePoint(t)) // only a one-to-one mapping is a traditional form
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

/// The count the remote corrections give a character, if any.
std::optional<int> correctedStrokes(const QString &c)
{
    Globals &g = globals();
    if (!g.hasCorrections.load(std::memory_order_acquire))
        return std::nullopt;
    std::shared_ptr<const QHash<char32_t, int>> corrections;
    {
        std::lock_guard lock(g.mutex);
        // Only the pointer is copied under the lock. setKangxiCorrections can replace the table
        // while this reader keeps using the old one.
        corrections = g.corrections;
    }
    if (corrections) {
        if (const auto it = corrections->constFind(singleCodePoint(c)); it != corrections->cend())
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
            // A line needs exactly four fields and a single-character key. The first line for a
            // character wins, and a non-numeric stroke field becomes 0.
            const char32_t key = f.size() == 4 ? singleCodePoint(f.at(0)) : 0;
            if (key && !out.contains(key))
                out.insert(key, SurnameForm{f.at(1), f.at(2).toInt(), f.at(3)});
        }
        return out;
    }();
    return forms;
}

} // namespace

const CharacterTables &builtinCharacterTables()
{
    // Never destroyed: a short process would spend longer freeing the tables than using them. The strokes and
    // elements of single characters come from the table the build made of the same texts (character_facts.bin).
    static const CharacterTables *tables = new CharacterTables(
        resourceData(QStringLiteral(":/data/namescience/character_facts.bin")),
        [](const QString &name) { return resourceData(QStringLiteral(":/data/namescience/") + name); });
    return *tables;
}

int simplifiedStrokes(const QString &c)
{
    return builtinCharacterTables().simplifiedStrokes(c);
}

int kangxiStrokes(const QString &c)
{
    // A remote correction takes precedence over the built-in table.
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
    // Each code point is converted on its own, and convert returns one code point, so the output
    // has as many code points as the input.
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
    if (const auto it = forms.constFind(singleCodePoint(c)); it != forms.cend())
        return *it;
    return std::nullopt;
}

int surnameKangxiStrokes(const QString &c)
{
    // For surnames the precedence is remote correction, then the surname-form table, then the
    // built-in table.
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
        // Each character is looked up separately, so a surname mixes carried forms with converted
        // ones.
        out += form ? form->traditional : traditional(c);
    }
    return out;
}

CharacterInfo surnameCharacterInfo(const QString &c)
{
    return {simplifiedStrokes(c), surnameKangxiStrokes(c), fiveElement(c), pinyin(c), surnameTraditional(c)};
}

QStringList textCharacters(const QString &text)
{
    QStringList out;
    // A supplementary code point takes two UTF-16 units, so its whole surrogate pair is kept as
    // one string.
    forEachCodePoint(text, [&](char32_t cp, qsizetype i) { out.append(text.mid(i, cp > 0xFFFF ? 2 : 1)); });
    return out;
}

QString sectionText(const QString &name)
{
    Globals &g = globals();
    std::lock_guard lock(g.mutex);
    if (const auto it = g.sections.constFind(name); it != g.sections.cend())
        return *it;
    // The extraction runs with the mutex held, so concurrent first requests for a name do the work
    // only once.
    const QString text = extractSection(symbolTableText(), name);
    g.sections.insert(name, text);
    return text;
}

QString symbolAt(int i)
{
    // Slot 12 is replaced by the configured base, then by the current content server, and the
    // table value is used only when both are empty.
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
    // Slots are 1-based; 0, negatives, or a slot past the last comma give an empty string.
    return i >= 1 && i <= symbols.size() ? symbols.at(i - 1) : QString();
}

void setContentServerBase(const QString &base)
{
    Globals &g = globals();
    std::lock_guard lock(g.mutex);
    // An empty base clears the override, and symbolAt falls back to the current server addresses.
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
        // A dash at position 0 has no character before it to key.
        if (pos == 0)
            continue;
        qsizetype keyStart = pos - 1;
        // When the unit before the dash ends a surrogate pair, the key starts one unit earlier so
        // the whole code point is read.
        if (text.at(keyStart).isLowSurrogate() && keyStart > 0 && text.at(keyStart - 1).isHighSurrogate())
            --keyStart;
        const char32_t key = singleCodePoint(text.mid(keyStart, pos - keyStart));
        if (key && !index->contains(key)) {
            const qsizetype slash = text.indexOf(QLatin1Char('/'), pos + 1);
            // The text from just after the dash to the next slash, or to the end when there is
            // none, is passed to leadingNumber. For "木-4/林-8/" this gives 木 → 4 and 林 → 8.
            index->insert(key, leadingNumber(QStringView(text).mid(pos + 1, slash < 0 ? -1 : slash - pos - 1)));
        }
    }
    Globals &g = globals();
    std::lock_guard lock(g.mutex);
    // Text with no usable entries removes all corrections and clears the flag, so lookups go back
    // to the tables.
    g.corrections = index->isEmpty() ? nullptr : std::move(index);
    g.hasCorrections.store(g.corrections != nullptr, std::memory_order_release);
}

} // namespace lumio
