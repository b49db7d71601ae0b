#include "namescience/NameQuality.h"

#include "base/GbkText.h"
#include "base/KeyedTable.h"
#include "base/Resources.h"
#include "base/Worker.h"
#include "namescience/CharacterData.h"

#include <QHash>
#include <QResource>
#include <QSet>

#include <atomic>
#include <mutex>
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

struct Word
{
    QString word;
    QStringList syllables; // numbered
    QString gloss;
    QString category;
    int count = 0;
    // How far the name's tones may differ and the word still be heard: 0 not at all, 1 faintly (a note), 2 through
    // one tone (a warning; more tones a note), 3 whatever the tones (a warning). Strong common words hear further.
    int tones = 0;
};

// Per character, what the fast flag test needs.
struct QuickChar
{
    bool rare = false;
    int toned = -1;    // id of the numbered syllable
    int toneless = -1; // id of the syllable without its tone
    QChar letter;      // initial of the reading, upper case
};

constexpr int kMaxSpan = 3;

quint32 letterCode(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? c.unicode() - 'A' + 1 : 0;
}

QByteArray utf8Of(char32_t cp)
{
    return QString::fromUcs4(&cp, 1).toUtf8();
}

// What every check reads of the characters: the standard list, the common readings and the initials. The two
// long tables stay the text they are, each line found by a search when asked: a check of one name asks for a
// handful of characters, so it never pays for indexing twenty thousand.
struct CharTables
{
    QByteArray standardText;          // lines of standard characters and "variant|standard" lines
    QByteArray readingText;           // "字|yi1,yi2" and "姓|单|shan4" lines
    QHash<QString, QString> initials; // "SB" → category
    QSet<quint32> initialCodes;       // the same, packed five bits a letter

    CharTables()
        : standardText(resourceData(QStringLiteral(":/data/namescience/standard_chars.txt")))
        , readingText(resourceData(QStringLiteral(":/data/namescience/common_readings.txt")))
    {
        const QString initialText = resourceText(QStringLiteral(":/data/namescience/embarrassing_initials.txt"));
        for (const QString &line : initialText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.trimmed().split(QLatin1Char('|'));
            if (f.size() == 2 && !line.startsWith(QLatin1Char('#'))) {
                initials.insert(f.at(0), f.at(1));
                quint32 code = 0;
                for (const QChar c : f.at(0))
                    code = code << 5 | letterCode(c);
                initialCodes.insert(code);
            }
        }
    }

    /// The line of `text` around position `at`.
    static QByteArrayView lineAt(const QByteArray &text, qsizetype at)
    {
        const qsizetype start = at > 0 ? text.lastIndexOf('\n', at - 1) + 1 : 0;
        qsizetype eol = text.indexOf('\n', at);
        if (eol < 0)
            eol = text.size();
        return QByteArrayView(text).sliced(start, eol - start);
    }

    /// The fields of the last line of `text` that starts with `head` and has `fields` fields ("|"-separated; any
    /// number when `fields` is 0).
    static QStringList lastLine(const QByteArray &text, const QByteArray &head, qsizetype fields)
    {
        const QByteArray lineHead = '\n' + head;
        qsizetype at = text.lastIndexOf(lineHead);
        for (;;) {
            qsizetype start = at + 1;
            if (at < 0) {
                if (!text.startsWith(head))
                    return {};
                start = 0;
            }
            const QStringList f = QString::fromUtf8(lineAt(text, start)).trimmed().split(QLatin1Char('|'));
            if (f.size() == fields || (fields == 0 && f.size() >= 2))
                return f;
            if (at <= 0)
                return {};
            at = text.lastIndexOf(lineHead, at - 1);
        }
    }

    /// The common readings of a character, the most frequent first; empty when the table has none.
    QStringList readings(char32_t cp) const
    {
        const QStringList f = lastLine(readingText, utf8Of(cp) + '|', 2);
        return f.isEmpty() ? QStringList() : f.at(1).split(QLatin1Char(','));
    }

    /// The readings of a surname's characters; empty when the table does not list it.
    QStringList surnameReading(const QString &surname) const
    {
        const QStringList f = lastLine(readingText, QByteArray("姓|") + surname.toUtf8() + '|', 3);
        return f.isEmpty() ? QStringList() : f.at(2).split(QLatin1Char(' '));
    }

