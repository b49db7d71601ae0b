#pragma once

#include "namescience/CharacterTables.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumio {

/// What the tables know of one character.
struct CharacterInfo
{
    int simplifiedStrokes = -1; // -1 when no table knows the character
    int kangxiStrokes = 0;      // 0 when unknown
    QString fiveElement;        // 金 木 水 火 土 or 未
    QString pinyin;             // tone-marked readings joined by ","
    QString traditional;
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

/// The characters of a text, surrogate pairs kept together.
QStringList textCharacters(const QString &text);

/// The i-th (1-based) symbol of the "符号" section. Symbol 12 is the base set by `setContentServerBase`, else the
/// current content server (`currentServerAddresses`), else the carried placeholder.
QString symbolAt(int i);
/// Text of a named section of the symbol table.
QString sectionText(const QString &name);
/// Replaces the content server base address (symbol 12, no trailing "/"); an empty text restores the carried one.
void setContentServerBase(const QString &base);
/// The content server base address in force (symbol 12).
QString contentServerBase();

/// Replaces the Kangxi corrections ("字-数/" entries from the remote configuration value "kang").
void setKangxiCorrections(const QString &text);

} // namespace lumio
