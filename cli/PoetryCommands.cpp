/*
 * Registers the poetry commands of lumio-cli: listing poets and their poems, searching the corpus,
 * showing a poem's character grid, generating names from a poem's characters, and keeping a
 * per-surname list of picked names. Each handler copies its arguments, strips options and flags
 * with takeOption and takeFlag, and validates what remains before asking for the corpus. Poem
 * grids all come from gridOf, so every command judges enabled and ticked cells the same way.
 * Results go out as one JSON line each; bad input mostly returns 2, failures 1 and success 0.
 */
#include "base/DataFolders.h"
#include "base/GbkText.h"
#include "cli/CliCommand.h"
#include "generation/FavouritesFile.h"
#include "namescience/CharacterData.h"
#include "online/EmbeddedContentServer.h"
#include "poetry/PoemNaming.h"
#include "poetry/PoemPickDatabase.h"
#include "poetry/PoetryCorpus.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

using namespace lumio;
using lumio::cli::jsonText;
using lumio::cli::printJson;

std::shared_ptr<const PoetryCorpus> corpus(QTextStream &err)
{
    // The corpus is requested from the bundled content directory. A null result is reported here,
    // so callers only need to return 1.
    auto c = contentPoetryCorpus(bundledContentDirectory());
    if (!c)
        err << "lumio-cli: the poetry corpus (content/poetry/poems.txt.zst) was not found\n";
    return c;
}

// The grid of a poem as the window builds it from the server's page.
PoemGrid gridOf(const Poem &poem)
{
    return buildPoemGrid(poemPageBody(poemPageHtml(poem)));
}

// Removes the option and its value from args and returns the value. An option given last without a
// value is removed as well and sets *missingValue. That flag is only ever set, never cleared, so
// several calls can share one missing flag. Only the first occurrence is taken; a repeated option
// stays in args and usually fails the caller's argument count.
QString takeOption(QStringList &args, const QString &name, bool *present = nullptr, bool *missingValue = nullptr)
{
    const qsizetype i = args.indexOf(name);
    if (present)
        *present = i >= 0;
    if (i < 0)
        return {};
    if (i + 1 >= args.size()) {
        if (missingValue)
            *missingValue = true;
        args.removeAt(i);
        return {};
    }
    const QString v = args.at(i + 1);
    args.remove(i, 2);
    return v;
}

bool takeFlag(QStringList &args, const QString &name)
{
    // Every occurrence is removed, so a repeated flag counts once and leaves no stray arguments.
    return args.removeAll(name) > 0;
}

int parseId(const QString &text)
{
    bool ok = false;
    const int id = text.toInt(&ok);
    // 0 doubles as the failure value, so callers reject ids below 1.
    return ok ? id : 0;
}

QString cleanSurname(const QString &text)
{
    return QString(text).remove(QLatin1Char(' ')).remove(QChar(0x3000));
}

const bool poetsRegistered = cli::registerCommand({
    "poets",
    "[text]",
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() > 1) {
            err << "usage: lumio-cli poets [text]\n";
            return 2;
        }
        // A missing argument gives an empty string, which every poet name contains, so all carried
        // poets are listed.
        const QString text = args.value(0);
        int n = 0;
        for (const QString &poet : carriedPoetList()) {
            if (poet.contains(text))
                printJson(out, {{QStringLiteral("n"), ++n}, {QStringLiteral("poet"), poet}});
        }
        return 0;
    },
});

const bool poetPoemsRegistered = cli::registerCommand({
    "poet-poems",
    "<poet>",
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 1 || args.first().trimmed().isEmpty()) {
            err << "usage: lumio-cli poet-poems <poet>\n";
            return 2;
        }
        const auto c = corpus(err);
        if (!c)
            return 1;
        int n = 0;
        for (const QString &line : c->titleList(args.first().trimmed())) {
            // Each title-list entry ends in a slash and the poem id, and the text after the last
            // slash is parsed as that id.
            const auto p = c->poem(line.mid(line.lastIndexOf(QLatin1Char('/')) + 1).toInt());
            printJson(out, {{QStringLiteral("n"), ++n},
                            {QStringLiteral("id"), p->id},
                            {QStringLiteral("poet"), p->poet},
                            {QStringLiteral("title"), p->title},
                            {QStringLiteral("dynasty"), p->dynasty},
                            {QStringLiteral("famous"), p->famous}});
        }
        return 0;
    },
});