    /// The standard character of a traditional or variant form; empty for any other character.
    QString standardForm(char32_t cp) const
    {
        const QStringList f = lastLine(standardText, utf8Of(cp) + '|', 0);
        return f.isEmpty() ? QString() : f.mid(1).join(QLatin1Char('|')).trimmed();
    }

    /// True when a line listing standard characters (one without "|") holds the character.
    bool inTable(char32_t cp) const
    {
        const QByteArray c = utf8Of(cp);
        for (qsizetype at = standardText.indexOf(c); at >= 0; at = standardText.indexOf(c, at + 1)) {
            if (!lineAt(standardText, at).contains('|'))
                return true;
        }
        return false;
    }

    /// Outside GBK many older systems cannot type or show it. GB18030 gives a few such characters two-byte codes
    /// at FE50..FEFE (䶮 is FE9F), which GBK leaves to private use.
    static bool outsideGbk(char32_t cp)
    {
        const QByteArray bytes = toGbk(QString::fromUcs4(&cp, 1));
        return bytes.size() != 2 || (uchar(bytes.at(0)) == 0xFE && uchar(bytes.at(1)) >= 0x50);
    }

    /// The numbered readings of the characters of surname + given as the checks read them by default.
    QStringList defaultReadings(const QStringList &surname, const QStringList &given) const
    {
        QStringList out = surnameReading(surname.join(QString()));
        if (out.size() != surname.size()) {
            out.clear();
            for (const QString &c : surname) {
                const QStringList own = surnameReading(c);
                out.append(own.size() == 1 ? own.first() : defaultReading(c));
            }
        }
        for (const QString &c : given)
            out.append(defaultReading(c));
        return out;
    }

    QString defaultReading(const QString &c) const
    {
        const QStringList r = readings(codePointOf(c));
        if (!r.isEmpty())
            return r.first();
        const QString plain = plainPinyin(c);
        return plain.isEmpty() ? QString() : plain + QLatin1Char('0');
    }
};

// The homophone words, lines "word|syllables|gloss|category|count|tones" sorted by their toneless syllables (the
// build writes that form from the committed table): a check reads only the lines of the few keys it looks up.
struct WordTable
{
    QByteArray owned; // only when the sorted form is missing
    KeyedTable table;

    WordTable()
    {
        const QResource sorted(QStringLiteral(":/data/namescience/homophones.keys"));
        if (sorted.isValid() && sorted.compressionAlgorithm() == QResource::NoCompression)
            table = KeyedTable(QByteArrayView(sorted.data(), sorted.size()));
        if (!table.isValid()) {
            owned = KeyedTable::build(qUncompress(resourceData(QStringLiteral(":/data/namescience/homophones.qz"))), 1,
                                      true);
            table = KeyedTable(owned);
        }
    }

    /// The six fields of a line whose word has two to kMaxSpan syllables; false for any other line.
    static bool fieldsOf(QByteArrayView line, QByteArrayView (&fields)[6])
    {
        int n = 0;
        qsizetype from = 0;
        for (qsizetype i = 0; i <= line.size() && n < 7; ++i) {
            if (i == line.size() || line[i] == '|') {
                if (n < 6)
                    fields[n] = line.sliced(from, i - from);
                ++n;
                from = i + 1;
            }
        }
        if (n != 6)
            return false;
        const qsizetype syllables = fields[1].count(' ') + 1;
        return syllables >= 2 && syllables <= kMaxSpan;
    }

    /// Calls f(fields) for each usable line.
    template <typename F> void forEachLine(F f) const
    {
        QByteArrayView fields[6];
        for (int i = 0; i < table.size(); ++i) {
            if (fieldsOf(table.line(i), fields))
                f(fields);
        }
    }

    static Word wordOf(const QByteArrayView (&f)[6])
    {
        return {QString::fromUtf8(f[0]),
                QString::fromUtf8(f[1]).split(QLatin1Char(' ')),
                QString::fromUtf8(f[2]),
                QString::fromUtf8(f[3]),
                f[4].toInt(),
                f[5].toInt()};
    }

    /// The words of each key, in table order.
    QHash<QByteArray, std::vector<Word>> wordsRead(const QSet<QByteArray> &keys) const
    {
        QHash<QByteArray, std::vector<Word>> out;
        QByteArrayView fields[6];
        for (const QByteArray &key : keys) {
            for (const QByteArrayView line : table.lines(key)) {
                if (fieldsOf(line, fields))
                    out[key].push_back(wordOf(fields));
            }
        }
        return out;
    }
};

