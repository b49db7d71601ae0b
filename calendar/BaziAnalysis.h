#pragma once

#include "calendar/CalendarService.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace lumio {

/// The seventeen texts the BaZi analysis fills, in their order.
struct BaziProfile
{
    QString year, month, day, hour;                         // 1-4: the chosen texts
    QString constellation;                                  // 5: 处女座
    QString animal;                                         // 6: 鼠
    QString lunarDate;                                      // 7: 戊子年八月十一日申时
    QString lunarYear;                                      // 8: 戊子年
    QString lunarMonth;                                     // 9: 八月
    QString lunarDay;                                       // 10: 十一日
    QString hourBranch;                                     // 11: 申时
    QString solarDate;                                      // 12: 2008年9月10日15时
    QString bazi;                                           // 13: 戊子 辛酉 癸丑 庚申
    QString yearPillar, monthPillar, dayPillar, hourPillar; // 14-17

    /// The seventeen fields in order (field n at index n - 1).
    QStringList fields() const;
};

/// One pillar's NaYin: the entry (戊子己丑霹雳火), its name (霹雳火) and its element (火).
struct NayinResult
{
    QString entry, name, element;
};

/// The NaYin table as the program stores it: thirty entries, each followed by "，", a blank line after every second.
QString nayinTableText();
/// The NaYin of a pillar: the first entry of the table that contains the pillar's two characters.
std::optional<NayinResult> nayinOf(const QString &pillar);
/// The element table: "天干：" and the ten stems with their elements, two empty lines, "地支：" and the branches.
QString elementTableText();
/// The elements of a pillar's stem and branch, for example "土水" for 戊子.
QString elementPair(const QString &pillar);
/// Those of 金, 木, 水, 火, 土 (in that order) that do not occur in the joined pairs.
QString missingElements(const QStringList &pairs);
/// " (五行缺木火)" for the missing elements, empty when none is missing.
QString missingElementNote(const QStringList &pairs);

/// The BaZi analysis of the 八字 tab with its state: the profile and NaYin results of the last successful run.
class BaziAnalysis final
{
public:
    static QString failureText() { return QStringLiteral("所选时间不存在"); }
    /// For a real date the calendar tables do not reach.
    static QString outOfRangeText();
    static QString printableFileName() { return QStringLiteral("生辰八字.htm"); }
    static QString nayinFileName() { return QStringLiteral("jzny.htm"); }

    /// Runs the analysis on the chosen texts and returns what 八字编辑框 shows; a date that does not convert gives
    /// failureText() and keeps fields 5-17, the NaYin results and the analysis text of the previous success.
    /// `minute` ("0".."59", empty for none) places the birth within the hour: the pillars change at a solar
    /// term's minute.
    QString run(const QString &year, const QString &month, const QString &day, const QString &hour,
                const QString &minute = {});
    /// Which day the hour 23:00-23:59 belongs to in later runs (default: the next day).
    void setZiHourSchool(ZiHourSchool school) { m_ziHourSchool = school; }
    ZiHourSchool ziHourSchool() const { return m_ziHourSchool; }
    /// The 子时 sentence of the last successful run (empty unless the hour was 23 or 0).
    const QString &ziHourNote() const { return m_ziHourNote; }
    /// Whether the last run converted its date.
    bool lastRunSucceeded() const { return m_lastRunSucceeded; }
    /// Whether any run has succeeded.
    bool hasResult() const { return !m_text.isEmpty(); }

    const BaziProfile &profile() const { return m_profile; }
    /// The NaYin results of the year, month, day and hour pillars.
    const std::array<NayinResult, 4> &nayin() const { return m_nayin; }
    /// The analysis text of the last successful run (empty before the first).
    const QString &analysisText() const { return m_text; }
    /// The missing elements of the last successful run ("木火").
    const QString &missing() const { return m_missing; }
    /// The element pairs of the four pillars of the last successful run.
    const QStringList &pairs() const { return m_pairs; }
    /// The Spring Festival text of the last successful run ("2月7日").
    const QString &springFestival() const { return m_springFestival; }

    /// The printable page "生辰八字.htm" of the last successful text, with `extraHtml` (the element reasoning) after
    /// it.
    QString printableHtml(const QString &extraHtml = {}) const;
    /// The NaYin page "jzny.htm" of the last successful results (placeholders empty before the first).
    QString nayinHtml() const;
    /// Writes printableHtml() as GBK into `folder` (ending in "/"); false when the write failed.
    bool writePrintablePage(const QString &folder, const QString &extraHtml = {}) const;
    /// Writes nayinHtml() as GBK into `folder`; false when the write failed.
    bool writeNayinPage(const QString &folder) const;

private:
    BaziProfile m_profile;
    std::array<NayinResult, 4> m_nayin;
    QStringList m_pairs;
    QString m_missing;
    QString m_springFestival;
    QString m_text;
    QString m_ziHourNote;
    ZiHourSchool m_ziHourSchool = ZiHourSchool::NextDay;
    bool m_lastRunSucceeded = false;
};

} // namespace lumio
