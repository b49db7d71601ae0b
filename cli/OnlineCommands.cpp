// lumio-cli online, constellation and dict: the online tools' client path against a content server.
#include "base/ServerAddresses.h"
#include "calendar/CalendarService.h"
#include "cli/CliCommand.h"
#include "online/ContentHandler.h"
#include "online/EmbeddedContentServer.h"
#include "online/OnlineQuery.h"
#include "online/OnlineTools.h"
#include "scoring/ScoringIndex.h"
#include "tools/ToolAnswers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

using namespace lumio;

// The compact form keeps each JSON object on one output line.
QString json(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Refusals and connection failures are printed as a JSON object on standard output, not standard
// error, with exit status 1. A caller parsing out therefore sees errors in the same format as
// answers.
int fail(QTextStream &out, const QString &error)
{
    out << json({{QStringLiteral("error"), error}}) << '\n';
    return 1;
}

std::optional<int> number(const QString &text, int low, int high)
{
    // The pattern accepts one to four digits with no sign or spaces, so toInt cannot overflow. The
    // inclusive range check then decides: "007" gives 7, and 13 fails for the range 1 to 12.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int v = text.toInt();
    return v >= low && v <= high ? std::optional(v) : std::nullopt;
}

// What one tool sends and how its answer becomes the caption and the message.
struct ToolRun
{
    // The requests are sent in this order, and their answers reach message in the same order.
    QList<OnlineRequest> requests;
    QString caption;
    // Returns nullopt when the answers hold no usable text, which online() reports as a connection
    // failure.
    std::function<std::optional<QString>(const QList<QByteArray> &answers)> message;
    QString error; // refused before any request
};

// Matches the tool name and argument count first, then validates the values. A result with
// requests is a run to send. A result with only error set is input that was understood but
// refused. nullopt with usage filled means no tool and count matched, and nullopt with usage
// untouched means a tool matched but its values were invalid.
std::optional<ToolRun> toolRun(const QStringList &args, QString *usage)
{
    const QString tool = args.value(0);
    ToolRun run;
    if (tool == QStringLiteral("phone") && args.size() == 2) {
        const auto w = phoneLuckNumber(args[1]);
        if (!w) {
            run.error = invalidPhoneText();
            return run;
        }
        run.requests << phoneRequest(*w);
        run.caption = args[1].trimmed() + QStringLiteral("查询结果");
        run.message = [](const QList<QByteArray> &a) -> std::optional<QString> {
            const QString text = phoneAnswerText(a.value(0));
            return text.isEmpty() ? std::nullopt : std::optional(text);
        };
        return run;
    }
    if (tool == QStringLiteral("omen") && (args.size() == 3 || args.size() == 4)) {
        static const QStringList kinds{QStringLiteral("face"), QStringLiteral("heart"), QStringLiteral("eye"),
                                       QStringLiteral("ear")};
        const qsizetype kind = kinds.indexOf(args[1]);
        const auto period = number(args[2], 1, 12);
        // The index is clamped to zero before the cast, so an unknown kind still gives an Omen
        // that omenHasSide can be asked about. The kind < 0 test below then rejects it.
        const Omen omen = Omen(std::max<qsizetype>(kind, 0));
        const QString side = args.value(3);
        // Omens with a side need 左 or 右 as the fourth argument, and omens without one refuse a
        // fourth argument.
        if (kind < 0 || !period ||
            (omenHasSide(omen) && side != QStringLiteral("左") && side != QStringLiteral("右")) ||
            (!omenHasSide(omen) && args.size() == 4))
            return std::nullopt;
        run.requests << omenRequest(omen, *period, side);
        run.caption = QStringLiteral("预测结果");
        run.message = [](const QList<QByteArray> &a) -> std::optional<QString> {
            const QString text = omenAnswerText(a.value(0));
            return text.isEmpty() ? std::nullopt : std::optional(text);
        };
        return run;
    }
    if (tool == QStringLiteral("gender") && args.size() == 5) {
        if (!number(args[3], 1, 99) || !number(args[4], 1, 12) || args[1].isEmpty() || args[2].isEmpty())
            return std::nullopt;
        run.requests << genderRequest(args[1], args[2], args[3], args[4]);
        run.caption = QStringLiteral("查询结果");
        run.message = [](const QList<QByteArray> &a) -> std::optional<QString> {
            const QString text = genderMessage(a.value(0));
            return text.isEmpty() ? std::nullopt : std::optional(text);
        };
        return run;
    }
    if (tool == QStringLiteral("horoscope") && args.size() == 4) {
        const auto month = number(args[1], 1, 12);
        const auto day = number(args[2], 1, 31);
        const auto kind = number(args[3], 1, 4);
        if (!month || !day || !kind)
            return std::nullopt;
        const int n = CalendarService::constellationNumber(*month, *day);
        // A zero constellation number means the month has no such day, e.g. 2 30. This is a
        // refusal, not a usage error.
        if (n == 0) {
            run.error = missingDateText();
            return run;
        }
        run.requests << OnlineRequest{"GET", OnlineServer::Content, horoscopePath(n, *kind), {}};
        run.caption = horoscopeKindName(*kind);
        run.message = [](const QList<QByteArray> &a) -> std::optional<QString> {
            const QString text = OnlineQuery::responseText(a.value(0));
            return text.isEmpty() ? std::nullopt : std::optional(text);
        };
        return run;
    }
    if (tool == QStringLiteral("analysis") && args.size() == 8) {
        static const QStringList kinds{QStringLiteral("person"), QStringLiteral("career"), QStringLiteral("other")};
        const qsizetype kind = kinds.indexOf(args[1]);
        if (kind < 0 || (args[4] != QStringLiteral("男") && args[4] != QStringLiteral("女")) ||
            !number(args[5], 1, 9999) || !number(args[6], 1, 12) || !number(args[7], 1, 31))
            return std::nullopt;
        const Analysis analysis = Analysis(kind);
        const QString form = personForm(args[2], args[3], args[4], args[5], args[6], args[7]);
        // One POST is queued per analysis path, all carrying the same form. The message lambda
        // then combines every answer into one page.
        for (const QString &path : analysisPaths(analysis))
            run.requests << OnlineRequest{"POST", OnlineServer::Analysis, path, form};
        run.caption = analysisCaption(analysis, args[2], args[3]);
        run.message = [analysis](const QList<QByteArray> &a) { return analysisPage(analysis, a); };
        return run;
    }
    *usage = QStringLiteral("usage: lumio-cli online phone N | omen face|heart|eye|ear PERIOD [左|右] | "
                            "gender 姓 名 AGE MONTH | horoscope M D K | analysis person|career|other 姓 名 男|女 Y M D "
                            "[--server URL]\n");
    return std::nullopt;
}

int online(const QStringList &given, QTextStream &out, QTextStream &err)
{
    QStringList args = given;
    QString server;
    // --server and its value are removed before toolRun, so the tools' argument counts never
    // include them. The option may appear anywhere among the arguments.
    const qsizetype at = args.indexOf(QStringLiteral("--server"));
    if (at >= 0) {
        if (at + 1 >= args.size()) {
            err << "lumio-cli online: --server needs a URL\n";
            return 2;
        }
        server = normalizedServerAddress(args[at + 1]);
        args.remove(at, 2);
    }
    QString usage;
    const auto run = toolRun(args, &usage);
    if (!run) {
        // An empty usage here means a known tool received invalid values.
        err << (usage.isEmpty() ? QStringLiteral("lumio-cli online: bad arguments\n") : usage);
        return 2;
    }
    if (!run->error.isEmpty())
        return fail(out, run->error);

    if (server.isEmpty()) {
        // The bundled content answers in this process: one request is not worth a server and an HTTP client, nor
        // the other features' endpoints.
        const auto handler = std::make_shared<ContentHandler>(bundledContentDirectory());
        addOnlineToolEndpoints(*handler);
        // Without the bundled content root there is nothing to answer from, and this is reported
        // the same way as an unreachable server.
        if (!handler->hasRoot())
            return fail(out, connectionFailedText());
        // Requests to this address are answered by the handler inside this process rather than
        // over the network.
        server = cli::inProcessContentAddress();
        OnlineQuery::answerInProcess(server, handler);
    }
    // All four server slots get the same address, whether it came from --server or from the
    // in-process handler.
    setCurrentServerAddresses({server, server, server, server});
    QList<QByteArray> answers;
    for (const OnlineRequest &r : run->requests)
        answers << sendOnlineRequest(r);
    // Only the first request is echoed in the output, even when analysis sent several.
    const OnlineRequest &first = run->requests.first();
    const QJsonObject request{{QStringLiteral("method"), QString::fromLatin1(first.method)},
                              {QStringLiteral("path"), first.path},
                              {QStringLiteral("body"), first.body}};
    const std::optional<QString> message = run->message(answers);
    // Answers that yield no text are reported as a connection failure, not as an empty message.
    if (!message)
        return fail(out, connectionFailedText());
    out << json({{QStringLiteral("request"), request},
                 {QStringLiteral("caption"), run->caption},
                 {QStringLiteral("message"), *message}})
        << '\n';
    return 0;
}

int constellation(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // args.value gives an empty string for a missing argument, which number rejects. The usage
    // check below therefore covers too few arguments as well as bad values.
    const auto month = number(args.value(0), 1, 12);
    const auto day = number(args.value(1), 1, 31);
    if (args.size() != 2 || !month || !day) {
        err << "usage: lumio-cli constellation <month> <day>\n";
        return 2;
    }
    const int n = CalendarService::constellationNumber(*month, *day);
    if (n == 0) { // a day the month does not have, such as 2-30
        out << json({{QStringLiteral("error"), QStringLiteral("所选日期不存在")}, {QStringLiteral("number"), 0}})
            << '\n';
        return 1;
    }
    out << json({{QStringLiteral("name"), CalendarService::constellationOf(*month, *day)},
                 {QStringLiteral("number"), n}})
        << '\n';
    return 0;
}

int dict(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1 || args[0].isEmpty()) {
        err << "usage: lumio-cli dict <character>\n";
        return 2;
    }
    // A non-empty page name means the character has a dictionary page. Only that page's path is
    // printed.
    const QString page = characterPageName(args[0]);
    if (!page.isEmpty()) {
        out << json({{QStringLiteral("page"), characterPagePath(args[0])}}) << '\n';
        return 0;
    }
    return fail(out, QStringLiteral("对不起,未找到此字"));
}

// The lambda is invoked once during static initialisation of this file and registers all three
// commands.
const bool registered = [] {
    lumio::cli::registerCommand(
        {"online",
         "phone N | omen face|heart|eye|ear P [左|右] | gender 姓 名 AGE MONTH | horoscope M D K "
         "| analysis person|career|other 姓 名 男|女 Y M D  [--server URL]",
         online});
    lumio::cli::registerCommand({"constellation", "M D", constellation});
    lumio::cli::registerCommand({"dict", "字", dict});
    return true;
}();

} // namespace