// Never destroyed: a short process (lumio-cli) would spend longer freeing the tables than using them.
const CharTables &charTables()
{
    static const CharTables *t = new CharTables;
    return *t;
}

const WordTable &wordTable()
{
    static const WordTable *t = new WordTable;
    return *t;
}

// What the flag test of long lists needs: the flagged words' syllables as packed ids and each character's first
// reading as ids. Built from the two tables above only when a list asks.
struct FlagTables
{
    const CharTables &chars;
    QHash<char32_t, QStringList> readings;
    QHash<QString, QStringList> surnameReading; // surname → numbered syllables
    QHash<QString, int> syllableIds;            // numbered and toneless syllables share the id space
    QSet<quint64> flaggedPatterns;              // a toneless id stands for "any tone" at its place
    QSet<quint64> flaggedExact;                 // every syllable with its own tone, the neutral one too
    QSet<quint64> prefixOneTone;                // words heard whatever the tones, one syllable toneless
    QSet<quint64> flaggedToneless;              // every syllable without its tone: the quick first test
    QHash<char32_t, QuickChar> quick;

    FlagTables(const CharTables &c, const WordTable &words)
        : chars(c)
    {
        for (const QString &line : QString::fromUtf8(chars.readingText).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.trimmed().split(QLatin1Char('|'));
            if (f.size() == 2)
                readings.insert(codePointOf(f.at(0)), f.at(1).split(QLatin1Char(',')));
            else if (f.size() == 3 && f.at(0) == QStringLiteral("姓"))
                surnameReading.insert(f.at(1), f.at(2).split(QLatin1Char(' ')));
        }
        words.forEachLine([this](const QByteArrayView(&f)[6]) {
            if (!f[3].isEmpty())
                addPatterns(WordTable::wordOf(f));
        });
        // Every syllable a name can be read with has an id, whether or not a word uses it.
        for (auto it = readings.cbegin(); it != readings.cend(); ++it) {
            for (const QString &r : it.value()) {
                syllableId(r);
                syllableId(toneless(r));
            }
        }
        for (auto it = surnameReading.cbegin(); it != surnameReading.cend(); ++it) {
            for (const QString &r : it.value()) {
                syllableId(r);
                syllableId(toneless(r));
            }
        }
        for (auto it = readings.cbegin(); it != readings.cend(); ++it)
            quick.insert(it.key(), quickOf(it.key(), it.value().value(0)));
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

    static quint64 packKey(const int *ids, int n)
    {
        quint64 key = quint64(n);
        for (int i = 0; i < n; ++i)
            key = (key << 16) | quint64(ids[i] & 0xFFFF);
        return key;
    }

    // A neutral syllable of the word is heard as any tone; a strong word also through one other tone, or any.
    void addPatterns(const Word &w)
    {
        int ids[kMaxSpan];
        const int n = int(w.syllables.size());
        for (int i = 0; i < n; ++i)
            ids[i] = syllableId(toneless(w.syllables.at(i)));
        flaggedToneless.insert(packKey(ids, n));
        if (w.tones >= 3)
            flaggedPatterns.insert(packKey(ids, n));
        for (int i = 0; i < n; ++i)
            ids[i] = syllableId(w.syllables.at(i));
        flaggedExact.insert(packKey(ids, n));
        if (w.tones >= 3) {
            for (int i = 0; i < n; ++i) {
                const int keep = ids[i];
                ids[i] = syllableId(toneless(w.syllables.at(i)));
                prefixOneTone.insert(packKey(ids, n));
                ids[i] = keep;
            }
        }
        for (int i = 0; i < n; ++i) {
            const QString &s = w.syllables.at(i);
            ids[i] = toneOf(s) == 5 ? syllableId(toneless(s)) : syllableId(s);
        }
        flaggedPatterns.insert(packKey(ids, n));
        if (w.tones < 2)
            return;
        for (int i = 0; i < n; ++i) {
            const int keep = ids[i];
            ids[i] = syllableId(toneless(w.syllables.at(i)));
            flaggedPatterns.insert(packKey(ids, n));
            ids[i] = keep;
        }
    }

    QuickChar quickOf(char32_t cp, const QString &reading) const
    {
        QuickChar q;
        q.rare = !chars.inTable(cp);
        q.toned = syllableIds.value(reading, -1);
        q.toneless = syllableIds.value(toneless(reading), -1);
        if (!reading.isEmpty())
            q.letter = reading.at(0).toUpper();
        return q;
    }
};

std::atomic_bool g_tablesReady{false};

const FlagTables &flagTables()
{
    static const FlagTables *t = new FlagTables(charTables(), wordTable());
    g_tablesReady.store(true, std::memory_order_release);
    return *t;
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
    static const QString counts[] = {QStringLiteral("一"), QStringLiteral("两"), QStringLiteral("三")};
    const QString differ = h.sameTones ? QString()
                           : h.toneDifferences >= 1 && h.toneDifferences <= 3
                               ? QStringLiteral("，只差") + counts[h.toneDifferences - 1] + QStringLiteral("个声调")
                               : QStringLiteral("，声调不同");
    return h.part + (h.sameTones ? QStringLiteral("读如“") : QStringLiteral("读音近似“")) + h.word +
           QStringLiteral("”（") + h.pinyin + differ + QStringLiteral("）");
}

/// "谐音不雅（疾病）" for a warning, "谐音提示（疾病）" for a note, "谐音" for a harmless word.
QString homophoneHead(const Homophone &h)
{
    if (h.flagged())
        return homophoneCategoryText(h.category);
    if (h.note)
        return QStringLiteral("谐音提示（") + qualityCategoryName(h.category) + QStringLiteral("）");
    return QStringLiteral("谐音");
}

QString initialsText(const InitialsFinding &f)
{
    return (f.part == QStringLiteral("名") ? QStringLiteral("名字") : QStringLiteral("全名")) +
           QStringLiteral("的拼音首字母是“") + f.initials + QStringLiteral("”，常被当作不雅缩写（") +
           qualityCategoryName(f.category) + QStringLiteral("）");
}

QString initialsOf(const QStringList &readings, qsizetype from, qsizetype count)
{
    QString out;
    for (qsizetype i = from; i < from + count && i < readings.size(); ++i) {
        if (readings.at(i).isEmpty())
            return {};
        out += readings.at(i).at(0).toUpper();
    }
    return out;
}

QList<InitialsFinding> initialsFindingsOf(const CharTables &t, const QStringList &readings, qsizetype surnameSize)
{
    QList<InitialsFinding> out;
    const QString full = initialsOf(readings, 0, readings.size());
    if (const auto it = t.initials.constFind(full); it != t.initials.cend())
        out.append({QStringLiteral("全名"), full, *it});
    const qsizetype givenSize = readings.size() - surnameSize;
    if (givenSize >= 2) {
        const QString given = initialsOf(readings, surnameSize, givenSize);
        if (const auto it = t.initials.constFind(given); it != t.initials.cend())
            out.append({QStringLiteral("名"), given, *it});
    }
    return out;
}

} // namespace

