/*
 * Turns a chosen year, month, day, hour and optional minute into a BaZi chart through
 * CalendarService. It stores the profile, each pillar's NaYin and element pair, the missing
 * elements and a CR LF separated analysis text. The page builders read only that stored state, so
 * they reflect the last successful run(); before the first one, their placeholders are empty.
 * Templates come from resources, and pages are written as GBK into a folder that is created on
 * demand.
 */
#include "calendar/BaziAnalysis.h"

#include "base/GbkText.h"
#include "base/Resources.h"
#include "calendar/CalendarService.h"

#include <QDir>

namespace lumio {
namespace {

// Line break of the analysis text and of the NaYin table; printableHtml turns each one into <br>.
const QString kCrLf = QStringLiteral("\r\n");

// Loads a bundled template from the calendar resource folder; an empty result aborts the program
// through qFatal, since no page can be built without it.
QString pageTemplate(const QString &name)
{
    const QString text = resourceText(QStringLiteral(":/data/calendar/") + name);
    if (text.isEmpty())
        qFatal("missing page template %s", qPrintable(name));
    return text;
}

// mkpath first creates the folder with any missing parents; a failure of either step gives false.
bool writeGbk(const QString &folder, const QString &name, const QString &html)
{
    if (!QDir().mkpath(folder))
        return false;
    return writeGbkFile(QDir(folder).filePath(name), html).ok();
}

} // namespace

QStringList BaziProfile::fields() const
{
    return {year,     month,      day,       hour, constellation, animal,      lunarDate, lunarYear, lunarMonth,
            lunarDay, hourBranch, solarDate, bazi, yearPillar,    monthPillar, dayPillar, hourPillar};
}

QString nayinTableText()
{
    static const QString text = [] {
        const QStringList entries =
            QStringLiteral("甲子乙丑海中金 丙寅丁卯炉中火 戊辰己巳大林木 庚午辛未路旁土 壬申癸酉剑锋金 甲戌乙亥山头火 "
                           "丙子丁丑涧下水 戊寅己卯城头土 庚辰辛巳白蜡金 壬午癸未杨柳木 甲申乙酉泉中水 丙戌丁亥屋上土 "
                           "戊子己丑霹雳火 庚寅辛卯松柏木 壬辰癸巳长流水 甲午乙未沙中金 丙申丁酉山下火 戊戌己亥平地木 "
                           "庚子辛丑壁上土 壬寅癸卯金箔金 甲辰乙巳覆灯火 丙午丁未天河水 戊申己酉大驿土 庚戌辛亥钗钏金 "
                           "壬子癸丑桑柘木 甲寅乙卯大溪水 丙辰丁巳沙中土 戊午己未天上火 庚申辛酉石榴木 壬戌癸亥大海水")
                .split(QLatin1Char(' '));
        QString t;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            t += entries[i] + u'，';
            // A blank line follows every second entry (odd i), so entries 0 and 1 give
            // "甲子乙丑海中金，丙寅丁卯炉中火，" and then two CR LF pairs, and the table ends in such a pair.
            if (i % 2 == 1)
                t += kCrLf + kCrLf;
        }
        return t;
    }();
    return text;
}

std::optional<NayinResult> nayinOf(const QString &pillar)
{
    if (pillar.size() != 2)
        return std::nullopt;
    QString table = nayinTableText();
    // Dropping the line breaks leaves a bare entry between each pair of commas; the final comma
    // leaves one empty piece, which no two-character pillar is contained in.
    table.remove(u'\r').remove(u'\n');
    for (const QString &entry : table.split(u'，')) {
        // For 戊子 the entry is "戊子己丑霹雳火": its last three characters give the name 霹雳火 and its last
        // one the element 火.
        if (entry.contains(pillar))
            return NayinResult{entry, entry.right(3), entry.right(1)};
    }
    return std::nullopt;
}

QString elementTableText()
{
    return QStringLiteral(
        "天干：\r\n甲木\r\n乙木\r\n丙火\r\n丁火\r\n戊土\r\n己土\r\n庚金\r\n辛金\r\n壬水\r\n癸水\r\n\r\n\r\n"
        "地支：\r\n子水\r\n丑土\r\n寅木\r\n卯木\r\n辰土\r\n巳火\r\n午火\r\n未土\r\n申金\r\n酉金\r\n戌土\r\n亥水");
}

