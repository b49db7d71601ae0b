/*
 * Turns a poem page into a tick-box grid of characters, and the ticked characters into scored
 * two-character names. buildPoemGrid cleans the poem body into CR LF separated lines of Chinese
 * characters; this text both fills the grid and is kept as cleanedText. generatePoemNames pairs
 * the ticked characters behind the surname and scores them by stroke counts. poemExcerpt later
 * looks up a name's source lines in that same cleanedText.
 */
#include "poetry/PoemNaming.h"

#include "base/GbkText.h"
#include "base/Resources.h"
#include "namescience/CharacterData.h"
#include "namescience/NameScore.h"
#include "namescience/Numerology.h"
#include "poetry/PoetryCorpus.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace lumio {

namespace {
const QString crlf = QStringLiteral("\r\n");

QStringList resourceLines(const QString &path)
{
    // Splits on LF and strips a trailing CR, so both line endings work. Trailing empty lines are
    // dropped, so a final newline adds no empty entry.
    QStringList lines = resourceText(path).split(QLatin1Char('\n'));
    for (QString &l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Text between the first `open` and the next `close` (case-insensitive).
QString between(const QString &text, const QString &open, const QString &close)
{
    const qsizetype a = text.indexOf(open, 0, Qt::CaseInsensitive);
    if (a < 0)
        return {};
    const qsizetype from = a + open.size();
    const qsizetype b = text.indexOf(close, from, Qt::CaseInsensitive);
    // The close is searched only after the open. For example, "<b>x</b>" with "<b>" and "</b>"
    // gives "x", and a missing close gives an empty string.
    return b < 0 ? QString() : text.mid(from, b - from);
}
} // namespace

const QString &preferredNameCharacters()
{
    static const QString text = resourceText(QStringLiteral(":/data/poetry/PreferredNameCharacters.txt")).trimmed();
    return text;
}

QStringList carriedPoetList()
{
    return resourceLines(QStringLiteral(":/data/poetry/PoetList.txt"));
}

QStringList carriedDefaultPoemList()
{
    return resourceLines(QStringLiteral(":/data/poetry/DefaultPoemList.txt"));
}

QByteArray poetryBackgroundGif()
{
    QFile f(QStringLiteral(":/data/poetry/backpic.gif"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString poemPageTitle(const QString &page)
{
    return between(page, QStringLiteral("<title>"), QStringLiteral("</title>"));
}

QString poemPageBody(const QString &page)
{
    return between(page, QStringLiteral("<body>"), QStringLiteral("</body>"));
}

QString sourceTitleFromPageTitle(const QString &title)
{
    // For example, "李白:静夜思" becomes "李白《静夜思》".
    return QString(title).replace(QLatin1Char(':'), QStringLiteral("《")) + QStringLiteral("》");
}

QString poemDisplayPage(const QString &page)
{
    // The title is read from the original page and inserted after every "<body>" in any case.
    return QString(page).replace(QStringLiteral("<body>"),
                                 QStringLiteral("<body  background='backpic.gif'><br><b>") + poemPageTitle(page) +
                                     QStringLiteral("</b><br><br>"),
                                 Qt::CaseInsensitive);
}

PoemGrid buildPoemGrid(const QString &body, const QString &preferred)
{
    PoemGrid grid;
    // Lone CR and LF go, CR LF pairs stay.
    QString t;
    t.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('\r') && i + 1 < body.size() && body.at(i + 1) == QLatin1Char('\n')) {
            t += crlf;
            ++i;
        } else if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            t += c;
        }
    }
    // The ASCII commas, full stops, "!" and "?" replaced below are also matched after this
    // conversion. The full-width forms are listed as well.
    t = toHalfWidth(t);
    t.remove(QStringLiteral("<br>"));
    for (const QString &s : {QStringLiteral(","), QStringLiteral("."), QStringLiteral("，"), QStringLiteral("。")})
        t.replace(s, crlf);
    t.remove(QLatin1Char(' '));
    for (const QString &s : {QStringLiteral("!"), QStringLiteral("！"), QStringLiteral("?"), QStringLiteral("？")})
        t.replace(s, crlf);
    t.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    for (char d = '0'; d <= '9'; ++d)
        t.remove(QLatin1Char(d));
    // Whatever is not a Chinese character breaks the line: no tick box for 、；：《》□.
    QString cleaned;
    cleaned.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('\r') && i + 1 < t.size() && t.at(i + 1) == QLatin1Char('\n')) {
            cleaned += crlf;
            ++i;
            continue;
        }
        char32_t cp = c.unicode();
        // A surrogate pair is judged by its full code point. A Han pair is kept as two units; any
        // other pair is dropped whole and breaks the line like other non-Han characters.
        if (c.isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, t.at(i + 1));
            if (isHanCharacter(cp)) {
                cleaned += c;
                cleaned += t.at(++i);
                continue;
            }
            ++i;
        }
        if (isHanCharacter(cp))
            cleaned += c;
        else if (!cleaned.endsWith(crlf))
            cleaned += crlf;
    }
    grid.cleanedText = cleaned;

    const QStringList lines = cleaned.split(crlf);
    for (const QString &line : lines) {
        if (grid.rows >= PoemGrid::MaxRows)
            break;
        // Four GBK bytes or fewer means at most two Chinese characters, so such lines never reach
        // the grid. Skipped lines do not use up a row.
        if (gbkLength(line) <= 4)
            continue;
        const QStringList chars = textCharacters(line);
        for (int c = 0; c < chars.size() && c < PoemGrid::MaxColumns; ++c) {
            PoemGridCell cell;
            cell.character = chars.at(c);
            cell.row = grid.rows;
            cell.column = c;
            // Characters without a Kangxi count stay visible but disabled and are never ticked,
            // even when preferred.
            cell.enabled = kangxiStrokes(cell.character) > 0;
            cell.ticked = cell.enabled && preferred.contains(cell.character);
            grid.cells.append(cell);
        }
        ++grid.rows;
    }
    return grid;
}