bool nameQualityTablesReady()
{
    return g_tablesReady.load(std::memory_order_acquire);
}

void loadNameQualityTablesInBackground()
{
    static std::once_flag started;
    std::call_once(started, [] { runInBackground([] { flagTables(); }); });
}

QString qualityCategoryName(const QString &category)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("death"), QStringLiteral("死亡")},     {QStringLiteral("illness"), QStringLiteral("疾病")},
        {QStringLiteral("excrement"), QStringLiteral("排泄")}, {QStringLiteral("insult"), QStringLiteral("骂人")},
        {QStringLiteral("sex"), QStringLiteral("性")},         {QStringLiteral("vulgar"), QStringLiteral("不雅")},
        {QStringLiteral("crime"), QStringLiteral("犯罪")},     {QStringLiteral("body"), QStringLiteral("身体部位")},
        {QStringLiteral("failure"), QStringLiteral("无能")},   {QStringLiteral("vice"), QStringLiteral("恶习")},
        {QStringLiteral("morals"), QStringLiteral("品行")}};
    return names.value(category, category);
}

QString Homophone::strength() const
{
    if (category.isEmpty())
        return {};
    return note ? QStringLiteral("note") : QStringLiteral("warning");
}

QString homophoneCategoryText(const QString &category)
{
    return QStringLiteral("谐音不雅（") + qualityCategoryName(category) + QStringLiteral("）");
}

