/*
 * Estimates the strength of each of the five elements in three or four pillars and derives the
 * useful elements under several schools, recording every stage as a readable step.
 * analyseElementNeeds counts each stem at full value and each branch through its hidden stems. It
 * adjusts pieces for roots, exposed stems, combinations and clashes, then multiplies every
 * contribution by its element's season factor in the month. From that tally it judges the day
 * master's strength and any extreme pattern, builds the 扶抑, extreme, 调候 and 通关 answers, and picks
 * one according to the chosen school. elementNeedsHtml renders a valid result as escaped HTML, and
 * generates and controls drive every element relationship.
 */
#include "calendar/BaziElementNeeds.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace lumio {
namespace {

// Index order matters: stemBranchElement maps a stem by its index here, and kBranches also indexes
// the hidden stem table.
const QString kStems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
const QString kBranches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
// Indexed by a piece's position, from 0 for the year to 3 for the hour.
const QString kPositions = QStringLiteral("年月日时");

// Weights of the method, shown in the steps.
constexpr double kStemWeight = 1.0;
constexpr double kBranchWeight = 1.0;
constexpr double kMonthBranchWeight = 2.0; // 月令 rules the chart
constexpr double kUnrootedStem = 0.5;      // a stem without a root in any branch floats (虚浮)
constexpr double kExposedStem = 1.3;       // a stem of the month branch shown among the stems (透干)
constexpr double kBound = 0.6;             // 合绊: a combination the month does not support holds both
constexpr double kClashed = 0.7;           // 六冲
// 旺 相 休 囚 死
constexpr double kSeasonFactor[5] = {1.4, 1.2, 1.0, 0.8, 0.6};
// Indexed like kSeasonFactor, by the state that seasonState returns.
const QString kSeasonNames = QStringLiteral("旺相休囚死");
// Thresholds on shares of the total strength.
constexpr double kFollowStrong = 0.80;  // 从强 at or above
constexpr double kFollowWeak = 0.20;    // 从弱 at or below, without a root
constexpr double kSoleShare = 0.55;     // 专旺: the day element alone
constexpr double kNoOfficer = 0.08;     // 官杀 below this cannot restrain; 印 below this cannot stop a weak
                                        // day master from following
constexpr double kOfficerUsable = 0.10; // 官杀 at least this can serve as the useful element
constexpr double kClimateLack = 0.15;   // a winter chart with less 火 (a summer one with less 水) needs 调候
constexpr double kMediateEach = 0.25;   // 通关: each of two clashing elements at least this
constexpr double kMediateBoth = 0.65;   // and both together at least this
constexpr double kMediateEven = 0.75;   // and the weaker at least this part of the stronger (两强相当)
// A support ratio from 48 % to 52 % counts as balanced.
constexpr double kBalanceBand = 0.02;   // within 50 % ± this, the month decides

QString generates(const QString &e)
{
    static const QString cycle = QStringLiteral("木火土金水");
    const qsizetype i = cycle.indexOf(e);
    // The empty check is needed because indexOf of an empty string is 0, which would otherwise
    // yield 火. In the cycle 木→火→土→金→水, 金 at index 3 gives 水 and 水 wraps around to 木; an unknown
    // element gives empty.
    return i < 0 || e.isEmpty() ? QString() : QString(cycle.at((i + 1) % 5));
}

QString controls(const QString &e)
{
    static const QString cycle = QStringLiteral("木土水火金");
    const qsizetype i = cycle.indexOf(e);
    // In the cycle 木→土→水→火→金, 水 at index 2 gives 火, and 金 wraps around to 木.
    return i < 0 || e.isEmpty() ? QString() : QString(cycle.at((i + 1) % 5));
}

QString generatedBy(const QString &e)
{
    // A reverse lookup: it returns the element whose generated element is e, or empty when none
    // matches.
    for (const QChar c : elementOrder()) {
        if (generates(QString(c)) == e)
            return QString(c);
    }
    return {};
}

QString controlledBy(const QString &e)
{
    for (const QChar c : elementOrder()) {
        if (controls(QString(c)) == e)
            return QString(c);
    }
    return {};
}

QString ordered(const QString &elements)
{
    QString out;
    // Walking elementOrder sorts the result, drops duplicates and drops any character that is not
    // an element.
    for (const QChar c : elementOrder()) {
        if (elements.contains(c))
            out += c;
    }
    return out;
}

QString without(const QString &elements, const QString &removed)
{
    QString out;
    for (const QChar c : elements) {
        if (!removed.contains(c))
            out += c;
    }
    return out;
}

QString joined(const QString &elements)
{
    QStringList parts;
    for (const QChar c : elements)
        parts.append(QString(c));
    // "木火" becomes "木、火".
    return parts.join(QStringLiteral("、"));
}

QString num(double v)
{
    return QString::number(v, 'f', 2);
}

QString percent(double v)
{
    // 0.456 becomes "46%".
    return QString::number(v * 100, 'f', 0) + u'%';
}

int elementIndex(const QString &e)
{
    // The position in elementOrder, which is also the index into the strengths array.
    return int(elementOrder().indexOf(e));
}

// The element that rules a month branch: 寅卯 木, 巳午 火, 申酉 金, 亥子 水, 辰未戌丑 土.
QString rulingElement(QChar monthBranch)
{
    return stemBranchElement(QString(monthBranch));
}

// 0 旺, 1 相, 2 休, 3 囚, 4 死 of an element in a month ruled by `ruler`.
int seasonState(const QString &element, const QString &ruler)
{
    // In a 木 month, 木 is 旺, 火 (which 木 generates) is 相, 水 (which generates 木) is 休, 金 (which
    // controls 木) is 囚, and 土 falls through to 死.
    if (element == ruler)
        return 0;
    if (element == generates(ruler))
        return 1;
    if (generates(element) == ruler)
        return 2;
    if (controls(element) == ruler)
        return 3;
    return 4;
}

// One character's contribution: a stem, or a branch with its hidden stems.
struct Piece
{
    QChar c;
    int position = 0; // 0 year .. 3 hour
    bool stem = true;
    // Starts at the stem or branch weight and is multiplied by the root, exposed, bound and clash
    // factors before the tally.
    double weight = 0;
    // Once set, the piece's whole weight counts for this element instead of its own element or its
    // hidden stems.
    QString transformed; // the element of a transforming combination, else empty
    QStringList notes;
};

struct Combination
{
    QString kind; // 天干五合, 地支六合, 三合, 三会, 六冲
    QString name; // 甲己合土
    QString element;
    // Stems occupy indexes 0 to positions-1 and branches positions to 2*positions-1, so the day
    // stem is always index 2.
    std::vector<int> members; // indexes into the pieces
};

QString pieceLabel(const Piece &p)
{
    return QString(kPositions.at(p.position)) + (p.stem ? u'干' : u'支') + p.c;
}

// The combination tables.
const QString kStemPairs = QStringLiteral("甲己土乙庚金丙辛水丁壬木戊癸火");
// Like kStemPairs, this holds groups of three characters: two partners, then the element they
// form.
const QString kSixPairs = QStringLiteral("子丑土寅亥木卯戌火辰酉金巳申水午未土");
// Groups of four characters, as in kMeetings: three branches, then their element.
const QString kTriples = QStringLiteral("申子辰水亥卯未木寅午戌火巳酉丑金");
const QString kMeetings = QStringLiteral("寅卯辰木巳午未火申酉戌金亥子丑水");
// Pairs of branches that clash.
const QString kClashes = QStringLiteral("子午丑未寅申卯酉辰戌巳亥");

QString pairElement(const QString &table, QChar a, QChar b)
{
    // Checks each group in either order, so 寅 with 亥 or 亥 with 寅 gives 木; no match gives empty.
    for (qsizetype i = 0; i + 2 < table.size(); i += 3) {
        if ((table[i] == a && table[i + 1] == b) || (table[i] == b && table[i + 1] == a))
            return QString(table[i + 2]);
    }
    return {};
}

bool clashes(QChar a, QChar b)
{
    for (qsizetype i = 0; i + 1 < kClashes.size(); i += 2) {
        if ((kClashes[i] == a && kClashes[i + 1] == b) || (kClashes[i] == b && kClashes[i + 1] == a))
            return true;
    }
    return false;
}

UsefulElementAnswer makeAnswer(const QString &school, const QString &useful, const QString &helper,
                               const QString &unfavourable, const QString &reason)
{
    UsefulElementAnswer a;
    a.school = school;
    a.useful = useful;
    // A helper equal to the useful element is dropped. The favourable set is the useful element
    // plus the helper in element order, and nothing favourable may also be unfavourable. For
    // useful 火, helper 木 and unfavourable 水火, the favourable set holds 木 and 火, and the
    // unfavourable set holds only 水.
    a.helper = helper == useful ? QString() : helper;
    a.favourable = ordered(useful + a.helper);
    a.unfavourable = ordered(without(unfavourable, a.favourable));
    a.reason = reason;
    return a;
}

QString answerText(const UsefulElementAnswer &a)
{
    // The 喜神 and 忌 clauses are left out when they are empty, giving for example "扶抑：用神火，喜神木，忌水。"
    // followed by the reason.
    return a.school + QStringLiteral("：用神") + a.useful +
           (a.helper.isEmpty() ? QString() : QStringLiteral("，喜神") + a.helper) +
           (a.unfavourable.isEmpty() ? QString() : QStringLiteral("，忌") + joined(a.unfavourable)) +
           QStringLiteral("。") + a.reason;
}

} // namespace

