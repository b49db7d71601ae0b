/*
 * Produces the HTML answers for two kinds of posted forms: a five-grid name test and six astrology
 * topic pages. addAnalysisEndpoints registers nameAnswer at one POST path and one closure per
 * topic that calls astroAnswer with that topic's key and Chinese title. Each handler reads trimmed
 * form fields, computes its result with the name-science, calendar and tool-data services, and
 * builds a result div. That div ends with kAnalysisEnd just before its closing tag and is followed
 * by \r\n before pageText and htmlResponse wrap it.
 */
#include "tools/ToolAnswerKit.h"

#include "calendar/CalendarService.h"
#include "namescience/NameScore.h"
#include "namescience/Numerology.h"
#include "online/OnlineTools.h"

namespace lumio::toolanswers {
namespace {

// Every answer places this marker last inside the result div, on both the success and the error
// path.
const QString kAnalysisEnd = QStringLiteral("<!--说明下第五部分-->");

// txtMFirstName holds the surname and txtMLastName the given name, so the joined name is surname
// first. A missing field counts as empty.
QString formName(const ContentRequest &request)
{
    return request.formValue(QStringLiteral("txtMFirstName")).value_or(QString()).trimmed() +
           request.formValue(QStringLiteral("txtMLastName")).value_or(QString()).trimmed();
}

ContentResponse nameAnswer(const ContentRequest &request)
{
    // Reads the same fields as formName but keeps them apart, so that each can be checked for
    // emptiness and passed to fiveGrids separately.
    const QString surname = request.formValue(QStringLiteral("txtMFirstName")).value_or(QString()).trimmed();
    const QString given = request.formValue(QStringLiteral("txtMLastName")).value_or(QString()).trimmed();
    // Everything up to the marker stays on one line: the client cuts it out with a single-line pattern.
    QString result =
        QStringLiteral("<div class=\"result\">您用“") + escaped(surname + given) + QStringLiteral("”测得：");
    // If either part is empty, scoring is skipped and only a prompt is shown, still followed by
    // the disclaimer and the marker.
    if (surname.isEmpty() || given.isEmpty()) {
        result += QStringLiteral("请输入姓和名。");
    } else {
        const FiveGrids g = fiveGrids(surname, given);
        const QString triple = threeTalents(g.heaven, g.person, g.earth);
        // Each grid renders as label, number and luck class in brackets, followed by
        // numberRecord(n).shortVerdict in an explain div.
        const auto grid = [](const QString &name, int n) -> QString {
            const NumberRecord r = numberRecord(n);
            return QStringLiteral("<br>") + name + QString::number(n) + QStringLiteral("（") + luckClass(n) +
                   QStringLiteral("）") + QStringLiteral("<div class=\"explain\">") + r.shortVerdict +
                   QStringLiteral("</div>");
        };
        result += grid(QStringLiteral("天格"), g.heaven) + grid(QStringLiteral("人格"), g.person) +
                  grid(QStringLiteral("地格"), g.earth) + grid(QStringLiteral("总格"), g.total) +
                  grid(QStringLiteral("外格"), g.outer);
        // nameScore is computed twice from the same grids and triple: once for the number and once
        // for the verdict text.
        result += QStringLiteral("三才：") + triple + QStringLiteral("（") + talentClasses(triple).overall +
                  QStringLiteral("）<br>评分：") + scoreText(nameScore(g, triple)) + QStringLiteral("分<br>") +
                  escaped(scoreVerdict(nameScore(g, triple)));
    }
    result += QStringLiteral("<br>（姓名学五格数理的传统说法，仅供娱乐）") + kAnalysisEnd + QStringLiteral("</div>");
    return htmlResponse(pageText(QStringLiteral("姓名测试"), result + QStringLiteral("\r\n")));
}

ContentResponse astroAnswer(const ContentRequest &request, const QString &topic, const QString &topicName)
{
    const auto value = [&request](const char *name) {
        // A missing or non-numeric field turns into 0 through toInt, which makes the QDate below
        // invalid.
        return request.formValue(QString::fromLatin1(name)).value_or(QString()).trimmed().toInt();
    };
    const int year = value("year1"), month = value("month1"), day = value("day1");
    // The name is escaped once and shown twice in the sentence.
    const QString name = escaped(formName(request));
    QString result = QStringLiteral("<div class=\"result\">您用“") + name + QStringLiteral("”测得：") + name +
                     QStringLiteral("的") + topicName + QStringLiteral("的结果为：");
    // QDate rejects impossible dates such as month 0 or 31 February; these get missingDateText
    // instead of a sign.
    if (!QDate(year, month, day).isValid()) {
        result += missingDateText() + u'。';
    } else {
        const QString sign = CalendarService::constellationOf(month, day);
        // Sign rows in the tool data are numbered from 1, hence the +1 after indexOf.
        const int n = int(signNames().indexOf(sign)) + 1;
        const QString row = toolData().text(QStringLiteral("sign"), QString::number(n));
        // A sign row holds the element before its first '|' and the description after it. The
        // element also keys the topic text under "topic-" plus the topic.
        const QString element = row.section(u'|', 0, 0);
        result += sign + QStringLiteral("（") + element + QStringLiteral("象星座）。") + row.section(u'|', 1) +
                  toolData().text(QStringLiteral("topic-") + topic, element) +
                  QStringLiteral("（星座传统说法，仅供娱乐）");
    }
    result += kAnalysisEnd + QStringLiteral("</div>");
    return htmlResponse(pageText(topicName, result + QStringLiteral("\r\n")));
}

} // namespace

void addAnalysisEndpoints(ContentHandler &handler)
{
    handler.addEndpoint("POST", QStringLiteral("/XingMingCeShi.html"), nameAnswer);
    // Each key becomes part of the path, so "Love" is served at /AstroLove.html, and the Chinese
    // name becomes the page title and the result wording.
    const std::pair<QString, QString> topics[] = {{QStringLiteral("Carrer"), QStringLiteral("事业")},
                                                  {QStringLiteral("Love"), QStringLiteral("爱情")},
                                                  {QStringLiteral("SpecialityHint"), QStringLiteral("特长")},
                                                  {QStringLiteral("GoodBad"), QStringLiteral("优缺点")},
                                                  {QStringLiteral("Thinker"), QStringLiteral("思维方式")},
                                                  {QStringLiteral("HumanRelation"), QStringLiteral("人际关系")}};
    for (const auto &entry : topics) {
        // The key and name are copied into the lambda by value, because the handler is called
        // after this array has gone out of scope.
        const QString topic = entry.first, name = entry.second;
        handler.addEndpoint("POST", QStringLiteral("/Astro") + topic + QStringLiteral(".html"),
                            [topic, name](const ContentRequest &r) { return astroAnswer(r, topic, name); });
    }
}

} // namespace lumio::toolanswers
