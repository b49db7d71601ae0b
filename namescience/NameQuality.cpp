#include "namescience/NameQuality.h"

#include "base/GbkText.h"
#include "base/KeyedTable.h"
#include "base/Resources.h"
#include "namescience/CharacterData.h"

#include <QFile>
#include <QHash>
#include <QResource>
#include <QSet>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace lumio {
namespace {

char32_t codePointOf(const QString &c)
{
    if (c.size() == 1 && !c.at(0).isSurrogate())
        return c.at(0).unicode();
    if (c.size() == 2 && c.at(0).isHighSurrogate() && c.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(c.at(0), c.at(1));
    return 0;
}

/// "le4" → "le".
QString toneless(const QString &numbered)
{
    return !numbered.isEmpty() && numbered.back().isDigit() ? numbered.left(numbered.size() - 1) : numbered;
}

int toneOf(const QString &numbered)
{
    return !numbered.isEmpty() && numbered.back().isDigit() ? numbered.back().digitValue() : 0;
}

QByteArray resourceBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Word
{
    QString word;
    QString pinyin; // numbered syllables separated by spaces
    QString gloss;
    QString category;
};

// Per character, what the fast flag test needs.
struct QuickChar
{
    bool rare = false;
    int syllable = -1;
};

// The character tables and the homophone words. The words stay in their sorted binary form (the build writes it
// from the committed table), so a check reads only the few lines it looks up.
struct Tables
{
    QSet<char32_t> standard;
    QHash<char32_t, QString> standardForm;
    QHash<char32_t, QStringList> readings;
    QHash<char32_t, QString> surnameReading;
    QByteArray ownedWords; // only when the sorted form is missing
    KeyedTable words;

    Tables()
    {
        const QString standardText = resourceText(QStringLiteral(":/data/namescience/standard_chars.txt"));
        for (const QString &line : standardText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const qsizetype bar = line.indexOf(QLatin1Char('|'));
            if (bar < 0) {
                for (const QString &c : textCharacters(line))
                    standard.insert(codePointOf(c));
            } else {
                standardForm.insert(codePointOf(line.left(bar)), line.mid(bar + 1).trimmed());
            }
        }

        const QString readingText = resourceText(QStringLiteral(":/data/namescience/common_readings.txt"));
        for (const QString &line : readingText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.trimmed().split(QLatin1Char('|'));
            if (f.size() == 2)
                readings.insert(codePointOf(f.at(0)), f.at(1).split(QLatin1Char(',')));
            else if (f.size() == 3 && f.at(0) == QStringLiteral("姓"))
                surnameReading.insert(codePointOf(f.at(1)), f.at(2));
        }

        const QResource sorted(QStringLiteral(":/data/namescience/homophones.keys"));
        if (sorted.isValid() && sorted.compressionAlgorithm() == QResource::NoCompression)
            words = KeyedTable(QByteArrayView(sorted.data(), sorted.size()));
        if (!words.isValid()) {
            ownedWords = KeyedTable::build(
                qUncompress(resourceBytes(QStringLiteral(":/data/namescience/homophones.qz"))), 1, true);
            words = KeyedTable(ownedWords);
        }
    }

    static std::optional<Word> wordOf(QByteArrayView line)
    {
        const QStringList f = QString::fromUtf8(line).split(QLatin1Char('|'));
        if (f.size() != 4)
            return std::nullopt;
        return Word{f.at(0), f.at(1), f.at(2), f.at(3)};
    }

    /// The words read as the toneless syllables `key`, in table order.
    std::vector<Word> wordsRead(const QString &key) const
    {
        std::vector<Word> out;
        for (const QByteArrayView line : words.lines(key.toUtf8())) {
            if (auto w = wordOf(line))
                out.push_back(std::move(*w));
        }
        return out;
    }

    bool isRare(char32_t cp) const
    {
        if (!standard.contains(cp))
            return true;
        // Outside GBK many systems cannot type or show it. GB18030 gives a few such characters two-byte codes at
        // FE50..FEFE (䶮 is FE9F), which GBK leaves to private use.
        const QByteArray bytes = toGbk(QString::fromUcs4(&cp, 1));
        return bytes.size() != 2 || (uchar(bytes.at(0)) == 0xFE && uchar(bytes.at(1)) >= 0x50);
    }

    /// The numbered reading a character takes by default.
    QString defaultReading(const QString &c, bool inSurname) const
    {
        const char32_t cp = codePointOf(c);
        if (inSurname) {
            if (const auto it = surnameReading.constFind(cp); it != surnameReading.cend())
                return *it;
        }
        const QStringList r = readings.value(cp);
        if (!r.isEmpty())
            return r.first();
        const QString plain = plainPinyin(c);
        return plain.isEmpty() ? QString() : plain + QLatin1Char('0');
    }
};

// Never destroyed: a short process (lumio-cli) would spend longer freeing the tables than using them.
const Tables &tables()
{
    static const Tables *t = new Tables;
    return *t;
}

// What the flag test of long runs needs: the syllables of the flagged words and each character's first reading.
struct FlagTables
{
    QHash<QString, int> syllableIds;
    QSet<quint64> flaggedKeys;
    QHash<char32_t, QuickChar> quick;

    explicit FlagTables(const Tables &t)
    {
        for (int i = 0; i < t.words.size(); ++i) {
            // Only flagged words (a category after the last "|") are read further.
            const QByteArrayView line = t.words.line(i);
            if (line.isEmpty() || line.back() == '|')
                continue;
            const std::optional<Word> w = Tables::wordOf(line);
            if (!w || w->category.isEmpty())
                continue;
            QList<int> ids;
            for (const QStringView s : QStringView(w->pinyin).split(QLatin1Char(' ')))
                ids.append(syllableId(toneless(s.toString())));
            flaggedKeys.insert(packKey(ids));
        }
        for (auto it = t.readings.cbegin(); it != t.readings.cend(); ++it) {
            QuickChar q;
            q.rare = t.isRare(it.key());
            // A syllable of no flagged word stays -1: no span holding it can be flagged.
            q.syllable = syllableIds.value(toneless(it.value().value(0)), -1);
            quick.insert(it.key(), q);
        }
    }

    int syllableId(const QString &syllable)
    {
        const auto it = syllableIds.constFind(syllable);
        if (it != syllableIds.cend())
            return *it;
        const int id = int(syllableIds.size());
        syllableIds.insert(syllable, id);
        return id;
    }

    static quint64 packKey(const QList<int> &ids)
    {
        quint64 key = quint64(ids.size());
        for (const int id : ids)
            key = (key << 16) | quint64(id & 0xFFFF);
        return key;
    }
};

std::atomic_bool g_tablesReady{false};

const FlagTables &flagTables()
{
    static const FlagTables *f = new FlagTables(tables());
    g_tablesReady.store(true, std::memory_order_release);
    return *f;
}

const QString kInitials[] = {QStringLiteral("zh"), QStringLiteral("ch"), QStringLiteral("sh"), QStringLiteral("b"),
                             QStringLiteral("p"),  QStringLiteral("m"),  QStringLiteral("f"),  QStringLiteral("d"),
                             QStringLiteral("t"),  QStringLiteral("n"),  QStringLiteral("l"),  QStringLiteral("g"),
                             QStringLiteral("k"),  QStringLiteral("h"),  QStringLiteral("j"),  QStringLiteral("q"),
                             QStringLiteral("x"),  QStringLiteral("r"),  QStringLiteral("z"),  QStringLiteral("c"),
                             QStringLiteral("s"),  QStringLiteral("y"),  QStringLiteral("w")};

QString initialOf(const QString &syllable)
{
    for (const QString &i : kInitials) {
        if (syllable.startsWith(i))
            return i;
    }
    return {};
}

QString finalOf(const QString &syllable)
{
    return syllable.mid(initialOf(syllable).size());
}

QString displayPinyin(const QString &numbered)
{
    QStringList out;
    for (const QString &s : numbered.split(QLatin1Char(' ')))
        out.append(toneMarked(s));
    return out.join(QLatin1Char(' '));
}

QString toneName(int tone)
{
    static const QString names[] = {QStringLiteral("第一声"), QStringLiteral("第二声"), QStringLiteral("第三声"),
                                    QStringLiteral("第四声")};
    return tone >= 1 && tone <= 4 ? names[tone - 1] : QStringLiteral("轻声");
}

QString homophoneText(const Homophone &h)
{
    return h.part + QStringLiteral("读如“") + h.word + QStringLiteral("”（") + h.pinyin + QStringLiteral("，") +
           h.gloss + QStringLiteral("）");
}

} // namespace

bool nameQualityTablesReady()
{
    return g_tablesReady.load(std::memory_order_acquire);
}

void loadNameQualityTablesInBackground()
{
    static std::once_flag started;
    std::call_once(started, [] { std::thread([] { flagTables(); }).detach(); });
}

QString homophoneCategoryText(const QString &category)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("death"), QStringLiteral("死亡")},     {QStringLiteral("illness"), QStringLiteral("疾病")},
        {QStringLiteral("excrement"), QStringLiteral("排泄")}, {QStringLiteral("insult"), QStringLiteral("骂人")},
        {QStringLiteral("sex"), QStringLiteral("性")},         {QStringLiteral("vulgar"), QStringLiteral("粗俗")}};
    return QStringLiteral("谐音不雅（") + names.value(category, category) + QStringLiteral("）");
}