QString ElementNeeds::leftOut()
{
    return QStringLiteral(
        "本方法未计入：大运、流年；地支相刑、相害、相破与暗合；合冲之间的解救（贪合忘冲等）与远近之分；"
        "辰戌丑未月只在月末十八天土旺的细分；十神格局的成败与清浊；神煞；出生地的真太阳时。"
        "这些在命书中都会影响判断，所以结论只是一个粗略的参考。");
}

QList<std::pair<QChar, double>> hiddenStems(QChar branch)
{
    // Main, middle and residual qi: 0.6/0.3/0.1 for three stems, 0.7/0.3 for two, 1 for one.
    static const QStringList table =
        QStringLiteral("癸 己癸辛 甲丙戊 乙 戊乙癸 丙庚戊 丁己 己丁乙 庚壬戊 辛 戊辛丁 壬甲").split(QLatin1Char(' '));
    // The table follows kBranches, so 寅 at index 2 gives 甲0.6 丙0.3 戊0.1 and 午 gives 丁0.7 己0.3; an
    // unknown branch has no hidden stems.
    const qsizetype i = kBranches.indexOf(branch);
    if (i < 0)
        return {};
    const QString stems = table[i];
    static const double weights[3][3] = {{1.0, 0, 0}, {0.7, 0.3, 0}, {0.6, 0.3, 0.1}};
    QList<std::pair<QChar, double>> out;
    // The row of weights is chosen by how many stems the branch hides.
    for (qsizetype k = 0; k < stems.size(); ++k)
        out.append({stems[k], weights[stems.size() - 1][k]});
    return out;
}

