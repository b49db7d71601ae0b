#include "cli/CliCommand.h"
#include "namescience/Numerology.h"

namespace {

// One tab-separated row per surname argument: the surname, its 天格 and the grid's element and luck class
// (the content generator puts them on the surname pages).
const bool registered = lumio::cli::registerCommand({
    "heaven-grid",
    "surname...",
    [](const QStringList &args, QTextStream &out, QTextStream &) {
        for (const QString &surname : args) {
            const int heaven = lumio::fiveGrids(surname, QStringLiteral("一")).heaven;
            out << surname << '\t' << heaven << '\t' << lumio::gridElement(heaven) << '\t' << lumio::luckClass(heaven)
                << '\n';
        }
        return 0;
    },
});

} // namespace