QString elementPair(const QString &pillar)
{
    const QString table = elementTableText();
    QString pair;
    for (const QChar c : pillar.left(2)) {
        // The first occurrence of the character is taken; characters absent from the table add
        // nothing.
        const qsizetype at = table.indexOf(c);
        if (at < 0)
            continue;
        // The element runs from after the character to the next CR LF; the last line 亥水 has none,
        // so end < 0 takes the rest. For 戊子, 戊 gives 土 and 子 gives 水, so the pair is "土水".
        const qsizetype end = table.indexOf(kCrLf, at);
        pair += table.mid(at + 1, end < 0 ? -1 : end - at - 1);
    }
    return pair;
}

QString missingElements(const QStringList &pairs)
{
    // Joining lets one search cover all the pillars; for the pairs 土水, 金金, 水土, 金金 the result is
    // "木火".
    const QString joined = pairs.join(QString());
    QString missing;
    for (const QChar e : QStringLiteral("金木水火土")) {
        if (!joined.contains(e))
            missing += e;
    }
    return missing;
}

QString missingElementNote(const QStringList &pairs)
{
    const QString missing = missingElements(pairs);
    return missing.isEmpty() ? QString() : QStringLiteral(" (五行缺") + missing + u')';
}

QString BaziAnalysis::outOfRangeText()
{
    return QStringLiteral("超出可计算的日期范围：八字和农历只能计算") + CalendarService::rangeText() +
           QStringLiteral("之间的日期");
}

QString BaziAnalysis::run(const QString &year, const QString &month, const QString &day, const QString &hour,
                          const QString &minute)
{
    // The chosen texts are stored before any check, so fields 1-4 always show the latest attempt,
    // while fields 5-17 change only after a success.
    m_profile.year = year;
    m_profile.month = month;
    m_profile.day = day;
    m_profile.hour = hour;
    m_lastRunSucceeded = false;

    QString dateText = year + u'年' + month + u'月' + day + u'日' + hour + u'时';
    bool minuteOk = false;
    const int minuteNumber = minute.toInt(&minuteOk);
    // A minute is added only when it parses to a positive number and the hour is known, so "0" and
    // empty add nothing. For example, 2008, 9, 10, 15, 30 gives "2008年9月10日15时30分".
    if (minuteOk && minuteNumber > 0 && hour != QStringLiteral("未知"))
        dateText += QString::number(minuteNumber) + u'分';
    const QDateTime moment = CalendarService::parseDateText(dateText);
    // A text that does not parse is recognised by its text form equalling the failure text;
    // everything except fields 1-4 and the cleared success flag keeps its previous value.
    if (CalendarService::textForm(moment) == CalendarService::parseFailureText())
        return failureText();
    // A real date the tables do not cover says so, rather than giving half a chart.
    const auto pillars = CalendarService::fourPillars(moment, m_ziHourSchool);
    if (!pillars || !CalendarService::solarToLunar(moment.date()))
        return outOfRangeText();

    std::array<NayinResult, 4> nayin;
    const QStringList pillarList{pillars->year, pillars->month, pillars->day, pillars->hour};
    QStringList pairs, names;
    for (int i = 0; i < 4; ++i) {
        // A pillar without a table entry gets an empty result, so its name is an empty string in
        // the joined NaYin line.
        nayin[size_t(i)] = nayinOf(pillarList[i]).value_or(NayinResult{});
        names << nayin[size_t(i)].name;
        pairs << elementPair(pillarList[i]);
    }

    const QDate date = moment.date();
    const int hourNumber = moment.time().hour();
    BaziProfile &p = m_profile;
    p.constellation = CalendarService::constellationOf(date.month(), date.day());
    p.animal = CalendarService::formatLunar(moment, QStringLiteral("%S"));
    p.hourBranch = CalendarService::hourBranch(hourNumber) + u'时';
    // The lunar date names the lunar year (from 正月初一); the year pillar keeps the 立春 rule.
    p.lunarDate = CalendarService::formatLunar(moment, QStringLiteral("%L年%M%D")) + u'日' +
                  CalendarService::hourBranch(hourNumber) + u'时';
    p.lunarYear = CalendarService::formatLunar(moment, QStringLiteral("%L年"));
    p.lunarMonth = CalendarService::formatLunar(moment, QStringLiteral("%M"));
    p.lunarDay = CalendarService::formatLunar(moment, QStringLiteral("%D日"));
    p.solarDate = dateText;
    p.bazi = pillarList.join(u' ');
    p.yearPillar = pillars->year;
    p.monthPillar = pillars->month;
    p.dayPillar = pillars->day;
    p.hourPillar = pillars->hour;
    m_nayin = nayin;
    m_pairs = pairs;
    m_missing = missingElements(pairs);

    // The Spring Festival of the chosen year, even when the birth lies before it.
    m_springFestival.clear();
    // The festival comes from the year text itself, as lunar month 1 day 1 (not leap). Only the
    // text after the first 年 is kept, or all of it when there is none, since indexOf then gives
    // -1. When the conversion fails, the festival line shows its label alone.
    if (const auto festival = CalendarService::lunarToSolar(year.toInt(), 1, 1, false)) {
        const QString t = CalendarService::textForm(CalendarService::civil(*festival));
        m_springFestival = t.mid(t.indexOf(u'年') + 1);
    }

    // Every item ends in CR LF and is appended with one more, leaving an empty line; the last has only one.
    const auto line = [](const QString &text) -> QString { return text + kCrLf + kCrLf; };
    QString text;
    text += line(QStringLiteral("公历：") + dateText + u'(' + CalendarService::weekdayName(date) + u')');
    text += line(QStringLiteral("农历：") + p.lunarDate);
    text += line(QStringLiteral("春节：") + m_springFestival);
    text += line(QStringLiteral("天运五行：") + nayin[0].element);
    text += line(QStringLiteral("纳音：") + names.join(u' '));
    text += line(QStringLiteral("八字：") + p.bazi);
    // An unknown hour gives no 子时 note, whichever school is set.
    m_ziHourNote = hour == QStringLiteral("未知") ? QString() : CalendarService::ziHourNote(hourNumber, m_ziHourSchool);
    if (!m_ziHourNote.isEmpty())
        text += line(QStringLiteral("子时：") + m_ziHourNote + u'。');
    text += line(QStringLiteral("五行：") + pairs.join(u' ') + missingElementNote(pairs));
    text += QStringLiteral("生肖：") + p.animal + kCrLf;
    m_text = text;
    // The text and the success flag are set last, so hasResult() and analysisText() never reflect
    // a half-built run.
    m_lastRunSucceeded = true;
    return text;
}

