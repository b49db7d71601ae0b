#include "calendar/BaziElementNeeds.h"

namespace lumio {
namespace {

const QString kOrder = QStringLiteral("金木水火土");

// The generating cycle 木→火→土→金→水→木 and the controlling one 木→土→水→火→金→木.
QString generates(const QString &e)
{
    static const QString cycle = QStringLiteral("木火土金水");
    const qsizetype i = cycle.indexOf(e);
    return i < 0 ? QString() : QString(cycle.at((i + 1) % 5));
}

QString controls(const QString &e)
{
    static const QString cycle = QStringLiteral("木土水火金");
    const qsizetype i = cycle.indexOf(e);
    return i < 0 ? QString() : QString(cycle.at((i + 1) % 5));
}

QString generatedBy(const QString &e)
{
    for (const QChar c : kOrder) {
        if (generates(QString(c)) == e)
            return QString(c);
    }
    return {};
}

QString controlledBy(const QString &e)
{
    for (const QChar c : kOrder) {
        if (controls(QString(c)) == e)
            return QString(c);
    }
    return {};
}

// Elements in the order 金木水火土, so every text of the analysis reads the same way.
QString ordered(const QString &elements)
{
    QString out;
    for (const QChar c : kOrder) {
        if (elements.contains(c))
            out += c;
    }
    return out;
}

QString joined(const QString &elements)
{
    QStringList parts;
    for (const QChar c : elements)
        parts.append(QString(c));
    return parts.join(QStringLiteral("、"));
}

} // namespace

QString stemBranchElement(const QString &c)
{
    static const QString stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
    static const QString stemElements = QStringLiteral("木木火火土土金金水水");
    static const QString branches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
    static const QString branchElements = QStringLiteral("水土木木土火火土金金土水");
    if (c.size() != 1)
        return {};
    if (const qsizetype i = stems.indexOf(c.at(0)); i >= 0)
        return QString(stemElements.at(i));
    if (const qsizetype i = branches.indexOf(c.at(0)); i >= 0)
        return QString(branchElements.at(i));
    return {};
}

ElementNeeds analyseElementNeeds(const QStringList &pillars)
{
    ElementNeeds n;
    if (pillars.size() < 3 || pillars.at(1).size() != 2 || pillars.at(2).size() != 2)
        return n;
    n.dayMaster = pillars.at(2).left(1);
    n.dayElement = stemBranchElement(n.dayMaster);
    n.monthBranch = pillars.at(1).mid(1, 1);
    const QString monthElement = stemBranchElement(n.monthBranch);
    if (n.dayElement.isEmpty() || monthElement.isEmpty())
        return n;

    const QString same = n.dayElement;
    const QString mother = generatedBy(same);   // 印: generates the day master
    const QString child = generates(same);      // 食伤: the day master generates it
    const QString wealth = controls(same);      // 财: the day master controls it
    const QString officer = controlledBy(same); // 官杀: controls the day master

    n.steps.append(QStringLiteral("方法：") + ElementNeeds::methodName() + QStringLiteral("。") +
                   ElementNeeds::disclaimer());
    n.steps.append(QStringLiteral("第一步 定日主：日柱天干“") + n.dayMaster + QStringLiteral("”属") + same +
                   QStringLiteral("，日主为") + same + QStringLiteral("。"));

    QString relation;
    if (monthElement == same)
        relation = QStringLiteral("与日主同为") + same + QStringLiteral("（旺）");
    else if (monthElement == mother)
        relation = monthElement + QStringLiteral("生") + same + QStringLiteral("（相）");
    else if (monthElement == child)
        relation = same + QStringLiteral("生") + monthElement + QStringLiteral("，日主泄气（休）");
    else if (monthElement == wealth)
        relation = same + QStringLiteral("克") + monthElement + QStringLiteral("，日主耗力（囚）");
    else
        relation = monthElement + QStringLiteral("克") + same + QStringLiteral("（死）");
    n.inSeason = monthElement == same || monthElement == mother;
    n.steps.append(QStringLiteral("第二步 看月令：月支“") + n.monthBranch + QStringLiteral("”属") + monthElement +
                   QStringLiteral("，") + relation + QStringLiteral("，日主") +
                   (n.inSeason ? QStringLiteral("得令") : QStringLiteral("失令")) + QStringLiteral("。"));

    // Every stem and branch but the day stem; the month branch weighs double.
    QStringList supportParts, weakenParts;
    for (qsizetype p = 0; p < qMin<qsizetype>(pillars.size(), 4); ++p) {
        const QString &pillar = pillars.at(p);
        for (qsizetype k = 0; k < qMin<qsizetype>(pillar.size(), 2); ++k) {
            if (p == 2 && k == 0)
                continue;
            const QString c = pillar.mid(k, 1);
            const QString e = stemBranchElement(c);
            if (e.isEmpty())
                continue;
            const int points = (p == 1 && k == 1) ? 2 : 1;
            const QString part = c + e + (points == 2 ? QStringLiteral("×2") : QString());
            if (e == same || e == mother) {
                n.support += points;
                supportParts.append(part);
            } else {
                n.weaken += points;
                weakenParts.append(part);
            }
        }
    }
    n.steps.append(
        QStringLiteral("第三步 计分：除日干外每个干支记1分，月支记2分。生扶日主的") + same +
        QStringLiteral("（比劫）、") + mother + QStringLiteral("（印）共") + QString::number(n.support) +
        QStringLiteral("分") +
        (supportParts.isEmpty()
             ? QString()
             : QStringLiteral("（") + supportParts.join(QStringLiteral("、")) + QStringLiteral("）")) +
        QStringLiteral("；克泄耗日主的") + child + QStringLiteral("（食伤）、") + wealth + QStringLiteral("（财）、") +
        officer + QStringLiteral("（官杀）共") + QString::number(n.weaken) + QStringLiteral("分") +
        (weakenParts.isEmpty() ? QString()
                               : QStringLiteral("（") + weakenParts.join(QStringLiteral("、")) + QStringLiteral("）")) +
        QStringLiteral("。"));

    // A tie goes by the month: in season counts as strong.
    n.strong = n.support > n.weaken || (n.support == n.weaken && n.inSeason);
    QString verdict = QStringLiteral("第四步 判旺衰：生扶") + QString::number(n.support) + QStringLiteral("分");
    if (n.support == n.weaken)
        verdict += QStringLiteral("与克泄耗") + QString::number(n.weaken) + QStringLiteral("分相当，以月令为准，");
    else
        verdict += (n.support > n.weaken ? QStringLiteral("多于") : QStringLiteral("少于")) + QStringLiteral("克泄耗") +
                   QString::number(n.weaken) + QStringLiteral("分，");
    verdict += QStringLiteral("日主") + (n.strong ? QStringLiteral("偏强（身强）") : QStringLiteral("偏弱（身弱）")) +
               QStringLiteral("。");
    n.steps.append(verdict);

    if (n.strong) {
        n.favourable = ordered(child + wealth);
        n.steps.append(QStringLiteral("第五步 取喜用：身强宜泄宜耗，喜日主所生的") + child +
                       QStringLiteral("（泄其秀气）和日主所克的") + wealth + QStringLiteral("（耗其余力）；") +
                       officer + QStringLiteral("（官杀）可制身，次之；忌") + same + QStringLiteral("、") + mother +
                       QStringLiteral("再来生扶。"));
    } else {
        n.favourable = ordered(mother + same);
        n.steps.append(QStringLiteral("第五步 取喜用：身弱宜生宜扶，喜生日主的") + mother +
                       QStringLiteral("（印）和与日主同类的") + same + QStringLiteral("（比劫）；忌") + child +
                       QStringLiteral("、") + wealth + QStringLiteral("、") + officer + QStringLiteral("再来克泄耗。"));
    }
    n.unfavourable = n.strong ? ordered(same + mother) : ordered(child + wealth + officer);
    n.steps.append(QStringLiteral("结论：喜用五行为") + joined(n.favourable) +
                   QStringLiteral("。按此说法，名字用字宜带") + joined(n.favourable) + QStringLiteral("。"));
    n.valid = true;
    return n;
}

} // namespace lumio
