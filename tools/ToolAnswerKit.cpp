/*
 * Builds the shared lookup tables and page helpers for the online tool answers. toolData parses
 * several text resources under ":/data/online/" on its first call into a function-local static
 * ToolData, and every later call returns that same object. The sign lists are also built once as
 * statics, in sign order, so index i of one list pairs with index i of the others. Pages are
 * composed as QString by pageText, note and para, then encoded to GBK by htmlResponse, while
 * strictInt checks query values before use.
 */
#include "tools/ToolAnswerKit.h"

#include "base/GbkText.h"
#include "base/Resources.h"
#include "calendar/CalendarService.h"

#include <QRegularExpression>

namespace lumio::toolanswers {

const QStringList &signNames()
{
    static const QStringList names = QStringLiteral("白羊座 金牛座 双子座 巨蟹座 狮子座 处女座 天秤座 天蝎座 射手座 "
                                                    "摩羯座 水瓶座 双鱼座")
                                         .split(u' ');
    return names;
}

const QStringList &signRanges()
{
    static const QStringList ranges = [] {
        QStringList out;
        for (int n = 1; n <= 12; ++n) {
            // Sign n lands at index n-1. A span with first 3/21 and last 4/19 gives "3月21日-4月19日".
            const auto s = CalendarService::constellationSpan(n);
            out << QString::number(s.firstMonth) + u'月' + QString::number(s.firstDay) + QStringLiteral("日-") +
                       QString::number(s.lastMonth) + u'月' + QString::number(s.lastDay) + u'日';
        }
        return out;
    }();
    return ranges;
}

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
    // Unknown names come back unchanged rather than as an empty string.
    return names.value(english, english);
}

const QStringList &iauOfSign()
{
    // Same order as signNames. Ophiuchus has no sign here and appears only in iauChineseName's
    // table.
    static const QStringList names = QStringLiteral("Aries Taurus Gemini Cancer Leo Virgo Libra Scorpius Sagittarius "
                                                    "Capricornus Aquarius Pisces")
                                         .split(u' ');
    return names;
}

namespace {

QStringList dataLines(const QString &name)
{
    QStringList lines;
    // Splits on '\n' only, so a trailing '\r' stays in the line. Blank lines and '#' comment lines
    // are dropped.
    for (const QString &line : resourceText(QStringLiteral(":/data/online/") + name).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines << line;
    }
    return lines;
}

} // namespace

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
            // The key packs year and month, so "2012-5" becomes 2012*100+5 = 201205. A missing
            // part reads as 0.
            const auto ym = parts[0].split(u'-');
            MonthSky sky;
            const auto ingress = parts[1].split(u':');
            // The ingress field is "day:sign". In any other shape both fields stay 0. New-moon
            // days are comma-separated, and empty items are skipped.
            if (ingress.size() == 2) {
                sky.ingressDay = ingress[0].toInt();
                sky.ingressSign = ingress[1].toInt();
            }
            for (const QString &day : parts[2].split(u',', Qt::SkipEmptyParts))
                sky.newMoons << day.toInt();
            d.months.insert(ym.value(0).toInt() * 100 + ym.value(1).toInt(), sky);
        }
        const QString spans = resourceText(QStringLiteral(":/data/online/sun_constellations.txt"));
        // The year comes from the first "in dddd" anywhere in the raw text, including '#' lines
        // that dataLines drops. With no match it is 0.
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
            // Any kind not starting with "lunar" counts as solar. Because << appends, several
            // lines for one key, for example "lunar|1-1", collect into one list.
            const QString kind =
                parts[0].startsWith(QStringLiteral("lunar")) ? QStringLiteral("lunar") : QStringLiteral("solar");
            d.festivals[kind + u'|' + parts[1]] << parts[2].split(u',');
        }
        QString section;
        for (const QString &line : dataLines(QStringLiteral("fortune_texts.txt"))) {
            // A "[name]" line sets the section for the lines after it, and mid strips the
            // brackets. Lines before any header go under the empty section. bar > 0 requires a
            // non-empty key, and a later duplicate key overwrites the earlier one.
            if (line.startsWith(u'[')) {
                section = line.mid(1, line.size() - 2);
                continue;
            }
            const qsizetype bar = line.indexOf(u'|');
            if (bar > 0)
                d.texts[section].insert(line.left(bar), line.mid(bar + 1));
        }
        for (const QString &line : dataLines(QStringLiteral("dictionary.txt"))) {
            // 11 and 8 are the lengths of the "characters=" and "missing=" prefixes.
            // dictionaryMissing stays -1 when absent, so dictionaryCaption claims full coverage
            // only after an explicit "missing=0".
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
    // Only the title is escaped here. The body is inserted as given, so callers must escape its
    // text. The gb2312 meta matches the toGbk encoding done in htmlResponse.
    return QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n<title>") +
           escaped(title) +
           QStringLiteral("</title>\r\n<link rel=\"stylesheet\" href=\"/P20111229/style.css\">\r\n</head>\r\n<body>\r\n"
                          "<h1>") +
           escaped(title) + QStringLiteral("</h1>\r\n") + body + QStringLiteral("</body>\r\n</html>\r\n");
}

ContentResponse htmlResponse(const QString &html, int status)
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
    // The text is inserted unescaped, the same as in para.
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
    // At most four digits are accepted, so "00012", "-5" and "12a" all yield nullopt, while "007"
    // yields 7. toInt cannot overflow here. With low 1900 and high 2100, "2013" gives 2013 and
    // "2200" gives nullopt.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    if (!digits.match(*value).hasMatch())
        return std::nullopt;
    const int v = value->toInt();
    return v >= low && v <= high ? std::optional(v) : std::nullopt;
}

} // namespace lumio::toolanswers
