/*
 * Builds the row tests of the list filter and the name tests of the classic text filter from a
 * FilterConditions, then runs them over rows or names. listRowTest wraps conditionRowTest, which
 * picks one lambda per FilterKind and captures conditions and surname data by value, so the test
 * can outlive its arguments. The text filter path is classicNamesOf, optionally
 * placeGenerationCharacter, then classicNameTest and filterClassicNames. Character positions are
 * counted in code points, so a surrogate pair counts as one character.
 */
#include "filters/ResultFilter.h"

#include "namescience/CharacterData.h"
#include "namescience/NameQuality.h"

#include <QSet>

namespace lumio {
namespace {

// The index-th character (code point) of a text; empty past its end.
QString characterAt(QStringView text, qsizetype index)
{
    // A high surrogate followed by a low one is one character of width 2; anything else, a lone
    // surrogate included, has width 1. For "A" + pair + "B", index 1 returns the two-unit pair and
    // index 2 returns "B". Index 3 runs past the loop and returns an empty string, which the tests
    // treat as a missing character.
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype width =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        if (index == 0)
            return text.mid(i, width).toString();
        --index;
        i += width;
    }
    return {};
}

qsizetype characterCount(QStringView text)
{
    qsizetype n = 0;
    // A low surrogate is counted only when it does not close a pair, so the widths match
    // characterAt.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++n;
    }
    return n;
}

// An empty list never reports a miss, so it sets no condition.
bool anyMissing(const QStringList &elements, QStringView in)
{
    for (const QString &e : elements) {
        if (!in.contains(e))
            return true;
    }
    return false;
}

bool anyPresent(const QStringList &elements, QStringView in)
{
    for (const QString &e : elements) {
        if (in.contains(e))
            return true;
    }
    return false;
}

// An absent range never excludes; a present one excludes counts outside from..to inclusive, e.g.
// 12 against 0..10.
bool outside(const std::optional<StrokeRange> &range, int n)
{
    return range && !range->contains(n);
}

StrokeLookup lookupFor(StrokeKind kind)
{
    // StrokeKind::Simplified gets simplified counts; every other kind gets Kangxi counts.
    if (kind == StrokeKind::Simplified)
        return [](const QString &c) { return simplifiedStrokes(c); };
    return [](const QString &c) { return kangxiStrokes(c); };
}

} // namespace

int strokeSum(const QString &text, const StrokeLookup &strokes)
{
    int sum = 0;
    for (const QString &c : textCharacters(text))
        sum += strokes(c);
    return sum;
}

QHash<QString, int> strokeCacheTable(const QString &cache)
{
    QHash<QString, int> table;
    // Example: "|A|7|B|9|A|3|" splits into "", A, 7, B, 9, A, 3, "". The loop reads pairs at 1, 3
    // and 5 and stops when no count follows. The second A is skipped, so A keeps 7. A count that
    // is not a number becomes 0.
    const QStringList parts = cache.split(QLatin1Char('|'));
    // "|字|NN|字|NN|": character and count alternate after the leading empty item.
    for (qsizetype i = 1; i + 1 < parts.size(); i += 2) {
        if (!parts[i].isEmpty() && !table.contains(parts[i]))
            table.insert(parts[i], parts[i + 1].toInt());
    }
    return table;
}

StrokeLookup cachedStrokeLookup(QHash<QString, int> table)
{
    // The table is moved into the lambda, and characters absent from it count 0.
    return [table = std::move(table)](const QString &c) { return table.value(c, 0); };
}

namespace {
// Declared ahead so listRowTest can wrap it.
std::function<bool(const ResultRow &row)> conditionRowTest(const FilterConditions &conditions, const QString &surname,
                                                           const StrokeLookup &strokes,
                                                           const StrokeLookup &surnameStrokes);
} // namespace

std::function<bool(const ResultRow &row)> listRowTest(const FilterConditions &conditions, const QString &surname,
                                                      const StrokeLookup &strokes, const StrokeLookup &surnameStrokes)
{
    auto test = conditionRowTest(conditions, surname, strokes, surnameStrokes);
    // With neither quality option set, the condition test is returned as it is, and no quality
    // lookup runs per row.
    if (!conditions.excludeRare && !conditions.excludeVulgarHomophone)
        return test;
    // The given name is the part of column 1 after surname.size() UTF-16 units.
    const qsizetype offset = surname.size();
    return [test = std::move(test), conditions, surname, offset](const ResultRow &row) {
        // Quality flags are computed only for rows that the conditions already keep.
        if (!test(row))
            return false;
        const QStringView name = row.cellView(1);
        const NameQualityFlags f = nameQualityFlags(surname, name.mid(offset).toString());
        return !(conditions.excludeRare && f.rare) && !(conditions.excludeVulgarHomophone && f.vulgarHomophone);
    };
}

