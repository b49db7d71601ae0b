#pragma once

#include <QString>

namespace lumio {

/// What the tables know of one character.
struct CharacterInfo
{
    int simplifiedStrokes = -1; // -1 outside GB2312
    int kangxiStrokes = 0;      // 0 when unknown
    QString fiveElement;        // 金 木 水 火 土 or 未
    QString pinyin;             // tone-marked readings joined by ","
    QString traditional;
};

/// Stroke count in simplified writing; -1 outside GB2312 levels 1 and 2, 0 at its five unassigned codes.
int simplifiedStrokes(const QString &c);
/// Kangxi stroke count used by all numerology; 0 when no source knows the character.
int kangxiStrokes(const QString &c);
/// 金, 木, 水, 火, 土 or 未.
QString fiveElement(const QString &c);
/// All readings, tone-marked, joined by ","; empty for an empty input.
QString pinyin(const QString &c);
/// First reading without tone (the platform pinyin).
QString plainPinyin(const QString &c);
/// Traditional form (钟 gives 鍾).
QString traditional(const QString &c);
CharacterInfo characterInfo(const QString &c);

/// The i-th (1-based) symbol of the "符号" section.
QString symbolAt(int i);
/// Text of a named section of the symbol table.
QString sectionText(const QString &name);

/// Replaces the Kangxi corrections ("字-数/" entries from the remote configuration).
void setKangxiCorrections(const QString &text);

} // namespace lumio