bool NameQuality::hasRareCharacter() const
{
    for (const RareCharacter &r : rare) {
        if (r.serious)
            return true;
    }
    return false;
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
        out.append(homophoneHead(h) + QStringLiteral("：") + homophoneText(h));
    for (const InitialsFinding &f : initialsFindings)
        out.append(QStringLiteral("拼音缩写：") + initialsText(f));
    if (!strokeNote.isEmpty())
        out.append(strokeNote);
    return out;
}

QList<QualityCheck> qualityChecks(const NameQuality &q)
{
    const auto orNone = [](const QStringList &lines) {
        return lines.isEmpty() ? QStringList{QStringLiteral("无")} : lines;
    };
    QStringList rare, polyphonic, homophones, initials;
    for (const RareCharacter &r : q.rare)
        rare.append(r.finding);
    for (const PolyphonicCharacter &p : q.polyphonic)
        polyphonic.append(p.character + QStringLiteral("：") + p.readings.join(QStringLiteral("、")) +
                          QStringLiteral("（请确定名字中的读音）"));
    for (const Homophone &h : q.homophones)
        homophones.append((h.category.isEmpty() ? QString() : homophoneHead(h) + QStringLiteral("：")) +
                          homophoneText(h));
    for (const InitialsFinding &f : q.initialsFindings)
        initials.append(QStringLiteral("拼音缩写：") + initialsText(f));
    const QString initialsTitle = QStringLiteral("拼音缩写（") + q.initials +
                                  (q.givenInitials.isEmpty() ? QString() : QStringLiteral("，名") + q.givenInitials) +
                                  QStringLiteral("）");
    return {{QStringLiteral("生僻字"), orNone(rare)},
            {QStringLiteral("多音字"), orNone(polyphonic)},
            {QStringLiteral("声调（") + q.tones + QStringLiteral("）"), orNone(q.toneNotes)},
            {QStringLiteral("谐音"), orNone(homophones)},
            {initialsTitle, orNone(initials)},
            {QStringLiteral("笔画（共") + QString::number(q.strokes) + QStringLiteral("画）"),
             orNone(q.strokeNote.isEmpty() ? QStringList() : QStringList{q.strokeNote})}};
}

QString qualityReminder(const NameQuality &q)
{
    QStringList parts;
    for (const RareCharacter &r : q.rare) {
        if (r.serious)
            parts.append(QStringLiteral("生僻字“") + r.character + QStringLiteral("”"));
    }
    for (const Homophone &h : q.homophones) {
        if (h.flagged())
            parts.append(QStringLiteral("谐音“") + h.word + QStringLiteral("”（") + qualityCategoryName(h.category) +
                         QStringLiteral("）"));
    }
    for (const InitialsFinding &f : q.initialsFindings)
        parts.append(QStringLiteral("拼音缩写“") + f.initials + QStringLiteral("”"));
    if (parts.isEmpty())
        return {};
    return QStringLiteral("用字提醒：") + parts.join(QStringLiteral("；"));
}

QList<InitialsFinding> checkInitials(const QString &surname, const QString &givenName, const QStringList &chosen)
{
    const CharTables &t = charTables();
    const QStringList s = textCharacters(surname);
    QStringList readings = t.defaultReadings(s, textCharacters(givenName));
    for (qsizetype i = 0; i < readings.size(); ++i) {
        if (!chosen.value(i).isEmpty())
            readings[i] = chosen.at(i);
    }
    return initialsFindingsOf(t, readings, s.size());
}

