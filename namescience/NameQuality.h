#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lumio {

/// A character that may be refused when the name is registered or typed.
struct RareCharacter
{
    QString character;
    QString standardForm; // the standard character of a traditional form, else empty
    QString finding;      // "生僻字：…", or "用字：…" for a standard character outside GBK
    bool serious = true;  // false for a standard character that only older systems may fail to show
};

/// A character read more than one way in common use.
struct PolyphonicCharacter
{
    QString character;
    QStringList readings; // tone-marked, most frequent first
};

/// A dictionary word read like a part of the name.
struct Homophone
{
    QString word;
    QString pinyin;        // tone-marked syllables separated by spaces
    QString gloss;         // the dictionary's (English) meaning, shortened; never shown in the windows
    QString category;      // death, illness, excrement, insult, sex, vulgar, crime, body, failure, vice or morals;
                           // empty when the word is harmless
    QString part;          // "全名", "名" or "姓+名"
    int count = 0;         // how common the word is (occurrences in a word-frequency corpus)
    bool sameTones = true; // false when the word is only heard through tone differences
    int toneDifferences = 0;
    bool note = false; // a bad word heard only faintly (its tones differ): shown, but not a warning
    /// A warning: a bad word the name sounds like.
    bool flagged() const { return !category.isEmpty() && !note; }
    /// "warning", "note", or empty for a harmless word.
    QString strength() const;
};

/// Pinyin initials that spell an abusive or embarrassing abbreviation.
struct InitialsFinding
{
    QString part;     // "全名" or "名"
    QString initials; // "SB"
    QString category; // insult, vulgar or sex, as for homophones
};

/// What the name-quality checks find for one full name.
struct NameQuality
{
    QString name;
    QList<RareCharacter> rare;
    QList<PolyphonicCharacter> polyphonic;
    QStringList readings; // the numbered reading of each character as the checks read it ("yang2")
    QString tones;        // "2-1-4"; 5 is the light tone
    QStringList toneNotes;
    QList<Homophone> homophones;
    QString initials;      // pinyin initials of the full name ("YZX")
    QString givenInitials; // of the given name when it has two characters or more, else empty
    QList<InitialsFinding> initialsFindings;
    int strokes = 0;    // simplified strokes of the whole name
    QString strokeNote; // set above 40 strokes

    /// A character outside the table of standard characters (or a traditional form); not a standard one outside GBK.
    bool hasRareCharacter() const;
    bool hasVulgarHomophone() const;
    bool hasEmbarrassingInitials() const { return !initialsFindings.isEmpty(); }
    /// True when a finding needs the parents' attention: a rare character or a 谐音不雅 homophone.
    bool isFlagged() const { return hasRareCharacter() || hasVulgarHomophone(); }
    /// True when the name deserves the "用字提醒" line beside its score.
    bool needsReminder() const { return isFlagged() || hasEmbarrassingInitials(); }
    /// Every finding as one line of text, in the order of the checks.
    QStringList findings() const;
};

/// One check with its findings for the report and the scoring window ({"无"} when there is none).
struct QualityCheck
{
    QString title;
    QStringList findings;
};
/// The six checks in order: 生僻字, 多音字, 声调, 谐音, 拼音缩写, 笔画.
QList<QualityCheck> qualityChecks(const NameQuality &quality);

/// The checks of one full name. `readings` may give the numbered reading chosen for each character of
/// surname + given ("le4"); an empty or missing item takes the default (the surname reading of a surname, else
/// the most frequent reading).
NameQuality checkNameQuality(const QString &surname, const QString &givenName, const QStringList &readings = {});

/// The two findings the result filter tests, computed fast for lists of names (tables built on first use).
struct NameQualityFlags
{
    bool rare = false;
    bool vulgarHomophone = false;
    bool initials = false; // embarrassing pinyin initials
    bool any() const { return rare || vulgarHomophone || initials; }
};
NameQualityFlags nameQualityFlags(const QString &surname, const QString &givenName);

/// The tables load once (a few tenths of a second); lists start the load with their first rows and skip the marks
/// until then.
bool nameQualityTablesReady();
void loadNameQualityTablesInBackground();

/// The category texts shown for a flagged homophone ("谐音不雅（疾病）").
QString homophoneCategoryText(const QString &category);
/// The category in Chinese: 死亡, 疾病, 排泄, 骂人, 性, 不雅, 犯罪, 身体部位, 无能, 恶习, 品行.
QString qualityCategoryName(const QString &category);

/// The initials check alone: pinyin initials of the full name and of the given name against our list of abusive or
/// embarrassing abbreviations (tones do not matter). `readings` as in checkNameQuality.
QList<InitialsFinding> checkInitials(const QString &surname, const QString &givenName,
                                     const QStringList &readings = {});

/// "用字提醒：谐音“肚子疼”（疾病）" when the checks flag something, else empty: shown beside the score.
QString qualityReminder(const NameQuality &quality);

} // namespace lumio
