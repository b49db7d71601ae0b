#pragma once

#include "base/Result.h"
#include "base/RunControl.h"
#include "generation/GenerationInputs.h"
#include "generation/ResultRow.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lumio {

struct GenerationParameters;

/// The three kinds of a numerology run.
enum class RunKind {
    AllNamesOneCharacter,        // "二字": every name kept, sorted at the end
    AllNamesGenerationCharacter, // "三字" with a generation character: every name kept, sorted at the end
    HighScore,                   // "三字" without one: lucky grids and triples, score >= 90, stored
};

/// The run kind of the inputs.
RunKind chooseRunKind(int lengthIndex, const GenerationCharacter &generationCharacter);
/// True for the two all-names kinds (sorted by score at the end, not stored).
inline bool isAllNamesKind(RunKind kind)
{
    return kind != RunKind::HighScore;
}
/// The notice shown for an all-names kind when "非高分模式时提醒" is checked; empty for the high-score kind.
QString runKindNotice(RunKind kind);

/// "1,2,...,81," for the all-names kinds, the parameters' high-score luck list otherwise.
QString luckListFor(RunKind kind, const GenerationParameters &parameters);
/// All 125 element triples, or the 26 whose overall class is 吉, each followed by ",".
QString talentListFor(RunKind kind);
/// True when "," + list + "," contains "," + item + ",".
bool isListMember(const QString &list, const QString &item);

/// "|" then character, "|", two-digit Kangxi count, "|" for each character (counts from `strokes`, the general
/// `kangxiStrokes` when empty).
QString buildStrokeCache(const QStringList &characters, const std::function<int(const QString &)> &strokes = {});
/// The two digits after the first occurrence of `c` in the cache; 0 when absent.
int cachedStrokes(const QString &cache, const QString &c);

/// Everything a numerology run needs, fixed when it starts.
struct NumerologyRun
{
    QString surname;
    QStringList candidates;
    RunKind kind = RunKind::HighScore;
    GenerationCharacter generationCharacter; // cleared unless set
    QString luckList;
    QString talentList;
    double threshold = 90;
    QString databasePath; // the WorkDatabase; the high-score kind stores and resumes in it
};

/// The stroke cache a run builds: its surname's characters (counted in their surname form), its generation
/// character when it is used, its candidates.
QString runStrokeCache(const NumerologyRun &run);
/// The two parts of that cache: the surname's entries and the given-name characters' entries. A given-name
/// character is looked up in its own part, so a candidate equal to a surname character keeps its general count.
struct RunStrokeCaches
{
    QString surname;
    QString given;
};
RunStrokeCaches runStrokeCaches(const NumerologyRun &run);

/// The run of the inputs: candidates of the gender, kind, lists, threshold and WorkDatabase path.
NumerologyRun prepareNumerologyRun(const GenerationInputs &inputs, const GenerationParameters &parameters,
                                   const QString &dataDirectory);

/// What a run reports while it goes; every member may be empty.
struct NumerologySink
{
    /// A listed row: stored history first, then the kept names; column 0 is the run's own count.
    std::function<void(ResultRow &&row)> row;
    /// Status part 2 text (a null text leaves it as it is) and the progress bar position (0..100).
    std::function<void(const QString &status, int percent)> progress;
    /// True while the stored rows are listed (the run cannot be paused then).
    std::function<void(bool loading)> history;
    /// The worker has stopped at a pause and waits.
    std::function<void()> parked;
};

struct NumerologyResult
{
    qint64 computed = 0;
    qint64 total = 0;
    int rows = 0;
    bool cancelled = false;
    /// A high-score run's kept rows all reached its work database; else why they did not (a damaged, unwritable or
    /// busy file). Names computed but not kept make the run a failure, not a success.
    Result<void> stored;
};

/// Runs the numerology generation on the calling thread.
NumerologyResult runNumerology(const NumerologyRun &run, const NumerologySink &sink, RunControl &control);

/// "已计算 " + computed + " / 总数 " + total, with " - " + percentage + "%" while running.
QString computedText(qint64 computed, qint64 total, bool withPercentage);

/// The eight cells of a name (column 0 empty) with the given name's strokes from `strokes` and the surname's in
/// their surname form; used by every list of names.
ResultRow evaluateName(const QString &surname, const QString &given,
                       const std::function<int(const QString &)> &strokes);

} // namespace lumio
