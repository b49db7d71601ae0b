/*
 * Looks up numerology results for a name: the five grid numbers from per-character stroke counts,
 * the element of a grid number, the luck, three-talent and relation classes, and the report texts
 * tied to them. Two tables are read from bundled resources on first use and kept for the program's
 * life: ClassTables holds the classes and ReportTexts the texts. Each table is parsed from
 * "|field|field|" record lines, and the first record for a key wins. Lookups reduce person/outer
 * numbers to their last digits, and return empty texts for any key the tables lack.
 */
#include "namescience/Numerology.h"

#include "base/GbkText.h"
#include "base/Resources.h"
#include "namescience/CharacterData.h"

#include <QHash>
#include <QStringList>

#include <array>

namespace lumio {
namespace {

const QString kTalentElements = QStringLiteral("木火土金水");

// Splits a resource into lines without empty ones and strips a trailing CR, so CRLF files parse
// like LF files.
QStringList resourceLines(const QString &path)
{
    QStringList lines = resourceText(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

/// The fields of a record line "|a|b|...|": a, b, ... (a missing field reads as empty).
struct Fields
{
    QStringList list;
    QString at(qsizetype i) const { return i < list.size() ? list.at(i) : QString(); }
};

// "|a|b|" gives ["a", "b", ""]; a line not starting with '|' gives no fields, so every at() reads
// empty and the callers' key checks skip it.
Fields recordFields(const QString &line)
{
    if (!line.startsWith(QLatin1Char('|')))
        return {};
    QStringList f = line.mid(1).split(QLatin1Char('|'));
    return {f};
}

// Class tables, built once by classTables(); in every table the first entry for a key is kept and
// later duplicates are ignored.
struct ClassTables
{
    // Slot 0 is never filled, so the numbers 1..81 index directly.
    std::array<QString, 82> luck;          // index 1..81
    QHash<QString, TalentClasses> talents; // by triple text
    // Indexed [last digit of 人格][last digit of 外格]; rows outside 0..9 in the file are dropped, so
    // relationClass can index without a check.
    std::array<std::array<QString, 10>, 10> relations;

    ClassTables()
    {
        // "|1|大吉|2|大凶|...": number and class alternate.
        const QStringList luckText = resourceLines(QStringLiteral(":/data/namescience/luck_classes.txt"));
        // Only the first line of the luck file is read; it holds every number/class pair in one
        // row.
        if (!luckText.isEmpty()) {
            const QStringList f = luckText.first().split(QLatin1Char('|'));
            // Starts at 1 because the field before the leading '|' is empty; a trailing odd field
            // without a partner is ignored.
            for (qsizetype i = 1; i + 1 < f.size(); i += 2) {
                const int n = f.at(i).toInt();
                if (n >= 1 && n <= 81 && luck[n].isEmpty())
                    luck[n] = f.at(i + 1);
            }
        }
        for (const QString &line : resourceLines(QStringLiteral(":/data/namescience/three_talents.txt"))) {
            const Fields f = recordFields(line);
            if (!f.at(0).isEmpty() && !talents.contains(f.at(0)))
                talents.insert(f.at(0), {f.at(1), f.at(2), f.at(3)});
        }
        for (const QString &line : resourceLines(QStringLiteral(":/data/namescience/relation_classes.txt"))) {
            const Fields f = recordFields(line);
            bool okP = false, okO = false;
            const int p = f.at(0).toInt(&okP), o = f.at(1).toInt(&okO);
            if (okP && okO && p >= 0 && p <= 9 && o >= 0 && o <= 9 && relations[p][o].isEmpty())
                relations[p][o] = f.at(2);
        }
    }
};

const ClassTables &classTables()
{
    // A function-local static, so the resources are parsed once, on the first call, and C++ makes
    // that initialisation thread-safe.
    static const ClassTables tables;
    return tables;
}

struct ReportTexts
{
    QHash<int, NumberRecord> numbers;
    QHash<QString, TalentRecord> talents;
    // Keys are not range-checked here, but relationText only looks up keys built from two last
    // digits (0..99).
    QHash<int, QString> relations; // p * 10 + o
    QHash<int, QString> personality;

    ReportTexts()
    {
        for (const QString &line : resourceLines(QStringLiteral(":/data/texts/numbers.txt"))) {
            const Fields f = recordFields(line);
            bool ok = false;
            const int n = f.at(0).toInt(&ok);
            if (ok && !numbers.contains(n))
                numbers.insert(n, {f.at(1), f.at(2), f.at(3), f.at(4)});
        }
        for (const QString &line : resourceLines(QStringLiteral(":/data/texts/talents.txt"))) {
            const Fields f = recordFields(line);
            if (!f.at(0).isEmpty() && !talents.contains(f.at(0)))
                talents.insert(f.at(0), {f.at(1), f.at(2), f.at(3), f.at(4), f.at(5), f.at(6), f.at(7)});
        }
        for (const QString &line : resourceLines(QStringLiteral(":/data/texts/relations.txt"))) {
            const Fields f = recordFields(line);
            bool okP = false, okO = false;
            const int p = f.at(0).toInt(&okP), o = f.at(1).toInt(&okO);
            if (okP && okO && !relations.contains(p * 10 + o))
                relations.insert(p * 10 + o, f.at(2));
        }
        for (const QString &line : resourceLines(QStringLiteral(":/data/texts/personality.txt"))) {
            // "|d|text": the text runs to the end of the line.
            if (!line.startsWith(QLatin1Char('|')))
                continue;
            // Only the first bar after the leading one separates the key, so bars inside the text
            // are kept; with no such bar, ok stays false and the line is skipped.
            const qsizetype bar = line.indexOf(QLatin1Char('|'), 1);
            bool ok = false;
            const int d = bar < 0 ? -1 : line.mid(1, bar - 1).toInt(&ok);
            if (ok && !personality.contains(d))
                personality.insert(d, line.mid(bar + 1));
        }
    }
};

const ReportTexts &reportTexts()
{
    static const ReportTexts texts;
    return texts;
}

// Uses the absolute value, so -23 and 23 both give 3.
int lastDigit(int n)
{
    return (n < 0 ? -n : n) % 10;
}

} // namespace

// Adapts writeText to a QString, e.g. grids 5, 12, 13, 17, 6 give "5,12,13,17,6".
QString FiveGrids::text() const
{
    struct Appender
    {
        QString text;
        Appender &add(QStringView part)
        {
            text.append(part);
            return *this;
        }
        Appender &addNumber(qint64 n)
        {
            appendNumber(text, n);
            return *this;
        }
    } out;
    writeText(out);
    return out.text;
}

FiveGrids fiveGrids(const QString &surname, const QString &givenName)
{
    return fiveGrids(surname, givenName, surnameKangxiStrokes, kangxiStrokes);
}

FiveGrids fiveGrids(const QString &surname, const QString &givenName, const StrokeSource &strokes)
{
    return fiveGrids(surname, givenName, strokes, strokes);
}

FiveGrids fiveGrids(const QString &surname, const QString &givenName, const StrokeSource &surnameStrokes,
                    const StrokeSource &givenStrokes)
{
    // An empty std::function falls back to the default source for that part, so callers may pass
    // {} for either.
    const StrokeSource &sSource = surnameStrokes ? surnameStrokes : StrokeSource(surnameKangxiStrokes);
    const StrokeSource &gSource = givenStrokes ? givenStrokes : StrokeSource(kangxiStrokes);
    const QStringList s = textCharacters(surname);
    const QStringList g = textCharacters(givenName);
    // A part of any other length contributes nothing, not even its "+ 1".
    const bool sValid = s.size() == 1 || s.size() == 2;
    const bool gValid = g.size() == 1 || g.size() == 2;
    // Example with a one-character surname of 4 strokes and a given name of 8 + 5: heaven 5,
    // person 12, earth 13, total 17, outer 17 - 12 + 1 = 6.
    const int s1 = sValid ? sSource(s.at(0)) : 0;
    const int s2 = s.size() == 2 ? sSource(s.at(1)) : 0;
    const int g1 = gValid ? gSource(g.at(0)) : 0;
    const int g2 = g.size() == 2 ? gSource(g.at(1)) : 0;

    FiveGrids r;
    r.heaven = s.size() == 1 ? s1 + 1 : s1 + s2;
    r.person = (s.size() == 2 ? s2 : s1) + g1;
    r.earth = g.size() == 1 ? g1 + 1 : g1 + g2;
    r.total = s1 + s2 + g1 + g2;
    // The single-character "+ 1" terms added to heaven or earth are added back here. For example,
    // a surname of 10 + 6 with a given name of 7 gives total 23, person 13, and outer 23 - 13 + 0
    // + 1 = 11.
    r.outer = r.total - r.person + (s.size() == 1 ? 1 : 0) + (g.size() == 1 ? 1 : 0);
    return r;
}

QString gridElement(int n)
{
    const int i = gridElementIndex(n);
    // 未 marks the -1 that gridElementIndex returns for a negative number.
    return i < 0 ? QStringLiteral("未") : QString(kTalentElements.at(i));
}

QString threeTalents(int heaven, int person, int earth)
{
    return gridElement(heaven) + gridElement(person) + gridElement(earth);
}

QString threeTalentsText(int index)
{
    if (index < 0 || index >= 125)
        return {};
    // Base-5 digits in 天, 人, 地 order: 37 gives 1, 2, 2, that is 火土土.
    return QString(kTalentElements.at(index / 25)) + kTalentElements.at(index / 5 % 5) + kTalentElements.at(index % 5);
}

QString luckClass(int n)
{
    return n >= 1 && n <= 81 ? classTables().luck[n] : QString();
}

TalentClasses talentClasses(const QString &triple)
{
    return classTables().talents.value(triple);
}

QString relationClass(int person, int outer)
{
    // Last digits always fall in 0..9, so any int is a valid argument.
    return classTables().relations[lastDigit(person)][lastDigit(outer)];
}

NumberRecord numberRecord(int n)
{
    return reportTexts().numbers.value(n);
}

TalentRecord talentRecord(const QString &triple)
{
    return reportTexts().talents.value(triple);
}

QString relationText(int person, int outer)
{
    return reportTexts().relations.value(lastDigit(person) * 10 + lastDigit(outer));
}

QString personalityText(int person)
{
    return reportTexts().personality.value(lastDigit(person));
}

QString cleanedShortVerdict(QString verdict)
{
    // The two whole sentences go first, because removing every "。" first would leave them
    // unmatched.
    verdict.remove(QStringLiteral("女性不宜此数。"));
    verdict.remove(QStringLiteral("此数为最大好运数。"));
    verdict.remove(QStringLiteral("。"));
    return verdict;
}

} // namespace lumio