namespace {
std::function<bool(const ResultRow &row)> conditionRowTest(const FilterConditions &conditions, const QString &surname,
                                                           const StrokeLookup &strokes,
                                                           const StrokeLookup &surnameStrokes)
{
    // Code-point index of the first given character: 1 after a one-character surname, 2 after a
    // two-character one. The next character is at offset + 1.
    const qsizetype offset = characterCount(surname);
    switch (conditions.kind) {
    case FilterKind::Elements:
        return [conditions, offset](const ResultRow &row) {
            // Column 4 is indexed like the name, one element per character. The must and must-not
            // lists are matched against the whole cell, surname included.
            const QStringView elements = row.cellView(4);
            const QString second = characterAt(elements, offset);
            const QString third = characterAt(elements, offset + 1);
            if (conditions.secondElements && !conditions.secondElements->contains(second))
                return false;
            if (conditions.thirdElements && !conditions.thirdElements->contains(third))
                return false;
            return !anyMissing(conditions.mustHave, elements) && !anyPresent(conditions.mustNot, elements);
        };
    case FilterKind::Strokes: {
        // The surname's count is summed once, with surnameStrokes when it is set and with strokes
        // otherwise. It is captured as an int.
        const int surnameCount = strokeSum(surname, surnameStrokes ? surnameStrokes : strokes);
        return [conditions, offset, strokes, surnameStrokes = surnameCount](const ResultRow &row) {
            const QStringView name = row.cellView(1);
            const int s2 = strokes(characterAt(name, offset));
            const QString third = characterAt(name, offset + 1);
            // A missing third character counts 0. Example: surname 7, s2 10 and no third character
            // give a total of 17.
            const int s3 = third.isEmpty() ? 0 : strokes(third);
            return !outside(conditions.secondStrokes, s2) && !outside(conditions.thirdStrokes, s3) &&
                   !outside(conditions.totalStrokes, surnameStrokes + s2 + s3);
        };
    }
    case FilterKind::Pinyin:
        return [conditions, offset](const ResultRow &row) {
            const QStringView name = row.cellView(1);
            const QString p2 = plainPinyin(characterAt(name, offset));
            const QString p3 = plainPinyin(characterAt(name, offset + 1));
            if (conditions.secondPinyin && p2 != *conditions.secondPinyin)
                return false;
            if (conditions.thirdPinyin && p3 != *conditions.thirdPinyin)
                return false;
            // anyPinyin must equal one whole syllable, ignoring case. Wrapping the syllables as
            // "|p2|p3|" and searching for "|x|" stops partial hits, so "an" does not match "wan".
            if (conditions.anyPinyin) {
                const QString both = QLatin1Char('|') + p2 + QLatin1Char('|') + p3 + QLatin1Char('|');
                if (!both.contains(QLatin1Char('|') + *conditions.anyPinyin + QLatin1Char('|'), Qt::CaseInsensitive))
                    return false;
            }
            return true;
        };
    case FilterKind::Text:
        break;
    }
    // Text is also the fallback after the switch. An empty text keeps every row; otherwise column
    // 1 must contain the text, ignoring case.
    return [text = conditions.text](const ResultRow &row) {
        return text.isEmpty() || row.cellView(1).contains(text, Qt::CaseInsensitive);
    };
}
} // namespace

std::optional<ResultRows> filterRows(const ResultRows &rows, const std::function<bool(const ResultRow &)> &keep,
                                     const std::function<void(int percent)> &progress, RunControl *control)
{
    const qsizetype n = rows.size();
    // Flags are stored per row index, so visiting from the end still gives the kept rows in their
    // original order.
    std::vector<char> kept(size_t(n), 0);
    qsizetype keptCount = 0;
    int shown = -1;
    // k counts visited rows from 1, so the percentage reaches 100 on the last row: for n = 3 it
    // reports 33, 66 and 100, each only when it changes. An empty list skips the loop and never
    // divides.
    for (qsizetype k = 1; k <= n; ++k) {
        // A failed checkpoint drops the partial result and returns nullopt.
        if (control && !control->checkpoint())
            return std::nullopt;
        if (progress) {
            const int percent = int(k * 100 / n);
            if (percent != shown) {
                shown = percent;
                progress(percent);
            }
        }
        const qsizetype row = n - k;
        if (keep(rows[row])) {
            kept[size_t(row)] = 1;
            ++keptCount;
        }
    }
    ResultRows out;
    out.reserve(keptCount);
    for (qsizetype i = 0; i < n; ++i) {
        if (kept[size_t(i)])
            out.append(rows[i]);
    }
    return out;
}

