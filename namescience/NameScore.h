#pragma once

#include "namescience/Numerology.h"

#include <QString>

#include <functional>

namespace lumio {

/// 100 minus the nine deductions, rounded to one decimal (47..100, multiples of 0.5).
double nameScore(const FiveGrids &grids, const QString &triple);
/// The same score for a triple given by `threeTalentsIndex`: the fast path of generation runs.
double nameScore(const FiveGrids &grids, int tripleIndex);
/// A name holding 死 scores 0 wherever it is scored.
bool hasForbiddenCharacter(const QString &name);
/// The score of a whole name: `nameScore`, or 0 for a name with 死.
double nameScore(const QString &name, const FiveGrids &grids, const QString &triple);
/// True when `text` (spaces ignored) holds at least one character and only Chinese characters.
bool isChineseName(const QString &text);
/// "名字只能包含汉字": what to tell the user of a name that is not.
QString chineseOnlyMessage();
/// Shortest decimal text: 91, 56.5, 100.
QString scoreText(double score);
/// The verdict sentence of a score.
QString scoreVerdict(double score);
/// x counts as reaching `threshold` within 0.0000001.
bool meetsThreshold(double x, double threshold);

/// A built score report. `page` is empty when no report was built; `message` then holds what to tell the user
/// (title "提示"), if anything.
struct ScoreReport
{
    QString page; // with the birth-year section, CR LF line ends
    QString text; // as written to "NamePf.txt"
    QString message;
    bool filesWritten = false;
};
/// The report of one name: the page; writes "NamePf2011.htm" and "NamePf.txt" (GB18030) into `directory`
/// (the data directory when empty). Year, month and day are 0 when not given.
ScoreReport buildScoreReport(const QString &directory, const QString &surname, const QString &givenName, int year = 0,
                             int month = 0, int day = 0);

/// Where the report takes the lunar-year animal of a birth date (the calendar's formatLunar(date, "%S")).
using ZodiacAnimalSource = std::function<QString(int year, int month, int day)>;
/// Replaces the animal source (tests); an empty function restores the lunar calendar's.
void setZodiacAnimalSource(ZodiacAnimalSource source);
/// The remote configuration value "评分附加信息": true when it is non-zero.
void setScoreReportExtrasEnabled(bool enabled);
/// The birth-year section (本命佛) of an animal; empty for an empty or unknown animal.
QString birthYearSection(const QString &animal);

} // namespace lumio