bool NameQuality::hasVulgarHomophone() const
{
    for (const Homophone &h : homophones) {
        if (h.flagged())
            return true;
    }
    return false;
}

QStringList NameQuality::findings() const
{
    QStringList out;
    for (const RareCharacter &r : rare)
        out.append(r.finding);
    for (const PolyphonicCharacter &p : polyphonic)
        out.append(QStringLiteral("多音字：") + p.character + QStringLiteral("（") +
                   p.readings.join(QStringLiteral("、")) + QStringLiteral("）"));
    out.append(toneNotes);
    for (const Homophone &h : homophones)
        out.append((h.flagged() ? homophoneCategoryText(h.category) : QStringLiteral("谐音")) + QStringLiteral("：") +
                   homophoneText(h));
    if (!strokeNote.isEmpty())
        out.append(strokeNote);
    return out;
}

QList<QualityCheck> qualityChecks(const NameQuality &q)
{
    const auto orNone = [](QStringList lines) { return lines.isEmpty() ? QStringList{QStringLiteral("无")} : lines; };
    QStringList rare, polyphonic, homophones;
    for (const RareCharacter &r : q.rare)
        rare.append(r.finding);
    for (const PolyphonicCharacter &p : q.polyphonic)
        polyphonic.append(p.character + QStringLiteral("：") + p.readings.join(QStringLiteral("、")) +
                          QStringLiteral("（请确定名字中的读音）"));
    for (const Homophone &h : q.homophones)
        homophones.append((h.flagged() ? homophoneCategoryText(h.category) + QStringLiteral("：") : QString()) +
                          homophoneText(h));
    return {{QStringLiteral("生僻字"), orNone(rare)},
            {QStringLiteral("多音字"), orNone(polyphonic)},
            {QStringLiteral("声调（") + q.tones + QStringLiteral("）"), orNone(q.toneNotes)},
            {QStringLiteral("谐音"), orNone(homophones)},
            {QStringLiteral("笔画（共") + QString::number(q.strokes) + QStringLiteral("画）"),
             orNone(q.strokeNote.isEmpty() ? QStringList() : QStringList{q.strokeNote})}};
}