NameQuality checkNameQuality(const QString &surname, const QString &givenName, const QStringList &chosen)
{
    const CharTables &t = charTables();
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
        if (t.inTable(cp)) {
            if (CharTables::outsideGbk(cp))
                q.rare.append({c, QString(),
                               QStringLiteral("用字：") + c +
                                   QStringLiteral("是《通用规范汉字表》内的规范字，可以办理户口登记；"
                                                  "但部分较旧的系统（银行、票务、旧软件）可能无法显示或输入"),
                               false});
            continue;
        }
        RareCharacter r{c, t.standardForm(cp), QString()};
        if (!r.standardForm.isEmpty())
            r.finding = QStringLiteral("生僻字：") + c + QStringLiteral("是繁体或异体字，规范字为“") + r.standardForm +
                        QStringLiteral("”，可能无法办理户口登记");
        else
            r.finding = QStringLiteral("生僻字：") + c +
                        QStringLiteral("不在《通用规范汉字表》的8105个字内，可能无法办理户口登记");
        q.rare.append(r);
    }

    QStringList readings = t.defaultReadings(s, g);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString &c = all.at(i);
        if (!chosen.value(i).isEmpty())
            readings[i] = chosen.at(i);
        const QStringList common = t.readings(codePointOf(c));
        if (common.size() > 1 && !seen.contains(QStringLiteral("多") + c)) {
            seen.insert(QStringLiteral("多") + c);
            // The reading the checks use first, then the others.
            PolyphonicCharacter p{c, {toneMarked(readings.at(i))}};
            for (const QString &r : common) {
                if (r != readings.at(i))
                    p.readings.append(toneMarked(r));
            }
            q.polyphonic.append(p);
        }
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
    const auto keyOf = [&readings](const Span &span) {
        QString key;
        for (qsizetype i = span.from; i < span.from + span.count; ++i)
            key += toneless(readings.value(i));
        return key.toUtf8();
    };
    QSet<QByteArray> keys;
    for (const Span &span : spans) {
        if (span.count >= 2 && span.count <= kMaxSpan)
            keys.insert(keyOf(span));
    }
    const QHash<QByteArray, std::vector<Word>> words = wordTable().wordsRead(keys);
    QList<Homophone> flagged, notes, plain;
    QSet<QString> listed;
    for (const Span &span : spans) {
        if (span.count < 2 || span.count > kMaxSpan)
            continue;
        const auto found = words.constFind(keyOf(span));
        if (found == words.cend())
            continue;
        for (const Word &w : *found) {
            if (listed.contains(w.word) || w.syllables.size() != span.count)
                continue;
            // The start of a longer name is heard when it sounds exactly like the word, or one tone away from a
            // strong word heard whatever the tones; the whole name or the whole given name also through a neutral
            // syllable, and a strong word through the tone differences its commonness allows (a warning) or a few more
            // (a note).
            const bool prefix = span.part == QStringLiteral("姓+名");
            int differ = 0;
            for (qsizetype k = 0; k < span.count; ++k) {
                const int tone = toneOf(w.syllables.at(k));
                differ += (prefix || tone != 5) && tone != toneOf(readings.value(span.from + k));
            }
            const bool bad = !w.category.isEmpty();
            const bool warning =
                differ == 0 ||
                (bad && ((w.tones >= 3 && (!prefix || differ == 1)) || (!prefix && w.tones == 2 && differ == 1)));
            const bool note = !warning && bad && !prefix && w.tones >= 1;
            if (!warning && !note)
                continue;
            listed.insert(w.word);
            Homophone h{w.word,      displayPinyin(w.syllables.join(QLatin1Char(' '))),
                        w.gloss,     w.category,
                        span.part,   w.count,
                        differ == 0, int(differ),
                        note};
            (h.flagged() ? flagged : note ? notes : plain).append(h);
        }
    }
    // A few everyday words, the most common first: more would bury what matters.
    std::stable_sort(plain.begin(), plain.end(),
                     [](const Homophone &a, const Homophone &b) { return a.count > b.count; });
    q.homophones = flagged + notes + plain.mid(0, 3);

    q.initials = initialsOf(readings, 0, readings.size());
    if (g.size() >= 2)
        q.givenInitials = initialsOf(readings, s.size(), g.size());
    q.initialsFindings = initialsFindingsOf(t, readings, s.size());

    for (const QString &c : all) {
        const int n = simplifiedStrokes(c);
        q.strokes += n > 0 ? n : kangxiStrokes(c);
    }
    if (q.strokes > 40)
        q.strokeNote = QStringLiteral("笔画：全名共") + QString::number(q.strokes) +
                       QStringLiteral("画（超过40画），孩子学写名字较难");
    return q;
}

