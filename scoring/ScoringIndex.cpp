/*
 * Finds content-server pages for name characters and surnames through two bundled index files,
 * each loaded once into a function-local static. characterTabNames splits a name into four tab
 * labels, and the page-name functions look up a file in an index. The path functions turn a result
 * into a content path, falling back to a folder or an index page. surnameLengthOf estimates how
 * many leading characters of a full name form the surname.
 */
#include "scoring/ScoringIndex.h"

#include "base/GbkText.h"
#include "base/Identity.h"
#include "base/Resources.h"
#include "namescience/CharacterData.h"

#include <QHash>

namespace lumio {
namespace {

QStringList indexLines(const QString &text)
{
    // Removes carriage returns so Windows line ends do not stay in keys, and drops empty lines.
    QString normalised = text;
    normalised.remove(QLatin1Char('\r'));
    return normalised.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// "字|N.html": the key is everything before the last "|", so the symbol "|" can be listed too.
const QHash<QString, QString> &characterIndex()
{
    static const QHash<QString, QString> index = [] {
        QHash<QString, QString> h;
        for (const QString &line : indexLines(resourceText(QStringLiteral(":/data/char_index.txt")))) {
            // bar > 0 skips lines without '|' and lines with an empty key. A later line with the
            // same key replaces an earlier one, and "||5.html" gives the key "|".
            const qsizetype bar = line.lastIndexOf(QLatin1Char('|'));
            if (bar > 0)
                h.insert(line.left(bar), line.mid(bar + 1));
        }
        return h;
    }();
    return index;
}

// The same table as text framed by line ends: one page name is found by a search, not by indexing 20,957 lines.
const QString &characterIndexText()
{
    static const QString text =
        QLatin1Char('\n') + indexLines(resourceText(QStringLiteral(":/data/char_index.txt"))).join(QLatin1Char('\n')) +
        QLatin1Char('\n');
    return text;
}

// "|姓|2009_05_27_N.htm".
const QHash<QString, QString> &surnameIndex()
{
    static const QHash<QString, QString> index = [] {
        QHash<QString, QString> h;
        for (const QString &line : indexLines(resourceText(QStringLiteral(":/data/surname_index.txt")))) {
            const QStringList fields = line.split(QLatin1Char('|'));
            // Only lines of exactly three fields, with an empty first field and a non-empty
            // second, are kept. For example, "|王|x.htm" maps 王 to x.htm.
            if (fields.size() == 3 && fields[0].isEmpty() && !fields[1].isEmpty())
                h.insert(fields[1], fields[2]);
        }
        return h;
    }();
    return index;
}

QStringList partTabNames(const QString &part)
{
    // A part of two GBK bytes is one character, shown with a dash. Otherwise the first two
    // characters are used, any further ones are dropped, and a missing second becomes a dash.
    if (gbkLength(part) == 2)
        return {part, QStringLiteral("-")};
    const QStringList chars = textCharacters(part);
    return {chars.value(0), chars.size() > 1 ? chars[1] : QStringLiteral("-")};
}

QString contentFolder()
{
    return QLatin1Char('/') + buildTag();
}

} // namespace

QStringList characterTabNames(const QString &surname, const QString &givenName)
{
    return partTabNames(surname) + partTabNames(givenName);
}

QString characterPageName(const QString &character)
{
    if (character.isEmpty())
        return {};
    // The last line whose key (all before its last "|") is the character, as the index keeps it.
    const QString &text = characterIndexText();
    const QString head = QLatin1Char('\n') + character + QLatin1Char('|');
    // Searches backwards, so the last matching line wins, just as in the hash. The stop at
    // position 0 covers the first line, which the leading '\n' makes findable.
    for (qsizetype at = text.lastIndexOf(head); at >= 0; at = at > 0 ? text.lastIndexOf(head, at - 1) : -1) {
        // The text ends with '\n', so a line end is always found.
        const qsizetype eol = text.indexOf(QLatin1Char('\n'), at + 1);
        const QStringView line = QStringView(text).mid(at + 1, eol - at - 1);
        // A line whose key only starts with the character, such as "字|x|y.html", has its last '|'
        // further on and is skipped.
        if (line.lastIndexOf(QLatin1Char('|')) == character.size())
            return line.mid(character.size() + 1).toString();
    }
    return {};
}

QString surnamePageName(const QString &surname)
{
    return surname.isEmpty() ? QString() : surnameIndex().value(surname);
}

QString characterPagePath(const QString &character)
{
    const QString page = characterPageName(character);
    // A character that is not indexed gives the bare /html2/ folder.
    return contentFolder() + (page.isEmpty() ? QStringLiteral("/html2/") : QStringLiteral("/html3/") + page);
}

QString surnamePagePath(const QString &surname)
{
    const QString page = surnamePageName(surname);
    return contentFolder() + QStringLiteral("/page3/") + (page.isEmpty() ? QStringLiteral("index.htm") : page);
}

qsizetype characterIndexSize()
{
    return characterIndex().size();
}
qsizetype surnameLengthOf(const QString &fullName)
{
    const QStringList chars = textCharacters(fullName);
    if (chars.isEmpty())
        return 0;
    // Four or more characters always mean a two-character surname. Three mean two only when the
    // first two together are a key of the surname index, and otherwise one.
    if (chars.size() >= 4)
        return 2;
    if (chars.size() == 3 && surnameIndex().contains(chars.at(0) + chars.at(1)))
        return 2;
    return 1;
}

qsizetype surnameIndexSize()
{
    return surnameIndex().size();
}

} // namespace lumio
