/*
 * Builds the HTML answer pages for the horoscope, constellation, birthday and zodiac-animal tools,
 * and registers each page as a GET endpoint on a ContentHandler. Pages are built when requested,
 * from the toolData() tables and the current clock date, so the same address gives different text
 * on different days. addHoroscopeEndpoints registers these routes: per sign, four horoscope kinds,
 * a constellation query page, a sign page and an animal page; and one birthday page for every
 * month and day. When the tables have no data for the requested date, the horoscope pages return a
 * title with only a notice that the data covers 2000 to 2079.
 */
#include "tools/ToolAnswerKit.h"

#include "base/Clock.h"
#include "calendar/CalendarService.h"
#include "online/OnlineTools.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace lumio::toolanswers {
namespace {

// The moon table maps a year to one letter per day of that year, with 'a' as sign 1; a letter 'c'
// gives sign 3. A year missing from the table gives an empty array, and any day index outside the
// array returns 0, which callers treat as "no data".
int moonSign(const QDate &date)
{
    const QByteArray letters = toolData().moon.value(date.year());
    const int i = date.dayOfYear() - 1;
    return i >= 0 && i < letters.size() ? letters[i] - 'a' + 1 : 0;
}

// Shortest distance between two signs around the circle of twelve, always 0..6. For example, a=1
// and b=11 give d=10, and min(10, 2) returns 2.
int aspectOf(int a, int b)
{
    const int d = std::abs(a - b) % 12;
    return std::min(d, 12 - d);
}

// Disclaimer appended to every horoscope page, including every kind k.
QString horoscopeNote()
{
    return note(QStringLiteral(
        "星座运势是占星传统的说法，仅供娱乐，不是预言。月亮与太阳的位置来自天文计算（黄道十二宫，北京时间，"
        "技术来源见“版权声明”页），运势文字为 Lumio 编写。"));
}

// n is the 1-based sign and k the kind (1 today, 2 tomorrow, 3 this week, 4 or more this month).
// Every branch ends with the sign's traditional text and the disclaimer, unless it returns early
// with the no-data page.
QString horoscopePage(int n, int k)
{
    const ToolData &data = toolData();
    const QString sign = signNames()[n - 1];
    const QString title = sign + horoscopeKindName(k);
    const QDate today = clock::now().date();
    QString body;
    if (k <= 2) {
        // k=1 gives addDays(0), today; k=2 gives addDays(1), tomorrow.
        const QDate day = today.addDays(k - 1);
        const int moon = moonSign(day);
        if (moon == 0)
            return pageText(title, para(QStringLiteral("天象数据只包含2000年至2079年。")));
        body += para(QStringLiteral("日期：") + dateText(day) + u' ' + CalendarService::weekdayName(day));
        body += para(QStringLiteral("天象：这一天12时（北京时间）月亮位于") + signNames()[moon - 1] + u'。');
        // The day texts are keyed by the aspect distance as a string, "0" to "6".
        body += para(data.text(QStringLiteral("day"), QString::number(aspectOf(n, moon))));
    } else if (k == 3) {
        // dayOfWeek() is 1 for Monday, so a Thursday (4) moves back three days to Monday.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        body +=
            para(QStringLiteral("本周：") + dateText(monday) + QStringLiteral(" 至 ") + dateText(monday.addDays(6)));
        body += QStringLiteral("<table class=\"list\">\r\n");
        for (int i = 0; i < 7; ++i) {
            const QDate day = monday.addDays(i);
            const int moon = moonSign(day);
            // A single day without moon data drops the whole table, not just that row.
            if (moon == 0)
                return pageText(title, para(QStringLiteral("天象数据只包含2000年至2079年。")));
            body += QStringLiteral("<tr><th>") + QString::number(day.month()) + u'月' + QString::number(day.day()) +
                    u'日' + u' ' + CalendarService::weekdayName(day) + QStringLiteral("</th><td>月亮位于") +
                    signNames()[moon - 1] + QStringLiteral("。") +
                    data.text(QStringLiteral("day"), QString::number(aspectOf(n, moon))) +
                    QStringLiteral("</td></tr>\r\n");
        }
        body += QStringLiteral("</table>\r\n");
    } else {
        // Monthly sky data is keyed year*100+month; March 2024 is looked up as 202403.
        const auto sky = data.months.constFind(today.year() * 100 + today.month());
        if (sky == data.months.cend())
            return pageText(title, para(QStringLiteral("天象数据只包含2000年至2079年。")));
        const int sunSign = sky->ingressSign;
        body += para(QStringLiteral("本月：") + QString::number(today.year()) + u'年' + QString::number(today.month()) +
                     u'月');
        // An ingressSign of 0 means no ingress this month, so both the sun line and the aspect
        // text are skipped.
        if (sunSign > 0)
            body +=
                para(QStringLiteral("天象：太阳于") + QString::number(today.month()) + u'月' +
                     QString::number(sky->ingressDay) + QStringLiteral("日进入") + signNames()[sunSign - 1] + u'。');
        QStringList moons;
        for (int d : sky->newMoons)
            moons << QString::number(today.month()) + u'月' + QString::number(d) + u'日';
        if (!moons.isEmpty())
            body += para(QStringLiteral("新月：") + moons.join(u'、') + u'。');
        if (sunSign > 0)
            body += para(data.text(QStringLiteral("month"), QString::number(aspectOf(n, sunSign))));
    }
    // A sign row reads "element|text"; section(u'|', 1) keeps everything after the first
    // separator.
    body += para(data.text(QStringLiteral("sign"), QString::number(n)).section(u'|', 1));
    return pageText(title, body + horoscopeNote());
}

// --- constellation pages -------------------------------------------------------------------------------------

QString mdText(const QString &md)
{
    // Turns "M-D" into "M月D日"; a missing part becomes an empty string.
    const auto parts = md.split(u'-');
    return parts.value(0) + u'月' + parts.value(1) + u'日';
}

// Shared by the constellation query and the sign page, which differ only in title. Every sun span
// whose name matches the sign's IAU constellation is listed, so one sign can show several date
// ranges.
QString signPage(int n, const QString &title)
{
    const ToolData &data = toolData();
    const QString sign = signNames()[n - 1];
    const QString iau = iauOfSign()[n - 1];
    const QString row = data.text(QStringLiteral("sign"), QString::number(n));
    QString body = para(QStringLiteral("星座：") + sign + QStringLiteral("（黄道十二宫第") + QString::number(n) +
                        QStringLiteral("宫）"));
    body +=
        para(QStringLiteral("日期：") + signRanges()[n - 1] + QStringLiteral("（星座传统的日期，各年前后可差一天）"));
    // The first field of the sign row is the element.
    body += para(QStringLiteral("元素：") + row.section(u'|', 0, 0) + QStringLiteral("象星座"));
    QStringList days;
    for (const SunSpan &s : data.sunSpans) {
        if (s.name == iau)
            days << mdText(s.first) + QStringLiteral("至") + mdText(s.last);
    }
    body +=
        para(QStringLiteral("天文：对应的星座是") + iauChineseName(iau) +
             QStringLiteral("（国际天文学联合会划定的星座）。按天文计算，太阳每年大约在") + days.join(u'、') +
             QStringLiteral("位于") + iauChineseName(iau) + QStringLiteral("（各年前后相差一天左右）") +
             QStringLiteral(
                 "。由于岁差（两千多年来春分点西移了近30度）和各星座大小不一，太阳实际所在的星座与传统日期并不一致。"));
    // Signs 8 and 9 also get each Ophiuchus span from the sun table.
    if (n == 8 || n == 9) {
        for (const SunSpan &s : data.sunSpans) {
            if (s.name == QStringLiteral("Ophiuchus"))
                body += para(QStringLiteral("太阳在") + mdText(s.first) + QStringLiteral("至") + mdText(s.last) +
                             QStringLiteral("位于蛇夫座，黄道十二宫的传统里没有蛇夫座。"));
        }
    }
    body += para(QStringLiteral("传统说法：") + row.section(u'|', 1));
    body +=
        note(QStringLiteral("星座性格是占星传统的说法，仅供娱乐。太阳所在星座来自天文计算（国际天文学联合会的星座边界，"
                            "技术来源见“版权声明”页）。"));
    return pageText(title, body);
}

// --- birthday pages --------------------------------------------------------------------------------------------

int digitRoot(int month, int day)
{
    // Adds the digits of month and day written together, then repeats the digit sum until one
    // digit is left. For December 29, "1229" gives 14 and then 5.
    int sum = 0;
    const QString digits = QString::number(month) + QString::number(day);
    for (const QChar c : digits)
        sum += c.digitValue();
    while (sum > 9) {
        int next = 0;
        for (const QChar c : QString::number(sum))
            next += c.digitValue();
        sum = next;
    }
    return sum;
}

// Uses the current year for the day-of-year line, so the counts change each January.
QString birthdayPage(int month, int day)
{
    const ToolData &data = toolData();
    const QString title = QString::number(month) + u'月' + QString::number(day) + QStringLiteral("日的生日密码");
    const int year = clock::now().date().year();
    // The endpoints are built from a leap year, so only February 29 in a common year is invalid
    // here.
    const QDate date(year, month, day);
    QString body;
    if (date.isValid())
        body += para(QStringLiteral("一年中的第") + QString::number(date.dayOfYear()) + QStringLiteral("天（") +
                     QString::number(year) + QStringLiteral("年），这一年还剩") +
                     QString::number(date.daysInYear() - date.dayOfYear()) + QStringLiteral("天。"));
    else
        body += para(QStringLiteral("闰年的第60天，") + QString::number(year) +
                     QStringLiteral("年没有这一天，每四年一遇。"));
    const QString sign = CalendarService::constellationOf(month, day);
    // The sign's 1-based position, used to index signRanges() and the "sign" texts.
    const int n = int(signNames().indexOf(sign)) + 1;
    body += para(QStringLiteral("星座：") + sign + QStringLiteral("（") + signRanges()[n - 1] + QStringLiteral("）"));
    // Festivals are keyed "solar|M-D" with unpadded numbers, e.g. "solar|10-1".
    const QStringList festivals =
        data.festivals.value(QStringLiteral("solar|") + QString::number(month) + u'-' + QString::number(day));
    body +=
        para(QStringLiteral("节日与纪念日：") + (festivals.isEmpty() ? QStringLiteral("无") : festivals.join(u'、')));
    const int number = digitRoot(month, day);
    body += para(QStringLiteral("生日数字：") + QString::number(month) + QStringLiteral("与") + QString::number(day) +
                 QStringLiteral("各位数字相加，得") + QString::number(number) + u'。' +
                 data.text(QStringLiteral("number"), QString::number(number)));
    body +=
        para(QStringLiteral("星座传统说法：") + data.text(QStringLiteral("sign"), QString::number(n)).section(u'|', 1));
    body += note(QStringLiteral("生日数字与星座性格是民间和占星传统的说法，仅供娱乐。节日与纪念日来自开放的历法资料"
                                "（技术来源见“版权声明”页）。"));
    return pageText(title, body);
}

// --- zodiac animal pages -----------------------------------------------------------------------------------------

const QString kBranches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
// kBranches and kAnimals share the index b, so index 0 is 鼠 with 子.
const QString kAnimals = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");

// Formats each branch index as animal(branch) and joins them with 、.
QString animalsOf(const QList<int> &branches)
{
    QStringList out;
    for (int b : branches)
        out << kAnimals.mid(b, 1) + QStringLiteral("（") + kBranches.mid(b, 1) + QStringLiteral("）");
    return out.join(u'、');
}

// b is the 0-based branch index; elements, harmony and harm are all indexed by it. The clash
// partner is the opposite branch, (b+6)%12. For b=0 this gives harmony 1 (牛), clash 6 (马) and harm
// 7 (羊).
QString zodiacPage(int b)
{
    static const QString elements = QStringLiteral("水土木木土火火土金金土水");
    static const int harmony[12] = {1, 0, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}; // 六合
    static const int harm[12] = {7, 6, 5, 4, 3, 2, 1, 0, 11, 10, 9, 8};    // 六害
    const QString animal = kAnimals.mid(b, 1);
    const QString title = animal + QStringLiteral("的属相密码");
    QString body =
        para(QStringLiteral("地支：") + kBranches.mid(b, 1) + QStringLiteral("；五行：") + elements.mid(b, 1));
    body += para(QStringLiteral("六合：") + animalsOf({harmony[b]}) + QStringLiteral("；六冲：") +
                 animalsOf({(b + 6) % 12}) + QStringLiteral("；六害：") + animalsOf({harm[b]}));
    QString punishment;
    // The three punishment groups are checked in turn; any branch not in a group falls through to
    // self-punishment.
    if (b == 2 || b == 5 || b == 8)
        punishment = animalsOf(QList<int>{2, 5, 8}) + QStringLiteral("为无恩之刑");
    else if (b == 1 || b == 10 || b == 7)
        punishment = animalsOf(QList<int>{1, 10, 7}) + QStringLiteral("为恃势之刑");
    else if (b == 0 || b == 3)
        punishment = animalsOf(QList<int>{0, 3}) + QStringLiteral("为无礼之刑");
    else
        punishment = animalsOf({b}) + QStringLiteral("自刑");
    body += para(QStringLiteral("三刑：") + punishment + u'。');
    body += para(QStringLiteral("民间说法：") + toolData().text(QStringLiteral("animal"), animal));
    body +=
        para(QStringLiteral("属") + animal +
             QStringLiteral("的年份：按农历，属相年从春节（正月初一）开始；按八字命理，从立春开始。1月、2月出生的宝宝，"
                            "生日在春节或立春之前的，属上一年的属相。"));
    body +=
        QStringLiteral("<table class=\"list\">\r\n<tr><th>年份</th><th>干支</th><th>春节</th><th>立春</th></tr>\r\n");
    // A year belongs to branch (year-4)%12; adding 1200 keeps the remainder non-negative. For
    // 2024: (2024-4+1200)%12 = 4 (辰, 龙), and the sexagenary index (…)%60+1 is 41.
    for (int year = CalendarService::firstDate().year(); year <= CalendarService::lastDate().year(); ++year) {
        if ((year - 4 + 1200) % 12 != b)
            continue;
        // Either lookup can return nothing outside the calendar's range; the matching cell is then
        // left empty.
        const auto spring = CalendarService::lunarToSolar(year, 1, 1, false);
        const auto lichun = CalendarService::solarTermMoment(year, 3);
        body +=
            QStringLiteral("<tr><td>") + QString::number(year) + QStringLiteral("</td><td>") +
            CalendarService::pillarText((year - 4 + 1200) % 60 + 1) + QStringLiteral("</td><td>") +
            (spring ? QString::number(spring->month()) + u'月' + QString::number(spring->day()) + u'日' : QString()) +
            QStringLiteral("</td><td>") +
            (lichun ? QString::number(lichun->date().month()) + u'月' + QString::number(lichun->date().day()) + u'日' +
                          lichun->time().toString(QStringLiteral(" HH:mm"))
                    : QString()) +
            QStringLiteral("</td></tr>\r\n");
    }
    body += QStringLiteral("</table>\r\n");
    body += note(QStringLiteral("合、冲、害、刑与属相性格是民俗传统的说法，仅供娱乐。春节与立春（北京时间）由 Lumio "
                                "的农历表计算。"));
    return pageText(title, body);
}

} // namespace

