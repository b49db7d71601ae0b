/*
 * Registers two subcommands that only report data: version prints the program name, version and
 * the sizes of the male and female character lists as one JSON object, and stroke-order prints one
 * character's stroke data.
 */
#include "base/GenerationParameters.h"
#include "base/Identity.h"
#include "cli/CliCommand.h"
#include "namescience/StrokeOrder.h"

#include <QJsonObject>

namespace {

const bool registered = lumio::cli::registerCommand({
    "version",
    "",
    [](const QStringList &, QTextStream &out, QTextStream &) {
        // The parameters are loaded first, because the character counts come from them.
        lumio::loadGenerationParameters();
        const auto &p = lumio::generationParameters();
        // jsonObjectText writes these keys in sorted order, not in the order listed.
        QJsonObject o{{QStringLiteral("name"), lumio::programName()},
                      {QStringLiteral("version"), lumio::versionText()},
                      {QStringLiteral("male"), int(p.maleCharacters().size())},
                      {QStringLiteral("female"), int(p.femaleCharacters().size())}};
        out << lumio::cli::jsonObjectText(o) << '\n';
        return 0;
    },
});

// The stroke-drawing data of one character, as the scoring window draws it; exit 1 when there is none (a rare
// character, or the separate data file is missing).
const bool strokeOrderRegistered = lumio::cli::registerCommand({
    "stroke-order",
    "字",
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 1) {
            err << "usage: lumio-cli stroke-order 字\n";
            return 2;
        }
        // An empty result means no data, and the error names how many characters do have data.
        const QByteArray json = lumio::strokeOrderData(args.first());
        if (json.isEmpty()) {
            err << "no stroke-order data for " << args.first() << " (" << lumio::strokeOrderCharacterCount()
                << " characters have data)\n";
            return 1;
        }
        // The data is printed as it comes, followed by a newline.
        out << QString::fromUtf8(json) << '\n';
        return 0;
    },
});

} // namespace
