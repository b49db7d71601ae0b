#include "tools/ToolAnswers.h"

#include "base/Clock.h"
#include "base/GbkText.h"
#include "base/Resources.h"
#include "calendar/CalendarService.h"
#include "namescience/NameScore.h"
#include "namescience/Numerology.h"
#include "online/ContentHandler.h"
#include "online/OnlineTools.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cstdlib>

namespace lumio {
namespace {

const QStringList &signNames()
{
    static const QStringList names = QStringLiteral("白羊座 金牛座 双子座 巨蟹座 狮子座 处女座 天秤座 天蝎座 射手座 "
                                                    "摩羯座 水瓶座 双鱼座")
                                         .split(u' ');
    return names;
}

// Traditional date ranges of the twelve signs, in sign order.
const QStringList &signRanges()
{
    static const QStringList ranges =
        QStringLiteral("3月21日-4月19日 4月20日-5月20日 5月21日-6月21日 6月22日-7月22日 7月23日-8月22日 "
                       "8月23日-9月22日 9月23日-10月23日 10月24日-11月22日 11月23日-12月21日 12月22日-1月19日 "
                       "1月20日-2月18日 2月19日-3月20日")
            .split(u' ');
    return ranges;
}

// The IAU constellations by the English names of the astronomy tables, with their Chinese names.
QString iauChineseName(const QString &english)
{
    static const QHash<QString, QString> names{{QStringLiteral("Aries"), QStringLiteral("白羊座")},
                                               {QStringLiteral("Taurus"), QStringLiteral("金牛座")},
                                               {QStringLiteral("Gemini"), QStringLiteral("双子座")},
                                               {QStringLiteral("Cancer"), QStringLiteral("巨蟹座")},
                                               {QStringLiteral("Leo"), QStringLiteral("狮子座")},
                                               {QStringLiteral("Virgo"), QStringLiteral("室女座")},
                                               {QStringLiteral("Libra"), QStringLiteral("天秤座")},
                                               {QStringLiteral("Scorpius"), QStringLiteral("天蝎座")},
                                               {QStringLiteral("Ophiuchus"), QStringLiteral("蛇夫座")},
                                               {QStringLiteral("Sagittarius"), QStringLiteral("人马座")},
                                               {QStringLiteral("Capricornus"), QStringLiteral("摩羯座")},
                                               {QStringLiteral("Aquarius"), QStringLiteral("宝瓶座")},
                                               {QStringLiteral("Pisces"), QStringLiteral("双鱼座")}};
    return names.value(english, english);
}

const QStringList &iauOfSign()
{
    static const QStringList names = QStringLiteral("Aries Taurus Gemini Cancer Leo Virgo Libra Scorpius Sagittarius "
                                                    "Capricornus Aquarius Pisces")
                                         .split(u' ');
    return names;
}

struct MonthSky
{
    int ingressDay = 0;
    int ingressSign = 0;
    QList<int> newMoons;
};

struct SunSpan
{
    QString name;
    QString first, last; // "M-D"
};

struct TodayEntry
{
    QString kind, text;
};

// Every table of the tools, read once from the carried data.
struct ToolData
{
    QHash<int, QByteArray> moon;                   // year -> one letter per day
    QHash<int, MonthSky> months;                   // year * 100 + month
    QList<SunSpan> sunSpans;                       // reference year
    QHash<QString, QStringList> festivals;         // "solar|M-D", "lunar|M-D"
    QHash<int, QList<TodayEntry>> today;           // month * 100 + day
    QHash<QString, QHash<QString, QString>> texts; // section -> key -> text
    int sunSpanYear = 0;
    int dictionaryCharacters = 0;
    int dictionaryMissing = -1;

