#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

// The character tables parsed from their texts. Kept free of everything but Qt Core: the build tool that writes the
// carried fact table (datagen/tables/character_facts.cpp) compiles this file, so both use one parser.

namespace lumio {

/// The code point of a one-character text (a surrogate pair is one character); 0 for an empty or longer text.
char32_t singleCodePoint(const QString &c);
/// Reads a leading decimal number as the old text-to-number conversion did: spaces skipped, digits until the first
/// other character, 0 when there are none.
int leadingNumber(QStringView text);
/// Walks the code points of a text: f(code point, index of its first UTF-16 unit); a lone surrogate is its own.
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
/// The text between name + "_1[" and "]" + name + "_2" in `text`; empty when either mark is missing.
QString extractSection(const QString &text, const QString &name);

/// A numbered syllable ("zhang1", "lv5") with its tone mark ("zhāng", "lü"); "m2" and other vowel-less items stay.
QString toneMarked(const QString &numbered);

/// An element table in the "汉字五行属性" format ("{n}" stroke groups, lines headed by an element such as
/// “土”：一乙), indexed once. Used for the carried table and for downloaded copies.
class ElementTable
{
public:
    ElementTable() = default;
    explicit ElementTable(const QString &section);

    /// 金, 木, 水, 火, 土 or 未: the element character that last occurs before the character's first occurrence;
    /// an element character is its own element.
    QString fiveElement(const QString &c) const;
    bool isEmpty() const { return m_element.isEmpty(); }

    /// Walks a section: f(code point, current stroke group, last element before it or a null QChar) for every
    /// character occurrence, layout characters skipped.
    static void forEachEntry(const QString &section,
                             const std::function<void(char32_t cp, int group, QChar element)> &f);

private:
    QHash<char32_t, QChar> m_element;
};

/// The carried table texts, each in its record format.
struct CharacterTableTexts
{
    QList<int> simplifiedStrokes; // 6,768 counts in GB2312 code order
    QString simplifiedExtra;      // "婼 11" lines: the other characters of the tables
    QString kangxiPlain;          // "√健|11|" entries
    QString kangxiVariant;        // "√轩|軒|10|" entries
    QString strokeList;           // "啊11 " entries
    QString elementTable;         // the "汉字五行属性" section
    QString pinyinTable;          // "zhang1 张章..." lines
    QString platformPinyin;       // "zhang 张章..." lines: the first reading of every character, no tone
};

/// The parts of the tables; each is read and indexed when first used.
enum CharacterTablePart : unsigned {
    SimplifiedPart = 1, // simplifiedStrokes, simplifiedExtra
    KangxiPart = 2,     // the Kangxi texts and the element table
    ElementsPart = 4,   // the element table
    ReadingsPart = 8,   // the pinyin texts
};

/// Reads a carried file by its name under data/namescience ("kangxi_plain.txt"); empty when it is missing.
using CarriedFileReader = std::function<QByteArray(const QString &name)>;

/// The carried texts of the parts in `parts` (CharacterTablePart bits); the other fields stay empty.
CharacterTableTexts carriedTableTexts(const CarriedFileReader &read, unsigned parts);

class CharacterTables;

/// The per-character facts of carried tables in binary form, sorted by code point: written by the build, used in
/// place (a resource stored uncompressed) by binary search, so that no process parses the tables for them.
class CharacterFactTable
{
public:
    /// What the tables give one character; a character absent from the table has the defaults.
    struct Facts
    {
        int simplifiedStrokes = -1;
        int kangxiStrokes = 0;
        int element = 5; // index into "金木水火土未"
    };

    CharacterFactTable() = default;
    /// Keeps `image` (a view of a resource costs nothing); an invalid table when it is not a fact table.
    explicit CharacterFactTable(QByteArray image);

    /// The binary form of what `tables` answers for the characters of `texts` (those the tables were built from):
    /// every character with a fact other than the defaults.
    static QByteArray build(const CharacterTables &tables, const CharacterTableTexts &texts);

    bool isValid() const { return !m_image.isEmpty(); }
    int size() const { return int(m_count); }
    Facts facts(char32_t cp) const;
    /// The i-th character in code point order.
    char32_t codePointAt(int i) const;

private:
    QByteArray m_image;
    quint32 m_count = 0;
};

/// The character tables indexed once; lookups give what a search of the texts in their order would give. Each
/// table is indexed at its first lookup (thread-safe), so a command that needs only strokes never reads the pinyin.
class CharacterTables
{
public:
    explicit CharacterTables(CharacterTableTexts texts);
    /// Carried tables: the single-character strokes and elements from `facts` (a CharacterFactTable image); the
    /// texts, read with `read` when first needed, for everything else (and for all of it when `facts` is invalid).
    CharacterTables(QByteArray facts, CarriedFileReader read);
    ~CharacterTables();
    CharacterTables(const CharacterTables &) = delete;
    CharacterTables &operator=(const CharacterTables &) = delete;

    /// Counts from the tables alone (no corrections).
    int simplifiedStrokes(const QString &c) const;
    int kangxiStrokes(const QString &c) const;
    QString fiveElement(const QString &c) const;
    QString pinyin(const QString &c) const;
    QString plainPinyin(const QString &c) const;

    /// Whether the single-character facts come from a fact table rather than the texts.
    bool usesFactTable() const;

private:
    struct Parts;
    const Parts &simplified() const;
    const Parts &kangxi() const;
    const Parts &elements() const;
    const Parts &readings() const;
    static QString platformReading(Parts &p, const QString &c);

    /// The texts of one part: the given ones, or the carried ones read into `own`.
    const CharacterTableTexts &textsFor(CharacterTablePart part, CharacterTableTexts &own) const;

    CharacterTableTexts m_texts;
    CarriedFileReader m_read; // set for carried tables
    std::unique_ptr<Parts> m_parts;
};

} // namespace lumio
