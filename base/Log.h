#pragma once

#include <QLoggingCategory>

// One logging category per layer. All are quiet by default; QT_LOGGING_RULES switches them on, for example
// QT_LOGGING_RULES="lumio.*=true" or "lumio.online.debug=true".
namespace lumio {

Q_DECLARE_LOGGING_CATEGORY(lcBase)
Q_DECLARE_LOGGING_CATEGORY(lcCalendar)
Q_DECLARE_LOGGING_CATEGORY(lcNameScience)
Q_DECLARE_LOGGING_CATEGORY(lcOnline)
Q_DECLARE_LOGGING_CATEGORY(lcServer)
Q_DECLARE_LOGGING_CATEGORY(lcGeneration)
Q_DECLARE_LOGGING_CATEGORY(lcScoring)
Q_DECLARE_LOGGING_CATEGORY(lcFilters)
Q_DECLARE_LOGGING_CATEGORY(lcDetails)
Q_DECLARE_LOGGING_CATEGORY(lcModes)
Q_DECLARE_LOGGING_CATEGORY(lcTools)
Q_DECLARE_LOGGING_CATEGORY(lcApp)

} // namespace lumio
