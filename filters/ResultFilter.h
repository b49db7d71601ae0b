#pragma once

#include "base/RunControl.h"
#include "generation/GenerationEngine.h"
#include "generation/ResultRow.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumio {

/// The four kinds of condition a filter tab sets.
enum class FilterKind { Elements, Strokes, Pinyin, Text };
/// Which stroke count the ranges use ("简体笔画" or "康熙笔画").
enum class StrokeKind { Simplified, Kangxi };

/// An inclusive range of stroke counts; the default is the "no range" of the list filter, 0 to 999.
struct StrokeRange
{
    int from = 0;
    int to = 999;
    bool contains(int n) const { return n >= from && n <= to; }
};

/// The conditions of one filter tab. An absent optional is no condition; what the windows put there differs:
/// the list filter leaves empty texts out, the text filter puts in whatever a checked box shows.
struct FilterConditions
{
    FilterKind kind = FilterKind::Text;

    // 根据五行筛选: allowed elements of the second and third character, elements that must and must not occur.
    std::optional<QString> secondElements;
    std::optional<QString> thirdElements;
    QStringList mustHave;
    QStringList mustNot;

    // 根据笔画数筛选
    StrokeKind strokeKind = StrokeKind::Simplified;
    std::optional<StrokeRange> secondStrokes;
    std::optional<StrokeRange> thirdStrokes;
    std::optional<StrokeRange> totalStrokes;

    // 根据拼音筛选 (lower-case)
    std::optional<QString> secondPinyin;
    std::optional<QString> thirdPinyin;
    std::optional<QString> anyPinyin;

    // 根据文字筛选
    QString text;

    // Options under every tab of the list filter: names with a character that may not be registrable, or that read
    // like a rude word, are removed as well.
    bool excludeRare = false;
    bool excludeVulgarHomophone = false;
};

/// Stroke count of one character by the chosen kind.
using StrokeLookup = std::function<int(const QString &character)>;
/// Sum of the counts of a text's characters (the surname's count).
int strokeSum(const QString &text, const StrokeLookup &strokes);

/// The Kangxi counts of a stroke cache ("|字|NN|..."), first occurrence of each character.
QHash<QString, int> strokeCacheTable(const QString &cache);
/// A lookup in a stroke cache table: a character missing from it counts 0.
StrokeLookup cachedStrokeLookup(QHash<QString, int> table);

/// The row test of the list filter for names whose surname is `surname` (only its length is used for the positions;
/// its stroke count is computed here, once). `strokes` serves the stroke kind of the conditions for the given name,
/// `surnameStrokes` for the surname (`strokes` when empty).
std::function<bool(const ResultRow &row)> listRowTest(const FilterConditions &conditions, const QString &surname,
                                                      const StrokeLookup &strokes,
                                                      const StrokeLookup &surnameStrokes = {});

/// Visits the rows from the last to the first and returns those that pass, in their order; `progress` gets the
/// percentage of rows visited whenever it changes. Empty when cancelled.
std::optional<ResultRows> filterRows(const ResultRows &rows, const std::function<bool(const ResultRow &)> &keep,
                                     const std::function<void(int percent)> &progress = {},
                                     RunControl *control = nullptr);

/// The names of a classic text as the text filter reads it from the box: line breaks removed, double spaces made
/// single, split at spaces (empty items dropped).
QStringList classicNamesOf(const QString &shown);

/// 按辈份取名: puts `character` into every name of a one-character surname at the given position (2 or 3), as a
/// new character of two-character names or in place of the character there; later duplicates are dropped. An empty
/// character or another position leaves the names as they are.
QStringList placeGenerationCharacter(const QStringList &names, bool twoCharacterNames, int position,
                                     const QString &character);

/// The name test of the text filter (one-character surname `surname`; Kangxi counts from the full lookup).
std::function<bool(const QString &name)> classicNameTest(const FilterConditions &conditions, const QString &surname);

/// The text filter over a list of names: the kept names, each followed by one space; `progress` gets i / n × 100
/// before name i (0-based).
QString filterClassicNames(const QStringList &names, const std::function<bool(const QString &)> &keep,
                           const std::function<void(int percent)> &progress = {});

} // namespace lumio

Q_DECLARE_METATYPE(lumio::FilterConditions)