NameQuality checkNameQuality(const QString &surname, const QString &givenName, const QStringList &chosen)
{
    const Tables &t = tables();
    NameQuality q;
    const QStringList s = textCharacters(surname);
    const QStringList g = textCharacters(givenName);
    const QStringList all = s + g;
    q.name = all.join(QString());

    QSet<QString> seen;
    for (const QString &c : all) {
        if (seen.contains(c))
            continue;
        seen.insert(c);
        const char32_t cp = codePointOf(c);
        if (!t.isRare(cp))
            continue;
        RareCharacter r{c, t.standardForm.value(cp), QString()};
        if (!r.standardForm.isEmpty()) {
            r.finding = QStringLiteral("生僻字：") + c + QStringLiteral("是繁体或异体字，规范字为“") + r.standardForm +
                        QStringLiteral("”，可能无法办理户口登记");
        } else if (t.standard.contains(cp)) {
            r.finding =
                QStringLiteral("生僻字：") + c +
                QStringLiteral(
                    "虽在《通用规范汉字表》内，但不在GBK字符集内，许多电脑系统无法输入或显示，可能无法办理户口登记");
        } else {
            r.finding = QStringLiteral("生僻字：") + c +
                        QStringLiteral("不在《通用规范汉字表》的8105个字内，可能无法办理户口登记");
        }
        q.rare.append(r);
    }

    QStringList readings;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString &c = all.at(i);
        const QStringList common = t.readings.value(codePointOf(c));
        const bool inSurname = i < s.size();
        if (common.size() > 1 && !seen.contains(QStringLiteral("多") + c)) {
            seen.insert(QStringLiteral("多") + c);
            PolyphonicCharacter p{c, {}};
            for (const QString &r : common)
                p.readings.append(toneMarked(r));
            q.polyphonic.append(p);
        }
        const QString pick = chosen.value(i);
        readings.append(pick.isEmpty() ? t.defaultReading(c, inSurname) : pick);
    }

    q.readings = readings;
    QStringList tones;
    for (const QString &r : readings)
        tones.append(QString::number(toneOf(r)));
    q.tones = tones.join(QLatin1Char('-'));
    if (readings.size() >= 3 && tones.count(tones.first()) == tones.size() && toneOf(readings.first()) != 0)
        q.toneNotes.append(QStringLiteral("声调：") + QString::number(readings.size()) + QStringLiteral("个字都是") +
                           toneName(toneOf(readings.first())) +
                           QStringLiteral("，读起来平板少起伏（常见的建议是让声调高低错落）"));
    if (g.size() == 2) {
        const QString a = toneless(readings.value(s.size())), b = toneless(readings.value(s.size() + 1));
        const QString ia = initialOf(a), fa = finalOf(a);
        if (!a.isEmpty() && a == b) {
            q.toneNotes.append(QStringLiteral("叠字：名字两字同音（") + a + QStringLiteral("）"));
        } else {
            if (!ia.isEmpty() && ia == initialOf(b))
                q.toneNotes.append(QStringLiteral("声母：名字两字声母相同（") + ia +
                                   QStringLiteral("），连读容易拗口"));
            if (!fa.isEmpty() && fa == finalOf(b))
                q.toneNotes.append(QStringLiteral("韵母：名字两字韵母相同（") + fa +
                                   QStringLiteral("），连读容易拗口"));
        }
    }
    if (!g.isEmpty() && toneOf(readings.last()) == 5)
        q.toneNotes.append(QStringLiteral("轻声：名字末字读轻声，叫起来不够响亮"));

    // Homophones of the full name, the given name and the surname with the first given character.
    const auto keyOf = [&readings](qsizetype from, qsizetype count) {
        QString key;
        for (qsizetype i = from; i < from + count; ++i)
            key += toneless(readings.value(i));
        return key;
    };
    struct Span
    {
        QString part;
        qsizetype from, count;
    };
    QList<Span> spans{{QStringLiteral("全名"), 0, all.size()}};
    if (g.size() >= 2)
        spans.append({QStringLiteral("名"), s.size(), g.size()});
    if (!s.isEmpty() && g.size() >= 2)
        spans.append({QStringLiteral("姓+名"), 0, s.size() + 1});
    QList<Homophone> flagged, plain;
    QSet<QString> listed;
    for (const Span &span : spans) {
        if (span.count < 2 || span.count > 3)
            continue;
        for (const Word &w : t.wordsRead(keyOf(span.from, span.count))) {
            if (listed.contains(w.word))
                continue;
            listed.insert(w.word);
            Homophone h{w.word, displayPinyin(w.pinyin), w.gloss, w.category, span.part};
            (h.flagged() ? flagged : plain).append(h);
        }
    }
    q.homophones = flagged + plain;

    for (const QString &c : all) {
        const int n = simplifiedStrokes(c);
        q.strokes += n > 0 ? n : kangxiStrokes(c);
    }
    if (q.strokes > 40)
        q.strokeNote = QStringLiteral("笔画：全名共") + QString::number(q.strokes) +
                       QStringLiteral("画（超过40画），孩子学写名字较难");
    return q;
}

