#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace lumio {

/// The four ABO blood types in list order: "O", "A", "B", "AB".
QStringList bloodTypes();
/// "「男生」血型为「<man>」,「女生」血型为「<woman>」": the key of one entry of the blood-type table.
QString bloodMatchKey(const QString &man, const QString &woman);
/// The key, CR LF and the table's text after the key up to the next "#"; empty when the key is not in the table.
QString bloodMatchText(const QString &man, const QString &woman);
/// The verdict line's text of an entry ("同志式爱的组合"), empty when unknown.
QString bloodMatchVerdict(const QString &man, const QString &woman);
/// The ABO types a child of these parents can have, in the order O, A, B, AB (Mendelian inheritance).
QStringList childBloodTypes(const QString &man, const QString &woman);
/// "子女可能的血型：A、O".
QString childBloodTypesText(const QString &man, const QString &woman);

/// The 2012 fortune text of animal `index` in branch order (0 鼠 .. 11 猪); empty outside 0..11.
QString zodiacFortune2012(int index);
/// The items of the fortune list: "生肖鼠的2012年运程" .. "生肖猪的2012年运程".
QStringList zodiacFortuneItems();

/// One auspicious day of a year.
struct AuspiciousDay
{
    QDate date;
    QString line; // "2012年01月05日 农历12月(小)12日 星期四 冲羊(己未)煞东"
};
/// The 黄道 days of a Gregorian year (1880..2079, the calendar tables' years) that are not 月破, 岁破, 四离, 四绝 or
/// 杨公忌, in date order.
QList<AuspiciousDay> auspiciousDays(int year);
/// "<year>年黄道吉日表", an empty line, then one line per day (CR LF between lines).
QString auspiciousDaysText(int year);

/// The question asked before a birthday past plausible bounds is stored (born before 1880, or due more than a year
/// after `today`); empty for any other date, a date that does not exist included (the file refuses those itself).
QString implausibleBirthdayQuestion(const QString &year, const QString &month, const QString &day, const QDate &today);

/// The festival list: entries by month, an empty line between months (CR LF).
QString festivalsText();
/// The table of zodiac animals by year 1900..2103 (CR LF).
QString zodiacYearsText();
/// The date ranges of the twelve constellations, each line ended by CR LF.
QString constellationDatesText();

} // namespace lumio