QStringList tickedCharacters(const QList<PoemGridCell> &cells)
{
    QStringList out;
    for (const PoemGridCell &c : cells) {
        if (c.ticked && c.enabled && !out.contains(c.character))
            out.append(c.character);
    }
    return out;
}

QList<PoemNameRow> generatePoemNames(const QString &surname, const QStringList &characters, const QString &cleanedText,
                                     bool sameLine, const PoemPairProgress &progress, const std::atomic_bool *cancel)
{
    const int n = int(characters.size());
    const QStringList surnameChars = textCharacters(surname);
    const bool twoCharSurname = surnameChars.size() >= 2;
    const int s1 = surnameChars.isEmpty() ? 0 : kangxiStrokes(surnameChars.at(0));
    const int s2 = twoCharSurname ? kangxiStrokes(surnameChars.at(1)) : 0;
    QString surnameElements;
    for (const QString &c : surnameChars)
        surnameElements += fiveElement(c);
    std::vector<int> strokes(static_cast<size_t>(n));
    QStringList elements;
    for (int i = 0; i < n; ++i) {
        strokes[size_t(i)] = kangxiStrokes(characters.at(i));
        elements.append(fiveElement(characters.at(i)));
    }
    const QStringList lines = sameLine ? cleanedText.split(crlf) : QStringList();

    QList<PoemNameRow> rows;
    QSet<QString> seen;
    int counter = 0;
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
            // The counter runs before the a == b skip, so progress reaches exactly n × n. A cancel
            // returns an empty list, never a partial one.
            ++counter;
            if (cancel && cancel->load(std::memory_order_relaxed))
                return {};
            if (progress)
                progress(counter, n * n);
            if (a == b)
                continue;
            const QString given = characters.at(a) + characters.at(b);
            const QString full = surname + given;
            // The full name is the key, so repeated characters in the input yield each name once.
            if (seen.contains(full))
                continue;
            seen.insert(full);
            // With sameLine, a pair is kept only if some single line of cleanedText contains both
            // characters.
            if (sameLine && std::none_of(lines.begin(), lines.end(), [&](const QString &l) {
                    return l.contains(characters.at(a)) && l.contains(characters.at(b));
                }))
                continue;
            const FiveGrids g =
                fiveGridsFromStrokes(s1, s2, twoCharSurname, strokes[size_t(a)], strokes[size_t(b)], true);
            PoemNameRow row;
            row.name = full;
            row.elements = surnameElements + elements.at(a) + elements.at(b);
            row.grids = g.text();
            row.talents = threeTalents(g.heaven, g.person, g.earth);
            row.score = int(nameScore(g, threeTalentsIndex(g.heaven, g.person, g.earth)));
            rows.append(row);
        }
    }
    // Highest first; equal scores end up with the later row first.
    std::vector<int> order(size_t(rows.size()));
    std::iota(order.begin(), order.end(), 0);
    // An ascending stable sort followed by a reverse gives the highest score first. Among equal
    // scores, it puts the later-generated row first. Numbers then run from 1 in that order.
    std::stable_sort(order.begin(), order.end(), [&rows](int x, int y) { return rows[x].score < rows[y].score; });
    std::reverse(order.begin(), order.end());
    QList<PoemNameRow> sorted;
    sorted.reserve(rows.size());
    for (const int i : order) {
        sorted.append(rows[i]);
        sorted.last().number = int(sorted.size());
    }
    return sorted;
}

