#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace lumio {

/// Which answer "按八字选字" takes where the schools disagree.
enum class UsefulElementSchool {
    Combined, // extreme charts follow their force, 调候 in deep winter or high summer, 通关 for two clashing forces,
              // else 扶抑 (the default)
    Balance, // 扶抑 alone: support a weak day master, restrain a strong one, whatever the chart's shape or season
};

/// One school's answer: the useful element (用神), its helper (喜神) and the elements to favour and avoid.
struct UsefulElementAnswer
{
    QString school;       // "扶抑", "调候", "通关", "从格", "专旺"
    QString useful;       // one element
    QString helper;       // one element (may equal nothing when the useful element needs no helper)
    QString favourable;   // useful + helper, in the order 金木水火土
    QString unfavourable; // in the order 金木水火土
    QString reason;
};

/// Which elements a chart "needs" by the classical method of the casebooks: hidden stems weighted by position and
/// season, roots and exposed stems, combinations and clashes, extreme charts, then the useful element by support
/// and restraint (扶抑), season (调候) or mediation (通关). Folk tradition only.
struct ElementNeeds
{
    static QString methodName()
    {
        return QStringLiteral("子平法（藏干按本气、中气、余气加权，月令旺相休囚死，通根透干，合冲，从格专旺，"
                              "扶抑、调候、通关取用）");
    }
    static QString disclaimer() { return QStringLiteral("传统说法，仅供娱乐"); }
    /// What the method leaves out, said with every result.
    static QString leftOut();

    bool valid = false;
    QString dayMaster;     // the day stem, 癸
    QString dayElement;    // its element, 水
    QString monthBranch;   // 酉
    QString season;        // the day element's state in the month: 旺, 相, 休, 囚 or 死
    bool inSeason = false; // 得令: 旺 or 相
    bool rooted = false;   // 通根: a branch hides a stem of the day element
    /// Weighted strength of 金, 木, 水, 火, 土 (in that order) after seasons, roots, combinations and clashes.
    std::array<double, 5> strengths{};
    double support = 0; // 比劫 and 印 without the day stem itself
    double weaken = 0;  // 食伤, 财, 官杀
    bool strong = false;
    QString strength;         // "身强", "身弱", "从强", "从弱", "专旺"
    QString pattern;          // "普通格局", "从强格", "从财格", "从杀格", "从儿格", "曲直格" …
    QStringList combinations; // the 合 and 冲 that apply, as said in the steps
    QList<UsefulElementAnswer> answers; // every school that has something to say, the chosen one first
    QString chosenSchool;               // the school of answers.first()
    QString useful;                     // 用神 of the chosen answer
    QString helper;                     // 喜神 of the chosen answer
    QString favourable;                 // favourable elements of the chosen answer, "木火"
    QString unfavourable;               // elements to avoid
    QStringList steps;                  // the reasoning, one line per step
};

/// The element needs of the four pillars ("戊子", …); the hour pillar may be empty for an unknown hour.
ElementNeeds analyseElementNeeds(const QStringList &pillars,
                                 UsefulElementSchool school = UsefulElementSchool::Combined);

/// The reasoning as HTML for the chart window and the printable page: the label, the 子时 sentence when there is
/// one, every step, and the chosen elements.
QString elementNeedsHtml(const ElementNeeds &needs, const QString &ziHourNote = {});

/// The element of a heavenly stem or an earthly branch; empty for another character.
QString stemBranchElement(const QString &c);
/// The five elements in the order of ElementNeeds::strengths.
inline QString elementOrder()
{
    return QStringLiteral("金木水火土");
}
/// The hidden stems of a branch with their weights (本气, 中气, 余气), for example 寅 gives 甲0.6 丙0.3 戊0.1.
QList<std::pair<QChar, double>> hiddenStems(QChar branch);

} // namespace lumio