namespace {

constexpr int kMaxChars = 4;

struct SurnameChars
{
    QString surname;
    QuickChar chars[2];
    int count = 0; // 0 when the surname is not one or two characters
};

// A list passes one surname again and again: its characters are resolved once.
const SurnameChars &surnameChars(const FlagTables &t, const QString &surname)
{
    thread_local SurnameChars last;
    if (last.count > 0 && last.surname == surname)
        return last;
    last = SurnameChars{surname, {}, 0};
    const QStringList cs = textCharacters(surname);
    if (cs.isEmpty() || cs.size() > 2)
        return last;
    QStringList readings = t.surnameReading.value(surname);
    if (readings.size() != cs.size()) {
        readings.clear();
        for (const QString &c : cs) {
            const QStringList own = t.surnameReading.value(c);
            readings.append(own.size() == 1 ? own.first() : QString());
        }
    }
    for (qsizetype i = 0; i < cs.size(); ++i) {
        const char32_t cp = codePointOf(cs.at(i));
        const auto it = t.quick.constFind(cp);
        QuickChar q = it != t.quick.cend() ? *it : QuickChar{!t.chars.inTable(cp), -1, -1, QChar()};
        if (!readings.at(i).isEmpty())
            q = t.quickOf(cp, readings.at(i));
        last.chars[i] = q;
    }
    last.count = int(cs.size());
    return last;
}

} // namespace

NameQualityFlags nameQualityFlags(const QString &surname, const QString &givenName)
{
    const FlagTables &t = flagTables();
    NameQualityFlags f;
    QuickChar chars[kMaxChars];
    const SurnameChars &own = surnameChars(t, surname);
    const int surnameCount = own.count;
    int n = surnameCount;
    if (surnameCount == 0)
        return f;
    // A loop over the surname array's own size, which the optimiser can see is inside `chars`.
    for (std::size_t i = 0; i < std::size(own.chars); ++i) {
        if (int(i) < surnameCount) {
            chars[i] = own.chars[i];
            f.rare = f.rare || chars[i].rare;
        }
    }
    for (qsizetype i = 0; i < givenName.size(); ++i) {
        char32_t cp = givenName.at(i).unicode();
        if (givenName.at(i).isHighSurrogate() && i + 1 < givenName.size()) {
            cp = QChar::surrogateToUcs4(givenName.at(i), givenName.at(i + 1));
            ++i;
        }
        const auto it = t.quick.constFind(cp);
        const QuickChar q = it != t.quick.cend() ? *it : QuickChar{!t.chars.inTable(cp), -1, -1, QChar()};
        f.rare = f.rare || q.rare;
        if (n < kMaxChars)
            chars[n] = q;
        ++n;
    }
    if (n > kMaxChars)
        return f;
    const auto flaggedSpan = [&](int from, int count, bool prefix) {
        if (count < 2 || count > kMaxSpan || from + count > n)
            return false;
        int ids[kMaxSpan];
        for (int i = 0; i < count; ++i) {
            if (chars[from + i].toned < 0 || chars[from + i].toneless < 0)
                return false;
            ids[i] = chars[from + i].toneless;
        }
        if (!t.flaggedToneless.contains(FlagTables::packKey(ids, count)))
            return false;
        if (prefix) {
            for (int i = 0; i < count; ++i)
                ids[i] = chars[from + i].toned;
            if (t.flaggedExact.contains(FlagTables::packKey(ids, count)))
                return true;
            for (int i = 0; i < count; ++i) {
                ids[i] = chars[from + i].toneless;
                if (t.prefixOneTone.contains(FlagTables::packKey(ids, count)))
                    return true;
                ids[i] = chars[from + i].toned;
            }
            return false;
        }
        // Every choice of places heard as "any tone" (a neutral syllable of the word, or the one tone a common
        // word may differ in).
        for (int mask = 0; mask < (1 << count); ++mask) {
            for (int i = 0; i < count; ++i)
                ids[i] = (mask >> i) & 1 ? chars[from + i].toneless : chars[from + i].toned;
            if (t.flaggedPatterns.contains(FlagTables::packKey(ids, count)))
                return true;
        }
        return false;
    };
    const int given = n - surnameCount;
    f.vulgarHomophone = flaggedSpan(0, n, false) || (given >= 2 && flaggedSpan(surnameCount, given, false)) ||
                        (given >= 2 && surnameCount > 0 && flaggedSpan(0, surnameCount + 1, true));
    quint32 full = 0, givenCode = 0;
    bool lettered = true;
    for (int i = 0; i < n; ++i) {
        const quint32 code = letterCode(chars[i].letter);
        lettered = lettered && code != 0;
        full = full << 5 | code;
        if (i >= surnameCount)
            givenCode = givenCode << 5 | code;
    }
    f.initials =
        lettered && (t.chars.initialCodes.contains(full) || (given >= 2 && t.chars.initialCodes.contains(givenCode)));
    return f;
}

} // namespace lumio
