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
    QString finding;      // "生僻字：…"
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
    QString pinyin;   // tone-marked syllables separated by spaces
    QString gloss;    // the dictionary's (English) meaning, shortened
    QString category; // death, illness, excrement, insult, sex or vulgar; empty when the word is harmless
    QString part;     // "全名", "名" or "姓+名"
    bool flagged() const { return !category.isEmpty(); }
};

/// What the name-quality checks find for one full name.
struct NameQuality
{
    QString name;
    QList<RareCharacter> rare;
    QList<PolyphonicCharacter> polyphonic;
    QStringList readings; // the numbered reading chosen for each character ("wang2")
    QString tones;        // "2-1-4"; 5 is the light tone
    QStringList toneNotes;
    QList<Homophone> homophones;
    int strokes = 0;    // simplified strokes of the whole name
    QString strokeNote; // set above 40 strokes

    bool hasRareCharacter() const { return !rare.isEmpty(); }
    bool hasVulgarHomophone() const;
    /// True when a finding needs the parents' attention: a rare character or a 谐音不雅 homophone.
    bool isFlagged() const { return hasRareCharacter() || hasVulgarHomophone(); }
    /// Every finding as one line of text, in the order of the checks.
    QStringList findings() const;
};

/// One check with its findings for the report and the scoring window ({"无"} when there is none).
struct QualityCheck
{
    QString title;
    QStringList findings;
};
/// The five checks in order: 生僻字, 多音字, 声调, 谐音, 笔画.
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
};
NameQualityFlags nameQualityFlags(const QString &surname, const QString &givenName);

/// The tables load once (a few tenths of a second); windows start the load early and skip the marks until then.
bool nameQualityTablesReady();
void loadNameQualityTablesInBackground();

/// The category texts shown for a flagged homophone ("谐音不雅（疾病）").
QString homophoneCategoryText(const QString &category);

} // namespace lumio
