/*
 * Answers three kinds of folk-prediction requests on the content handler: the phone-number
 * reading, the four body-omen forms and the boy-or-girl rhyme. Each answer function reads its
 * fields from the request and checks them as bounded integers or fixed words. A missing or
 * out-of-range value gives badRequest(); anything else gives an HTML response.
 * addPredictionEndpoints ties each function to its path and method, and the omen answers share one
 * function, told apart by the omen and data section captured per endpoint.
 */
#include "tools/ToolAnswerKit.h"

#include "namescience/Numerology.h"
#include "online/OnlineTools.h"

namespace lumio::toolanswers {
namespace {

ContentResponse phoneAnswer(const ContentRequest &request)
{
    // The phone tool sends a number already reduced to 1..81; anything else, whether unparsable or
    // absent, is refused before any lookup.
    const auto word = strictInt(request.queryValue(QStringLiteral("word")), 1, 81);
    if (!word)
        return badRequest();
    const NumberRecord record = numberRecord(*word);
    QStringList lines{QStringLiteral("数理：") + QString::number(*word), QStringLiteral("吉凶：") + luckClass(*word)};
    if (!record.shortVerdict.isEmpty())
        lines << record.shortVerdict;
    if (!record.hint.isEmpty())
        lines << record.hint;
    lines << QStringLiteral("说明：号码末四位除以80的余数（整除记81），按姓名学八十一数理的民间说法解读，仅供娱乐。");
    ContentResponse r = htmlResponse(lines.join(QStringLiteral("<br>")));
    return r;
}

ContentResponse omenAnswer(const ContentRequest &request, Omen omen, const QString &section)
{
    const auto time = strictInt(request.formValue(QStringLiteral("stime")), 1, 12);
    QString key = section;
    // Omens with a side read a different section for each side, e.g. "omen-眼跳" becomes
    // "omen-眼跳-左"; any side but 左 or 右 is refused.
    if (omenHasSide(omen)) {
        const QString side = request.formValue(QStringLiteral("fx")).value_or(QString());
        if (side != QStringLiteral("左") && side != QStringLiteral("右"))
            return badRequest();
        key += u'-' + side;
    }
    if (!time)
        return badRequest();
    // The text is looked up by the section key and the time slot 1..12, written as a string.
    const QString text = toolData().text(key, QString::number(*time));
    return htmlResponse(
        pageText(QStringLiteral("民俗预测"), QStringLiteral("<p>预测结果如下：<font color=blue>") + text +
                                                 QStringLiteral("（民间说法，仅供娱乐）</font></p>\r\n")));
}

ContentResponse genderAnswer(const ContentRequest &request)
{
    const auto age = strictInt(request.formValue(QStringLiteral("nn")), 10, 60);
    const auto month = strictInt(request.formValue(QStringLiteral("yue")), 1, 12);
    if (!age || !month)
        return badRequest();
    // Example: month 3 and age 28 give 49 + 3 − 28 + 19 = 43, which is odd, so the rhyme says boy.
    const int v = 49 + *month - *age + 19;
    const bool boy = v % 2 != 0;
    QString body = para(QStringLiteral("民间“七七四十九”口诀：“七七四十九，问娘何月有；除去母生年，再添一十九；"
                                       "是男逢单数，是女必成双。”"));
    body += para(QStringLiteral("计算：49 + ") + QString::number(*month) + QStringLiteral("（怀孕月份）− ") +
                 QString::number(*age) + QStringLiteral("（母亲年龄）+ 19 = ") + QString::number(v) +
                 (boy ? QStringLiteral("，单数，口诀说是小王子。") : QStringLiteral("，双数，口诀说是小公主。")));
    body += note(QStringLiteral("这是民间流传的口诀，没有科学依据，不能据此判断胎儿性别，仅供娱乐。"));
    return htmlResponse(pageText(QStringLiteral("生男生女"), body));
}

} // namespace

void addPredictionEndpoints(ContentHandler &handler)
{
    handler.addEndpoint("GET", QStringLiteral("/yuce/getshouji.asp"), phoneAnswer);
    const std::pair<Omen, QString> omens[] = {{Omen::Face, QStringLiteral("omen-面热")},
                                              {Omen::Heart, QStringLiteral("omen-心惊")},
                                              {Omen::Eye, QStringLiteral("omen-眼跳")},
                                              {Omen::Ear, QStringLiteral("omen-耳鸣")}};
    for (const auto &entry : omens) {
        const Omen omen = entry.first;
        const QString section = entry.second;
        // The omen and section are captured by value, so each endpoint keeps its own pair after
        // the loop ends.
        handler.addEndpoint("POST", omenPath(omen),
                            [omen, section](const ContentRequest &r) { return omenAnswer(r, omen, section); });
    }
    handler.addEndpoint("POST", QStringLiteral("/yuce/snsn.asp"), genderAnswer);
}

} // namespace lumio::toolanswers