const bool poemSearchRegistered = cli::registerCommand({
    "poem-search",
    "[--pair] [--limit N] <text>...",
    [](const QStringList &argsIn, QTextStream &out, QTextStream &err) {
        QStringList args = argsIn;
        const bool pair = takeFlag(args, QStringLiteral("--pair"));
        bool hasLimit = false, missing = false;
        const QString limitText = takeOption(args, QStringLiteral("--limit"), &hasLimit, &missing);
        bool ok = true;
        // Without --limit, at most 50 hits are requested. --limit 0 passes the check below and is
        // forwarded as given.
        const int limit = hasLimit ? limitText.toInt(&ok) : 50;
        if (args.isEmpty() || missing || !ok || limit < 0) {
            err << "usage: lumio-cli poem-search [--pair] [--limit N] <text>...\n";
            return 2;
        }
        // Every query is checked before the corpus is loaded, so one bad query stops output for
        // all of them.
        for (const QString &q : args) {
            // Length is counted in code points, so a character outside the basic plane counts
            // once. --pair requires exactly 2.
            const qsizetype n = q.toUcs4().size();
            if (!isHanText(q) || n > 10 || (pair && n != 2)) {
                err << "lumio-cli poem-search: "
                    << (pair ? "--pair needs two Chinese characters: " : "one to ten Chinese characters expected: ")
                    << q << '\n';
                return 2;
            }
        }
        const auto c = corpus(err);
        if (!c)
            return 1;
        for (const QString &q : args) {
            const PoemSearchResult r = c->search(q, pair, limit);
            for (const PoemHit &h : r.hits) {
                const auto p = c->poem(h.id);
                printJson(out, {{QStringLiteral("query"), q},
                                {QStringLiteral("id"), p->id},
                                {QStringLiteral("poet"), p->poet},
                                {QStringLiteral("title"), p->title},
                                {QStringLiteral("dynasty"), p->dynasty},
                                {QStringLiteral("collection"), p->collection},
                                {QStringLiteral("ref"), p->ref},
                                {QStringLiteral("famous"), p->famous},
                                {QStringLiteral("line"), h.line}});
            }
            // After each query's hits, one summary line gives the poem and line totals for that
            // query and the number of hits actually printed.
            printJson(out, {{QStringLiteral("query"), q},
                            {QStringLiteral("poems"), r.poems},
                            {QStringLiteral("lines"), r.lines},
                            {QStringLiteral("shown"), int(r.hits.size())}});
        }
        return 0;
    },
});

const bool poemRegistered = cli::registerCommand({
    "poem",
    "<id>",
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 1 || parseId(args.first()) <= 0) {
            err << "usage: lumio-cli poem <id>\n";
            return 2;
        }
        const auto c = corpus(err);
        if (!c)
            return 1;
        const auto p = c->poem(parseId(args.first()));
        if (!p) {
            err << "lumio-cli poem: no poem " << args.first() << '\n';
            return 2;
        }
        const PoemGrid grid = gridOf(*p);
        // One empty string is created per grid row, and each cell's character is appended to the
        // row its index names, rebuilding every row as text.
        QStringList rows(grid.rows);
        QString blocked;
        for (const PoemGridCell &cell : grid.cells) {
            rows[cell.row] += cell.character;
            // blocked lists each disabled character once, in order of first appearance.
            if (!cell.enabled && !blocked.contains(cell.character))
                blocked += cell.character;
        }
        printJson(out, {{QStringLiteral("id"), p->id},
                        {QStringLiteral("poet"), p->poet},
                        {QStringLiteral("title"), p->title},
                        {QStringLiteral("dynasty"), p->dynasty},
                        {QStringLiteral("collection"), p->collection},
                        {QStringLiteral("ref"), p->ref},
                        {QStringLiteral("source"), poemSourceTitle(*p)},
                        {QStringLiteral("text"), QJsonArray::fromStringList(p->lines)},
                        {QStringLiteral("grid"), QJsonArray::fromStringList(rows)},
                        {QStringLiteral("ticked"), tickedCharacters(grid.cells).join(QString())},
                        {QStringLiteral("blocked"), blocked}});
        return 0;
    },
});

