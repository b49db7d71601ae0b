#pragma once

#include <QString>

#include <functional>

namespace lumio {

/// 天格, 人格, 地格, 总格, 外格.
struct FiveGrids
{
    int heaven = 0;
    int person = 0;
    int earth = 0;
    int total = 0;
    int outer = 0;

    /// "天,人,地,总,外".
    QString text() const;
    /// Writes `text()` through `out`'s add(QStringView) and addNumber(qint64).
    template <typename Out> void writeText(Out &out) const
    {
        out.addNumber(heaven);
        for (const int n : {person, earth, total, outer})
            out.add(u",").addNumber(n);
    }
    bool operator==(const FiveGrids &) const = default;
};

using StrokeSource = std::function<int(const QString &c)>;

/// The five grids of surname + given name: the surname's characters count in their surname form
/// (`surnameKangxiStrokes`), the given name's by `kangxiStrokes`.
FiveGrids fiveGrids(const QString &surname, const QString &givenName);
/// The five grids with one stroke source for every character.
FiveGrids fiveGrids(const QString &surname, const QString &givenName, const StrokeSource &strokes);
/// The five grids with a stroke source for the surname's characters and one for the given name's.
FiveGrids fiveGrids(const QString &surname, const QString &givenName, const StrokeSource &surnameStrokes,
                    const StrokeSource &givenStrokes);
/// The five grids from stroke counts directly (s2 and g2 are ignored for one-character parts).
inline FiveGrids fiveGridsFromStrokes(int s1, int s2, bool twoCharSurname, int g1, int g2, bool twoCharGiven)
{
    if (!twoCharSurname)
        s2 = 0;
    if (!twoCharGiven)
        g2 = 0;
    FiveGrids r;
    r.heaven = twoCharSurname ? s1 + s2 : s1 + 1;
    r.person = (twoCharSurname ? s2 : s1) + g1;
    r.earth = twoCharGiven ? g1 + g2 : g1 + 1;
    r.total = s1 + s2 + g1 + g2;
    r.outer = r.total - r.person + (twoCharSurname ? 0 : 1) + (twoCharGiven ? 0 : 1);
    return r;
}
/// Element of a grid number by its last digit; 未 for negative numbers.
QString gridElement(int n);
/// The element of a grid number as 0..4 in the order 木 火 土 金 水; -1 for negative numbers.
inline int gridElementIndex(int n)
{
    if (n < 0)
        return -1;
    return (n % 10 + 9) % 10 / 2; // 1,2 木; 3,4 火; 5,6 土; 7,8 金; 9,0 水
}
/// Elements of 天格, 人格 and 地格 concatenated.
QString threeTalents(int heaven, int person, int earth);
/// The triple of three grid numbers as 0..124 (天 × 25 + 人 × 5 + 地 by element index); -1 for a negative number.
inline int threeTalentsIndex(int heaven, int person, int earth)
{
    if (heaven < 0 || person < 0 || earth < 0)
        return -1;
    return gridElementIndex(heaven) * 25 + gridElementIndex(person) * 5 + gridElementIndex(earth);
}
/// The triple text of an index of `threeTalentsIndex`; empty outside 0..124.
QString threeTalentsText(int index);
/// 大吉, 吉, 半吉, 凶, 大凶, or empty outside 1..81.
QString luckClass(int n);

struct TalentClasses
{
    QString overall;
    QString base;
    QString success;
};
/// The three classes of an element triple (empty texts for an unknown triple).
TalentClasses talentClasses(const QString &triple);
/// 吉, 平 or 凶 by the last digits of 人格 and 外格.
QString relationClass(int person, int outer);

struct NumberRecord
{
    QString shortVerdict, luckClass, hint, longVerdict;
};
struct TalentRecord
{
    QString shortVerdict, overallClass, longVerdict, baseText, baseClass, successText, successClass;
};
/// Report texts; empty records when the tables do not hold the key.
NumberRecord numberRecord(int n);
/// A short verdict without "女性不宜此数。", "此数为最大好运数。" and every "。" (the nickname and English-name lists).
QString cleanedShortVerdict(QString verdict);
TalentRecord talentRecord(const QString &triple);
/// Text of the relation row (ends with two full-width spaces) and its class.
QString relationText(int person, int outer);
QString personalityText(int person);

} // namespace lumio
