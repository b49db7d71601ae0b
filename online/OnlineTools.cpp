/*
 * Builds the requests, addresses and answer texts of the online tools. Each tool turns user input
 * into an OnlineRequest, onlineAddress joins its path to the base of the chosen server, and
 * sendOnlineRequest sends it as a blocking GET or POST. The matching answer functions decode the
 * GBK reply and cut out the part to show. analysisPage merges several answers into one HTML page,
 * which writeAnalysisPage stores in a per-user folder.
 */
#include "online/OnlineTools.h"

#include "base/GbkText.h"
#include "base/Result.h"
#include "base/ServerAddresses.h"
#include "online/OnlineQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace lumio {

QString onlineServerBase(OnlineServer server)
{
    const ServerAddresses a = currentServerAddresses();
    // Content and any value outside the enum both fall through to the content server, so the
    // function always returns some base.
    switch (server) {
    case OnlineServer::Prediction:
        return a.predictionServer;
    case OnlineServer::Analysis:
        return a.analysisServer;
    case OnlineServer::Content:
        break;
    }
    return a.contentServer;
}

QString onlineAddress(const OnlineRequest &request)
{
    return onlineServerBase(request.server) + request.path;
}

// The result is the raw reply; the caller picks the answer function that decodes it.
QByteArray sendOnlineRequest(const OnlineRequest &request)
{
    const QString address = onlineAddress(request);
    // Only the exact method "POST" sends the body, with the address passed twice (as target and as
    // referer). Any other method is sent as a GET of the path with its query, and the body is
    // dropped.
    if (request.method == "POST")
        return OnlineQuery::postForm(address, address, request.body, 4);
    return OnlineQuery::getPage(address);
}

QString connectionFailedText()
{
    return errorText(ErrorKind::ServerUnreachable);
}

QString contentPath(const QString &path)
{
    return u'/' + buildTag() + path;
}

// Blanks and "-" are skipped, and a "+" is accepted only as the first character after trimming. A
// "+" anywhere else, or any other character, rejects the text.
std::optional<int> phoneLuckNumber(const QString &number)
{
    QString digits;
    const QString text = number.trimmed();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c == u'+' && i == 0)
            continue;
        else if (!c.isSpace() && c != u'-')
            return std::nullopt;
    }
    // No telephone number has more than 15 digits, country code included.
    if (digits.size() < 4 || digits.size() > 15)
        return std::nullopt;
    // Only the last four digits count. For example, "138-0013-1234" keeps 1234, and 1234 % 80 =
    // 34. Digits ending in "0080" give 0, which is sent as 81.
    const int w = digits.right(4).toInt() % 80;
    return w == 0 ? 81 : w;
}

OnlineRequest phoneRequest(int luckNumber)
{
    return {
        "GET", OnlineServer::Prediction, QStringLiteral("/yuce/getshouji.asp?word=") + QString::number(luckNumber), {}};
}