const bool poemNamesRegistered = cli::registerCommand({
    "poem-names",
    "<id> --surname S [--chars TEXT] [--same-line]",
    [](const QStringList &argsIn, QTextStream &out, QTextStream &err) {
        QStringList args = argsIn;
        bool missing = false, hasChars = false;
        // --surname and --chars share one missing flag. An absent --surname leaves surname empty
        // for the checks below.
        const QString surname = cleanSurname(takeOption(args, QStringLiteral("--surname"), nullptr, &missing));
        const QString chars = takeOption(args, QStringLiteral("--chars"), &hasChars, &missing);
        const bool sameLine = takeFlag(args, QStringLiteral("--same-line"));
        const qsizetype surnameLength = surname.toUcs4().size();
        // The surname may have at most two characters, counted as code points, e.g. 欧阳.
        if (missing || args.size() != 1 || parseId(args.first()) <= 0 || !isHanText(surname) || surnameLength > 2) {
            err << "usage: lumio-cli poem-names <id> --surname S [--chars TEXT] [--same-line]\n";
            return 2;
        }
        const auto c = corpus(err);
        if (!c)
            return 1;
        const auto p = c->poem(parseId(args.first()));
        if (!p) {
            err << "lumio-cli poem-names: no poem " << args.first() << '\n';
            return 2;
        }
        PoemGrid grid = gridOf(*p);
        if (hasChars) {
            // The window only lets a user tick characters of the poem's grid; the command refuses what it could
            // not tick, rather than quietly dropping it.
            QStringList notHan, notInPoem, notScorable;
            // Each requested character lands in the first bucket that applies: not Han, absent
            // from the grid, or present but disabled. Only the first grid cell with that character
            // decides.
            for (const char32_t c : chars.toUcs4()) {
                const QString ch = QString::fromUcs4(&c, 1);
                if (!isHanCharacter(c)) {
                    notHan << ch;
                    continue;
                }
                const auto cell = std::find_if(grid.cells.cbegin(), grid.cells.cend(),
                                               [&](const PoemGridCell &g) { return g.character == ch; });
                if (cell == grid.cells.cend())
                    notInPoem << ch;
                else if (!cell->enabled)
                    notScorable << ch;
            }
            // All problems are reported together on one line, and an empty --chars is refused as
            // well.
            if (chars.isEmpty() || !notHan.isEmpty() || !notInPoem.isEmpty() || !notScorable.isEmpty()) {
                err << "lumio-cli poem-names: ";
                if (chars.isEmpty())
                    err << "请给出诗中允许用于取名的字 (--chars)";
                if (!notHan.isEmpty())
                    err << "不是汉字: " << notHan.join(QStringLiteral(" ")) << "  ";
                if (!notInPoem.isEmpty())
                    err << "这首诗里没有: " << notInPoem.join(QString()) << "  ";
                if (!notScorable.isEmpty())
                    err << "没有康熙笔画数据，无法评分: " << notScorable.join(QString());
                err << '\n';
                return 2;
            }
            // Ticks are replaced, not added: a cell is ticked exactly when it is enabled and its
            // character is in --chars. Without --chars the grid's own ticks are used.
            for (PoemGridCell &cell : grid.cells)
                cell.ticked = cell.enabled && chars.contains(cell.character);
        }
        const QStringList ticked = tickedCharacters(grid.cells);
        const QList<PoemNameRow> rows = generatePoemNames(surname, ticked, grid.cleanedText, sameLine);
        const QString source = poemSourceTitle(*p);
        for (const PoemNameRow &r : rows) {
            printJson(out, {{QStringLiteral("n"), r.number},
                            {QStringLiteral("name"), r.name},
                            {QStringLiteral("elements"), r.elements},
                            {QStringLiteral("grids"), r.grids},
                            {QStringLiteral("talents"), r.talents},
                            {QStringLiteral("score"), r.score},
                            {QStringLiteral("excerpt"), poemExcerpt(grid.cleanedText, r.name.right(2))},
                            {QStringLiteral("id"), p->id},
                            {QStringLiteral("poet"), p->poet},
                            {QStringLiteral("title"), p->title},
                            {QStringLiteral("dynasty"), p->dynasty},
                            {QStringLiteral("source"), source}});
        }
        // pairs is the ticked count squared, e.g. 4 ticked characters give 16. names is the number
        // of rows printed above.
        printJson(out, {{QStringLiteral("ticked"), ticked.join(QString())},
                        {QStringLiteral("pairs"), int(ticked.size() * ticked.size())},
                        {QStringLiteral("names"), int(rows.size())}});
        return 0;
    },
});

