/*
 * Scores a name and builds its written report. nameScore adds deductions, in tenths of a point,
 * for the five grids, the three-talents triple and the person–outer relation. These come from
 * tables built once on first use, and the sum is taken from 1000. buildScoreReport cleans the name
 * and computes grids, triple and score. It then runs the name-quality checks, which give both the
 * reading listed first for each character and the check table. It fills placeholder keys into an
 * HTML and a text template and writes both through writeGbkFile. The animal source and the extras
 * switch sit in one mutex-guarded settings object: the setters change it and the report reads it
 * under the lock.
 */
#include "namescience/NameScore.h"

#include "base/DataFolders.h"
#include "base/GbkText.h"
#include "base/GenerationParameters.h"
#include "base/Identity.h"
#include "base/Resources.h"
#include "calendar/CalendarService.h"
#include "namescience/CharacterData.h"
#include "namescience/NameQuality.h"

#include <QDir>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <mutex>
#include <utility>

namespace lumio {
namespace {

/// Every deduction in tenths of a point by table index, built once from the class tables and the carried score
/// constants; the score is then 100 minus a sum of whole tenths, which is its rounding to one decimal.
struct Deductions
{
    // Index 0 of each row stays 0 because the loop below starts at 1; out-of-range grid numbers
    // are sent there, so they deduct nothing.
    std::array<std::array<int, 82>, 5> grid{}; // 天 人 地 总 外, by grid number 0..81
    // Indexed by tripleIndex: five elements in three places give 5*5*5 = 125 triples.
    std::array<int, 125> talents{};
    // Indexed by the last digit of the person grid, then of the outer grid.
    std::array<std::array<int, 10>, 10> relations{};

