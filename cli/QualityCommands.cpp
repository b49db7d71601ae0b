/*
 * Registers a "check" command that cleans a surname and a given name, runs the name-quality check
 * on them and prints the findings as one JSON line. A local helper writes JSON object text with
 * keys in the order given. The homophone objects are written with it first. They are then spliced
 * into the outer object in place of a placeholder string, because a nested QJsonObject would sort
 * its keys. Usage problems go to the error stream with status 2, and success returns 0.
 */
#include "base/GbkText.h"
#include "cli/CliCommand.h"
#include "namescience/NameQuality.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace lumio;

/// One JSON object on one line, keys in the order given (QJsonObject would sort them).
QString objectText(const QList<std::pair<QString, QJsonValue>> &fields)
{
    QStringList parts;
    for (const auto &[key, value] : fields) {
        // Each value is wrapped in a one-element array and serialized compactly, so QJsonDocument
        // does the escaping and number formatting; for example a string a"b becomes ["a\"b"].
        const QByteArray v = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // mid(1, size - 2) strips the array brackets, leaving the bare JSON value. Keys are pasted
        // in unescaped, so they are expected to be plain identifiers.
        parts.append(QLatin1Char('"') + key + QStringLiteral("\":") + QString::fromUtf8(v.mid(1, v.size() - 2)));
    }
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The call runs during static initialization of this file; the bool only exists so the
// registration happens.
const bool registered = cli::registerCommand({
    "check",
    "<surname> <given>",
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 2) {
            err << "usage: lumio-cli check <surname> <given>\n";
            return 2;
        }
        const QString surname = cleanNamePart(args.at(0));
        const QString given = cleanNamePart(args.at(1));
        // Cleaning can leave nothing, for example when a part has no Chinese characters, and an
        // empty part is rejected before the check runs.
        if (surname.isEmpty() || given.isEmpty()) {
            err << "lumio-cli check: the surname and the given name need Chinese characters\n";
            return 2;
        }
        const NameQuality q = checkNameQuality(surname, given);
        QJsonArray rare, outsideGbk, polyphonic, readings, initials;
        for (const RareCharacter &r : q.rare)
            (r.serious ? rare : outsideGbk).append(r.character);
        for (const QString &r : q.readings)
            readings.append(r);
        for (const InitialsFinding &f : q.initialsFindings)
            initials.append(QJsonObject{{QStringLiteral("part"), f.part},
                                        {QStringLiteral("initials"), f.initials},
                                        {QStringLiteral("category"), f.category},
                                        {QStringLiteral("categoryName"), qualityCategoryName(f.category)}});
        for (const PolyphonicCharacter &p : q.polyphonic) {
            polyphonic.append(QJsonObject{{QStringLiteral("char"), p.character},
                                          {QStringLiteral("readings"), QJsonArray::fromStringList(p.readings)}});
        }
        QStringList homophoneTexts;
        for (const Homophone &h : q.homophones) {
            homophoneTexts.append(objectText({{QStringLiteral("word"), h.word},
                                              {QStringLiteral("pinyin"), h.pinyin},
                                              {QStringLiteral("part"), h.part},
                                              {QStringLiteral("flagged"), h.flagged()},
                                              {QStringLiteral("category"), h.category},
                                              {QStringLiteral("categoryName"), qualityCategoryName(h.category)},
                                              {QStringLiteral("sameTones"), h.sameTones},
                                              {QStringLiteral("count"), h.count},
                                              {QStringLiteral("englishGloss"), h.gloss},
                                              {QStringLiteral("strength"), h.strength()},
                                              {QStringLiteral("toneDifferences"), h.toneDifferences}}));
        }
        // The homophone objects keep their key order too, so they are spliced in as text.
        const QString marker = QStringLiteral("@homophones@");
        // At this point "homophones" holds the marker string, which appears in the text as the
        // quoted word @homophones@.
        QString line = objectText({{QStringLiteral("name"), q.name},
                                   {QStringLiteral("rare"), rare},
                                   {QStringLiteral("outsideGbk"), outsideGbk},
                                   {QStringLiteral("polyphonic"), polyphonic},
                                   {QStringLiteral("readings"), readings},
                                   {QStringLiteral("tones"), q.tones},
                                   {QStringLiteral("toneNotes"), QJsonArray::fromStringList(q.toneNotes)},
                                   {QStringLiteral("homophones"), marker},
                                   {QStringLiteral("initials"), q.initials},
                                   {QStringLiteral("givenInitials"), q.givenInitials},
                                   {QStringLiteral("initialsFindings"), initials},
                                   {QStringLiteral("strokes"), q.strokes},
                                   {QStringLiteral("reminder"), qualityReminder(q)},
                                   {QStringLiteral("findings"), QJsonArray::fromStringList(q.findings())}});
        // The quoted marker is replaced by an array of the prewritten homophone objects; with no
        // homophones this gives [].
        line.replace(QLatin1Char('"') + marker + QLatin1Char('"'),
                     QLatin1Char('[') + homophoneTexts.join(QLatin1Char(',')) + QLatin1Char(']'));
        out << line << '\n';
        return 0;
    },
});

} // namespace