    QString text(const QString &section, const QString &key) const { return texts.value(section).value(key); }
};

QStringList dataLines(const QString &name)
{
    QStringList lines;
    for (const QString &line : resourceText(QStringLiteral(":/data/online/") + name).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines << line;
    }
    return lines;
}

const ToolData &toolData()
{
    static const ToolData data = [] {
        ToolData d;
        for (const QString &line : dataLines(QStringLiteral("astro_moon.txt"))) {
            const auto parts = line.split(u'|');
            if (parts.size() == 2)
                d.moon.insert(parts[0].toInt(), parts[1].toLatin1());
        }
        for (const QString &line : dataLines(QStringLiteral("astro_month.txt"))) {
            const auto parts = line.split(u'|');
            if (parts.size() != 3)
                continue;
            const auto ym = parts[0].split(u'-');
            MonthSky sky;
            const auto ingress = parts[1].split(u':');
            if (ingress.size() == 2) {
                sky.ingressDay = ingress[0].toInt();
                sky.ingressSign = ingress[1].toInt();
            }
            for (const QString &day : parts[2].split(u',', Qt::SkipEmptyParts))
                sky.newMoons << day.toInt();
            d.months.insert(ym.value(0).toInt() * 100 + ym.value(1).toInt(), sky);
        }
        const QString spans = resourceText(QStringLiteral(":/data/online/sun_constellations.txt"));
        static const QRegularExpression yearPattern(QStringLiteral("in (\\d{4})"));
        d.sunSpanYear = yearPattern.match(spans).captured(1).toInt();
        for (const QString &line : dataLines(QStringLiteral("sun_constellations.txt"))) {
            const auto parts = line.split(u'|');
            if (parts.size() == 3)
                d.sunSpans << SunSpan{parts[0], parts[1], parts[2]};
        }
        for (const QString &line : dataLines(QStringLiteral("festivals.txt"))) {
            const auto parts = line.split(u'|');
            if (parts.size() != 3)
                continue;
            const QString kind =
                parts[0].startsWith(QStringLiteral("lunar")) ? QStringLiteral("lunar") : QStringLiteral("solar");
            d.festivals[kind + u'|' + parts[1]] << parts[2].split(u',');
        }
        for (const QString &line : dataLines(QStringLiteral("today.txt"))) {
            const auto parts = line.split(u'|');
            const auto md = parts.value(0).split(u'/');
            if (parts.size() == 3 && md.size() == 2)
                d.today[md[0].toInt() * 100 + md[1].toInt()] << TodayEntry{parts[1], parts[2]};
        }
        QString section;
        for (const QString &line : dataLines(QStringLiteral("fortune_texts.txt"))) {
            if (line.startsWith(u'[')) {
                section = line.mid(1, line.size() - 2);
                continue;
            }
            const qsizetype bar = line.indexOf(u'|');
            if (bar > 0)
                d.texts[section].insert(line.left(bar), line.mid(bar + 1));
        }
        for (const QString &line : dataLines(QStringLiteral("dictionary.txt"))) {
            if (line.startsWith(QStringLiteral("characters=")))
                d.dictionaryCharacters = line.mid(11).toInt();
            else if (line.startsWith(QStringLiteral("missing=")))
                d.dictionaryMissing = line.mid(8).toInt();
        }
        return d;
    }();
    return data;
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString pageText(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n<title>") +
           escaped(title) +
           QStringLiteral("</title>\r\n<link rel=\"stylesheet\" href=\"/P20111229/style.css\">\r\n</head>\r\n<body>\r\n"
                          "<h1>") +
           escaped(title) + QStringLiteral("</h1>\r\n") + body + QStringLiteral("</body>\r\n</html>\r\n");
}

ContentResponse htmlResponse(const QString &html, int status = 200)
{
    ContentResponse r;
    r.status = status;
    r.contentType = "text/html; charset=gb2312";
    r.body = toGbk(html);
    return r;
}

ContentResponse badRequest()
{
    ContentResponse r;
    r.status = 400;
    r.contentType = "text/plain; charset=us-ascii";
    r.body = "Bad Request\n";
    return r;
}

QString note(const QString &text)
{
    return QStringLiteral("<p class=\"note\">") + text + QStringLiteral("</p>\r\n");
}
QString para(const QString &text)
{
    return QStringLiteral("<p>") + text + QStringLiteral("</p>\r\n");
}

QString dateText(const QDate &d)
{
    return QString::number(d.year()) + u'年' + QString::number(d.month()) + u'月' + QString::number(d.day()) + u'日';
}

std::optional<int> strictInt(const std::optional<QString> &value, int low, int high)
{
    if (!value)
        return std::nullopt;
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    if (!digits.match(*value).hasMatch())
        return std::nullopt;
    const int v = value->toInt();
    return v >= low && v <= high ? std::optional(v) : std::nullopt;
}

// --- horoscopes ---------------------------------------------------------------------------------------------

int moonSign(const QDate &date)
{
    const QByteArray letters = toolData().moon.value(date.year());
    const int i = date.dayOfYear() - 1;
    return i >= 0 && i < letters.size() ? letters[i] - 'a' + 1 : 0;
}

int aspectOf(int a, int b)
{
    const int d = std::abs(a - b) % 12;
    return std::min(d, 12 - d);
}

QString horoscopeNote()
{
    return note(QStringLiteral("星座运势是占星传统的说法，仅供娱乐，不是预言。月亮与太阳的位置由 Debian 软件包 "
                               "python3-ephem 计算（黄道十二宫，北京时间），运势文字为 Lumio 编写。"));
}

QString horoscopePage(int n, int k)
{
    const ToolData &data = toolData();
    const QString sign = signNames()[n - 1];
    const QString title = sign + horoscopeKindName(k);
    const QDate today = clock::now().date();
    QString body;
    if (k <= 2) {
        const QDate day = today.addDays(k - 1);
        const int moon = moonSign(day);
        if (moon == 0)
            return pageText(title, para(QStringLiteral("天象数据只包含2000年至2079年。")));
        body += para(QStringLiteral("日期：") + dateText(day) + u' ' + CalendarService::weekdayName(day));
        body += para(QStringLiteral("天象：这一天12时（北京时间）月亮位于") + signNames()[moon - 1] + u'。');
        body += para(data.text(QStringLiteral("day"), QString::number(aspectOf(n, moon))));
    } else if (k == 3) {
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        body +=
            para(QStringLiteral("本周：") + dateText(monday) + QStringLiteral(" 至 ") + dateText(monday.addDays(6)));
        body += QStringLiteral("<table class=\"list\">\r\n");
        for (int i = 0; i < 7; ++i) {
            const QDate day = monday.addDays(i);
            const int moon = moonSign(day);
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
        const auto sky = data.months.constFind(today.year() * 100 + today.month());
        if (sky == data.months.cend())
            return pageText(title, para(QStringLiteral("天象数据只包含2000年至2079年。")));
        const int sunSign = sky->ingressSign;
        body += para(QStringLiteral("本月：") + QString::number(today.year()) + u'年' + QString::number(today.month()) +
                     u'月');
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
    body += para(data.text(QStringLiteral("sign"), QString::number(n)).section(u'|', 1));
    return pageText(title, body + horoscopeNote());
}

// --- constellation pages -------------------------------------------------------------------------------------

QString mdText(const QString &md)
{
    const auto parts = md.split(u'-');
    return parts.value(0) + u'月' + parts.value(1) + u'日';
}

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
    body += para(QStringLiteral("元素：") + row.section(u'|', 0, 0) + QStringLiteral("象星座"));
    QStringList days;
    for (const SunSpan &s : data.sunSpans) {
        if (s.name == iau)
            days << mdText(s.first) + QStringLiteral("至") + mdText(s.last);
    }
    body +=
        para(QStringLiteral("天文：对应的星座是") + iauChineseName(iau) +
             QStringLiteral("（国际天文学联合会划定的星座）。") + QString::number(data.sunSpanYear) +
             QStringLiteral("年太阳实际位于") + iauChineseName(iau) + QStringLiteral("的日子是") + days.join(u'、') +
             QStringLiteral(
                 "。由于岁差（两千多年来春分点西移了近30度）和各星座大小不一，太阳实际所在的星座与传统日期并不一致。"));
    if (n == 8 || n == 9) {
        for (const SunSpan &s : data.sunSpans) {
            if (s.name == QStringLiteral("Ophiuchus"))
                body += para(QStringLiteral("太阳在") + mdText(s.first) + QStringLiteral("至") + mdText(s.last) +
                             QStringLiteral("位于蛇夫座，黄道十二宫的传统里没有蛇夫座。"));
        }
    }
    body += para(QStringLiteral("传统说法：") + row.section(u'|', 1));
    body += note(QStringLiteral("星座性格是占星传统的说法，仅供娱乐。太阳所在星座由 Debian 软件包 python3-ephem "
                                "计算（IAU 星座边界）。"));
    return pageText(title, body);
}

// --- birthday pages --------------------------------------------------------------------------------------------

int digitRoot(int month, int day)
{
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

QString birthdayPage(int month, int day)
{
    const ToolData &data = toolData();
    const QString title = QString::number(month) + u'月' + QString::number(day) + QStringLiteral("日的生日密码");
    const int year = clock::now().date().year();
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
    const int n = int(signNames().indexOf(sign)) + 1;
    body += para(QStringLiteral("星座：") + sign + QStringLiteral("（") + signRanges()[n - 1] + QStringLiteral("）"));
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
    body += note(QStringLiteral("生日数字与星座性格是民间和占星传统的说法，仅供娱乐。节日与纪念日来自 npm 包 "
                                "lunar-javascript。"));
    return pageText(title, body);
}

// --- zodiac animal pages -----------------------------------------------------------------------------------------

const QString kBranches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
const QString kAnimals = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");

QString animalsOf(const QList<int> &branches)
{
    QStringList out;
    for (int b : branches)
        out << kAnimals.mid(b, 1) + QStringLiteral("（") + kBranches.mid(b, 1) + QStringLiteral("）");
    return out.join(u'、');
}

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
    for (int year = 1901; year <= 2048; ++year) {
        if ((year - 4 + 1200) % 12 != b)
            continue;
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

// --- today in history ---------------------------------------------------------------------------------------------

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

// --- perpetual calendar --------------------------------------------------------------------------------------------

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

// --- predictions -----------------------------------------------------------------------------------------------------

ContentResponse phoneAnswer(const ContentRequest &request)
{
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
    if (omenHasSide(omen)) {
        const QString side = request.formValue(QStringLiteral("fx")).value_or(QString());
        if (side != QStringLiteral("左") && side != QStringLiteral("右"))
            return badRequest();
        key += u'-' + side;
    }
    if (!time)
        return badRequest();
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

// --- analyses --------------------------------------------------------------------------------------------------------

const QString kAnalysisEnd = QStringLiteral("<!--说明下第五部分-->");

QString formName(const ContentRequest &request)
{
    return request.formValue(QStringLiteral("txtMFirstName")).value_or(QString()).trimmed() +
           request.formValue(QStringLiteral("txtMLastName")).value_or(QString()).trimmed();
}

ContentResponse nameAnswer(const ContentRequest &request)
{
    const QString surname = request.formValue(QStringLiteral("txtMFirstName")).value_or(QString()).trimmed();
    const QString given = request.formValue(QStringLiteral("txtMLastName")).value_or(QString()).trimmed();
    // Everything up to the marker stays on one line: the client cuts it out with a single-line pattern.
    QString result =
        QStringLiteral("<div class=\"result\">您用“") + escaped(surname + given) + QStringLiteral("”测得：");
    if (surname.isEmpty() || given.isEmpty()) {
        result += QStringLiteral("请输入姓和名。");
    } else {
        const FiveGrids g = fiveGrids(surname, given);
        const QString triple = threeTalents(g.heaven, g.person, g.earth);
        const auto grid = [](const QString &name, int n) -> QString {
            const NumberRecord r = numberRecord(n);
            return QStringLiteral("<br>") + name + QString::number(n) + QStringLiteral("（") + luckClass(n) +
                   QStringLiteral("）") + QStringLiteral("<div class=\"explain\">") + r.shortVerdict +
                   QStringLiteral("</div>");
        };
        result += grid(QStringLiteral("天格"), g.heaven) + grid(QStringLiteral("人格"), g.person) +
                  grid(QStringLiteral("地格"), g.earth) + grid(QStringLiteral("总格"), g.total) +
                  grid(QStringLiteral("外格"), g.outer);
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
        return request.formValue(QString::fromLatin1(name)).value_or(QString()).trimmed().toInt();
    };
    const int year = value("year1"), month = value("month1"), day = value("day1");
    const QString name = escaped(formName(request));
    QString result = QStringLiteral("<div class=\"result\">您用“") + name + QStringLiteral("”测得：") + name +
                     QStringLiteral("的") + topicName + QStringLiteral("的结果为：");
    if (!QDate(year, month, day).isValid()) {
        result += missingDateText() + u'。';
    } else {
        const QString sign = CalendarService::constellationOf(month, day);
        const int n = int(signNames().indexOf(sign)) + 1;
        const QString row = toolData().text(QStringLiteral("sign"), QString::number(n));
        const QString element = row.section(u'|', 0, 0);
        result += sign + QStringLiteral("（") + element + QStringLiteral("象星座）。") + row.section(u'|', 1) +
                  toolData().text(QStringLiteral("topic-") + topic, element) +
                  QStringLiteral("（星座传统说法，仅供娱乐）");
    }
    result += kAnalysisEnd + QStringLiteral("</div>");
    return htmlResponse(pageText(topicName, result + QStringLiteral("\r\n")));
}

} // namespace

QString dictionaryCaption(qsizetype characters)
{
    const ToolData &data = toolData();
    QString caption = QStringLiteral("新华字典(收录") + QString::number(characters) + QStringLiteral("个汉字");
    if (data.dictionaryMissing == 0 && characters == data.dictionaryCharacters)
        caption += QStringLiteral(",已包含全部常用字");
    return caption + u')';
}

void addOnlineToolEndpoints(ContentHandler &handler)
{
    toolData();
    handler.addEndpoint("GET", QStringLiteral("/yuce/getshouji.asp"), phoneAnswer);
    const std::pair<Omen, QString> omens[] = {{Omen::Face, QStringLiteral("omen-面热")},
                                              {Omen::Heart, QStringLiteral("omen-心惊")},
                                              {Omen::Eye, QStringLiteral("omen-眼跳")},
                                              {Omen::Ear, QStringLiteral("omen-耳鸣")}};
    for (const auto &entry : omens) {
        const Omen omen = entry.first;
        const QString section = entry.second;
        handler.addEndpoint("POST", omenPath(omen),
                            [omen, section](const ContentRequest &r) { return omenAnswer(r, omen, section); });
    }
    handler.addEndpoint("POST", QStringLiteral("/yuce/snsn.asp"), genderAnswer);
    handler.addEndpoint("POST", QStringLiteral("/XingMingCeShi.html"), nameAnswer);
    const std::pair<QString, QString> topics[] = {{QStringLiteral("Carrer"), QStringLiteral("事业")},
                                                  {QStringLiteral("Love"), QStringLiteral("爱情")},
                                                  {QStringLiteral("SpecialityHint"), QStringLiteral("特长")},
                                                  {QStringLiteral("GoodBad"), QStringLiteral("优缺点")},
                                                  {QStringLiteral("Thinker"), QStringLiteral("思维方式")},
                                                  {QStringLiteral("HumanRelation"), QStringLiteral("人际关系")}};
    for (const auto &entry : topics) {
        const QString topic = entry.first, name = entry.second;
        handler.addEndpoint("POST", QStringLiteral("/Astro") + topic + QStringLiteral(".html"),
                            [topic, name](const ContentRequest &r) { return astroAnswer(r, topic, name); });
    }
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
        for (int day = 1; day <= QDate(2000, month, 1).daysInMonth(); ++day) {
            handler.addEndpoint(
                "GET",
                contentPath(QStringLiteral("/srmm/") + QString::number(month) + u'-' + QString::number(day) +
                            QStringLiteral(".htm")),
                [month, day](const ContentRequest &) { return htmlResponse(birthdayPage(month, day)); });
        }
    }
    handler.addEndpoint("GET", QStringLiteral("/today/index.asp"), todayAnswer);
    handler.addEndpoint("GET", QStringLiteral("/wnl2/month.asp"), monthAnswer);
}

} // namespace lumio
