/*
 * Registers four subcommands for nicknames and English names. nicknames lists nicknames of one
 * kind for a surname, and nickname rates one nickname. ename-number scores an English name from
 * its letters. ename-search queries a data server for English names that match a Chinese given
 * name, filters them by length and prints each match with its number; it can also write a GBK
 * page. Options are read by parseOptions and surnames by surnameArgument; usage errors exit 2 and
 * failed lookups exit 1.
 */
#include "base/DataFolders.h"
#include "base/GbkText.h"
#include "base/SettingsStore.h"
#include "cli/CliCommand.h"
#include "englishnames/EnglishName.h"
#include "englishnames/EnglishNameSearch.h"
#include "namescience/NameInput.h"
#include "nicknames/Nickname.h"
#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace {

using namespace lumio;
using lumio::cli::jsonText;
using lumio::cli::printJson;

/// "--name value" options and the remaining words; nullopt on an unknown option or a missing value.
struct Options
{
    // Option values keyed by name without the leading dashes. A repeated option keeps its last
    // value.
    QHash<QString, QString> values;
    // Arguments that do not start with "--", in their order.
    QStringList words;
};

// The argument after a known option is always taken as its value, even when it starts with "--";
// "--kind --given" sets kind to "--given".
std::optional<Options> parseOptions(const QStringList &args, const QStringList &known)
{
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!a.startsWith(QStringLiteral("--"))) {
            o.words.append(a);
            continue;
        }
        const QString name = a.mid(2);
        if (!known.contains(name) || i + 1 >= args.size())
            return std::nullopt;
        o.values.insert(name, args[++i]);
    }
    return o;
}

// The cleaned surname, or empty (with the reason on `err`) when it is not one or two Chinese characters.
QString surnameArgument(const QString &text, QTextStream &err)
{
    // An absent option gives empty raw text. Then no problem is printed, so only the caller's
    // usage line appears.
    const QString surname = cleanNamePart(text);
    if (const QString problem = surnameProblem(surname); !problem.isEmpty()) {
        if (!surname.isEmpty() || !text.isEmpty())
            err << problem << '\n';
        return {};
    }
    return surname;
}

void printNicknameRow(QTextStream &out, const NicknameRow &r)
{
    printJson(out, {{QStringLiteral("no"), r.number},
                    {QStringLiteral("nickname"), r.nickname},
                    {QStringLiteral("pinyin"), r.pinyin},
                    {QStringLiteral("elements"), r.elements},
                    {QStringLiteral("strokes"), r.strokes},
                    {QStringLiteral("total"), r.total},
                    {QStringLiteral("luck"), r.luckNumber},
                    {QStringLiteral("verdict"), r.verdict},
                    {QStringLiteral("class"), r.luckClass},
                    {QStringLiteral("rank"), r.rank}});
}

const bool nicknamesRegistered = cli::registerCommand({
    "nicknames",
    "--surname S --kind aa|xiao|er [--given TEXT]",
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        const auto o = parseOptions(args, {QStringLiteral("surname"), QStringLiteral("kind"), QStringLiteral("given")});
        static const QHash<QString, NicknameKind> kinds{{QStringLiteral("aa"), NicknameKind::Doubled},
                                                        {QStringLiteral("xiao"), NicknameKind::Little},
                                                        {QStringLiteral("er"), NicknameKind::Er}};
        // The surname is checked only when the options parsed, which keeps the surname message
        // ahead of the usage line.
        const QString surname = o ? surnameArgument(o->values.value(QStringLiteral("surname")), err) : QString();
        // No bare words are accepted, and the kind must be one of the three keys.
        if (!o || !o->words.isEmpty() || surname.isEmpty() ||
            !kinds.contains(o->values.value(QStringLiteral("kind")))) {
            err << "usage: lumio-cli nicknames --surname S --kind aa|xiao|er [--given TEXT]\n";
            return 2;
        }
        // The given-name text is passed through nicknameExistingName with the surname before the
        // run uses it.
        const QString given = nicknameExistingName(o->values.value(QStringLiteral("given")), surname);
        const NicknameRunResult run =
            runNicknames(surname, kinds.value(o->values.value(QStringLiteral("kind"))), given);
        for (const NicknameRow &r : run.rows)
            printNicknameRow(out, r);
        // The summary line comes after every row, with the run's row count and its "lines" value.
        printJson(out, {{QStringLiteral("rows"), int(run.rows.size())}, {QStringLiteral("lines"), run.lines}});
        return 0;
    },
});