void printPickRows(QTextStream &out, const QList<PoemPickRow> &rows)
{
    for (const PoemPickRow &r : rows) {
        printJson(out, {{QStringLiteral("label"), r.label},
                        {QStringLiteral("name"), r.name},
                        {QStringLiteral("score"), r.score},
                        {QStringLiteral("source"), r.source},
                        {QStringLiteral("excerpt"), r.excerpt},
                        {QStringLiteral("id"), r.id}});
    }
}

const bool poemPickRegistered = cli::registerCommand({
    "poem-pick",
    "list|add|delete|clear|page|export --surname S [--gender boy|girl] [--name FULL --id POEM] [ROWID]",
    [](const QStringList &argsIn, QTextStream &out, QTextStream &err) {
        QStringList args = argsIn;
        // Every failed check in this command returns through usage, which prints both usage lines
        // and gives exit status 2.
        const auto usage = [&err] {
            err << "usage: lumio-cli poem-pick list|add|delete|clear|page|export --surname S [--gender boy|girl]\n"
                   "       add --name FULL --id POEM; delete ROWID; page ROWID\n";
            return 2;
        };
        bool missing = false, hasGender = false;
        const QString surname = cleanSurname(takeOption(args, QStringLiteral("--surname"), nullptr, &missing));
        const QString gender = takeOption(args, QStringLiteral("--gender"), &hasGender, &missing);
        const QString name = cleanSurname(takeOption(args, QStringLiteral("--name"), nullptr, &missing));
        const QString poemId = takeOption(args, QStringLiteral("--id"), nullptr, &missing);
        // All options are taken before the action word, so they may come before or after it. What
        // remains is the action followed by any ROWID.
        if (missing || args.isEmpty() || !isHanText(surname) || surname.toUcs4().size() > 2 ||
            (hasGender && gender != QLatin1String("boy") && gender != QLatin1String("girl")))
            return usage();
        const QString action = args.takeFirst();
        // Without --gender, the favourites file for boys is used.
        const bool boy = gender != QLatin1String("girl");
        const QString directory = dataDirectory();
        // The database is opened through openDb only by actions that have passed their argument
        // checks.
        PoemPickDatabase db(directory + PoemPickDatabase::fileName());
        const auto openDb = [&] {
            const Result<void> opened = db.open();
            if (opened)
                return true;
            err << "lumio-cli poem-pick: cannot open " << db.path() << ": " << errorText(opened.error()) << '\n';
            return false;
        };
        // The favourites file is chosen by surname and gender. add and delete keep it in step with
        // the database.
        FavouritesFile favourites(FavouritesFile::pathFor(directory, surname, boy));

        if (action == QLatin1String("list") && args.isEmpty()) {
            if (!openDb())
                return 1;
            bool ok = false;
            printPickRows(out, db.load(surname, &ok));
            // Rows are printed even when load reports failure; ok decides only the exit status.
            return ok ? 0 : 1;
        }
        if (action == QLatin1String("add") && args.isEmpty()) {
            // The full name must be the surname plus exactly two more characters, counted in code
            // points, e.g. 李 followed by two given characters.
            if (name.isEmpty() || parseId(poemId) <= 0 || !name.startsWith(surname) ||
                name.toUcs4().size() != surname.toUcs4().size() + 2 || !isHanText(name))
                return usage();
            const auto c = corpus(err);
            if (!c)
                return 1;
            const auto p = c->poem(parseId(poemId));
            if (!p) {
                err << "lumio-cli poem-pick: no poem " << poemId << '\n';
                return 2;
            }
            const PoemGrid grid = gridOf(*p);
            // The given characters are the name's characters after as many as the surname has.
            const QStringList given = textCharacters(name).mid(textCharacters(surname).size());
            for (const QString &g : given) {
                if (!std::any_of(grid.cells.begin(), grid.cells.end(),
                                 [&g](const PoemGridCell &cell) { return cell.character == g && cell.enabled; })) {
                    err << "lumio-cli poem-pick: " << g << " is not a character of the poem's grid\n";
                    return 2;
                }
            }
            // The score comes from the generated row whose name matches. If none matches, it stays
            // 0 and the pick is stored with score 0.
            int score = 0;
            for (const PoemNameRow &r : generatePoemNames(surname, given)) {
                if (r.name == name)
                    score = r.score;
            }
            if (!openDb())
                return 1;
            const PoemPickAdd r =
                db.add(surname, name, QString::number(score), poemSourceTitle(*p), grid.cleanedText, &favourites);
            printJson(out, {{QStringLiteral("added"), r.added}, {QStringLiteral("message"), r.message}});
            return 0;
        }
        if ((action == QLatin1String("delete") || action == QLatin1String("page")) && args.size() == 1 &&
            parseId(args.first()) > 0) {
            const int id = parseId(args.first());
            if (!openDb())
                return 1;
            QString full, source, text;
            if (!db.row(id, &full, &source, &text)) {
                err << "lumio-cli poem-pick: no row " << id << '\n';
                return 1;
            }
            if (action == QLatin1String("page")) {
                // The source page is written GBK-encoded to shici.htm in the data directory, and
                // its path is printed.
                const QString file = directory + QStringLiteral("shici.htm");
                if (!writeGbkFile(file, poemPickSourcePage(full, source, text))) {
                    err << "lumio-cli poem-pick: cannot write " << file << '\n';
                    return 1;
                }
                printJson(out, {{QStringLiteral("file"), file}});
                return 0;
            }
            // The name leaves the favourites file before the database row. If the favourites
            // removal fails, the database row stays.
            if (const Result<FavouritesChange> removed = favourites.remove(full); !removed) {
                err << "lumio-cli poem-pick: delete failed: " << errorText(removed.error()) << '\n';
                return 1;
            }
            if (const Result<void> removed = db.remove(id); !removed) {
                err << "lumio-cli poem-pick: delete failed: " << errorText(removed.error()) << '\n';
                return 1;
            }
            printJson(out, {{QStringLiteral("deleted"), id}, {QStringLiteral("name"), full}});
            return 0;
        }
        if (action == QLatin1String("clear") && args.isEmpty()) {
            if (!openDb())
                return 1;
            // Only the rows of this surname are cleared. The favourites file is left as it is.
            if (const Result<void> cleared = db.clear(surname); !cleared) {
                err << "lumio-cli poem-pick: clear failed: " << errorText(cleared.error()) << '\n';
                return 1;
            }
            printJson(out, {{QStringLiteral("cleared"), true}});
            return 0;
        }
        if (action == QLatin1String("export") && args.isEmpty()) {
            if (!openDb())
                return 1;
            // The export goes to temp.txt under chooseDataRoot(), not the data directory used for
            // the database.
            const QString file = chooseDataRoot() + QStringLiteral("temp.txt");
            if (!writeGbkFile(file, poemPickExportText(db.load(surname), true))) {
                err << "lumio-cli poem-pick: cannot write " << file << '\n';
                return 1;
            }
            printJson(out, {{QStringLiteral("file"), file}});
            return 0;
        }
        // Unknown actions, and known actions with the wrong argument count, fall through to usage.
        return usage();
    },
});

} // namespace
