/*
 * Serves two content-server endpoints built only from the program's own calendar tables: an HTML
 * almanac page for a month-and-day key and a JSON month table for the perpetual calendar. Both ask
 * CalendarService for lunar dates, pillars and solar terms, and look up festivals in toolData()
 * under keys of the form "solar|m-d" and "lunar|m-d". The almanac also adds New Year's Eve, the
 * Qingming and Dongzhi festivals and the customs from festivalCustoms(). addCalendarEndpoints
 * registers both answers with a ContentHandler.
 */
#include "tools/ToolAnswerKit.h"

#include "base/Clock.h"
#include "base/GbkText.h"
#include "calendar/CalendarService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace lumio::toolanswers {
namespace {

// --- today in history ---

// The key as sent: percent-encoded UTF-8 (browsers) or GBK (the program's own requests).
std::optional<QString> rawQueryText(const QByteArray &query, const QByteArray &name)
{
    // Only the first pair whose name matches exactly is used, so a key given twice keeps its first
    // value. nullopt means the key is absent.
    for (const QByteArray &pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0 || pair.left(eq) != name)
            continue;
        QByteArray value = pair.mid(eq + 1);
        // '+' becomes a space before percent-decoding, so an encoded "%2B" still yields a literal
        // plus.
        value.replace('+', ' ');
        const QByteArray bytes = QByteArray::fromPercentEncoding(value);
        // Stateless decoding lets hasError report any invalid sequence in this one buffer. Bytes
        // that are not valid UTF-8 are taken to be GBK.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        return utf8.hasError() ? fromGbk(bytes) : text;
    }
    return std::nullopt;
}

// Customs of the great traditional festivals, in our words.
const QHash<QString, QString> &festivalCustoms()
{
    // Built once, on first use. The keys include "清明节" and "冬至节", the names todayAnswer makes from
    // the day's solar term. A festival missing from the table is listed without a custom.
    static const QHash<QString, QString> customs{
        {QStringLiteral("春节"), QStringLiteral("农历新年，贴春联、吃团圆饭、守岁、拜年。")},
        {QStringLiteral("元宵节"), QStringLiteral("正月十五，赏花灯、吃元宵（汤圆）、猜灯谜。")},
        {QStringLiteral("龙头节"), QStringLiteral("二月二“龙抬头”，北方有理发、吃春饼的习俗。")},
        {QStringLiteral("端午节"), QStringLiteral("五月初五，吃粽子、赛龙舟、挂艾草，纪念屈原。")},
        {QStringLiteral("七夕节"), QStringLiteral("七月初七，牛郎织女相会的传说，古时有乞巧的习俗。")},
        {QStringLiteral("中元节"), QStringLiteral("七月十五，祭祀祖先。")},
        {QStringLiteral("中秋节"), QStringLiteral("八月十五，赏月、吃月饼、家人团圆。")},
        {QStringLiteral("重阳节"), QStringLiteral("九月初九，登高、赏菊、敬老。")},
        {QStringLiteral("腊八节"), QStringLiteral("腊月初八，喝腊八粥。")},
        {QStringLiteral("小年"), QStringLiteral("腊月二十三（南方多为二十四），祭灶、扫尘，准备过年。")},
        {QStringLiteral("除夕"), QStringLiteral("农历年的最后一夜，吃年夜饭、守岁。")},
        {QStringLiteral("清明节"), QStringLiteral("扫墓祭祖、踏青。")},
        {QStringLiteral("冬至节"), QStringLiteral("北方吃饺子、南方吃汤圆，俗称“冬至大如年”。")},
    };
    return customs;
}

