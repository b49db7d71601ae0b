#pragma once

#include "namescience/Numerology.h"

#include <QString>

namespace lumio {

/// 100 minus the nine deductions, rounded to one decimal (47..100, multiples of 0.5).
double nameScore(const FiveGrids &grids, const QString &triple);
/// Shortest decimal text: 91, 56.5, 100.
QString scoreText(double score);
/// The verdict sentence of a score.
QString scoreVerdict(double score);
/// x counts as reaching `threshold` within 0.0000001.
bool meetsThreshold(double x, double threshold);

/// The report of one name: the page (empty when no report is built); writes "NamePf2011.htm" and "NamePf.txt"
/// into `directory`. Year, month and day are 0 when not given.
struct ScoreReport
{
    QString page;
    QString text;
};
ScoreReport buildScoreReport(const QString &directory, const QString &surname, const QString &givenName, int year = 0,
                             int month = 0, int day = 0);

} // namespace lumio