QString BaziAnalysis::printableHtml(const QString &extraHtml) const
{
    // Each CR LF becomes <br>, so every blank line of the text renders as two breaks.
    QString body = m_text;
    body.replace(kCrLf, QStringLiteral("<br>"));
    // QString::replace substitutes every occurrence: each 替换 in the template receives the body,
    // and extraHtml is inserted before each </body>.
    return pageTemplate(QStringLiteral("bazi.htm"))
        .replace(QStringLiteral("替换"), body)
        .replace(QStringLiteral("</body>"), extraHtml + QStringLiteral("</body>"));
}

QString BaziAnalysis::nayinHtml() const
{
    QString html = pageTemplate(QStringLiteral("jzny.htm"));
    const BaziProfile &p = m_profile;
    // Fields 12, 7, 13, 8-11 and 14-17 fill {替换1}..{替换11}; before any success they are all empty.
    const QStringList values{p.solarDate,  p.lunarDate,  p.bazi,        p.lunarYear, p.lunarMonth, p.lunarDay,
                             p.hourBranch, p.yearPillar, p.monthPillar, p.dayPillar, p.hourPillar};
    for (qsizetype i = 0; i < values.size(); ++i)
        html.replace(QStringLiteral("{替换%1}").arg(i + 1), values[i]);
    // Placeholders numbered 1 to 4 take the year, month, day and hour pillar results: the element,
    // the full entry and the name.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        html.replace(QStringLiteral("纳音五行_详_字_") + n, m_nayin[size_t(i)].element);
        html.replace(QStringLiteral("纳音五行_诗_") + n, m_nayin[size_t(i)].entry);
        html.replace(QStringLiteral("纳音五行_详_") + n, m_nayin[size_t(i)].name);
    }
    return html;
}

bool BaziAnalysis::writePrintablePage(const QString &folder, const QString &extraHtml) const
{
    return writeGbk(folder, printableFileName(), printableHtml(extraHtml));
}

bool BaziAnalysis::writeNayinPage(const QString &folder) const
{
    return writeGbk(folder, nayinFileName(), nayinHtml());
}

} // namespace lumio
