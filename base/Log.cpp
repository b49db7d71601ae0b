#include "base/Log.h"

namespace lumio {

// QtFatalMsg as the threshold turns debug, info, warning and critical off until a rule turns them on.
Q_LOGGING_CATEGORY(lcBase, "lumio.base", QtFatalMsg)
Q_LOGGING_CATEGORY(lcCalendar, "lumio.calendar", QtFatalMsg)
Q_LOGGING_CATEGORY(lcNameScience, "lumio.namescience", QtFatalMsg)
Q_LOGGING_CATEGORY(lcOnline, "lumio.online", QtFatalMsg)
Q_LOGGING_CATEGORY(lcServer, "lumio.server", QtFatalMsg)
Q_LOGGING_CATEGORY(lcGeneration, "lumio.generation", QtFatalMsg)
Q_LOGGING_CATEGORY(lcScoring, "lumio.scoring", QtFatalMsg)
Q_LOGGING_CATEGORY(lcFilters, "lumio.filters", QtFatalMsg)
Q_LOGGING_CATEGORY(lcDetails, "lumio.details", QtFatalMsg)
Q_LOGGING_CATEGORY(lcModes, "lumio.modes", QtFatalMsg)
Q_LOGGING_CATEGORY(lcTools, "lumio.tools", QtFatalMsg)
Q_LOGGING_CATEGORY(lcApp, "lumio.app", QtFatalMsg)

} // namespace lumio
