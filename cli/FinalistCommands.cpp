/*
 * Registers two subcommands that act on whole names. compare pairs the arguments into surname and
 * given name, strips an optional `--favourable` element list, and prints the comparison as one
 * JSON line with a row object per check. say cleans one name, synthesises its pinyin reading to
 * audio, writes the WAV file and prints a JSON summary. Usage errors return 2 and failed synthesis
 * or writes return 1, both with text on `err`.
 */
#include "base/GbkText.h"
#include "base/OutputFile.h"
#include "cli/CliCommand.h"
#include "favourites/NameComparison.h"
#include "namescience/NameScore.h"
#include "namescience/NameSpeech.h"

#include <QJsonObject>

namespace {

using namespace lumio;

// lumio-cli compare <surname> <given> <surname> <given> … [--favourable 木火]
int compare(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // A copy, so the option and its value can be cut out before pairing.
    QStringList parts = args;
    QString favourable;
    if (const qsizetype at = parts.indexOf(QStringLiteral("--favourable")); at >= 0) {
        // value() gives an empty string when the option is last. The removal then takes only the
        // option, so "李 明 王 华 --favourable" leaves four parts and no elements.
        favourable = parts.value(at + 1);
        parts.remove(at, qMin<qsizetype>(2, parts.size() - at));
        // Each character must be one of the five elements. Repeats are not checked, and an empty
        // list passes.
        for (const QChar c : favourable) {
            if (!QStringLiteral("金木水火土").contains(c)) {
                err << "lumio-cli compare: --favourable takes elements of 金木水火土\n";
                return 2;
            }
        }
    }
    // Names are counted in pairs after the option is removed. Five words give usage exit 2.
    if (parts.size() % 2 != 0) {
        err << "usage: lumio-cli compare <surname> <given> <surname> <given> ... [--favourable 木火]\n";
        return 2;
    }
    QList<ComparedName> names;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        names.append({parts.at(i).trimmed(), parts.at(i + 1).trimmed()});
    // Further checks on the names are left to comparisonError, whose message is printed as given.
    if (const auto error = comparisonError(names)) {
        err << "lumio-cli compare: " << *error << '\n';
        return 2;
    }
    const NameComparison c = compareNames(names, favourable);
    QJsonArray fullNames, rows;
    for (const ComparedName &n : c.names)
        fullNames.append(n.full());
    for (const ComparisonRow &r : c.rows) {
        QJsonArray best;
        // The per-name flags become the list of indices of the best names; flags false, true, true
        // give [1, 2].
        for (qsizetype i = 0; i < r.best.size(); ++i) {
            if (r.best.at(i))
                best.append(int(i));
        }
        rows.append(QJsonObject{{QStringLiteral("key"), r.key},
                                {QStringLiteral("title"), r.title},
                                {QStringLiteral("values"), QJsonArray::fromStringList(r.values)},
                                {QStringLiteral("best"), best},
                                {QStringLiteral("explanation"), r.explanation}});
    }
    // The whole comparison is one line, and the key order here is kept by printJson.
    cli::printJson(out, {{QStringLiteral("names"), fullNames},
                         {QStringLiteral("favourable"), c.favourable},
                         {QStringLiteral("rows"), rows}});
    return 0;
}

// lumio-cli say <surname> <given> --out <file.wav>: the name spoken with the readings the checks chose.
int say(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // The command takes exactly the shape "S G --out FILE". indexOf finds the first "--out", so it
    // must be the third of four words.
    const qsizetype at = args.indexOf(QStringLiteral("--out"));
    if (args.size() != 4 || at != 2) {
        err << "usage: lumio-cli say <surname> <given> --out <file.wav>\n";
        return 2;
    }
    // Each part is cleaned, then cut with gbkLeft(…, 4) before the Chinese-only check.
    const QString surname = gbkLeft(cleanNamePart(args.at(0)), 4);
    const QString given = gbkLeft(cleanNamePart(args.at(1)), 4);
    if (!isChineseName(surname) || !isChineseName(given)) {
        err << "lumio-cli say: " << chineseOnlyMessage() << '\n';
        return 2;
    }
    // The text given to synthesis is also printed as "pinyin".
    const QString text = speechText(surname, given);
    const Result<SpeechAudio> audio = synthesizePinyin(text);
    if (!audio) {
        err << "lumio-cli say: " << errorText(audio.error()) << '\n';
        return 1;
    }
    // writeOutputFile fills `error` on failure, and it is shown after the path.
    if (QString error; !writeOutputFile(args.at(3), audio->wav(), &error)) {
        err << "lumio-cli say: cannot write " << args.at(3) << ": " << error << '\n';
        return 1;
    }
    // "ms" is the length the synthesised audio reports, and "file" is the path as typed.
    cli::printJson(out, {{QStringLiteral("name"), QString(surname + given)},
                         {QStringLiteral("pinyin"), text},
                         {QStringLiteral("voice"), QLatin1String(speechVoice())},
                         {QStringLiteral("ms"), audio->durationMs()},
                         {QStringLiteral("file"), args.at(3)}});
    return 0;
}

// The `&&` chains both registrations into one flag. registerCommand returns true, so both run.
const bool registered =
    cli::registerCommand({"compare", "<surname> <given> <surname> <given> ... [--favourable 木火]", compare}) &&
    cli::registerCommand({"say", "<surname> <given> --out <file.wav>", say});

} // namespace