// The day's own almanac in the server's current year: Gregorian and lunar date, the pillars, the solar term,
// festivals and customs. All of it comes from the program's calendar tables; nothing is looked up elsewhere.
ContentResponse todayAnswer(const ContentRequest &request)
{
    // A missing key matches as an empty text and leaves month and day at 0, which the validity
    // check below turns into a 404.
    const std::optional<QString> key = rawQueryText(request.rawQuery(), "key");
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})月(\\d{1,2})日$"));
    const auto m = pattern.match(key.value_or(QString()));
    const int month = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int day = m.hasMatch() ? m.captured(2).toInt() : 0;
    // The check uses the leap year 2000, so "2月29日" passes here; whether that day exists in the
    // year shown is decided below.
    if (!QDate(2000, month, day).isValid())
        return htmlResponse(pageText(QStringLiteral("历史上的今天"),
                                     para(QStringLiteral("没有这一天：") + escaped(key.value_or(QString())))),
                            404);
    const ToolData &data = toolData();
    // The current year, held within the years the calendar tables cover.
    const int year =
        std::clamp(clock::now().date().year(), CalendarService::firstDate().year(), CalendarService::lastDate().year());
    const QDate date(year, month, day);
    QString body;
    if (!date.isValid()) {
        // Only February 29 of a common year reaches this branch. The next multiple of four is
        // named: for 2025, 2025 + 4 - 1 = 2028; for 2026, 2026 + 4 - 2 = 2028.
        body += para(QString::number(year) + QStringLiteral("年不是闰年，没有2月29日。下次2月29日在") +
                     QString::number(year + 4 - year % 4) + QStringLiteral("年。"));
    } else {
        QString facts = QString::number(year) + QStringLiteral("年") + QString::number(month) + QStringLiteral("月") +
                        QString::number(day) + QStringLiteral("日，") + CalendarService::weekdayName(date);
        const auto lunar = CalendarService::solarToLunar(date);
        if (lunar)
            facts += QStringLiteral("；农历") + CalendarService::lunarMonthName(lunar->month, lunar->leap) +
                     CalendarService::lunarDayName(lunar->day);
        // Pillars are taken at noon of the day. The year pillar's second character is the branch
        // that gives the animal.
        if (const auto pillars = CalendarService::fourPillars(CalendarService::civil(date, QTime(12, 0))))
            facts += QStringLiteral("；") + pillars->year + QStringLiteral("年（属") +
                     CalendarService::animalOfBranch(pillars->year.at(1)) + QStringLiteral("，以立春为界） ") +
                     pillars->month + QStringLiteral("月 ") + pillars->day + QStringLiteral("日");
        body += QStringLiteral("<h2>今天的日历</h2>\r\n") + para(facts + QStringLiteral("。"));

        // The solar term of the day, or the one the day lies in.
        QString term, termToday;
        // Scans this year's terms from 24 down to 1 for the first whose date is not after the day.
        // The previous year's terms are searched only when none has begun yet, as in the first
        // days of January. termToday is set only when a term begins on the day itself.
        for (int y = year; y >= year - 1 && term.isEmpty(); --y) {
            for (int t = 24; t >= 1; --t) {
                const auto moment = CalendarService::solarTermMoment(y, t);
                if (!moment || moment->date() > date)
                    continue;
                const QString name = CalendarService::solarTermName(t);
                if (moment->date() == date)
                    termToday = name;
                term = moment->date() == date
                           ? QString(QStringLiteral("今天交") + name + QStringLiteral("节气（北京时间") +
                                     moment->time().toString(QStringLiteral("HH:mm")) + QStringLiteral("）。"))
                           : QString(QStringLiteral("今天处在") + name + QStringLiteral("节气（") +
                                     QString::number(moment->date().month()) + QStringLiteral("月") +
                                     QString::number(moment->date().day()) + QStringLiteral("日交节）之后第") +
                                     QString::number(moment->date().daysTo(date)) + QStringLiteral("天。"));
                break;
            }
        }
        if (!term.isEmpty())
            body += QStringLiteral("<h2>节气</h2>\r\n") + para(term);

        QStringList festivals =
            data.festivals.value(QStringLiteral("solar|") + QString::number(month) + u'-' + QString::number(day));
        // Lunar festivals are looked up only in a non-leap month, so a leap month does not repeat
        // its month's festivals.
        if (lunar && !lunar->leap)
            festivals += data.festivals.value(QStringLiteral("lunar|") + QString::number(lunar->month) + u'-' +
                                              QString::number(lunar->day));
        // The day is New Year's Eve when the next day is lunar 1-1 outside a leap month. It is
        // added only if the tables have not already listed it.
        if (const auto next = CalendarService::solarToLunar(date.addDays(1));
            lunar && next && next->month == 1 && next->day == 1 && !next->leap &&
            !festivals.contains(QStringLiteral("除夕")))
            festivals << QStringLiteral("除夕");
        // "节" is appended to the term name so the result matches the festivalCustoms keys.
        if (termToday == QStringLiteral("清明") || termToday == QStringLiteral("冬至"))
            festivals << termToday + QStringLiteral("节");
        if (!festivals.isEmpty()) {
            QString items;
            for (const QString &f : festivals) {
                const QString custom = festivalCustoms().value(f);
                items += QStringLiteral("<li>") + escaped(f) +
                         (custom.isEmpty() ? QString() : QStringLiteral("：") + custom) + QStringLiteral("</li>\r\n");
            }
            body += QStringLiteral("<h2>节日、纪念日与传统节俗</h2>\r\n<ul>\r\n") + items + QStringLiteral("</ul>\r\n");
        }
    }
    body +=
        note(QStringLiteral("本页按软件自带的历法表推算这一天的公历、农历、干支、节气和节日（节气、农历来自天文计算，"
                            "节日来自开放的历法资料，技术来源见“版权声明”页），只列节气、节日和传统节俗，"
                            "不是完整的历史大事记。"));
    // key holds a value here, because an absent key has already returned the 404.
    return htmlResponse(pageText(QStringLiteral("历史上的今天 ") + escaped(key.value()), body));
}

// --- perpetual calendar ---

ContentResponse monthAnswer(const ContentRequest &request)
{
    // Every month of the calendar tables' years.
    const auto year = strictInt(request.queryValue(QStringLiteral("y")), CalendarService::firstDate().year(),
                                CalendarService::lastDate().year());
    // If either value fails strictInt's check against its range, the request gets badRequest.
    const auto month = strictInt(request.queryValue(QStringLiteral("m")), 1, 12);
    if (!year || !month)
        return badRequest();
    const ToolData &data = toolData();
    QHash<int, QString> terms;
    // Terms 2m-1 and 2m are taken as month m's two terms and are keyed by their day of the month.
    // A term with no moment is left out.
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
        // lunarMonth never carries the leap mark; a leap month is reported through the separate
        // "leap" flag. Fields without data are empty strings.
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
    // Compact UTF-8 JSON {"days":[...]}, with one object for each day of the month, in order.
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