QString poemExcerpt(const QString &cleanedText, const QString &givenName)
{
    const QStringList chars = textCharacters(givenName);
    if (chars.size() < 2)
        return {};
    // Only the last two characters are used, so a longer given name still gets an excerpt.
    const QStringList given = textCharacters(givenName).mid(chars.size() - 2);
    const QStringList lines = cleanedText.split(crlf);
    const auto firstWith = [&lines](const QString &c) {
        for (const QString &l : lines) {
            if (l.contains(c))
                return l;
        }
        return QString();
    };
    const QString l1 = firstWith(given.at(0));
    const QString l2 = firstWith(given.at(1));
    // The same line for both characters, or no line for the second, returns the first line alone,
    // which may be empty.
    if (l1 == l2 || l2.isEmpty())
        return l1;
    // If only the second character was found, its line is returned without a blank.
    return l1.isEmpty() ? l2 : l1 + QLatin1Char(' ') + l2;
}

QString padGbk(const QString &text, int width)
{
    const qsizetype len = gbkLength(text);
    // Width counts GBK bytes. "张三" is 4 bytes, so a width of 10 adds 6 blanks; a longer text is
    // returned whole.
    return len >= width ? text : text + QString(width - len, QLatin1Char(' '));
}

QString poemNamesExportText(const QList<PoemNameRow> &rows)
{
    QString out = QStringLiteral("名字/五行/五格/三才/评分") + crlf;
    for (const PoemNameRow &r : rows) {
        out += padGbk(r.name, 10) + padGbk(r.elements, 10) + padGbk(r.grids, 20) + padGbk(r.talents, 10) +
               padGbk(QString::number(r.score), 10) + crlf;
    }
    return out;
}

QString poetryHelpPage()
{
    QString html = QStringLiteral("<html lang=\"zh-cn\">\r\n<head>\r\n<meta http-equiv=\"Content-Type\" "
                                  "content=\"text/html; charset=gb2312\">\r\n<title>使用帮助</title>\r\n</head>\r\n"
                                  "<body background=\"backpic.gif\">\r\n<p>&nbsp;</p>\r\n");
    for (const char16_t *line : {u"诗词取名流程:", u"① 选择一位诗人", u"② 选择一首诗词", u"③ 查看诗词具体内容",
                                 u"④ 使用此诗词", u"⑤ 勾选允许用于取名的字", u"⑥ 生成名字", u"⑦ 加入收藏列表"}) {
        html += QStringLiteral("<p><font color=\"#808080\">&nbsp;&nbsp;&nbsp;") + QString::fromUtf16(line) +
                QStringLiteral("</font></p>\r\n");
    }
    return html + QStringLiteral("</body>\r\n</html>\r\n");
}

} // namespace lumio