QString phoneAnswerText(const QByteArray &answer)
{
    // The pattern is built once; it matches "<br>", "<br/>" and "<br />" in any case.
    static const QRegularExpression br(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    return fromGbk(answer).replace(br, QStringLiteral("\r\n"));
}

QString invalidPhoneText()
{
    return QStringLiteral("请输入正确的手机号码");
}

QStringList omenPeriods()
{
    return {QStringLiteral("01-03[丑时]"), QStringLiteral("03-05[寅时]"), QStringLiteral("05-07[卯时]"),
            QStringLiteral("07-09[辰时]"), QStringLiteral("09-11[巳时]"), QStringLiteral("11-13[午时]"),
            QStringLiteral("13-15[未时]"), QStringLiteral("15-17[申时]"), QStringLiteral("17-19[酉时]"),
            QStringLiteral("19-21[戌时]"), QStringLiteral("21-23[亥时]"), QStringLiteral("23-01[子时]")};
}

bool omenHasSide(Omen omen)
{
    return omen == Omen::Eye || omen == Omen::Ear;
}

QString omenPath(Omen omen)
{
    switch (omen) {
    case Omen::Face:
        return QStringLiteral("/yuce/myyc.asp");
    case Omen::Heart:
        return QStringLiteral("/yuce/xjyc.asp");
    case Omen::Eye:
        return QStringLiteral("/yuce/ytyc.asp");
    case Omen::Ear:
        break;
    }
    return QStringLiteral("/yuce/emyc.asp");
}

OnlineRequest omenRequest(Omen omen, int timeNumber, const QString &side)
{
    // Field order is fixed: act, then fx (eye and ear only), then stime. The side is
    // percent-encoded, while the time number is sent as given.
    QString body = QStringLiteral("act=ok");
    if (omenHasSide(omen))
        body += QStringLiteral("&fx=") + OnlineQuery::urlEncodeBytes(side);
    body += QStringLiteral("&stime=") + QString::number(timeNumber);
    return {"POST", OnlineServer::Prediction, omenPath(omen), body};
}

QString omenAnswerText(const QByteArray &answer)
{
    QString text = fromGbk(answer);
    qsizetype at = text.indexOf(QStringLiteral("预测结果如下"));
    if (at < 0)
        return {};
    // The text is cut three times: the 6 characters of the marker are skipped, then the 17 of the
    // blue font tag, and the result ends at the next "</font>". A missing closing tag keeps the
    // rest of the page.
    text = text.mid(at + 6);
    at = text.indexOf(QStringLiteral("<font color=blue>"));
    if (at < 0)
        return {};
    text = text.mid(at + 17);
    at = text.indexOf(QStringLiteral("</font>"));
    return at < 0 ? text : text.left(at);
}

OnlineRequest genderRequest(const QString &surname, const QString &givenName, const QString &age, const QString &month)
{
    // Field by field: a name that holds 年 or 名 must not reach a placeholder.
    const QString body = QStringLiteral("act=ok&cs=1&mqname=") + OnlineQuery::urlEncodeBytes(surname + givenName) +
                         QStringLiteral("&nn=") + OnlineQuery::urlEncodeBytes(age) + QStringLiteral("&yue=") +
                         OnlineQuery::urlEncodeBytes(month);
    return {"POST", OnlineServer::Prediction, QStringLiteral("/yuce/snsn.asp"), body};
}

QString genderMessage(const QByteArray &answer)
{
    const QString text = fromGbk(answer);
    if (text.isEmpty())
        return {};
    // A non-empty answer always yields a message. 千金 is chosen only when the reply contains 小公主,
    // and every other reply reads as 公子.
    const QString who = text.contains(QStringLiteral("小公主")) ? QStringLiteral("千金") : QStringLiteral("公子");
    return QStringLiteral("恭喜,您的宝贝可能是位") + who +
           QStringLiteral("\r\n\r\n测算依据民间“七七四十九”口诀，是民间流传的说法，仅供娱乐，不能据此判断胎儿性别！"
                          "怀孕月份以农历为准。遇润月，上半月以上个月份计算，下半月以下个月份计算。");
}

QString horoscopePath(int constellation, int kind)
{
    // Numbers are joined without a separator. For example, constellation 3, kind 2 gives
    // "/P20111229/astro/astro32.htm".
    return contentPath(QStringLiteral("/astro/astro") + QString::number(constellation) + QString::number(kind) +
                       QStringLiteral(".htm"));
}

QString constellationQueryPath(int constellation)
{
    return contentPath(QStringLiteral("/astro2/astro") + QString::number(constellation) + QStringLiteral(".htm"));
}

QString horoscopeKindName(int kind)
{
    static const QStringList names{QStringLiteral("今日运势"), QStringLiteral("明日运势"), QStringLiteral("本周运势"),
                                   QStringLiteral("本月运势")};
    // Kinds outside 1..4 give an empty name instead of an index error.
    return kind >= 1 && kind <= 4 ? names[kind - 1] : QString();
}

QString missingDateText()
{
    return QStringLiteral("所选日期不存在");
}

QString analysisName(Analysis analysis)
{
    switch (analysis) {
    case Analysis::Person:
        return QStringLiteral("人物分析");
    case Analysis::Career:
        return QStringLiteral("事业分析");
    case Analysis::Other:
        break;
    }
    return QStringLiteral("其他分析");
}

// The list lengths (1, 1 and 5) are the answer counts analysisPage requires, in the same order.
QStringList analysisPaths(Analysis analysis)
{
    switch (analysis) {
    case Analysis::Person:
        return {QStringLiteral("/XingMingCeShi.html")};
    case Analysis::Career:
        return {QStringLiteral("/AstroCarrer.html")};
    case Analysis::Other:
        break;
    }
    return {QStringLiteral("/AstroLove.html"), QStringLiteral("/AstroSpecialityHint.html"),
            QStringLiteral("/AstroGoodBad.html"), QStringLiteral("/AstroThinker.html"),
            QStringLiteral("/AstroHumanRelation.html")};
}

QString personForm(const QString &surname, const QString &givenName, const QString &sex, const QString &year,
                   const QString &month, const QString &day)
{
    const auto e = [](const QString &v) { return OnlineQuery::urlEncodeBytes(v); };
    return QStringLiteral("txtMFirstName=") + e(surname) + QStringLiteral("&txtMLastName=") + e(givenName) +
           QStringLiteral("&sex1=") + e(sex) + QStringLiteral("&year1=") + e(year) + QStringLiteral("&month1=") +
           e(month) + QStringLiteral("&day1=") + e(day);
}

QString analysisProductLink()
{
    return QStringLiteral("http://www.lumio.invalid/product.html");
}

std::optional<QString> analysisPage(Analysis analysis, const QList<QByteArray> &answers)
{
    static const QRegularExpression img(QStringLiteral("<img.*?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression link(QStringLiteral("<a.*?</a>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression explain(QStringLiteral("<div class=\"explain\">.*?</div>"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Answers must come one per path of the analysis, so a short or long list is refused before
    // any parsing.
    const qsizetype expected = analysisPaths(analysis).size();
    if (answers.size() != expected)
        return std::nullopt;
    QString page = QStringLiteral("<title>分析结果</title>");
    for (const QByteArray &answer : answers) {
        const QString text = OnlineQuery::responseText(answer);
        if (text.isEmpty())
            return std::nullopt;
        // Only the first match counts: from "您用" through "测得" up to, and not including, the
        // section-end marker. Images, links and the product link are then stripped.
        QString result = OnlineQuery::extractFirstGroup(text, QStringLiteral("(您用.*?测得.*?)说明下第五部分"));
        result.remove(img).remove(link).remove(analysisProductLink(), Qt::CaseInsensitive);
        // The end mark is an HTML comment: its opening would hide everything after the cut.
        if (result.endsWith(QStringLiteral("<!--")))
            result.chop(4);
        // An answer with nothing to show is no answer: never an empty page as a result.
        if (result.trimmed().isEmpty())
            return std::nullopt;
        // Person results turn each explain block into a line break; the others break the line
        // after each "的结果为：".
        if (analysis == Analysis::Person)
            result.replace(explain, QStringLiteral("<br>"));
        else
            result.replace(QStringLiteral("的结果为："), QStringLiteral("的结果为：<br>"));
        page += result;
        // Each answer ends with the credit. For Other, a rule of 73 dashes also separates its five
        // answers.
        if (analysis == Analysis::Other)
            page += QStringLiteral("Lumio 提供----><br>") + QString(73, u'-') + QStringLiteral("<br>");
        else
            page += QStringLiteral("Lumio 提供---->");
    }
    return page;
}

QString analysisCaption(Analysis analysis, const QString &surname, const QString &givenName)
{
    return surname + givenName + u'_' + analysisName(analysis) + QStringLiteral("结果");
}

QString analysisPagePath()
{
    // The runtime folder is the user's own (mode 0700); the shared temporary folder is not.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return base + QStringLiteral("/lumio/tmp.htm");
}

bool writeAnalysisPage(const QString &page)
{
    const QString path = analysisPagePath();
    const QString folder = QFileInfo(path).absolutePath();
    // A folder that is a symbolic link is refused before it is created or used.
    if (QFileInfo(folder).isSymLink() || !QDir().mkpath(folder))
        return false;
    // The owner-only mode is applied even when the folder already existed; its return value is not
    // checked.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return writeFileAtomically(
               path,
               toGbk(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">") + page))
        .ok();
}

} // namespace lumio
