#pragma once

#include "base/RunControl.h"
#include "generation/ResultRow.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lumio {

/// At most this many characters may be combined.
inline constexpr int CombinationLimit = 100;

/// The design text of "编辑框1".
QString combinationDesignText();
/// Half-width conversion, then digits, ASCII letters, spaces, line breaks and the listed marks removed.
QString cleanCombinationInput(const QString &text);
/// The distinct Chinese characters of a cleaned text, in order of first appearance.
QStringList extractCombinationCharacters(const QString &cleaned);
/// "为保证正常运行,请不要输入超过100个汉字.当前字数:" + count.
QString combinationLimitMessage(int count);

/// `dataDirectory` + "组词模式存档.txt".
QString combinationArchivePath(const QString &dataDirectory);
/// The archived characters (empty when there is no archive).
QString readCombinationArchive(const QString &dataDirectory);
/// Saves the characters concatenated, GB18030.
bool writeCombinationArchive(const QString &dataDirectory, const QStringList &characters);

struct CombinationSink
{
    std::function<void(ResultRow &&row)> row;
    /// Names evaluated so far and their total.
    std::function<void(qint64 done, qint64 total)> progress;
    std::function<void()> parked;
};

/// Lists surname + a + b for every ordered pair of the characters, unfiltered and unsorted; false when cancelled.
bool runCombination(const QString &surname, const QStringList &characters, const CombinationSink &sink,
                    RunControl &control);

} // namespace lumio
