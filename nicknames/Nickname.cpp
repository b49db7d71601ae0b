/*
 * Generates and rates nicknames for a surname. Candidates are the carried list plus two derived
 * from the existing given name. runNicknames strips blanks from each one, drops duplicates, keeps
 * those of the chosen kind and not excluded, then rates them with rateNickname. A rating builds
 * readings, elements and strokes, adds the surname's strokes, reduces the sum to 1..81 and looks
 * up the numerology record. A candidate with a concern, from the unfit list or a vulgar homophone,
 * is set aside in leftOut; the others stream to the sink and are finally sorted by luck rank.
 */
#include "nicknames/Nickname.h"

#include "base/Resources.h"
#include "base/RunControl.h"
#include "namescience/CharacterData.h"
#include "namescience/NameQuality.h"
#include "namescience/Numerology.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace lumio {
namespace {

// Lines are trimmed and blank ones dropped; duplicates are kept.
QStringList carriedLines(const QString &path)
{
    QStringList lines;
    for (const QString &line : resourceText(path).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            lines.append(t);
    }
    return lines;
}

QString withoutBlanks(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

} // namespace

QString NicknameRow::cell(int column) const
{
    switch (column) {
    case Number:
        return QString::number(number);
    case Nickname:
        return nickname;
    case Pinyin:
        return pinyin;
    case Elements:
        return elements;
    case Strokes:
        return strokes;
    case Verdict:
        // A concern overrides both the verdict and the luck class columns, so an unfit nickname
        // never shows a favourable class.
        return concern.isEmpty() ? verdict : QStringLiteral("不宜作小名：") + concern;
    case LuckClass:
        return concern.isEmpty() ? luckClass : QStringLiteral("不宜");
    case Rank:
        return QString::number(rank);
    default:
        return {};
    }
}

const QStringList &nicknameList()
{
    static const QStringList list = carriedLines(QStringLiteral(":/data/modes/nickname_list.txt"));
    return list;
}

const QString &nicknameExclusionText()
{
    static const QString text = [] {
        QString t;
        for (const QString &entry : carriedLines(QStringLiteral(":/data/modes/nickname_exclusions.txt")))
            t += entry + QStringLiteral("\r\n");
        return t;
    }();
    return text;
}

bool isExcludedNickname(const QString &nickname)
{
    // A substring search, so a nickname contained in any entry counts as excluded, not only an
    // exact entry.
    return nicknameExclusionText().contains(nickname);
}

bool fitsNicknameKind(NicknameKind kind, const QString &nickname)
{
    const QStringList chars = textCharacters(nickname);
    if (chars.isEmpty())
        return false;
    switch (kind) {
    case NicknameKind::Doubled:
        // Doubled needs exactly two equal characters. Little and Er check only the first or last
        // character, at any length.
        return chars.size() == 2 && chars[0] == chars[1];
    case NicknameKind::Little:
        return chars.first() == QStringLiteral("小");
    case NicknameKind::Er:
        return chars.last() == QStringLiteral("儿");
    }
    return false;
}

QString nicknameExistingName(const QString &text, const QString &surname)
{
    QString name = text;
    const QString s = withoutBlanks(surname);
    // The surname is removed before the text's blanks. For example, "王 小明" with surname "王" gives
    // "小明", but a surname split by a blank in the text is not removed.
    if (!s.isEmpty())
        name.remove(s);
    return withoutBlanks(name);
}

QStringList nicknameCandidates(NicknameKind kind, const QString &existingName)
{
    const QStringList chars = textCharacters(existingName);
    const QString a = chars.isEmpty() ? QString() : chars.first();
    const QString z = chars.isEmpty() ? QString() : chars.last();
    QStringList lines = nicknameList();
    switch (kind) {
    case NicknameKind::Doubled:
        // For a one-character name a and z are equal, so the two lines are duplicates; for an
        // empty name they are empty or only the affix. runNicknames drops such lines as
        // duplicates, empty, or excluded.
        lines << a + a << z + z;
        break;
    case NicknameKind::Little:
        lines << QStringLiteral("小") + a << QStringLiteral("小") + z;
        break;
    case NicknameKind::Er:
        lines << a + QStringLiteral("儿") << z + QStringLiteral("儿");
        break;
    }
    return lines;
}

int surnameStrokeSum(const QString &surname)
{
    int sum = 0;
    for (const QString &c : textCharacters(surname))
        sum += kangxiStrokes(c);
    return sum;
}

int reducedLuckNumber(int n)
{
    // Subtracting 80 maps into 1..81: 82 gives 2, 161 gives 81, 162 gives 2. Zero and negative
    // numbers stay as they are.
    while (n > 81)
        n -= 80;
    return n;
}

int luckRank(const QString &luckClass)
{
    static const QStringList order{QStringLiteral("大凶"), QStringLiteral("凶"), QStringLiteral("平"),
                                   QStringLiteral("半吉"), QStringLiteral("吉"), QStringLiteral("大吉")};
    // indexOf gives -1 for an unknown or empty class, so it ranks 0.
    return int(order.indexOf(luckClass)) + 1;
}

std::optional<NicknameRow> rateNickname(const QString &surname, const QString &nickname, QString *unreadable)
{
    NicknameRow row;
    row.nickname = nickname;
    QStringList counts;
    for (const QString &c : textCharacters(nickname)) {
        const QString reading = plainPinyin(c);
        // The first character without a reading aborts the whole rating; a nickname with no
        // characters also gives nullopt below.
        if (reading.isEmpty()) {
            if (unreadable)
                *unreadable = c;
            return std::nullopt;
        }
        row.pinyin += reading + QLatin1Char(' ');
        row.elements += fiveElement(c);
        const int strokes = kangxiStrokes(c);
        counts.append(QString::number(strokes));
        row.strokeSum += strokes;
    }
    if (counts.isEmpty())
        return std::nullopt;
    row.strokes = counts.join(QLatin1Char('+')) + QLatin1Char('=') + QString::number(row.strokeSum);
    row.total = row.strokeSum + surnameStrokeSum(surname);
    // Example: a nickname of 7 + 7 = 14 strokes with a surname of 4 gives total 18, and the
    // verdict and class of 18 are looked up.
    row.luckNumber = reducedLuckNumber(row.total);
    const NumberRecord record = numberRecord(row.luckNumber);
    row.verdict = cleanedShortVerdict(record.shortVerdict);
    row.luckClass = record.luckClass;
    row.rank = luckRank(row.luckClass);
    row.concern = nicknameConcern(surname, nickname);
    if (!row.concern.isEmpty())
        row.rank = 0;
    return row;
}

QString nicknameConcern(const QString &surname, const QString &nickname)
{
    static const QHash<QString, QString> unfit = [] {
        QHash<QString, QString> h;
        for (const QString &line : carriedLines(QStringLiteral(":/data/modes/nickname_unfit.txt"))) {
            const qsizetype bar = line.indexOf(QLatin1Char('|'));
            // bar > 0 requires a non-empty key; a later line for the same nickname replaces the
            // earlier one.
            if (bar > 0)
                h.insert(line.left(bar), line.mid(bar + 1));
        }
        return h;
    }();
    if (const auto it = unfit.constFind(nickname); it != unfit.constEnd())
        return QStringLiteral("“") + nickname + QStringLiteral("”") + *it;
    // The name checks read the nickname alone and after the surname.
    const NameQuality quality = checkNameQuality(surname, nickname);
    if (quality.hasVulgarHomophone())
        return qualityReminder(quality).remove(QStringLiteral("用字提醒："));
    return {};
}

void sortNicknameRows(std::vector<NicknameRow> &rows)
{
    // Reversing before the stable sort leaves rows of equal rank in the reverse of their input
    // order.
    std::reverse(rows.begin(), rows.end());
    std::stable_sort(rows.begin(), rows.end(),
                     [](const NicknameRow &a, const NicknameRow &b) { return a.rank > b.rank; });
    int n = 0;
    for (NicknameRow &row : rows)
        row.number = ++n;
}

NicknameRunResult runNicknames(const QString &surname, NicknameKind kind, const QString &existingName,
                               const std::function<void(const NicknameRow &)> &sink,
                               const std::function<void(int percent)> &progress, RunControl *control)
{
    NicknameRunResult result;
    const QStringList lines = nicknameCandidates(kind, existingName);
    result.lines = int(lines.size());
    QSet<QString> seen;
    int lastPercent = -1;
    for (int i = 1; i <= result.lines; ++i) {
        // Checked before each candidate. On cancel, the rows so far are returned unsorted, still
        // numbered in arrival order.
        if (control && !control->checkpoint()) {
            result.cancelled = true;
            return result;
        }
        // Skipped lines count toward progress too. With 3 lines the reports are 33, 67 and 100,
        // and a repeated percent is not reported again.
        const int percent = int(std::lround(i * 100.0 / result.lines));
        if (progress && percent != lastPercent)
            progress(percent);
        lastPercent = percent;
        const QString candidate = withoutBlanks(lines[i - 1]);
        // A candidate is marked seen before the kind and exclusion checks, so a repeat is skipped
        // without being checked again.
        if (candidate.isEmpty() || seen.contains(candidate))
            continue;
        seen.insert(candidate);
        if (!fitsNicknameKind(kind, candidate) || isExcludedNickname(candidate))
            continue;
        // A candidate with an unreadable character gives nullopt and is dropped without entering
        // leftOut.
        if (auto row = rateNickname(surname, candidate)) {
            // A numerology verdict says nothing of what a word means: unfit nicknames are never recommended.
            if (!row->concern.isEmpty()) {
                result.leftOut.append(candidate);
                continue;
            }
            // Numbered in arrival order for the sink; sortNicknameRows renumbers after sorting.
            row->number = int(result.rows.size()) + 1;
            result.rows.push_back(*row);
            if (sink)
                sink(result.rows.back());
        }
    }
    sortNicknameRows(result.rows);
    return result;
}

} // namespace lumio