QStringList classicNamesOf(const QString &shown)
{
    QString text = shown;
    // Every CR LF, LF and CR is removed rather than turned into a space, so only spaces separate
    // the names.
    text.remove(QStringLiteral("\r\n"));
    // The box gives its lines back with bare line feeds.
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    // One replace pass turns three spaces into two, so runs can remain; SkipEmptyParts drops the
    // empty items they leave.
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList placeGenerationCharacter(const QStringList &names, bool twoCharacterNames, int position,
                                     const QString &character)
{
    // Any position other than 2 or 3, or an empty character, returns the list unchanged,
    // duplicates included.
    if (character.isEmpty() || (position != 2 && position != 3))
        return names;
    QStringList out;
    QSet<QString> seen;
    for (const QString &name : names) {
        QStringList chars = textCharacters(name);
        if (twoCharacterNames) {
            // For a name a b with twoCharacterNames, position 2 inserts at index 1 (a X b) and
            // position 3 appends (a b X). qMin keeps the index valid for an empty name.
            chars.insert(position == 2 ? qMin<qsizetype>(1, chars.size()) : chars.size(), character);
        } else if (position < chars.size() + 1) {
            chars[position - 1] = character;
        } else {
            chars.append(character);
        }
        const QString placed = chars.join(QString());
        // The first occurrence of each placed name is kept and later ones are dropped, in input
        // order.
        if (!seen.contains(placed)) {
            seen.insert(placed);
            out.append(placed);
        }
    }
    return out;
}

std::function<bool(const QString &name)> classicNameTest(const FilterConditions &conditions, const QString &surname)
{
    switch (conditions.kind) {
    case FilterKind::Elements: {
        // The surname's element is looked up once. Elements are computed per character here, and
        // the must and must-not lists are matched against surname + second + third.
        const QString surnameElement = fiveElement(surname);
        return [conditions, surnameElement](const QString &name) {
            const QString second = fiveElement(characterAt(name, 1));
            const QString thirdCharacter = characterAt(name, 2);
            const QString third = thirdCharacter.isEmpty() ? QString() : fiveElement(thirdCharacter);
            const QString all = surnameElement + second + third;
            if (conditions.secondElements && !conditions.secondElements->contains(second))
                return false;
            if (conditions.thirdElements && !conditions.thirdElements->contains(third))
                return false;
            return !anyMissing(conditions.mustHave, all) && !anyPresent(conditions.mustNot, all);
        };
    }
    case FilterKind::Strokes: {
        const StrokeLookup strokes = lookupFor(conditions.strokeKind);
        // For Kangxi, the surname uses surnameKangxiStrokes; otherwise the simplified lookup
        // serves the surname too.
        const int surnameStrokes = strokeSum(
            surname, conditions.strokeKind == StrokeKind::Kangxi ? StrokeLookup(surnameKangxiStrokes) : strokes);
        return [conditions, strokes, surnameStrokes](const QString &name) {
            const int s2 = strokes(characterAt(name, 1));
            const QString third = characterAt(name, 2);
            const int s3 = third.isEmpty() ? 0 : strokes(third);
            return !outside(conditions.secondStrokes, s2) && !outside(conditions.thirdStrokes, s3) &&
                   !outside(conditions.totalStrokes, surnameStrokes + s2 + s3);
        };
    }
    case FilterKind::Pinyin:
        return [conditions](const QString &name) {
            const QString p2 = plainPinyin(characterAt(name, 1));
            const QString p3 = plainPinyin(characterAt(name, 2));
            if (conditions.secondPinyin && p2 != *conditions.secondPinyin)
                return false;
            if (conditions.thirdPinyin && p3 != *conditions.thirdPinyin)
                return false;
            // Here anyPinyin is compared exactly, case included, with either syllable.
            return !conditions.anyPinyin || p2 == *conditions.anyPinyin || p3 == *conditions.anyPinyin;
        };
    case FilterKind::Text:
        break;
    }
    // Matching is case-sensitive, and an empty text is contained in every name, so it keeps them
    // all.
    return [text = conditions.text](const QString &name) { return name.contains(text); };
}

QString filterClassicNames(const QStringList &names, const std::function<bool(const QString &)> &keep,
                           const std::function<void(int percent)> &progress)
{
    QString out;
    const qsizetype n = names.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The percentage is sent before each name is tested, so for n = 4 the reports are 0, 25,
        // 50 and 75, and 100 is never sent.
        if (progress)
            progress(int(i * 100 / n));
        if (keep(names[i]))
            out += names[i] + QLatin1Char(' ');
    }
    return out;
}

} // namespace lumio