NameQualityFlags nameQualityFlags(const QString &surname, const QString &givenName)
{
    const Tables &t = tables();
    const FlagTables &flags = flagTables();
    NameQualityFlags f;
    int ids[4] = {-1, -1, -1, -1};
    int n = 0, surnameCount = 0;
    const auto take = [&](const QString &text, bool inSurname) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t cp = text.at(i).unicode();
            if (text.at(i).isHighSurrogate() && i + 1 < text.size()) {
                cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
            const auto it = flags.quick.constFind(cp);
            QuickChar q = it != flags.quick.cend() ? *it : QuickChar{t.isRare(cp), -1};
            if (inSurname) {
                if (const auto sr = t.surnameReading.constFind(cp); sr != t.surnameReading.cend())
                    q.syllable = flags.syllableIds.value(toneless(*sr), -1);
                ++surnameCount;
            }
            f.rare = f.rare || q.rare;
            if (n < 4)
                ids[n] = q.syllable;
            ++n;
        }
    };
    take(surname, true);
    take(givenName, false);
    const auto flaggedSpan = [&](int from, int count) {
        if (count < 2 || count > 3 || from + count > n || from + count > 4)
            return false;
        QList<int> span;
        for (int i = from; i < from + count; ++i) {
            if (ids[i] < 0)
                return false;
            span.append(ids[i]);
        }
        return flags.flaggedKeys.contains(FlagTables::packKey(span));
    };
    const int given = n - surnameCount;
    f.vulgarHomophone = flaggedSpan(0, n) || (given >= 2 && flaggedSpan(surnameCount, given)) ||
                        (given >= 2 && flaggedSpan(0, surnameCount + 1));
    return f;
}

} // namespace lumio