const bool nicknameRegistered = cli::registerCommand({
    "nickname",
    "--surname S TEXT",
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        const auto o = parseOptions(args, {QStringLiteral("surname")});
        const QString surname = o ? surnameArgument(o->values.value(QStringLiteral("surname")), err) : QString();
        if (!o || o->words.size() != 1 || surname.isEmpty()) {
            err << "usage: lumio-cli nickname --surname S TEXT\n";
            return 2;
        }
        QString nickname = o->words.first();
        // Whitespace is removed before rating, so "小 明" is rated as "小明".
        nickname.removeIf([](QChar c) { return c.isSpace(); });
        QString unreadable;
        // When rating fails, `unreadable` may hold the part with no reading, and it is added to
        // the message.
        const auto row = rateNickname(surname, nickname, &unreadable);
        if (!row) {
            err << "lumio-cli nickname: cannot rate " << nickname
                << (unreadable.isEmpty() ? QString() : QStringLiteral(": no reading for ") + unreadable) << '\n';
            return 1;
        }
        NicknameRow shown = *row;
        shown.number = 1; // the one row of the list
        printNicknameRow(out, shown);
        return 0;
    },
});

const bool englishNumberRegistered = cli::registerCommand({
    "ename-number",
    "TEXT",
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 1) {
            err << "usage: lumio-cli ename-number TEXT\n";
            return 2;
        }
        // Exactly one text argument is accepted, and an invalid number exits 1 with the shared
        // error text.
        const EnglishNameNumber n = englishNameNumber(args.first());
        if (!n.isValid()) {
            err << englishNameNumberError() << '\n';
            return 1;
        }
        printJson(out, {{QStringLiteral("letters"), n.letters},
                        {QStringLiteral("sum"), n.sum},
                        {QStringLiteral("start"), n.start},
                        {QStringLiteral("number"), n.number},
                        {QStringLiteral("class"), n.luckClass},
                        {QStringLiteral("verdict"), n.verdict},
                        {QStringLiteral("hint"), n.hint},
                        {QStringLiteral("title"), n.title},
                        {QStringLiteral("text"), n.text}});
        return 0;
    },
});