    // Built only by the function-local static in deductions(), so the parameter parsing and class
    // lookups run once per process, even when several threads score at the same time.
    Deductions()
    {
        // The constants are fixed parts of the carried parameter text, loaded or not.
        const GenerationParameters p = parseGenerationParameters(generationParameterText());
        // Rounds to the nearest tenth, so a constant of 2.5 points becomes 25.
        const auto tenths = [](double points) { return int(std::lround(points * 10)); };
        const int small = tenths(p.smallDeduction.toDouble());
        const int medium = tenths(p.mediumDeduction.toDouble());
        const int large = tenths(p.largeDeduction.toDouble());

        // Deduction for 半吉, 凶 and 大凶 of each grid; 大吉 and 吉 deduct nothing.
        const int byGrid[5][3] = {{0, 10, 10}, {50, 150, 150}, {10, 100, 100}, {50, 150, 150}, {10, 20, 20}};
        for (int g = 0; g < 5; ++g) {
            for (int n = 1; n <= 81; ++n) {
                const QString c = luckClass(n);
                // The row and column of byGrid give the deduction; any other class, including 大吉,
                // 吉 or an unknown one, gives 0. Example: a person grid classed 凶 takes
                // byGrid[1][1] = 150 tenths, i.e. 15 points.
                grid[g][n] = c == QStringLiteral("半吉")   ? byGrid[g][0]
                             : c == QStringLiteral("凶")   ? byGrid[g][1]
                             : c == QStringLiteral("大凶") ? byGrid[g][2]
                                                           : 0;
            }
        }
        // 平 gives the fair deduction and 凶 the bad one; every other class gives 0.
        const auto by = [](const QString &c, int fair, int bad) {
            return c == QStringLiteral("平") ? fair : c == QStringLiteral("凶") ? bad : 0;
        };
        for (int i = 0; i < 125; ++i) {
            const TalentClasses t = talentClasses(threeTalentsText(i));
            // For the overall class, 平 and 凶 use the small and large parameters. For base and
            // success, 平 costs a fixed 5 tenths (half a point) and 凶 the medium parameter.
            talents[i] = by(t.overall, small, large) + by(t.base, 5, medium) + by(t.success, 5, medium);
        }
        // This p is a digit 0..9 and shadows the parameters, which this loop does not use.
        for (int p = 0; p < 10; ++p) {
            for (int o = 0; o < 10; ++o)
                relations[p][o] = by(relationClass(p, o), 5, small);
        }
    }
};

const Deductions &deductions()
{
    static const Deductions d;
    return d;
}

// Reads the triple as three base-5 digits in the order 木火土金水. Example: "火土金" gives 1*25 + 2*5 + 3
// = 38. A wrong length or any other character gives -1, and nameScore then adds no talent
// deduction.
int tripleIndex(const QString &triple)
{
    static const QString order = QStringLiteral("木火土金水");
    if (triple.size() != 3)
        return -1;
    const qsizetype a = order.indexOf(triple.at(0)), b = order.indexOf(triple.at(1)), c = order.indexOf(triple.at(2));
    return a < 0 || b < 0 || c < 0 ? -1 : int(a * 25 + b * 5 + c);
}

// An invalid date yields an empty animal, which birthYearSection turns into no section.
QString lunarAnimal(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    return CalendarService::formatLunar(QDateTime(date, QTime(0, 0)), QStringLiteral("%S"));
}

// Shared by the setters and buildScoreReport; each field is read or written only while holding the
// mutex.
struct ReportSettings
{
    std::mutex mutex;
    ZodiacAnimalSource animalSource = lunarAnimal;
    bool extrasEnabled = false;
};

ReportSettings &reportSettings()
{
    static ReportSettings s;
    return s;
}

// Existing CR LF pairs are first collapsed to LF, so the second replacement cannot produce CR CR
// LF.
QString withCrLf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

using Placeholders = QList<std::pair<QString, QString>>;

// Keys are replaced one after another in list order, so later keys also act on text that earlier
// values inserted.
QString fill(QString text, const Placeholders &values)
{
    for (const auto &[key, value] : values)
        text.replace(key, value);
    return text;
}

// "zhuō,zhuó" with `chosen` ("zhuo2", the reading the name checks took) first; added when the table lacks it.
QString readingsChosenFirst(const QString &readings, const QString &chosen)
{
    // Without a chosen reading the table's list is returned unchanged.
    if (chosen.isEmpty())
        return readings;
    const QString first = toneMarked(chosen);
    QStringList list = readings.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Removing before prepending keeps a single copy at the front, and adds the reading when the
    // table lacked it. Example: "zhuō,zhuó" with "zhuo2" becomes "zhuó,zhuō".
    list.removeAll(first);
    list.prepend(first);
    return list.join(QLatin1Char(','));
}

} // namespace

double nameScore(const FiveGrids &grids, int tripleIndex)
{
    const Deductions &d = deductions();
    // Numbers outside 1..81 have no class; index 0 of each row deducts nothing.
    const auto grid = [&d](int g, int n) { return d.grid[g][unsigned(n) <= 81u ? n : 0]; };
    int total = grid(0, grids.heaven) + grid(1, grids.person) + grid(2, grids.earth) + grid(3, grids.total) +
                grid(4, grids.outer);
    // Fails for the -1 of an unknown triple.
    if (unsigned(tripleIndex) < 125u)
        total += d.talents[tripleIndex];
    // std::abs keeps the index in 0..9 for negative grids. Example: person 23 and outer 7 use
    // relations[3][7].
    total += d.relations[std::abs(grids.person) % 10][std::abs(grids.outer) % 10];
    // Subtracting whole tenths keeps the result an exact tenth. Example: 150 tenths deducted gives
    // (1000 - 150) / 10.0 = 85.
    return (1000 - total) / 10.0;
}

double nameScore(const FiveGrids &grids, const QString &triple)
{
    return nameScore(grids, tripleIndex(triple));
}

bool hasForbiddenCharacter(const QString &name)
{
    return name.contains(QStringLiteral("死"));
}

double nameScore(const QString &name, const FiveGrids &grids, const QString &triple)
{
    return hasForbiddenCharacter(name) ? 0.0 : nameScore(grids, triple);
}

// Works on code points, so characters outside the BMP are tested whole. Spaces are skipped; an
// empty or all-space text returns false because any stays unset.
bool isChineseName(const QString &text)
{
    bool any = false;
    for (const char32_t cp : QStringView(text).toUcs4()) {
        if (cp == U' ')
            continue;
        if (QChar::script(cp) != QChar::Script_Han || !QChar::isLetter(cp))
            return false;
        any = true;
    }
    return any;
}

QString chineseOnlyMessage()
{
    return QStringLiteral("名字只能包含汉字");
}

// 91.0 prints "91.0" and loses ".0"; 56.5 stays "56.5". A negative zero prints "-0.0", is chopped
// to "-0", and becomes "0".
QString scoreText(double score)
{
    QString s = QString::number(score, 'f', 1);
    if (s.endsWith(QStringLiteral(".0")))
        s.chop(2);
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

bool meetsThreshold(double x, double threshold)
{
    // The tolerance lets a score such as 59.99999999 from floating arithmetic count as reaching
    // 60.
    return x - threshold >= -0.0000001;
}

QString scoreVerdict(double score)
{
    // Thresholds are tested in rising order and the first one missed picks the sentence. Example:
    // 75 reaches 60 and 70 but misses 80, so it gets the third sentence.
    if (!meetsThreshold(score, 60))
        return QStringLiteral("你的名字可能不是很好。强烈建议你换个名字试试，也许人生会因此而改变的。");
    if (!meetsThreshold(score, 70))
        return QStringLiteral("你的名字可能不太好，如果可能的话，不妨尝试改变一下，也许会有事半功倍之效。");
    if (!meetsThreshold(score, 80))
        return QStringLiteral(
            "你的名字可能不太理想，要想赢得成功，必须比别人付出更多的艰辛和汗水。如果有条件，改个名字也未尝不可。");
    if (!meetsThreshold(score, 90))
        return QStringLiteral("你的名字取得不错，如果与命理搭配得当，相信它会助你一生顺利的，祝你好运！");
    return QStringLiteral("你的名字取得非常棒，成功与惊喜将会伴随你的一生。但千万注意不要失去上进心。");
}

void setZodiacAnimalSource(ZodiacAnimalSource source)
{
    ReportSettings &s = reportSettings();
    std::lock_guard lock(s.mutex);
    // An empty function falls back to lunarAnimal, so the source is never left empty by this
    // setter.
    s.animalSource = source ? std::move(source) : ZodiacAnimalSource(lunarAnimal);
}

void setScoreReportExtrasEnabled(bool enabled)
{
    ReportSettings &s = reportSettings();
    std::lock_guard lock(s.mutex);
    s.extrasEnabled = enabled;
}

QString birthYearSection(const QString &animal)
{
    // The two lists run in parallel: the guardian at index i belongs to the animal at index i.
    static const QStringList animals = QStringLiteral("鼠 牛 虎 兔 龙 蛇 马 羊 猴 鸡 狗 猪").split(QLatin1Char(' '));
    static const QStringList guardians = QStringLiteral("千手观音菩萨 虚空藏菩萨 虚空藏菩萨 文殊菩萨 普贤菩萨 普贤菩萨 "
                                                        "大势至菩萨 大日如来 大日如来 不动尊菩萨 阿弥陀佛 阿弥陀佛")
                                             .split(QLatin1Char(' '));
    const qsizetype i = animal.isEmpty() ? -1 : animals.indexOf(animal);
    if (i < 0)
        return {};
    const QString &guardian = guardians.at(i);
    // The query id is the animal's position counted from 1, so 鼠 is 1 and 猪 is 12.
    const QString link = contentServerBase() + QStringLiteral("/bmf/index.asp?id=") + QString::number(i + 1);
    return QStringLiteral("<table width=\"100%\"><tr><td>【本命佛┈您的终身守护佛】生肖为") + animal +
           QStringLiteral("的宝宝本命佛是<b><font color=\"#FF0000\">") + guardian +
           QStringLiteral("</font></b>　<a href=\"") + link + QStringLiteral("\" target=\"_blank\">查看『") + guardian +
           QStringLiteral("』的相关介绍>></a></td></tr></table>");
}

ScoreReport buildScoreReport(const QString &directory, const QString &surname, const QString &givenName, int year,
                             int month, int day)
{
    ScoreReport report;
    const GenerationParameters &params = generationParameters();
    // An empty field separator means the parameters are not loaded yet. The report returns with
    // only a message and writes no files.
    if (params.fieldSeparator.isEmpty()) {
        report.message = QStringLiteral("初始化暂未完成,请稍后重试!");
        return report;
    }

    const QStringList s = textCharacters(gbkLeft(cleanNamePart(surname), 4));
    const QStringList g = textCharacters(gbkLeft(cleanNamePart(givenName), 4));
    // With either part empty after cleaning, the report is returned empty with no message and
    // nothing written.
    if (s.isEmpty() || g.isEmpty())
        return report;
    // Only the first two characters of each part fill the four slots; value() leaves a missing
    // slot empty.
    const QString c[4] = {s.value(0), s.value(1), g.value(0), g.value(1)};

    const FiveGrids grids = fiveGrids(s.join(QString()), g.join(QString()));
    const QString triple = threeTalents(grids.heaven, grids.person, grids.earth);
    const bool forbidden = hasForbiddenCharacter(s.join(QString()) + g.join(QString()));
    const double score = forbidden ? 0.0 : nameScore(grids, triple);

    // The name-quality checks choose each character's reading; the report lists that one first.
    const NameQuality quality = checkNameQuality(s.join(QString()), g.join(QString()));
    // quality.readings lists surname then given name, so the given name starts at s.size().
    // Example: 欧阳 + 子 uses indices 0, 1, 2 and 3. The surname's second slot is only read when that
    // character exists.
    const qsizetype readingIndex[4] = {0, 1, s.size(), s.size() + 1};

    Placeholders values;
    // The keys become "{/name1}", "{/name1B}", "{/name2}", "{/name3}" and the same for fanti, py,
    // bihua and wuxing.
    const QString suffixes[4] = {QStringLiteral("1"), QStringLiteral("1B"), QStringLiteral("2"), QStringLiteral("3")};
    for (int i = 0; i < 4; ++i) {
        // Every key is still added for an absent character, with an empty value, so the template's
        // placeholder is cleared rather than left visible.
        const bool present = !c[i].isEmpty();
        const auto key = [&](const char *name) -> QString {
            return QStringLiteral("{/") + QLatin1String(name) + suffixes[i] + QLatin1Char('}');
        };
        values.append({key("name"), c[i]});
        // The surname's characters are shown in their surname form (范 stays 范), the given name's in the general one.
        const bool inSurname = i < 2;
        values.append({key("fanti"), present ? (inSurname ? surnameTraditional(c[i]) : traditional(c[i])) : QString()});
        values.append({key("py"), present ? readingsChosenFirst(pinyin(c[i]), quality.readings.value(readingIndex[i]))
                                          : QString()});
        values.append({key("bihua"), present
                                         ? QString::number(inSurname ? surnameKangxiStrokes(c[i]) : kangxiStrokes(c[i]))
                                         : QString()});
        values.append({key("wuxing"), present ? fiveElement(c[i]) : QString()});
    }

    // 天格, 人格 and 地格 are spelled with the parameters' grid suffix, as the program always wrote them.
    const QString suffix = params.gridSuffix;
    const std::pair<QString, int> gridList[5] = {{QStringLiteral("天") + suffix, grids.heaven},
                                                 {QStringLiteral("人") + suffix, grids.person},
                                                 {QStringLiteral("地") + suffix, grids.earth},
                                                 {QStringLiteral("总格"), grids.total},
                                                 {QStringLiteral("外格"), grids.outer}};
    for (const auto &[name, n] : gridList) {
        const QString open = QStringLiteral("{/") + name;
        const NumberRecord r = numberRecord(n);
        values.append({open + QStringLiteral("}"), QString::number(n)});
        values.append({open + QStringLiteral("w}"), gridElement(n)});
        values.append({open + QStringLiteral("评价1}"), r.shortVerdict});
        // When the number's record has no class, the class from luckClass is shown.
        values.append({open + QStringLiteral("凶吉}"), r.luckClass.isEmpty() ? luckClass(n) : r.luckClass});
        values.append({open + QStringLiteral("评价2}"), r.longVerdict});
        values.append({open + QStringLiteral("暗示}"), r.hint});
    }

    const TalentRecord t = talentRecord(triple);
    const TalentClasses tc = talentClasses(triple);
    const auto orClass = [](const QString &text, const QString &fallback) { return text.isEmpty() ? fallback : text; };
    values.append({QStringLiteral("{/三才评价1}"), t.shortVerdict});
    values.append({QStringLiteral("{/三才凶吉}"), orClass(t.overallClass, tc.overall)});
    values.append({QStringLiteral("{/三才评价2}"), t.longVerdict});
    values.append({QStringLiteral("{/基础运}"), t.baseText});
    values.append({QStringLiteral("{/基础运凶吉}"), orClass(t.baseClass, tc.base)});
    values.append({QStringLiteral("{/成功运}"), t.successText});
    values.append({QStringLiteral("{/成功运凶吉}"), orClass(t.successClass, tc.success)});
    values.append({QStringLiteral("{/人际关系}"), relationText(grids.person, grids.outer)});
    values.append({QStringLiteral("{/人际关系凶吉}"), relationClass(grids.person, grids.outer)});
    values.append({QStringLiteral("{/性格}"), personalityText(grids.person)});
    values.append({QStringLiteral("{/评分}"), scoreText(score)});
    values.append({QStringLiteral("{/好不好}"),
                   forbidden ? QStringLiteral("名字中含有“死”字,不宜用于取名,评分一律为0分。") : scoreVerdict(score)});
    values.append({QStringLiteral("{/programName}"), programName()});

    // The name-quality checks, after the grids: a table in the page, a block of lines in the text.
    const QList<QualityCheck> checks = qualityChecks(quality);
    // Beside the score, so that no one reads a good score without the warning.
    const QString reminder = qualityReminder(quality);
    QString checkRows, checkLines = QStringLiteral("名字用字检查：\n");
    for (const QualityCheck &check : checks) {
        QStringList escaped;
        // Each finding is escaped on its own, so the joining <br> stays real markup.
        for (const QString &f : check.findings)
            escaped.append(f.toHtmlEscaped());
        checkRows += QStringLiteral("<tr><td>") + check.title.toHtmlEscaped() + QStringLiteral("</td><td>") +
                     escaped.join(QStringLiteral("<br>")) + QStringLiteral("</td></tr>\n");
        checkLines +=
            check.title + QStringLiteral("：") + check.findings.join(QStringLiteral("；")) + QLatin1Char('\n');
    }
    const QString pageValues =
        QStringLiteral("<table class=\"quality\">\n<tr><td class=\"head\" colspan=\"2\">名字用字检查</td></tr>\n") +
        checkRows + QStringLiteral("</table>");
    // The text block ends with a rule of 33 U+2508 characters.
    const QString textValues = checkLines + QString(33, QChar(0x2508));

    const QString marker = QStringLiteral("<!--{/bmf}-->");
    // The page list copies the shared keys before the text-only values are added. The two lists
    // then differ only in {/用字检查} and {/用字提醒}, which are HTML here and plain text below.
    Placeholders pageValuesList = values;
    pageValuesList.append({QStringLiteral("{/用字检查}"), pageValues});
    pageValuesList.append(
        {QStringLiteral("{/用字提醒}"), reminder.isEmpty() ? QString()
                                                           : QStringLiteral("<br><span class=\"cls\">") +
                                                                 reminder.toHtmlEscaped() + QStringLiteral("</span>")});
    values.append({QStringLiteral("{/用字检查}"), textValues});
    values.append({QStringLiteral("{/用字提醒}"), reminder.isEmpty() ? QString() : QStringLiteral("　") + reminder});
    QString page = withCrLf(fill(resourceText(QStringLiteral(":/data/namescience/score_report.htm")), pageValuesList));
    // An absent character leaves an empty row in the character table; the page shows only real characters.
    page.remove(QStringLiteral("<tr><td></td><td></td><td></td><td></td><td></td></tr>\r\n"));

    QString section;
    // The section is built only with a full date, extras switched on and a non-empty source;
    // otherwise it stays empty.
    if (year != 0 && month != 0 && day != 0) {
        ZodiacAnimalSource source;
        bool enabled = false;
        {
            ReportSettings &rs = reportSettings();
            std::lock_guard lock(rs.mutex);
            source = rs.animalSource;
            enabled = rs.extrasEnabled;
        }
        if (enabled && source)
            section = birthYearSection(source(year, month, day));
    }

    QString text = withCrLf(fill(resourceText(QStringLiteral(":/data/namescience/score_report.txt")), values));
    // In the text report, HTML line and paragraph tags, and &nbsp;, become single spaces.
    static const QRegularExpression breaks(QStringLiteral("<br>|<br />|</br>|<p>|</p>"),
                                           QRegularExpression::CaseInsensitiveOption);
    text.replace(breaks, QStringLiteral(" "));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));

    const QString dir = directory.isEmpty() ? dataDirectory() : directory;
    QDir().mkpath(dir);
    // The file gets the page with the marker removed and no birth-year section. Only the returned
    // page has the marker replaced by the section, which is why the replacement comes after this
    // write.
    const bool pageWritten =
        writeGbkFile(QDir(dir).filePath(QStringLiteral("NamePf2011.htm")), QString(page).remove(marker)).ok();
    page.replace(marker, section);
    const bool textWritten = writeGbkFile(QDir(dir).filePath(QStringLiteral("NamePf.txt")), text).ok();

    report.page = page;
    report.text = text;
    // True only when both writes succeed; page and text are returned either way.
    report.filesWritten = pageWritten && textWritten;
    return report;
}

} // namespace lumio
