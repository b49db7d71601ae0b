/*
 * Implements the "superfilter" command. It parses options and cleans the surname. It then gets the
 * element table and the name pool, either from a named server or from bundled content answered in
 * this process. It builds the grid and talent lists and runs the filter, streaming each found name
 * as a JSON line and ending with a tried/total/found summary line. Option errors go to the error
 * stream with status 2, and later failures are printed on stdout as a JSON error object with
 * status 1. Row JSON is assembled by hand for speed.
 */
#include "cli/CliCommand.h"
#include "filters/SuperFilter.h"
#include "namescience/Numerology.h"
#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <charconv>

namespace {

using namespace lumio;

// Tens of thousands of rows: a text without control characters or surrogates is quoted by hand, as QJsonDocument
// would write it (only '"' and '\\' escaped); any other goes through QJsonDocument.
void appendJsonString(QString &out, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.isSurrogate()) {
            const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
            out += QString::fromUtf8(array.mid(1, array.size() - 2));
            return;
        }
    }
    out += QLatin1Char('"');
    // Only the quote and the backslash are escaped here; for example a"b is written as "a\"b".
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
}

QString jsonString(const QString &text)
{
    QString out;
    appendJsonString(out, text);
    return out;
}

// Decimal digits without the stream's locale machinery.
void appendNumber(QString &out, qint64 v)
{
    // 24 chars are enough for any qint64: at most 19 digits plus a sign.
    char digits[24];
    const auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), v);
    // The buffer always fits the value, so the error code is not checked.
    Q_UNUSED(ec);
    out += QLatin1StringView(digits, end - digits);
}

int fail(QTextStream &out, const QString &message)
{
    // The error goes to the output stream, so a reader of stdout gets it as one JSON line in the
    // same format as the rows.
    out << "{\"error\":" << jsonString(message) << "}\n";
    return 1;
}