QString stemBranchElement(const QString &c)
{
    static const QString stemElements = QStringLiteral("木木火火土土金金水水");
    static const QString branchElements = QStringLiteral("水土木木土火火土金金土水");
    // Only single characters are looked up, and stems are tried before branches: 庚 at index 6
    // gives 金, and 辰 at index 4 gives 土.
    if (c.size() != 1)
        return {};
    if (const qsizetype i = kStems.indexOf(c.at(0)); i >= 0)
        return QString(stemElements.at(i));
    if (const qsizetype i = kBranches.indexOf(c.at(0)); i >= 0)
        return QString(branchElements.at(i));
    return {};
}

ElementNeeds analyseElementNeeds(const QStringList &pillars, UsefulElementSchool school)
{
    ElementNeeds n;
    // If there are fewer than three pillars, or any of the first three is not a stem followed by a
    // branch, the result is returned untouched before anything is computed.
    if (pillars.size() < 3)
        return n;
    for (int p = 0; p < 3; ++p) {
        const QString &pillar = pillars.at(p);
        if (pillar.size() != 2 || !kStems.contains(pillar[0]) || !kBranches.contains(pillar[1]))
            return n;
    }
    const QString hourPillar = pillars.value(3);
    // A missing or malformed hour pillar is not an error; the chart is then read from three
    // positions.
    const bool hasHour = hourPillar.size() == 2 && kStems.contains(hourPillar[0]) && kBranches.contains(hourPillar[1]);
    const int positions = hasHour ? 4 : 3;

    n.dayMaster = pillars.at(2).left(1);
    n.dayElement = stemBranchElement(n.dayMaster);
    n.monthBranch = pillars.at(1).mid(1, 1);
    const QString ruler = rulingElement(n.monthBranch[0]);
    const QString same = n.dayElement;
    // For a 癸 day master (水), 印 is 金, 食伤 is 木, 财 is 火 and 官杀 is 土.
    const QString mother = generatedBy(same);   // 印
    const QString child = generates(same);      // 食伤
    const QString wealth = controls(same);      // 财
    const QString officer = controlledBy(same); // 官杀
    const int dayState = seasonState(same, ruler);
    n.season = QString(kSeasonNames[dayState]);
    // 得令 means 旺 or 相 (states 0 and 1).
    n.inSeason = dayState <= 1;

    // Stems first (indexes 0..positions-1), then branches.
    std::vector<Piece> pieces;
    // Later code depends on this layout: index 2 is the day stem, used by dayOwn and the 合绊 rule,
    // and branchAt(1) is the month branch, which weighs 2.
    for (int p = 0; p < positions; ++p)
        pieces.push_back({pillars.at(p)[0], p, true, kStemWeight, {}, {}});
    for (int p = 0; p < positions; ++p)
        pieces.push_back({pillars.at(p)[1], p, false, p == 1 ? kMonthBranchWeight : kBranchWeight, {}, {}});
    // These return references into pieces; the vector is never resized afterwards, so the
    // references stay valid.
    const auto stemAt = [&](int p) -> Piece & { return pieces[size_t(p)]; };
    const auto branchAt = [&](int p) -> Piece & { return pieces[size_t(positions + p)]; };

    n.steps.append(QStringLiteral("方法：") + ElementNeeds::methodName() + QStringLiteral("。") +
                   ElementNeeds::disclaimer() + QStringLiteral("。"));
    n.steps.append(QStringLiteral("第一步 定日主：日干“") + n.dayMaster + QStringLiteral("”属") + same +
                   QStringLiteral("。同类") + same + QStringLiteral("为比劫，生我") + mother +
                   QStringLiteral("为印，我生") + child + QStringLiteral("为食伤，我克") + wealth +
                   QStringLiteral("为财，克我") + officer + QStringLiteral("为官杀。") +
                   (hasHour ? QString() : QStringLiteral("时辰不详，只看三柱。")));

    QStringList seasonParts;
    for (const QChar e : elementOrder()) {
        const int s = seasonState(QString(e), ruler);
        seasonParts.append(QString(e) + kSeasonNames[s] + u'×' + QString::number(kSeasonFactor[s]));
    }
    n.steps.append(QStringLiteral("第二步 看月令：月支“") + n.monthBranch + QStringLiteral("”当令五行为") + ruler +
                   QStringLiteral("，各五行按旺相休囚死加权：") + seasonParts.join(QStringLiteral("、")) +
                   QStringLiteral("。日主") + same + QStringLiteral("处") + n.season + QStringLiteral("地，") +
                   (n.inSeason ? QStringLiteral("得令") : QStringLiteral("失令")) + QStringLiteral("。"));

    QStringList hiddenParts;
    for (int p = 0; p < positions; ++p) {
        const Piece &b = branchAt(p);
        QString part = QString(kPositions.at(p)) + QStringLiteral("支") + b.c + u'藏';
        for (const auto &[stem, w] : hiddenStems(b.c))
            part += QString(stem) + stemBranchElement(QString(stem)) + QString::number(w);
        if (p == 1)
            part += QStringLiteral("（月令×") + QString::number(kMonthBranchWeight) + u'）';
        hiddenParts.append(part);
    }
    n.steps.append(QStringLiteral("第三步 地支藏干（本气、中气、余气按0.6/0.3/0.1，两干按0.7/0.3）：") +
                   hiddenParts.join(QStringLiteral("；")) + QStringLiteral("。天干每个记") +
                   QString::number(kStemWeight) + QStringLiteral("。"));

    // Roots and exposed stems.
    const auto hasRoot = [&](const QString &element) {
        // An element is rooted when any branch of the chart hides a stem of that element, whatever
        // the stem's weight.
        for (int p = 0; p < positions; ++p) {
            for (const auto &[stem, w] : hiddenStems(branchAt(p).c)) {
                if (stemBranchElement(QString(stem)) == element)
                    return true;
            }
        }
        return false;
    };
    QStringList rootParts;
    for (int p = 0; p < positions; ++p) {
        Piece &s = stemAt(p);
        const QString e = stemBranchElement(QString(s.c));
        // The factors multiply, so a stem that is both unrooted and exposed ends at 0.5 × 1.3 =
        // 0.65.
        if (!hasRoot(e)) {
            s.weight *= kUnrootedStem;
            rootParts.append(pieceLabel(s) + QStringLiteral("无根×") + QString::number(kUnrootedStem));
        }
        // The day stem is never boosted as exposed. For the other stems, the match is on the exact
        // stem character among the month branch's hidden stems, not on its element.
        if (p != 2) {
            for (const auto &[stem, w] : hiddenStems(branchAt(1).c)) {
                if (stem == s.c) {
                    s.weight *= kExposedStem;
                    rootParts.append(pieceLabel(s) + QStringLiteral("为月令藏干透出×") + QString::number(kExposedStem));
                }
            }
        }
    }
    n.rooted = hasRoot(same);
    QStringList dayRoots;
    for (int p = 0; p < positions; ++p) {
        for (const auto &[stem, w] : hiddenStems(branchAt(p).c)) {
            if (stemBranchElement(QString(stem)) == same)
                dayRoots.append(QString(kPositions.at(p)) + QStringLiteral("支") + branchAt(p).c +
                                QStringLiteral("藏") + stem + QString::number(w));
        }
    }
    n.steps.append(
        QStringLiteral("第四步 通根透干：日主") +
        (n.rooted ? QStringLiteral("通根于") + dayRoots.join(QStringLiteral("、")) : QStringLiteral("在地支中无根")) +
        QStringLiteral("。") +
        (rootParts.isEmpty() ? QStringLiteral("其余天干都有根，无透出加成。")
                             : rootParts.join(QStringLiteral("；")) + QStringLiteral("。")));

    // Combinations and clashes: 三会 before 三合 before 六合, then 六冲 among the rest; stems pair with neighbours.
    std::vector<Combination> combos;
    // Each piece joins at most one combination, so earlier kinds take pieces first: 三会, then 三合,
    // then 六合 and 六冲 on adjacent branches, then 五合 on adjacent stems.
    std::vector<bool> used(pieces.size(), false);
    // A combination can transform only when its element is the month's ruler or the element the
    // ruler generates.
    const auto supported = [&](const QString &element) { return element == ruler || element == generates(ruler); };
    const auto findTriples = [&](const QString &table, const QString &kind) {
        // Steps through the four-character groups. For each of the three branches, the first
        // unused position holding it is taken, and only a complete set of three forms a
        // combination. Under 三合, 申子辰 is named "申子辰合水", since kind.right(1) adds 合 or 会.
        for (qsizetype t = 0; t + 3 < table.size() + 1; t += 4) {
            std::vector<int> members;
            for (int k = 0; k < 3; ++k) {
                for (int p = 0; p < positions; ++p) {
                    if (branchAt(p).c == table[t + k] && !used[size_t(positions + p)]) {
                        members.push_back(positions + p);
                        break;
                    }
                }
            }
            if (members.size() == 3) {
                const QString e(table[t + 3]);
                combos.push_back({kind, table.mid(t, 3) + kind.right(1) + e, e, members});
                for (int m : members)
                    used[size_t(m)] = true;
            }
        }
    };
    findTriples(kMeetings, QStringLiteral("三会"));
    findTriples(kTriples, QStringLiteral("三合"));
    // Only neighbouring branches form 六合, so the year and day branches never pair directly.
    for (int p = 0; p + 1 < positions; ++p) {
        const int a = positions + p, b = positions + p + 1;
        if (used[size_t(a)] || used[size_t(b)])
            continue;
        const QString e = pairElement(kSixPairs, pieces[size_t(a)].c, pieces[size_t(b)].c);
        if (!e.isEmpty()) {
            combos.push_back(
                {QStringLiteral("六合"), QString(pieces[size_t(a)].c) + pieces[size_t(b)].c + u'合' + e, e, {a, b}});
            used[size_t(a)] = used[size_t(b)] = true;
        }
    }
    for (int p = 0; p + 1 < positions; ++p) {
        const int a = positions + p, b = positions + p + 1;
        if (used[size_t(a)] || used[size_t(b)])
            continue;
        if (clashes(pieces[size_t(a)].c, pieces[size_t(b)].c)) {
            combos.push_back(
                {QStringLiteral("六冲"), QString(pieces[size_t(a)].c) + pieces[size_t(b)].c + u'冲', {}, {a, b}});
            used[size_t(a)] = used[size_t(b)] = true;
        }
    }
    // Stem indexes are piece indexes directly, because the stems come first.
    for (int p = 0; p + 1 < positions; ++p) {
        if (used[size_t(p)] || used[size_t(p + 1)])
            continue;
        const QString e = pairElement(kStemPairs, stemAt(p).c, stemAt(p + 1).c);
        if (!e.isEmpty()) {
            combos.push_back(
                {QStringLiteral("五合"), QString(stemAt(p).c) + stemAt(p + 1).c + u'合' + e, e, {p, p + 1}});
            used[size_t(p)] = used[size_t(p + 1)] = true;
        }
    }

    for (const Combination &c : combos) {
        QString said = c.name;
        if (c.kind == QStringLiteral("六冲")) {
            for (int m : c.members)
                pieces[size_t(m)].weight *= kClashed;
            said += QStringLiteral("：两支相冲，各×") + QString::number(kClashed);
        } else {
            // Index 2 is the day stem, and branch indexes start at positions (3 or 4), so only a
            // 五合 can include it; in that case only the partner is weakened.
            const bool withDayMaster = std::find(c.members.begin(), c.members.end(), 2) != c.members.end();
            if (withDayMaster) {
                // The day master does not transform; its partner is held.
                for (int m : c.members) {
                    if (m != 2)
                        pieces[size_t(m)].weight *= kBound;
                }
                said += QStringLiteral("：日干不论化，合去对方（合绊）×") + QString::number(kBound);
            } else if (supported(c.element)) {
                for (int m : c.members)
                    pieces[size_t(m)].transformed = c.element;
                said += QStringLiteral("：月令") + ruler +
                        (c.element == ruler ? QStringLiteral("即") : QStringLiteral("生")) + c.element +
                        QStringLiteral("，合而化") + c.element;
            } else {
                for (int m : c.members)
                    pieces[size_t(m)].weight *= kBound;
                said += QStringLiteral("：月令不助") + c.element + QStringLiteral("，合而不化（合绊），各×") +
                        QString::number(kBound);
            }
        }
        n.combinations.append(said);
    }
    n.steps.append(QStringLiteral("第五步 合冲（天干五合、地支六合三合三会、六冲；合化须月令相助，否则合绊）：") +
                   (n.combinations.isEmpty() ? QStringLiteral("无") : n.combinations.join(QStringLiteral("；"))) +
                   QStringLiteral("。"));

    // Tally the elements, each contribution times its element's season factor.
    std::array<double, 5> strengths{};
    // The part of the tally that comes from the day stem itself (piece 2); it is reported in step
    // seven and used by the 从强 test.
    double dayOwn = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece &p = pieces[i];
        const auto add = [&](const QString &e, double w) {
            const double v = w * kSeasonFactor[seasonState(e, ruler)];
            strengths[size_t(elementIndex(e))] += v;
            if (i == 2)
                dayOwn += v;
        };
        // A stem adds its weight to its own or its transformed element, and a transformed branch
        // adds all its weight to the new element. Any other branch splits its weight over its
        // hidden stems. With a 午 month branch (weight 2) in a 火 month, 丁 adds 2 × 0.7 × 1.4 = 1.96
        // to 火 and 己 adds 2 × 0.3 × 1.2 = 0.72 to 土.
        if (p.stem) {
            add(p.transformed.isEmpty() ? stemBranchElement(QString(p.c)) : p.transformed, p.weight);
        } else if (!p.transformed.isEmpty()) {
            add(p.transformed, p.weight);
        } else {
            for (const auto &[stem, w] : hiddenStems(p.c))
                add(stemBranchElement(QString(stem)), p.weight * w);
        }
    }
    n.strengths = strengths;
    double total = 0;
    for (double v : strengths)
        total += v;
    // With a zero total, every share is 0 instead of the result of dividing by zero.
    const auto share = [&](const QString &e) { return total > 0 ? strengths[size_t(elementIndex(e))] / total : 0.0; };
    const auto amount = [&](const QString &e) { return strengths[size_t(elementIndex(e))]; };

    QStringList strengthParts;
    for (const QChar e : elementOrder())
        strengthParts.append(QString(e) + num(amount(QString(e))) + u'(' + percent(share(QString(e))) + u')');
    n.steps.append(QStringLiteral("第六步 五行力量（乘以旺相休囚死系数后）：") +
                   strengthParts.join(QStringLiteral("、")) + QStringLiteral("，合计") + num(total) +
                   QStringLiteral("。"));

    n.support = amount(same) + amount(mother);
    n.weaken = total - n.support;
    const double ratio = total > 0 ? n.support / total : 0;
    // Inside the band the month decides: a ratio of 0.51 is strong only if the day element is 旺 or
    // 相, while 0.53 is strong regardless.
    if (std::abs(ratio - 0.5) <= kBalanceBand)
        n.strong = n.inSeason;
    else
        n.strong = ratio > 0.5;
    n.steps.append(QStringLiteral("第七步 判旺衰：生扶（比劫") + same + num(amount(same)) +
                   QStringLiteral("，含日主自身") + num(dayOwn) + QStringLiteral("；印") + mother +
                   num(amount(mother)) + QStringLiteral("）共") + num(n.support) + QStringLiteral("，克泄耗（食伤") +
                   child + num(amount(child)) + QStringLiteral("、财") + wealth + num(amount(wealth)) +
                   QStringLiteral("、官杀") + officer + num(amount(officer)) + QStringLiteral("）共") + num(n.weaken) +
                   QStringLiteral("；生扶占") + percent(ratio) +
                   (std::abs(ratio - 0.5) <= kBalanceBand ? QStringLiteral("，两边相当，以月令为准") : QString()) +
                   QStringLiteral("，日主") +
                   (n.strong ? QStringLiteral("偏强（身强）") : QStringLiteral("偏弱（身弱）")) + QStringLiteral("。"));

    // Extreme charts follow their force.
    std::optional<UsefulElementAnswer> extreme;
    QString patternStep;
    const double officerShare = share(officer);
    // The extreme tests run in order, so a chart that meets 专旺 is never tested for 从强. 专旺 needs
    // the day element alone at 55 % or more, in season, with 官杀 under 8 %.
    if (share(same) >= kSoleShare && n.inSeason && officerShare < kNoOfficer) {
        static const QString names = QStringLiteral("从革曲直润下炎上稼穑"); // in the order 金木水火土
        const QString name = names.mid(elementIndex(same) * 2, 2) + u'格';
        n.pattern = name;
        n.strength = QStringLiteral("专旺");
        extreme = makeAnswer(QStringLiteral("专旺"), same, mother, officer + wealth,
                             QStringLiteral("一气专旺成") + name +
                                 QStringLiteral("，顺其旺势，喜比劫与印，忌官杀逆其气势。"));
        patternStep = QStringLiteral("比劫") + same + QStringLiteral("独占") + percent(share(same)) +
                      QStringLiteral("，得令而官杀只占") + percent(officerShare) + QStringLiteral("，成") + name +
                      QStringLiteral("（专旺）。");
    } else if (ratio >= kFollowStrong && officerShare < kNoOfficer && share(wealth) < kNoOfficer) {
        n.pattern = QStringLiteral("从强格");
        n.strength = QStringLiteral("从强");
        // 印 leads when it outweighs the 比劫 that comes from stems and branches other than the day
        // stem.
        const bool motherFirst = amount(mother) > amount(same) - dayOwn;
        extreme = makeAnswer(QStringLiteral("从格"), motherFirst ? mother : same, motherFirst ? same : mother,
                             wealth + officer, QStringLiteral("印比成势，无官杀可制，从其强势，忌财官逆之。"));
        patternStep = QStringLiteral("生扶占") + percent(ratio) + QStringLiteral("，官杀只占") + percent(officerShare) +
                      QStringLiteral("、财只占") + percent(share(wealth)) + QStringLiteral("，成从强格。");
    } else if (ratio <= kFollowWeak && !n.rooted && share(mother) < kNoOfficer) {
        // Follow the strongest of the three forces against the day master.
        QString force = child;
        // Ties go to the later force, so equal 食伤 and 财 give 财, and 官杀 wins any tie with the
        // current choice.
        if (amount(wealth) >= amount(force))
            force = wealth;
        if (amount(officer) >= amount(force))
            force = officer;
        QString name, helper, avoid;
        if (force == wealth) {
            name = QStringLiteral("从财格");
            helper = child;
            avoid = same + mother;
        } else if (force == officer) {
            name = QStringLiteral("从杀格");
            helper = wealth;
            avoid = same + child;
        } else {
            name = QStringLiteral("从儿格");
            helper = wealth;
            avoid = mother + officer;
        }
        n.pattern = name;
        n.strength = QStringLiteral("从弱");
        extreme = makeAnswer(QStringLiteral("从格"), force, helper, avoid,
                             QStringLiteral("日主无根而极弱，弃命相从，顺从最旺的") + force +
                                 QStringLiteral("，忌生扶日主。"));
        patternStep = QStringLiteral("生扶只占") + percent(ratio) + QStringLiteral("，日主在地支无根，成") + name +
                      QStringLiteral("（从弱）。");
    } else {
        n.pattern = QStringLiteral("普通格局");
        n.strength = n.strong ? QStringLiteral("身强") : QStringLiteral("身弱");
        QStringList why;
        // The explanation names the threshold the chart came closest to without reaching its
        // pattern.
        if (ratio >= kFollowStrong || (share(same) >= kSoleShare && n.inSeason))
            why.append(QStringLiteral("生扶虽占") + percent(ratio) + QStringLiteral("，但官杀") + officer +
                       QStringLiteral("占") + percent(officerShare) + QStringLiteral("、财") + wealth +
                       QStringLiteral("占") + percent(share(wealth)) + QStringLiteral("，不都低于") +
                       percent(kNoOfficer) + QStringLiteral("，财官尚能制身，不从强、不成专旺"));
        else if (ratio <= kFollowWeak)
            why.append(QStringLiteral("生扶只占") + percent(ratio) +
                       (n.rooted ? QStringLiteral("，但日主有根")
                                 : QStringLiteral("，但印") + mother + QStringLiteral("占") + percent(share(mother)) +
                                       QStringLiteral("可生身")) +
                       QStringLiteral("，不从弱"));
        else
            why.append(QStringLiteral("生扶占") + percent(ratio) + QStringLiteral("，在从弱（≤") +
                       percent(kFollowWeak) + QStringLiteral("且无根无印）与从强（≥") + percent(kFollowStrong) +
                       QStringLiteral("且无财官）之间"));
        patternStep = why.join(QStringLiteral("；")) + QStringLiteral("，按普通格局取用。");
    }
    n.steps.append(QStringLiteral("第八步 看格局（从强、从弱、专旺）：") + patternStep);

    // 扶抑: support the weak, restrain the strong.
    UsefulElementAnswer balance;
    if (n.strong) {
        // 印 outweighing 比劫 (the day master included) makes the chart strong through its 印.
        if (amount(mother) > amount(same))
            balance = makeAnswer(QStringLiteral("扶抑"), wealth, child, same + mother,
                                 QStringLiteral("身强而印多，取财破印，食伤生财为喜。"));
        else if (officerShare >= kOfficerUsable)
            balance = makeAnswer(QStringLiteral("扶抑"), officer, wealth, same + mother,
                                 QStringLiteral("身强而比劫多，官杀有力，取官杀制身，财生官杀为喜。"));
        else
            balance = makeAnswer(QStringLiteral("扶抑"), child, wealth, same + mother,
                                 QStringLiteral("身强而比劫多，官杀无力，取食伤泄秀，财为喜。"));
    } else {
        const double c = amount(child), w = amount(wealth), o = amount(officer);
        // For a weak chart, the largest of 食伤, 财 and 官杀 sets the remedy; ties favour 财, then 官杀
        // over 食伤.
        if (w >= c && w >= o)
            balance = makeAnswer(QStringLiteral("扶抑"), same, mother, child + wealth + officer,
                                 QStringLiteral("财多身弱，取比劫帮身分财，印为喜。"));
        else if (o >= c)
            balance = makeAnswer(QStringLiteral("扶抑"), mother, same, child + wealth + officer,
                                 QStringLiteral("官杀重而身弱，取印化杀生身，比劫为喜。"));
        else
            balance = makeAnswer(QStringLiteral("扶抑"), mother, same, child + wealth + officer,
                                 QStringLiteral("食伤泄重而身弱，取印制食伤生身，比劫为喜。"));
    }

    // 调候: a chart born in winter without warmth needs 火, one born in summer without water needs 水.
    std::optional<UsefulElementAnswer> climate;
    static const QString winter = QStringLiteral("亥子丑"), summer = QStringLiteral("巳午未");
    // Only the three winter and three summer branches are checked: a 火 share under 15 % in 亥子丑, or
    // a 水 share under 15 % in 巳午未, triggers 调候.
    if (winter.contains(n.monthBranch) && share(QStringLiteral("火")) < kClimateLack)
        climate = makeAnswer(QStringLiteral("调候"), QStringLiteral("火"), QStringLiteral("木"), QStringLiteral("水"),
                             QStringLiteral("生于冬月，火只占") + percent(share(QStringLiteral("火"))) +
                                 QStringLiteral("，命局寒冻，先取火暖局，木生火为喜。"));
    else if (summer.contains(n.monthBranch) && share(QStringLiteral("水")) < kClimateLack)
        climate = makeAnswer(QStringLiteral("调候"), QStringLiteral("水"), QStringLiteral("金"), QStringLiteral("火"),
                             QStringLiteral("生于夏月，水只占") + percent(share(QStringLiteral("水"))) +
                                 QStringLiteral("，命局燥热，先取水润局，金生水为喜。"));

    // 通关: the two strongest elements at war need the element between them.
    std::optional<UsefulElementAnswer> mediation;
    {
        std::array<int, 5> order{0, 1, 2, 3, 4};
        // Element indexes are sorted by strength, strongest first; because std::sort is not
        // stable, equal strengths may come out in either order.
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return strengths[size_t(a)] > strengths[size_t(b)]; });
        const QString a(elementOrder()[order[0]]), b(elementOrder()[order[1]]);
        const double sa = share(a), sb = share(b);
        // Both top elements need 25 %, together 65 %, and the weaker at least 75 % of the
        // stronger; one must also control the other. For example, 40 % 金 against 32 % 木 passes (72
        // % together, and 32 ≥ 30).
        if (sa >= kMediateEach && sb >= kMediateEach && sa + sb >= kMediateBoth && sb >= kMediateEven * sa &&
            (controls(a) == b || controls(b) == a)) {
            const QString attacker = controls(a) == b ? a : b;
            const QString victim = attacker == a ? b : a;
            // The element the attacker generates also generates the victim; for 金 against 木 it is
            // 水.
            const QString between = generates(attacker);
            QString helper = balance.useful;
            // The 扶抑 useful element is kept as helper unless it is the bridge itself, controls the
            // bridge, or is the attacker.
            if (helper == between || controls(helper) == between || helper == attacker)
                helper = QString();
            mediation = makeAnswer(
                QStringLiteral("通关"), between, helper, QString(),
                attacker + percent(share(attacker)) + QStringLiteral("与") + victim + percent(share(victim)) +
                    QStringLiteral("两强相战（") + attacker + QStringLiteral("克") + victim + QStringLiteral("），取") +
                    between + QStringLiteral("通关：") + attacker + QStringLiteral("生") + between +
                    QStringLiteral("，") + between + QStringLiteral("生") + victim + QStringLiteral("。"));
        }
    }

    // The combined answer: extreme charts follow their force; then season; then mediation; else 扶抑.
    UsefulElementAnswer combined;
    // Priority goes to an extreme pattern, then 调候, then 通关, and otherwise 扶抑.
    if (extreme) {
        combined = *extreme;
    } else if (climate) {
        QString helper = balance.useful;
        // The 扶抑 useful element becomes 喜神 unless it conflicts with the 调候 choice by being the
        // same element, controlling it, or being unfavourable to it; in that case 调候's own helper
        // stays.
        if (helper == climate->useful || controls(helper) == climate->useful || climate->unfavourable.contains(helper))
            helper = climate->helper;
        // The day master's own strength still decides what to avoid.
        const bool mixed = helper != climate->helper;
        combined = makeAnswer(mixed ? QStringLiteral("调候兼扶抑") : QStringLiteral("调候"), climate->useful, helper,
                              balance.unfavourable, climate->reason);
        if (mixed)
            combined.reason += QStringLiteral("喜神取扶抑的用神") + helper + QStringLiteral("。");
    } else if (mediation) {
        combined = *mediation;
        // 通关 has no unfavourable set of its own, so it borrows 扶抑's set minus the favourable
        // elements.
        combined.unfavourable = ordered(without(balance.unfavourable, combined.favourable));
    } else {
        combined = balance;
    }

    // The Balance setting ignores the combined answer, and the chosen answer always comes first in
    // answers.
    const UsefulElementAnswer chosen = school == UsefulElementSchool::Balance ? balance : combined;
    n.answers.append(chosen);
    // The other schools follow in this order, and any whose school and favourable set already
    // appear is skipped, so the chosen answer is not repeated.
    for (const auto &other : {std::optional(balance), extreme, climate, mediation}) {
        if (!other)
            continue;
        const bool shown = std::any_of(n.answers.begin(), n.answers.end(), [&](const UsefulElementAnswer &a) {
            return a.school == other->school && a.favourable == other->favourable;
        });
        if (!shown)
            n.answers.append(*other);
    }

    n.steps.append(QStringLiteral("第九步 取用神：") + [&] {
        QStringList lines;
        for (const UsefulElementAnswer &a : n.answers)
            lines.append(answerText(a));
        return lines.join(QStringLiteral(" ｜ "));
    }());

    n.chosenSchool = chosen.school;
    n.useful = chosen.useful;
    n.helper = chosen.helper;
    n.favourable = chosen.favourable;
    n.unfavourable = chosen.unfavourable;

    QString conclusion = QStringLiteral("结论：“按八字选字”采用") +
                         (school == UsefulElementSchool::Balance ? QStringLiteral("“只用扶抑”设置，取")
                                                                 : QStringLiteral("默认的综合取法，取")) +
                         chosen.school + QStringLiteral("的答案：用神") + chosen.useful +
                         (chosen.helper.isEmpty() ? QString() : QStringLiteral("，喜神") + chosen.helper) +
                         QStringLiteral("，喜用五行为") + joined(n.favourable) +
                         (n.unfavourable.isEmpty() ? QString() : QStringLiteral("，忌") + joined(n.unfavourable)) +
                         QStringLiteral("。");
    QStringList differing;
    // Index 0 is the chosen answer; later answers are reported only when their favourable set
    // differs from it.
    for (qsizetype i = 1; i < n.answers.size(); ++i) {
        if (n.answers[i].favourable != n.favourable)
            differing.append(n.answers[i].school + QStringLiteral("取") + joined(n.answers[i].favourable));
    }
    if (!differing.isEmpty())
        conclusion += QStringLiteral("各派在此有分歧：") + differing.join(QStringLiteral("，")) +
                      QStringLiteral("；可在设置中改用“只用扶抑”或综合取法。");
    n.steps.append(conclusion);
    n.steps.append(ElementNeeds::leftOut());
    n.valid = true;
    return n;
}