// One loop over n serves both the twelve signs and the twelve animals, since b=n-1 runs over
// 0..11. Each lambda captures its numbers by value, so every route builds its own page.
void addHoroscopeEndpoints(ContentHandler &handler)
{
    for (int n = 1; n <= 12; ++n) {
        for (int k = 1; k <= 4; ++k) {
            handler.addEndpoint("GET", horoscopePath(n, k),
                                [n, k](const ContentRequest &) { return htmlResponse(horoscopePage(n, k)); });
        }
        handler.addEndpoint("GET", constellationQueryPath(n), [n](const ContentRequest &) {
            return htmlResponse(signPage(n, QStringLiteral("星座查询：") + signNames()[n - 1]));
        });
        handler.addEndpoint("GET", contentPath(QStringLiteral("/xzmm/") + signNames()[n - 1] + QStringLiteral(".htm")),
                            [n](const ContentRequest &) {
                                return htmlResponse(signPage(n, signNames()[n - 1] + QStringLiteral("的星座密码")));
                            });
        const int b = n - 1;
        handler.addEndpoint("GET", contentPath(QStringLiteral("/sxmm/") + kAnimals.mid(b, 1) + QStringLiteral(".htm")),
                            [b](const ContentRequest &) { return htmlResponse(zodiacPage(b)); });
    }
    for (int month = 1; month <= 12; ++month) {
        // 2000 is a leap year, so February gets a 29th and 366 birthday routes are registered.
        for (int day = 1; day <= QDate(2000, month, 1).daysInMonth(); ++day) {
            handler.addEndpoint(
                "GET",
                contentPath(QStringLiteral("/srmm/") + QString::number(month) + u'-' + QString::number(day) +
                            QStringLiteral(".htm")),
                [month, day](const ContentRequest &) { return htmlResponse(birthdayPage(month, day)); });
        }
    }
}

} // namespace lumio::toolanswers