int superfilter(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString surname, gender, server;
    SuperFilterElementConditions conditions;
    // The four grid options start from the same default text; talents have their own default.
    QString person = superFilterGridDefault(), earth = person, outer = person, total = person;
    QString talents = superFilterTalentsDefault();
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Every option takes a value, so a trailing option name without a value is rejected before
        // it is even recognised.
        if (i + 1 >= args.size()) {
            err << "missing value after " << a << '\n';
            return 2;
        }
        const QString &v = args.at(++i);
        if (a == QLatin1String("--surname"))
            surname = v;
        else if (a == QLatin1String("--gender"))
            gender = v;
        else if (a == QLatin1String("--server"))
            server = v;
        else if (a == QLatin1String("--second"))
            conditions.secondOn = true, conditions.second = v;
        else if (a == QLatin1String("--third"))
            conditions.thirdOn = true, conditions.third = v;
        else if (a == QLatin1String("--must"))
            conditions.mustOn = true, conditions.must = v;
        else if (a == QLatin1String("--must-not"))
            conditions.mustNotOn = true, conditions.mustNot = v;
        else if (a == QLatin1String("--person"))
            person = v;
        else if (a == QLatin1String("--earth"))
            earth = v;
        else if (a == QLatin1String("--outer"))
            outer = v;
        else if (a == QLatin1String("--total"))
            total = v;
        else if (a == QLatin1String("--talents"))
            talents = v;
        else {
            err << "unknown option " << a << '\n';
            return 2;
        }
    }
    // Gender is checked after parsing, so an omitted --gender gets this message too.
    if (gender != QLatin1String("boy") && gender != QLatin1String("girl")) {
        err << "--gender boy|girl is required\n";
        return 2;
    }
    const Result<QString> cleanedSurname = cleanSuperFilterSurname(surname);
    if (!cleanedSurname)
        return fail(out, errorText(cleanedSurname.error()));
    const QString cleaned = *cleanedSurname;

    // Like the app: the bundled content unless a server is named, answered in this process.
    QString base = server;
    // Trailing slashes are removed before request paths are appended to the base.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty()) {
        // Both pages are stored files: a handler without the endpoints.
        const auto handler = std::make_shared<const ContentHandler>(bundledContentDirectory());
        // A missing bundled content root is reported with the same message as a download failure.
        if (!handler->hasRoot())
            return fail(out, QStringLiteral("网络故障,请检查防火墙设置"));
        base = cli::inProcessContentAddress();
        // The handler is registered for this address so that getPage calls on it are answered
        // within this process.
        OnlineQuery::answerInProcess(base, handler);
    }
    // Each page the downloads object asks for is fetched with getPage at base + path.
    SuperFilterDownloads downloads([base](const QString &path) { return OnlineQuery::getPage(base + path); });

    SuperFilterRun run;
    run.surname = cleaned;
    run.conditions = conditions;
    run.elements = downloads.elementTable();
    // A null element table means the download failed.
    if (!run.elements)
        return fail(out, QStringLiteral("网络故障,请检查防火墙设置"));
    // The pool is filtered for boys when gender is "boy" and for girls otherwise; an empty pool is
    // treated as a download failure.
    run.pool = superFilterPool(downloads.poolPage(), gender == QLatin1String("boy"));
    if (run.pool.isEmpty())
        return fail(out, QStringLiteral("网络故障,请检查防火墙设置"));
    run.lists = std::make_shared<SuperFilterListSlot>(SuperFilterLists::build(person, earth, outer, total, talents));

    const QString surnameElems = surnameElements(cleaned, run.elements.get());
    const QList<quint8> poolElems = poolElementIndices(run.pool, run.elements.get());
    qint64 n = 0;
    // The rows gathered into one text and handed to the stream in large pieces: a stream operator per field cost
    // more than the filter itself.
    QString rows;
    // Rows are flushed after about 8192 UTF-16 units; the extra 512 reserved lets the row that
    // crosses the threshold usually fit without reallocating.
    constexpr qsizetype kFlushUnits = 1 << 13;
    rows.reserve(kFlushUnits + 512);
    SuperFilterSink sink;
    // The sink captures n and rows by reference; n is a 1-based running count written as the "n"
    // field.
    sink.row = [&](const SuperFilterRow &row) {
        const SuperFilterRowTexts t = superFilterRowTexts(row, cleaned, run.pool, surnameElems, poolElems);
        rows += QLatin1StringView("{\"n\":");
        appendNumber(rows, ++n);
        rows += QLatin1StringView(",\"name\":");
        appendJsonString(rows, t.name);
        rows += QLatin1StringView(",\"elements\":");
        appendJsonString(rows, t.elements);
        rows += QLatin1StringView(",\"grids\":[");
        // The grid numbers are written as a comma-separated JSON array.
        for (size_t g = 0; g < row.grids.size(); ++g) {
            if (g)
                rows += QLatin1Char(',');
            appendNumber(rows, row.grids[g]);
        }
        rows += QLatin1StringView("],\"talents\":");
        appendJsonString(rows, t.talents);
        rows += QLatin1StringView("}\n");
        if (rows.size() >= kFlushUnits) {
            out << rows;
            rows.resize(0); // keeps the capacity
        }
    };
    RunControl control;
    const SuperFilterResult result = runSuperFilter(run, sink, control);
    // Rows left below the threshold are written out before the summary, so the summary line is
    // always last.
    out << rows;
    out << "{\"tried\":" << result.tried << ",\"total\":" << result.total << ",\"found\":" << result.found << "}\n";
    return 0;
}

const bool registered = lumio::cli::registerCommand(
    {"superfilter",
     "--surname S --gender boy|girl [--server URL] [--second 金木] [--third 水] [--must 金] [--must-not 火] "
     "[--person T] [--earth T] [--outer T] [--total T] [--talents T]",
     superfilter});

} // namespace