const bool englishSearchRegistered = cli::registerCommand({
    "ename-search",
    "--given TEXT --gender male|female|neutral [--min 3] [--max 10] [--data-server URL] [--page FILE]",
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        // The length bounds default to 3 and 10. A bound that is not a number, a minimum under 3
        // or a maximum over 20 gives usage exit 2.
        const auto o =
            parseOptions(args, {QStringLiteral("given"), QStringLiteral("gender"), QStringLiteral("min"),
                                QStringLiteral("max"), QStringLiteral("data-server"), QStringLiteral("page")});
        static const QHash<QString, EnglishGender> genders{{QStringLiteral("male"), EnglishGender::Male},
                                                           {QStringLiteral("female"), EnglishGender::Female},
                                                           {QStringLiteral("neutral"), EnglishGender::Neutral}};
        bool minOk = true, maxOk = true;
        const int minLength = o ? o->values.value(QStringLiteral("min"), QStringLiteral("3")).toInt(&minOk) : 0;
        const int maxLength = o ? o->values.value(QStringLiteral("max"), QStringLiteral("10")).toInt(&maxOk) : 0;
        QString given = o ? o->values.value(QStringLiteral("given")) : QString();
        // Whitespace is removed from the given name before any check or key is made.
        given.removeIf([](QChar c) { return c.isSpace(); });
        if (!o || !o->words.isEmpty() || given.isEmpty() ||
            !genders.contains(o->values.value(QStringLiteral("gender"))) || !minOk || !maxOk || minLength < 3 ||
            maxLength > 20) {
            err << "usage: lumio-cli ename-search --given TEXT --gender male|female|neutral [--min 3] [--max 10] "
                   "[--data-server URL] [--page FILE]\n";
            return 2;
        }
        // The server address comes from `--data-server` first, then from the saved settings, then
        // from the bundled content answered in this process.
        QString base = normalizedServerAddress(o->values.value(QStringLiteral("data-server")));
        if (base.isEmpty()) {
            const SettingsStore settings(chooseDataFolders().settingsFile);
            base = readServerAddresses(settings).dataServer;
        }
        if (base.isEmpty()) {
            // The bundled content answers in this process: one request is not worth a server and an HTTP client, nor
            // the other features' endpoints.
            const auto handler = std::make_shared<ContentHandler>(bundledContentDirectory());
            // Only the English-name endpoints are added to the handler, and it is used only when
            // hasRoot reports content.
            addEnglishNameEndpoints(*handler);
            if (handler->hasRoot()) {
                base = cli::inProcessContentAddress();
                OnlineQuery::answerInProcess(base, handler);
            }
        }
        const EnglishNameKeys keys = englishNameKeys(given);
        // The name is checked after the server is chosen. A problem text, or no first key, exits
        // 1.
        if (const QString problem = givenNameProblem(given); !problem.isEmpty() || keys.key1.isEmpty()) {
            err << "lumio-cli ename-search: "
                << (problem.isEmpty() ? QStringLiteral("no reading for ") + given : problem) << '\n';
            return 1;
        }
        const EnglishGender gender = genders.value(o->values.value(QStringLiteral("gender")));
        const QString address = englishNameSearchAddress(base, keys, gender);
        // The query line is printed before the request, so it shows even when the request fails.
        printJson(out, {{QStringLiteral("letter"), keys.letter},
                        {QStringLiteral("key1"), keys.key1},
                        {QStringLiteral("key2"), keys.key2},
                        {QStringLiteral("xb"), englishGenderKey(gender)},
                        {QStringLiteral("address"), address}});
        const Result<QByteArray> answer = OnlineQuery::get(address);
        if (!answer) {
            // The error text is followed by its cause in parentheses.
            err << errorText(answer.error()) << " (" << answer.error().cause << ")\n";
            return 1;
        }
        const QList<EnglishNameEntry> entries = parseEnglishNames(OnlineQuery::responseText(*answer));
        int rows = 0;
        for (const EnglishNameEntry &e : entries) {
            // Spaces are not counted toward the length, so "Mary Ann" has length 7.
            const qsizetype length = QString(e.name).remove(QLatin1Char(' ')).size();
            if (length < minLength || length > maxLength)
                continue;
            ++rows;
            const EnglishNameNumber n = englishNameNumber(e.name);
            printJson(out, {{QStringLiteral("name"), e.name},
                            {QStringLiteral("reading"), e.reading},
                            {QStringLiteral("source"), e.source},
                            {QStringLiteral("people"), e.people},
                            {QStringLiteral("notes"), e.notes},
                            {QStringLiteral("number"), n.isValid() ? QJsonValue(n.number) : QJsonValue()},
                            {QStringLiteral("class"), n.luckClass}});
        }
        printJson(out, {{QStringLiteral("rows"), rows}});
        // The page receives every parsed entry together with the length bounds, and the background
        // is then written into the page's folder.
        if (o->values.contains(QStringLiteral("page"))) {
            const QString page = o->values.value(QStringLiteral("page"));
            if (!writeGbkFile(page, englishNamePage(entries, minLength, maxLength))) {
                err << "lumio-cli ename-search: cannot write " << page << '\n';
                return 1;
            }
            writeEnglishNameBackground(QFileInfo(page).absolutePath());
        }
        return 0;
    },
});

} // namespace
