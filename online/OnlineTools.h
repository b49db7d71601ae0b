#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumio {

/// The servers of the online tools.
enum class OnlineServer {
    Content,
    Prediction,
    Analysis,
};

/// One request of an online tool: method, server, path (with query) and form body (already percent-encoded).
struct OnlineRequest
{
    QByteArray method; // "GET" or "POST"
    OnlineServer server = OnlineServer::Content;
    QString path;
    QString body;
};

/// The base address of `server` in force, without trailing "/".
QString onlineServerBase(OnlineServer server);
/// Base address + path.
QString onlineAddress(const OnlineRequest &request);
/// Sends the request through `OnlineQuery` (POSTs as kind 4 with their own address as referer); blocks.
QByteArray sendOnlineRequest(const OnlineRequest &request);

/// The message of every request that got no usable answer.
QString connectionFailedText();

/// The build tag that content paths start with.
inline QString buildTag()
{
    return QStringLiteral("P20111229");
}
/// "/" + build tag + path.
QString contentPath(const QString &path);

// 手机吉凶
/// The number 1..81 sent for a mobile number (last four digits mod 80, 0 as 81); nullopt unless the text holds
/// only digits, blanks and "-" (a leading "+" allowed) with 4 to 15 digits.
std::optional<int> phoneLuckNumber(const QString &number);
OnlineRequest phoneRequest(int luckNumber);
/// The answer with every "<br>" (any case) as CR LF.
QString phoneAnswerText(const QByteArray &answer);
QString invalidPhoneText();

// 民俗预测
enum class Omen {
    Face,  // 面热预测
    Heart, // 心惊预测
    Eye,   // 眼跳预测
    Ear,   // 耳鸣预测
};
/// The twelve two-hour periods of the time lists ("01-03[丑时]" .. "21-23[亥时]", then "23-01[子时]").
QStringList omenPeriods();
bool omenHasSide(Omen omen);
QString omenPath(Omen omen);
/// "act=ok" (+ "&fx=" + encoded side for eye and ear) + "&stime=" + time number (1..12).
OnlineRequest omenRequest(Omen omen, int timeNumber, const QString &side = {});
/// The text between "预测结果如下", "<font color=blue>" and "</font>"; empty when the answer has none.
QString omenAnswerText(const QByteArray &answer);

// 生男生女
/// The body built field by field, the mother's name percent-encoded as GBK.
OnlineRequest genderRequest(const QString &surname, const QString &givenName, const QString &age, const QString &month);
/// The message for an answer; empty for an empty answer.
QString genderMessage(const QByteArray &answer);

// Horoscopes and constellation query
/// "/P20111229/astro/astro" + n + k + ".htm" (n 1..12, k 1..4).
QString horoscopePath(int constellation, int kind);
/// "/P20111229/astro2/astro" + n + ".htm".
QString constellationQueryPath(int constellation);
/// "今日运势", "明日运势", "本周运势", "本月运势" for k 1..4.
QString horoscopeKindName(int kind);
QString missingDateText();

// Person analyses
enum class Analysis {
    Person, // 人物分析
    Career, // 事业分析
    Other,  // 其他分析
};
QString analysisName(Analysis analysis);
QStringList analysisPaths(Analysis analysis);
/// The person form, every value percent-encoded as GBK.
QString personForm(const QString &surname, const QString &givenName, const QString &sex, const QString &year,
                   const QString &month, const QString &day);
/// The product link of the analysis site that results must not carry.
QString analysisProductLink();
/// The result page composed from the answers of the analysis's paths (in order); nullopt when an answer is
/// empty or nothing can be cut out of it.
std::optional<QString> analysisPage(Analysis analysis, const QList<QByteArray> &answers);
/// Surname + given name + "_人物分析结果" (and so on).
QString analysisCaption(Analysis analysis, const QString &surname, const QString &givenName);
/// Where the result page goes: "tmp.htm" in a folder only this user can enter.
QString analysisPagePath();
/// Writes the page (GB18030) atomically; false when the folder or file cannot be written.
bool writeAnalysisPage(const QString &page);

} // namespace lumio
