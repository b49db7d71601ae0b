#pragma once

#include <memory>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumio {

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

/// What the tables know of one character.
struct CharacterInfo
{
    int simplifiedStrokes = -1; // -1 when no table knows the character
    int kangxiStrokes = 0;      // 0 when unknown
    QString fiveElement;        // 金 木 水 火 土 or 未
    QString pinyin;             // tone-marked readings joined by ","
    QString traditional;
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

/// The character tables indexed once; lookups give what a search of the texts in their order would give. Each
/// table is indexed at its first lookup (thread-safe), so a command that needs only strokes never reads the pinyin.
class CharacterTables
{
public:
    explicit CharacterTables(CharacterTableTexts texts);
    /// The carried tables: each text is read when the part that needs it is first used.
    CharacterTables();
    ~CharacterTables();
    CharacterTables(const CharacterTables &) = delete;
    CharacterTables &operator=(const CharacterTables &) = delete;

    /// Counts from the tables alone (no corrections).
    int simplifiedStrokes(const QString &c) const;
    int kangxiStrokes(const QString &c) const;
    QString fiveElement(const QString &c) const;
    QString pinyin(const QString &c) const;
    QString plainPinyin(const QString &c) const;

private:
    struct Parts;
    const Parts &simplified() const;
    const Parts &kangxi() const;
    const Parts &elements() const;
    const Parts &readings() const;
    static QString platformReading(Parts &p, const QString &c);

    /// The texts of one part: the given ones, or the carried ones read into `own`.
    const CharacterTableTexts &textsFor(int part, CharacterTableTexts &own) const;

    CharacterTableTexts m_texts;
    bool m_builtin = false;
    std::unique_ptr<Parts> m_parts;
};

/// The tables carried in the program, loaded on first use (thread-safe).
const CharacterTables &builtinCharacterTables();

/// Stroke count in simplified writing (GB2312 table, then the other characters of the tables); -1 for a
/// character no table knows, 0 at the five unassigned GB2312 codes.
int simplifiedStrokes(const QString &c);
/// Kangxi stroke count used by all numerology; 0 when no source knows the character.
int kangxiStrokes(const QString &c);
/// 金, 木, 水, 火, 土 or 未.
QString fiveElement(const QString &c);
/// All readings, tone-marked, joined by ","; empty for an empty input.
QString pinyin(const QString &c);
/// First reading without tone (the platform pinyin); "v" stands for ü.
QString plainPinyin(const QString &c);
/// Traditional form (钟 gives 鍾); a longer text is converted character by character.
QString traditional(const QString &c);
/// All five facts of one character.
CharacterInfo characterInfo(const QString &c);

/// A surname written with its own traditional form where s2t's form belongs to another word (范, not 範).
struct SurnameForm
{
    QString traditional;
    int kangxiStrokes = 0; // of the surname form, by the same radical rule as every count
    QString reason;
};
/// The surname form of a character; empty when the character keeps its general form as a surname.
std::optional<SurnameForm> surnameForm(const QString &c);
/// Kangxi count of a character standing in the surname position: a correction, else its surname form's count,
/// else `kangxiStrokes`.
int surnameKangxiStrokes(const QString &c);
/// Traditional form of a surname, character by character in their surname forms.
QString surnameTraditional(const QString &text);
/// The five facts of a character standing in the surname position.
CharacterInfo surnameCharacterInfo(const QString &c);

/// A numbered syllable ("zhang1", "lv5") with its tone mark ("zhāng", "lü"); "m2" and other vowel-less items stay.
QString toneMarked(const QString &numbered);
/// The characters of a text, surrogate pairs kept together.
QStringList textCharacters(const QString &text);

/// The i-th (1-based) symbol of the "符号" section. Symbol 12 is the base set by `setContentServerBase`, else the
/// current content server (`currentServerAddresses`), else the carried placeholder.
QString symbolAt(int i);
/// The text between name + "_1[" and "]" + name + "_2" in `text`; empty when either mark is missing.
QString extractSection(const QString &text, const QString &name);
/// Text of a named section of the symbol table.
QString sectionText(const QString &name);
/// Replaces the content server base address (symbol 12, no trailing "/"); an empty text restores the carried one.
void setContentServerBase(const QString &base);
/// The content server base address in force (symbol 12).
QString contentServerBase();

/// Replaces the Kangxi corrections ("字-数/" entries from the remote configuration value "kang").
void setKangxiCorrections(const QString &text);

} // namespace lumio
