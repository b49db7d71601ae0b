#pragma once

#include "calendar/BirthInfo.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace lumio {

/// The generation character set in "设置辈份字": position 0 none, 2 second character, 3 third character.
struct GenerationCharacter
{
    int position = 0;
    QString character;

    /// Set when the position is 2 or 3 and the character is not empty.
    bool isSet() const { return (position == 2 || position == 3) && !character.isEmpty(); }
};

/// The naming inputs of the main window that a generation run reads.
struct GenerationInputs
{
    QString surname;
    bool boy = true;                   // 单选框男
    int lengthIndex = 1;               // 组合框个数: 0 "二字", 1 "三字"
    BirthInfo birth;                   // selected texts of 组合框_年/月/日/时
    std::array<int, 4> birthIndices{}; // selected indices of 组合框_年/月/日/时
    GenerationCharacter generationCharacter;
};

/// Fills `birth` and `birthIndices` as the selectors would show year-month-day-hour (hour 24 = "未知").
void setBirthSelection(GenerationInputs &inputs, int year, int month, int day, int hour);

/// Surname + "真"/"假" + the selected indices of 组合框个数, 组合框_年, 组合框_月, 组合框_日, 组合框_时.
QString generationKey(const GenerationInputs &inputs);

/// A text usable as part of a file name: path separators, drive colons, control characters and ".." removed.
QString safeFileNamePart(const QString &text);

/// The WorkDatabase file of the inputs inside `dataDirectory` (which ends with "/").
QString workDatabasePath(const QString &dataDirectory, const GenerationInputs &inputs);

/// The classic cache file of the inputs inside `dataRoot` (which ends with "/").
QString classicCachePath(const QString &dataRoot, const GenerationInputs &inputs);

/// Deletes the WorkDatabase of the inputs (the repair action "修复高分模式数据库"); true when no file remains.
bool deleteWorkDatabase(const QString &dataDirectory, const GenerationInputs &inputs);

/// The given name of a listed full name whose first one or two characters are `surname`: the name with every
/// occurrence of the surname removed; nothing when the name does not start so.
std::optional<QString> givenNameOf(const QString &fullName, const QString &surname);

} // namespace lumio
