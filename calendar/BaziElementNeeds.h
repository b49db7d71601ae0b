#pragma once

#include <QString>
#include <QStringList>

namespace lumio {

/// Which elements a chart "needs" by the folk day-master strength method (日主旺衰法) that naming sites use: the
/// day stem's element against the month branch (得令) and a point count of the supporting elements (same element
/// and the one that generates it) against the weakening ones (the elements it generates, controls and is
/// controlled by); a strong day master favours the two it generates and controls, a weak one the two that
/// generate and match it. Folk tradition only.
struct ElementNeeds
{
    static QString methodName() { return QStringLiteral("日主旺衰法（月令得令＋生扶与克泄耗计分）"); }
    static QString disclaimer() { return QStringLiteral("传统说法，仅供娱乐"); }

    bool valid = false;
    QString dayMaster;     // the day stem, 癸
    QString dayElement;    // its element, 水
    QString monthBranch;   // 酉
    bool inSeason = false; // 得令: the month branch matches or generates the day element
    int support = 0;       // points of the same and the generating elements
    int weaken = 0;        // points of the other three
    bool strong = false;
    QString favourable;   // two elements in the order 金木水火土, "木火"
    QString unfavourable; // the elements to avoid: 比劫 and 印 when strong, the other three when weak
    QStringList steps;    // the reasoning, one line per step
};

/// The element needs of the four pillars ("戊子", …); the hour pillar may be empty for an unknown hour.
/// Points: each stem and branch but the day stem counts 1, the month branch 2.
ElementNeeds analyseElementNeeds(const QStringList &pillars);

/// The element of a heavenly stem or an earthly branch; empty for another character.
QString stemBranchElement(const QString &c);

} // namespace lumio
