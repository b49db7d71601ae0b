#include "base/GenerationParameters.h"
#include "base/Identity.h"
#include "cli/CliCommand.h"

#include <QJsonObject>

namespace {

const bool registered = lumio::cli::registerCommand({
    "version",
    "",
    [](const QStringList &, QTextStream &out, QTextStream &) {
        lumio::loadGenerationParameters();
        const auto &p = lumio::generationParameters();
        QJsonObject o{{QStringLiteral("name"), lumio::programName()},
                      {QStringLiteral("version"), lumio::versionText()},
                      {QStringLiteral("male"), int(p.maleCharacters().size())},
                      {QStringLiteral("female"), int(p.femaleCharacters().size())}};
        out << lumio::cli::jsonObjectText(o) << '\n';
        return 0;
    },
});

} // namespace
