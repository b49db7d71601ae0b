#include "cli/CliCommand.h"
#include "filters/SuperFilter.h"
#include "namescience/Numerology.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using namespace lumio;

// Tens of thousands of rows: a text without control characters or surrogates is quoted by hand, as QJsonDocument
// would write it (only '"' and '\\' escaped); any other goes through QJsonDocument.
QString jsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.isSurrogate()) {
            const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
            return QString::fromUtf8(array.mid(1, array.size() - 2));
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

int fail(QTextStream &out, const QString &message)
{
    out << "{\"error\":" << jsonString(message) << "}\n";
    return 1;
}

int superfilter(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString surname, gender, server;
    SuperFilterElementConditions conditions;
    QString person = superFilterGridDefault(), earth = person, outer = person, total = person;
    QString talents = superFilterTalentsDefault();
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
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
    if (gender != QLatin1String("boy") && gender != QLatin1String("girl")) {
        err << "--gender boy|girl is required\n";
        return 2;
    }
    QString problem;
    const QString cleaned = cleanSuperFilterSurname(surname, &problem);
    if (!problem.isEmpty())
        return fail(out, problem);

    // Like the app: the bundled content served in-process unless a server is named.
    EmbeddedContentServer embedded;
    QString base = server;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty()) {
        if (!embedded.start(bundledContentDirectory()))
            return fail(out, QStringLiteral("网络故障,请检查防火墙设置"));
        base = embedded.baseUrl();
    }
    SuperFilterDownloads downloads([base](const QString &path) { return OnlineQuery::getPage(base + path); });

    SuperFilterRun run;
    run.surname = cleaned;
    run.conditions = conditions;
    run.elements = downloads.elementTable();
    if (!run.elements)
        return fail(out, QStringLiteral("网络故障,请检查防火墙设置"));
    run.pool = superFilterPool(downloads.poolPage(), gender == QLatin1String("boy"));
    if (run.pool.isEmpty())
        return fail(out, QStringLiteral("网络故障,请检查防火墙设置"));
    run.lists = std::make_shared<SuperFilterListSlot>(SuperFilterLists::build(person, earth, outer, total, talents));

    const QString surnameElems = surnameElements(cleaned, run.elements.get());
    const QList<quint8> poolElems = poolElementIndices(run.pool, run.elements.get());
    qint64 n = 0;
    SuperFilterSink sink;
    sink.row = [&](const SuperFilterRow &row) {
        const SuperFilterRowTexts t = superFilterRowTexts(row, cleaned, run.pool, surnameElems, poolElems);
        out << "{\"n\":" << ++n << ",\"name\":" << jsonString(t.name) << ",\"elements\":" << jsonString(t.elements)
            << ",\"grids\":[" << row.grids[0] << ',' << row.grids[1] << ',' << row.grids[2] << ',' << row.grids[3]
            << ',' << row.grids[4] << "],\"talents\":" << jsonString(t.talents) << "}\n";
    };
    RunControl control;
    const SuperFilterResult result = runSuperFilter(run, sink, control);
    out << "{\"tried\":" << result.tried << ",\"total\":" << result.total << ",\"found\":" << result.found << "}\n";
    return 0;
}

const bool registered = lumio::cli::registerCommand(
    {"superfilter",
     "--surname S --gender boy|girl [--server URL] [--second 金木] [--third 水] [--must 金] [--must-not 火] "
     "[--person T] [--earth T] [--outer T] [--total T] [--talents T]",
     superfilter});

} // namespace
