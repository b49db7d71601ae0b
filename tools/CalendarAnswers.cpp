#include "tools/ToolAnswerKit.h"

#include "base/GbkText.h"
#include "calendar/CalendarService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

namespace lumio::toolanswers {
namespace {

// --- today in history ---

// The key as sent: percent-encoded UTF-8 (browsers) or GBK (the program's own requests).
std::optional<QString> rawQueryText(const QByteArray &query, const QByteArray &name)
{
    for (const QByteArray &pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0 || pair.left(eq) != name)
            continue;
        QByteArray value = pair.mid(eq + 1);
        value.replace('+', ' ');
        const QByteArray bytes = QByteArray::fromPercentEncoding(value);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        return utf8.hasError() ? fromGbk(bytes) : text;
    }
    return std::nullopt;
}

ContentResponse todayAnswer(const ContentRequest &request)
{
    const std::optional<QString> key = rawQueryText(request.rawQuery(), "key");
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})月(\\d{1,2})日$"));
    const auto m = pattern.match(key.value_or(QString()));
    const int month = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int day = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (!QDate(2000, month, day).isValid())
        return htmlResponse(pageText(QStringLiteral("历史上的今天"),
                                     para(QStringLiteral("没有这一天：") + escaped(key.value_or(QString())))),
                            404);
    const ToolData &data = toolData();
    static const QList<QPair<QString, QString>> kinds{{QStringLiteral("history"), QStringLiteral("历史事件")},
                                                      {QStringLiteral("birthday"), QStringLiteral("诞辰与逝世")},
                                                      {QStringLiteral("computer"), QStringLiteral("计算机史")},
                                                      {QStringLiteral("music"), QStringLiteral("音乐史")}};
    const QList<TodayEntry> entries = data.today.value(month * 100 + day);
    QString body;
    const QStringList festivals =
        data.festivals.value(QStringLiteral("solar|") + QString::number(month) + u'-' + QString::number(day));
    if (!festivals.isEmpty())
        body += QStringLiteral("<h2>节日与纪念日</h2>\r\n") + para(escaped(festivals.join(u'、')));
    for (const auto &[kind, heading] : kinds) {
        QString items;
        for (const TodayEntry &e : entries) {
            if (e.kind == kind)
                items += QStringLiteral("<li>") + escaped(e.text) + QStringLiteral("</li>\r\n");
        }
        if (!items.isEmpty())
            body += QStringLiteral("<h2>") + heading + QStringLiteral("</h2>\r\n<ul>\r\n") + items +
                    QStringLiteral("</ul>\r\n");
    }
    if (body.isEmpty())
        body = para(QStringLiteral("这一天没有收录的条目。"));
    body +=
        note(QStringLiteral("英文条目按原文摘自 Debian 软件包 calendar 的数据文件（/usr/share/calendar，BSD 许可证）；"
                            "节日与纪念日来自 npm 包 lunar-javascript。"));
    return htmlResponse(pageText(QStringLiteral("历史上的今天 ") + escaped(key.value()), body));
}

// --- perpetual calendar ---

ContentResponse monthAnswer(const ContentRequest &request)
{
    const auto year = strictInt(request.queryValue(QStringLiteral("y")), 1901, 2048);
    const auto month = strictInt(request.queryValue(QStringLiteral("m")), 1, 12);
    // The lunar tables start on 19 February 1901.
    if (!year || !month || (*year == 1901 && *month < 3))
        return badRequest();
    const ToolData &data = toolData();
    QHash<int, QString> terms;
    for (int t = 2 * *month - 1; t <= 2 * *month; ++t) {
        if (const auto moment = CalendarService::solarTermMoment(*year, t))
            terms.insert(moment->date().day(), CalendarService::solarTermName(t));
    }
    QJsonArray days;
    const QDate first(*year, *month, 1);
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QDate date(*year, *month, d);
        const auto lunar = CalendarService::solarToLunar(date);
        const auto pillars = CalendarService::fourPillars(CalendarService::civil(date, QTime(12, 0)));
        QStringList festivals =
            data.festivals.value(QStringLiteral("solar|") + QString::number(*month) + u'-' + QString::number(d));
        if (lunar && !lunar->leap)
            festivals += data.festivals.value(QStringLiteral("lunar|") + QString::number(lunar->month) + u'-' +
                                              QString::number(lunar->day));
        days.append(QJsonObject{
            {QStringLiteral("date"), date.toString(Qt::ISODate)},
            {QStringLiteral("lunarMonth"), lunar ? CalendarService::lunarMonthName(lunar->month, false) : QString()},
            {QStringLiteral("lunarDay"), lunar ? CalendarService::lunarDayName(lunar->day) : QString()},
            {QStringLiteral("leap"), lunar && lunar->leap},
            {QStringLiteral("term"), terms.value(d)},
            {QStringLiteral("festivals"), QJsonArray::fromStringList(festivals)},
            {QStringLiteral("dayPillar"), pillars ? pillars->day : QString()},
        });
    }
    ContentResponse r;
    r.status = 200;
    r.contentType = "application/json; charset=utf-8";
    r.body = QJsonDocument(QJsonObject{{QStringLiteral("days"), days}}).toJson(QJsonDocument::Compact);
    return r;
}

} // namespace

void addCalendarEndpoints(ContentHandler &handler)
{
    handler.addEndpoint("GET", QStringLiteral("/today/index.asp"), todayAnswer);
    handler.addEndpoint("GET", QStringLiteral("/wnl2/month.asp"), monthAnswer);
}

} // namespace lumio::toolanswers