QString elementNeedsHtml(const ElementNeeds &needs, const QString &ziHourNote)
{
    // An invalid result renders nothing.
    if (!needs.valid)
        return {};
    QString html = QStringLiteral("<h3>八字喜用五行</h3><p style=\"color:#c00000\"><b>") +
                   ElementNeeds::disclaimer().toHtmlEscaped() +
                   QStringLiteral("</b>：以下是子平命理的传统推算，没有科学依据。</p>");
    if (!ziHourNote.isEmpty())
        html += QStringLiteral("<p><b>子时：</b>") + ziHourNote.toHtmlEscaped() + QStringLiteral("。</p>");
    html += QStringLiteral("<p>五行力量：");
    QStringList parts;
    // Strengths appear in element order with two decimals, and all variable text is HTML-escaped.
    for (int i = 0; i < 5; ++i)
        parts.append(QString(elementOrder().at(i)) + QString::number(needs.strengths[size_t(i)], 'f', 2));
    html += parts.join(QStringLiteral("　")).toHtmlEscaped() + QStringLiteral("；") + needs.strength.toHtmlEscaped() +
            QStringLiteral("，") + needs.pattern.toHtmlEscaped() + QStringLiteral("</p><ol>");
    for (const QString &step : needs.steps)
        html += QStringLiteral("<li>") + step.toHtmlEscaped() + QStringLiteral("</li>");
    html += QStringLiteral("</ol><p>按“按八字选字”把结果筛选和超级筛选的“必须包含”五行设为：<b>") +
            needs.favourable.toHtmlEscaped() + QStringLiteral("</b>（") + needs.chosenSchool.toHtmlEscaped() +
            QStringLiteral("）</p>");
    return html;
}

} // namespace lumio
