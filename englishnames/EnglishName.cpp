/*
 * Builds the client side of the English-name search. A Chinese given name is reduced to two sound
 * keys from the first letter of its first character's reading, and those keys plus a gender form
 * the search address. The server's CR LF answer is parsed into entries and rendered as an HTML
 * table filtered by name length. That page and its background image are then written into a
 * directory for display. A separate path scores typed English text against the 81-number
 * numerology records.
 */
#include "englishnames/EnglishName.h"

#include "base/GbkText.h"
#include "namescience/CharacterData.h"
#include "namescience/Numerology.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace lumio {
namespace {

QString withoutBlanks(QString text)
{
    // Every whitespace is removed, not only the ends, so "Mary Ann" counts as 7 both in the page's
    // length filter and in the numerology.
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

QString separatorRow()
{
    return QStringLiteral(
        "<tr>\r\n<td colspan=\"3\" width=\"926\"><hr size=\"1\" color=\"#CCCCCC\"></td>\r\n</tr>\r\n");
}

} // namespace

QString englishGenderKey(EnglishGender gender)
{
    switch (gender) {
    case EnglishGender::Male:
        return QStringLiteral("男");
    case EnglishGender::Female:
        return QStringLiteral("女");
    case EnglishGender::Neutral:
        return QStringLiteral("中性");
    }
    // Only reached for a value outside the three enumerators.
    return {};
}

EnglishNameKeys englishNameKeysForLetter(const QString &letter)
{
    // Letters whose reading can start more than one English spelling; a reading "xiao" gives keys
    // "sh" and "x", so names starting with either match. Every other letter uses itself for both
    // keys.
    static const QHash<QString, std::pair<QString, QString>> table{
        {QStringLiteral("a"), {QStringLiteral("a"), QStringLiteral("i")}},
        {QStringLiteral("c"), {QStringLiteral("c"), QStringLiteral("s")}},
        {QStringLiteral("j"), {QStringLiteral("j"), QStringLiteral("g")}},
        {QStringLiteral("k"), {QStringLiteral("k"), QStringLiteral("ch")}},
        {QStringLiteral("o"), {QStringLiteral("o"), QStringLiteral("a")}},
        {QStringLiteral("q"), {QStringLiteral("ch"), QStringLiteral("q")}},
        {QStringLiteral("x"), {QStringLiteral("sh"), QStringLiteral("x")}},
        {QStringLiteral("y"), {QStringLiteral("y"), QStringLiteral("e")}},
        {QStringLiteral("z"), {QStringLiteral("z"), QStringLiteral("th")}},
    };
    EnglishNameKeys keys;
    keys.letter = letter;
    const auto found = table.constFind(letter);
    if (found != table.constEnd()) {
        keys.key1 = found->first;
        keys.key2 = found->second;
    } else {
        keys.key1 = keys.key2 = letter;
    }
    return keys;
}

EnglishNameKeys englishNameKeys(const QString &givenName)
{
    const QStringList chars = textCharacters(withoutBlanks(givenName));
    // No characters or three and more give empty keys, which the window reports as a name without
    // reading.
    if (chars.isEmpty() || chars.size() > 2)
        return {};
    // Only the first character's reading counts, and only its first letter.
    const QString reading = plainPinyin(chars.first());
    return englishNameKeysForLetter(reading.left(1));
}

QString englishNameSearchAddress(const QString &dataServer, const EnglishNameKeys &keys, EnglishGender gender)
{
    return dataServer + QStringLiteral("/ename/search123.asp?key1=") + keys.key1 + QStringLiteral("&key2=") +
           keys.key2 + QStringLiteral("&xb=") + englishGenderKey(gender);
}

QList<EnglishNameEntry> parseEnglishNames(const QString &answer)
{
    static const QRegularExpression br(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    QList<EnglishNameEntry> entries;
    for (const QString &line : answer.split(QStringLiteral("\r\n"))) {
        // "<br>" becomes "/", so a field break written either way splits the same; the third field
        // is kept as unused.
        const QStringList f = QString(line).replace(br, QStringLiteral("/")).split(QLatin1Char('/'));
        if (f.size() < 6)
            continue;
        // Fields past the sixth are dropped.
        entries.append({f[0], f[1], f[2], f[3], f[4], f[5]});
    }
    return entries;
}

QString englishNameNotes(const EnglishNameEntry &entry)
{
    QString notes;
    if (!entry.source.isEmpty())
        notes += QStringLiteral("来源：") + entry.source + QLatin1Char(' ');
    if (!entry.people.isEmpty())
        notes += QStringLiteral("名人：") + entry.people + QLatin1Char(' ');
    if (!entry.notes.isEmpty())
        notes += entry.notes + QLatin1Char(' ');
    return notes;
}

QString englishNamePage(const QList<EnglishNameEntry> &entries, int minLength, int maxLength)
{
    QString html = QStringLiteral(
        "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Language\" content=\"zh-cn\">\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n<title>英文名</title>\r\n"
        "</head>\r\n<body>\r\n"
        "<table border=\"0\" width=\"99%\" cellspacing=\"0\" cellpadding=\"0\" id=\"table1\" height=\"109\" "
        "background=\"backpic2.gif\">\r\n<tr>\r\n"
        "<td width=\"144\"><b><font color=\"#FF6600\">英文名</font></b></td>\r\n"
        "<td width=\"187\"><b><font color=\"#FF6600\">中文读音</font></b></td>\r\n"
        "<td width=\"595\"><b><font color=\"#FF6600\"></font></b></td>\r\n</tr>\r\n");
    html += separatorRow();
    for (const EnglishNameEntry &e : entries) {
        // Bounds are inclusive on the blank-free character count: with 3 and 10, "Mary Ann" (7) is
        // listed and "Al" (2) is not.
        const qsizetype length = withoutBlanks(e.name).size();
        if (length < minLength || length > maxLength)
            continue;
        // Every server text is escaped before it goes into the markup.
        html +=
            QStringLiteral("<tr>\r\n<td width=\"144\"><b><font face=\"Arial\" color=\"#FF3300\">") +
            e.name.toHtmlEscaped() + QStringLiteral("</font></b></td>\r\n<td width=\"187\"><font color=\"#3C3C3C\">") +
            e.reading.toHtmlEscaped() + QStringLiteral("</font></td>\r\n<td width=\"595\"><font color=\"#505050\">") +
            englishNameNotes(e).toHtmlEscaped() + QStringLiteral("</font></td>\r\n</tr>\r\n");
        html += separatorRow();
    }
    html += QStringLiteral("</table>\r\n</body>\r\n</html>\r\n");
    return html;
}

QString englishNameCaption(const QString &givenNameText)
{
    return QStringLiteral("与『") + givenNameText + QStringLiteral("』相关的英文名，请选用一个您最满意的。");
}

bool writeEnglishNamePage(const QString &directory, const QString &html)
{
    // writeGbkFile encodes the page so its bytes match the gb2312 charset the page declares.
    return writeGbkFile(QDir(directory).filePath(englishNamePageFile()), html).ok();
}

QByteArray englishNameBackground()
{
    QFile f(QStringLiteral(":/data/modes/backpic2.gif"));
    // An unreadable resource gives empty bytes rather than an error, and those are still written.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeEnglishNameBackground(const QString &directory)
{
    return writeFileAtomically(QDir(directory).filePath(englishNameBackgroundFile()), englishNameBackground()).ok();
}

EnglishNameNumber englishNameNumber(const QString &text)
{
    EnglishNameNumber r;
    for (const QChar c : withoutBlanks(text)) {
        const char16_t u = c.unicode();
        // Non-ASCII letters, digits and punctuation are skipped and never reach letters: "Zoë"
        // sums Z 26 + o 15 = 41 from "Zo".
        if (u >= u'a' && u <= u'z')
            r.sum += u - u'a' + 1;
        else if (u >= u'A' && u <= u'Z')
            r.sum += u - u'A' + 1;
        else
            continue;
        r.letters += c;
    }
    if (!r.isValid())
        return r;
    // Reduces to 1..81 with exact multiples as 81: sum 100 gives 19, sum 162 gives 81.
    r.start = r.sum % 81 == 0 ? 81 : r.sum % 81;
    r.number = r.start;
    NumberRecord record = numberRecord(r.number);
    // Only a sum whose last digit is even moves off an unlucky number; sum 41 ends in 1 and keeps
    // its number whatever its class.
    if (r.sum % 10 % 2 == 0) {
        // Steps forward, 81 wrapping to 1, at most 20 times; if every step stays unlucky the
        // twentieth number is kept.
        for (int step = 0; step < 20 && record.luckClass.contains(QStringLiteral("凶")); ++step) {
            r.number = r.number == 81 ? 1 : r.number + 1;
            record = numberRecord(r.number);
        }
    }
    r.luckClass = record.luckClass;
    r.verdict = cleanedShortVerdict(record.shortVerdict);
    r.hint = record.hint;
    static const QRegularExpression br(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    r.title = QStringLiteral("您用英文名") + r.letters + QStringLiteral("测得结果如下");
    // The number judged comes first, with how it was reached.
    QString reached = QStringLiteral("字母数值之和") + QString::number(r.sum);
    // The reduction is mentioned only when it changed the value, that is for sums above 81.
    if (r.sum != r.start)
        reached += QStringLiteral("，除以81取余为") + QString::number(r.start);
    // Mentioned only when the unlucky shift moved the number.
    if (r.number != r.start)
        reached += QStringLiteral("；") + QString::number(r.start) + QStringLiteral("为凶数，顺延为") +
                   QString::number(r.number);
    r.text = QStringLiteral("英文名数理：") + QString::number(r.number) + QStringLiteral("（") + reached +
             QStringLiteral("）\r\n\r\n") + r.verdict + QStringLiteral(" （") + r.luckClass +
             QStringLiteral("）\r\n\r\n") + QString(r.hint).replace(br, QStringLiteral("\r\n"));
    return r;
}

} // namespace lumio
