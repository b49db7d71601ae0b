/*
 * Registers three subcommands by static initialisation of the flags at the end. favourites reads
 * or changes one favourites file, chosen by data folder, surname and gender, and prints JSON
 * lines. attributes pages names found in free text, prints one attribute row per name and can
 * write an HTML table in GBK. charquery answers one character query. Each returns 2 with a usage
 * line on `err` for bad arguments, and 1 for failures; the favourites and charquery failures go to
 * `out` as a JSON error line.
 */
#include "base/DataFolders.h"
#include "base/GbkText.h"
#include "cli/CliCommand.h"
#include "favourites/NameAttributes.h"
#include "filters/ResultFilter.h"
#include "generation/FavouritesFile.h"
#include "namescience/NameInput.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

using namespace lumio;
using lumio::cli::jsonText;
using lumio::cli::printJson;

// Prints the error and the native-form path as one JSON line on `out`, not `err`, and returns 1 so
// a caller can write `return failure(...)`.
int failure(QTextStream &out, const QString &error, const QString &path)
{
    printJson(out, {{QStringLiteral("error"), error}, {QStringLiteral("path"), QDir::toNativeSeparators(path)}});
    return 1;
}

// The same as the text overload, but for an Error: it adds its kind name between the error text
// and the path.
int failure(QTextStream &out, const Error &error, const QString &path)
{
    printJson(out, {{QStringLiteral("error"), errorText(error)},
                    {QStringLiteral("kind"), errorKindName(error.kind)},
                    {QStringLiteral("path"), QDir::toNativeSeparators(path)}});
    return 1;
}

// Shared by the registration and by the usage message printed on bad arguments.
const char *favouritesUsage = "list|add|remove|clear|export --surname S --gender boy|girl [NAME] [--attributes]";

int favourites(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString op, surname, gender, name;
    bool attributes = false;
    // Options may come anywhere. The first bare word is the operation, the second the name, and a
    // third ends with exit 2. A trailing "--surname" with no value fails the first test and falls
    // through, so it can become the operation and is then rejected by the check on `ops`.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // The conditional picks which string the next argument is assigned to.
        if ((a == QLatin1String("--surname") || a == QLatin1String("--gender")) && i + 1 < args.size())
            (a == QLatin1String("--surname") ? surname : gender) = args.at(++i);
        else if (a == QLatin1String("--attributes"))
            attributes = true;
        else if (op.isEmpty())
            op = a;
        else if (name.isEmpty())
            name = a;
        else {
            err << "lumio-cli favourites: unexpected argument " << a << '\n';
            return 2;
        }
    }
    const QStringList ops = {QStringLiteral("list"), QStringLiteral("add"), QStringLiteral("remove"),
                             QStringLiteral("clear"), QStringLiteral("export")};
    // An empty surname skips surnameProblem and is rejected by the usage check below instead.
    surname = cleanNamePart(surname);
    if (!surname.isEmpty()) {
        if (const QString problem = surnameProblem(surname); !problem.isEmpty()) {
            err << "lumio-cli favourites: " << problem << '\n';
            return 2;
        }
    }
    // A name is required exactly for add and remove. "list ... 明" fails because a name is given,
    // and "add ...  " fails because a blank name trims to empty.
    const bool needsName = op == QLatin1String("add") || op == QLatin1String("remove");
    if (!ops.contains(op) || surname.isEmpty() || (gender != QLatin1String("boy") && gender != QLatin1String("girl")) ||
        needsName != !name.trimmed().isEmpty()) {
        err << "usage: lumio-cli favourites " << favouritesUsage << '\n';
        return 2;
    }
    const QString dataDirectory = chooseDataFolders().dataDirectory;
    // The file is chosen by surname and gender. The gender was checked above to be "boy" or
    // "girl", so a false flag means girl.
    FavouritesFile file(FavouritesFile::pathFor(dataDirectory, surname, gender == QLatin1String("boy")));
    const QString shownPath = QDir::toNativeSeparators(file.path());

    if (op == QLatin1String("list") || op == QLatin1String("export")) {
        const FavouritesContent content = file.read();
        // An unreadable file ends the list or export with exit 1 and the read error as JSON.
        if (!content.readable)
            return failure(out, content.error, file.path());
        if (op == QLatin1String("list")) {
            // Each name goes on its own line, and the summary follows as the last line.
            for (const QString &n : content.names)
                printJson(out, {{QStringLiteral("name"), n}});
            QList<std::pair<QString, QJsonValue>> summary{
                {QStringLiteral("count"), int(content.names.size())},
                {QStringLiteral("encoding"), favouritesEncodingName(content.encoding)},
                {QStringLiteral("path"), shownPath}};
            // Lines that are not names are told by number, never dropped unseen.
            if (content.damaged) {
                // Numbers of the lines that are not names, taken in the order the read gives them.
                QJsonArray lines;
                for (int n : content.damagedLines)
                    lines.append(n);
                summary.append({QStringLiteral("damagedLines"), lines});
            }
            printJson(out, summary);
            return 0;
        }
        // The fixed file name is appended straight to the data directory string, and the text is
        // written in GBK; `--attributes` is handed on to favouritesExportText.
        const QString target = dataDirectory + QStringLiteral("导出列表.txt");
        if (const Result<void> written = writeGbkFile(target, favouritesExportText(content.names, attributes));
            !written)
            return failure(out, written.error(), target);
        // "lines" is the number of names passed to the export text.
        printJson(out, {{QStringLiteral("op"), op},
                        {QStringLiteral("path"), QDir::toNativeSeparators(target)},
                        {QStringLiteral("lines"), int(content.names.size())}});
        return 0;
    }

    // The trimmed name is the one changed and the one printed.
    name = name.trimmed();
    // Only add, remove or clear can reach here, because list and export returned above.
    const Result<FavouritesChange> changed = op == QLatin1String("add")      ? file.add(name)
                                             : op == QLatin1String("remove") ? file.remove(name)
                                                                             : file.clear();
    if (!changed)
        return failure(out, changed.error(), file.path());
    const FavouritesChange &change = *changed;
    QList<std::pair<QString, QJsonValue>> fields{{QStringLiteral("op"), op}};
    // The name is reported only for the operations that took one.
    if (needsName)
        fields.append({QStringLiteral("name"), name});
    fields.append({QStringLiteral("changed"), change.changed});
    fields.append({QStringLiteral("count"), change.count});
    // The copy path is reported only when the change gives a non-empty one.
    if (!change.damagedCopy.isEmpty())
        fields.append({QStringLiteral("damagedCopy"), QDir::toNativeSeparators(change.damagedCopy)});
    printJson(out, fields);
    return 0;
}

