/*
 * Registers three lumio-cli commands that print name-science results as JSON: chars looks up
 * stroke, element, pinyin and traditional data per character, score computes the five grids, three
 * talents and score of a surname and given name, and report builds the full score report and
 * writes its files into the data directory. Each handler is a lambda registered during static
 * initialisation through a bool constant. Each returns 2 for wrong usage, 1 for a name or report
 * that cannot be produced and 0 on success.
 */
#include "base/DataFolders.h"
#include "base/GbkText.h"
#include "base/GenerationParameters.h"
#include "cli/CliCommand.h"
#include "namescience/CharacterData.h"
#include "namescience/NameInput.h"
#include "namescience/NameScore.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

using namespace lumio;
using lumio::cli::jsonText;
using lumio::cli::printJson;

/// Why a surname and given name cannot be scored (empty when they can); nothing is cut silently.
QString namePartsProblem(const QString &surname, const QString &given)
{
    // The all-Chinese check runs first, so a mixed name gets the general message rather than a
    // part-specific one. After it, a surname problem wins over a given-name problem, so at most
    // one message is returned.
    if (!isChineseName(surname) || !isChineseName(given))
        return chineseOnlyMessage();
    const QString problem = surnameProblem(surname);
    return problem.isEmpty() ? givenNameProblem(given) : problem;
}

QString namePart(const QString &arg)
{
    // Only ASCII spaces are removed, so "欧 阳" becomes "欧阳". Other whitespace stays in the text
    // that namePartsProblem checks.
    return QString(arg).remove(QLatin1Char(' '));
}

const bool charsRegistered = cli::registerCommand({
    "chars",
    "[--surname] <text>",
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        // With --surname the characters are read as surname characters (范 keeps 范 and its count).
        const bool surname = !args.isEmpty() && args.first() == QLatin1String("--surname");
        // With the flag the text is the second argument, and without it the only one. args.last()
        // below relies on this count.
        if (args.size() != (surname ? 2 : 1)) {
            err << "usage: lumio-cli chars [--surname] <text>\n";
            return 2;
        }
        // One JSON line is printed for each element textCharacters yields, in order.
        for (const QString &c : textCharacters(args.last())) {
            const CharacterInfo info = surname ? surnameCharacterInfo(c) : characterInfo(c);
            printJson(out, {{QStringLiteral("char"), c},
                            {QStringLiteral("simplified"), info.simplifiedStrokes},
                            {QStringLiteral("kangxi"), info.kangxiStrokes},
                            {QStringLiteral("element"), info.fiveElement},
                            {QStringLiteral("pinyin"), info.pinyin},
                            {QStringLiteral("traditional"), info.traditional}});
        }
        return 0;
    },
});

const bool scoreRegistered = cli::registerCommand({
    "score",
    "<surname> <given>",
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 2) {
            err << "usage: lumio-cli score <surname> <given>\n";
            return 2;
        }
        const QString surname = namePart(args.at(0));
        const QString given = namePart(args.at(1));
        if (const QString problem = namePartsProblem(surname, given); !problem.isEmpty()) {
            err << "lumio-cli score: " << problem << '\n';
            return 1;
        }
        // The talents string comes from the first three grids only. The output array lists all
        // five grids in the order heaven, person, earth, total, outer.
        const FiveGrids g = fiveGrids(surname, given);
        const QString triple = threeTalents(g.heaven, g.person, g.earth);
        printJson(out, {{QStringLiteral("name"), QString(surname + given)},
                        {QStringLiteral("grids"), QJsonArray{g.heaven, g.person, g.earth, g.total, g.outer}},
                        {QStringLiteral("talents"), triple},
                        {QStringLiteral("score"), scoreText(nameScore(surname + given, g, triple))}});
        return 0;
    },
});

const bool reportRegistered = cli::registerCommand({
    "report",
    "<surname> <given> [YYYY-MM-DD]",
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 2 && args.size() != 3) {
            err << "usage: lumio-cli report <surname> <given> [YYYY-MM-DD]\n";
            return 2;
        }
        // The name is checked on its space-stripped parts before the date is parsed, so a bad name
        // exits 1 even when the date is also malformed.
        if (const QString problem = namePartsProblem(namePart(args.at(0)), namePart(args.at(1))); !problem.isEmpty()) {
            err << "lumio-cli report: " << problem << '\n';
            return 1;
        }
        QDate date;
        if (args.size() == 3) {
            date = QDate::fromString(args.at(2), Qt::ISODate);
            if (!date.isValid()) {
                err << "lumio-cli report: not a date: " << args.at(2) << '\n';
                return 2;
            }
        }
        // Generation parameters are loaded before the report is built. A missing date is passed as
        // year, month and day all zero.
        loadGenerationParameters();
        const ScoreReport r =
            buildScoreReport(dataDirectory(), args.at(0), args.at(1), date.isValid() ? date.year() : 0,
                             date.isValid() ? date.month() : 0, date.isValid() ? date.day() : 0);
        if (r.page.isEmpty()) {
            err << "lumio-cli report: no report for this name"
                << (r.message.isEmpty() ? QString() : QStringLiteral(": ") + r.message) << '\n';
            return 1;
        }
        // A page can be produced while its files fail to be written. That still counts as failure,
        // and nothing is printed to out.
        if (!r.filesWritten) {
            err << "lumio-cli report: could not write the report files into " << dataDirectory() << '\n';
            return 1;
        }
        // Only the report text goes to standard output, with CRLF line ends turned into LF.
        out << QString(r.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return 0;
    },
});

} // namespace
