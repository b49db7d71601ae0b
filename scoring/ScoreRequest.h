#pragma once

#include <QString>

namespace lumio {

/// The name a caller asks the scoring window to report on. Year, month and day are 0 when not given; the report
/// uses the date only when all three are set.
struct ScoreRequest
{
    QString surname;
    QString givenName;
    int year = 0;
    int month = 0;
    int day = 0;

    bool operator==(const ScoreRequest &) const = default;
};

} // namespace lumio