// Prints a JSON line for each name on the requested page, then a paging line. With `--html` it
// also writes the page's rows as a GBK attribute table.
int attributes(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // The page is passed to attributePaging as given, and no range check is made here.
    int page = 1;
    QString html;
    QStringList texts;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // `--page` or `--html` as the last argument has no value, so it falls to the else branch
        // and becomes part of the text.
        if (a == QLatin1String("--page") && i + 1 < args.size()) {
            bool ok = false;
            page = args.at(++i).toInt(&ok);
            if (!ok) {
                err << "lumio-cli attributes: --page needs a number\n";
                return 2;
            }
        } else if (a == QLatin1String("--html") && i + 1 < args.size()) {
            html = args.at(++i);
        } else {
            // Every other word joins the names text, and the words are later joined with single
            // spaces.
            texts.append(a);
        }
    }
    if (texts.isEmpty()) {
        err << "usage: lumio-cli attributes [--page P] [--html FILE] <names text>\n";
        return 2;
    }
    // classicNamesOf takes the names out of the joined text, and attributePaging keeps those of
    // the requested page.
    const AttributePaging paging = attributePaging(classicNamesOf(texts.join(QLatin1Char(' '))), page);
    // One cache serves every row of the page.
    CharacterFactsCache cache;
    QList<NameAttributeRow> rows;
    for (const QString &name : paging.names) {
        const NameAttributeRow row = NameAttributeRow::of(name, cache);
        // The rows are kept for the HTML table as well as printed.
        rows.append(row);
        printJson(out, {{QStringLiteral("name"), row.name},
                        {QStringLiteral("pinyin"), row.pinyin},
                        {QStringLiteral("simplified"), row.simplified},
                        {QStringLiteral("simplifiedTotal"), row.simplifiedTotal},
                        {QStringLiteral("kangxi"), row.kangxi},
                        {QStringLiteral("kangxiTotal"), row.kangxiTotal},
                        {QStringLiteral("traditional"), row.traditional}});
    }
    // The paging line comes after all rows, so a reader can stop at the line with "page".
    printJson(out, {{QStringLiteral("page"), paging.page},
                    {QStringLiteral("pages"), paging.pages},
                    {QStringLiteral("prev"), paging.previousEnabled},
                    {QStringLiteral("next"), paging.nextEnabled},
                    {QStringLiteral("caption"), paging.caption}});
    // The table is written only when `--html` was given. A failed write exits 1 after the JSON
    // lines are already out.
    if (!html.isEmpty() && !writeFileAtomically(html, toGbk(nameAttributePage(rows, AttributeTableKind::Attributes)))) {
        err << "lumio-cli attributes: cannot write " << html << '\n';
        return 1;
    }
    return 0;
}

int charquery(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Exactly a kind word and one text argument are accepted.
    if (args.size() != 2 || (args.first() != QLatin1String("element") && args.first() != QLatin1String("kangxi"))) {
        err << "usage: lumio-cli charquery element|kangxi <text>\n";
        return 2;
    }
    const CharacterQueryResult r =
        characterQuery(args.at(1), args.first() == QLatin1String("element") ? CharacterQueryKind::Element
                                                                            : CharacterQueryKind::Kangxi);
    // A non-empty error takes the place of the result and gives exit 1.
    if (!r.error.isEmpty()) {
        printJson(out, {{QStringLiteral("error"), r.error}});
        return 1;
    }
    printJson(out, {{QStringLiteral("result"), r.result}});
    return 0;
}

// Each flag is initialised by registerCommand, which puts the command in the list during static
// initialisation.
const bool favouritesRegistered = cli::registerCommand({"favourites", favouritesUsage, favourites});
const bool attributesRegistered =
    cli::registerCommand({"attributes", "[--page P] [--html FILE] <names text>", attributes});
const bool charqueryRegistered = cli::registerCommand({"charquery", "element|kangxi <text>", charquery});

} // namespace
