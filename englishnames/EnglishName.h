#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace lumio {

/// "男性化", "女性化", "中性化".
enum class EnglishGender { Male, Female, Neutral };

/// "男", "女" or "中性": the gender key of the request.
QString englishGenderKey(EnglishGender gender);

/// The two sound keys of a Chinese given name (from the first letter of its first character's reading).
struct EnglishNameKeys
{
    QString letter; // empty for three or more characters or a character without reading
    QString key1;
    QString key2;
};

/// Keys of a given name; blanks are removed first.
EnglishNameKeys englishNameKeys(const QString &givenName);
/// The keys of one first letter (a -> a, i; q -> ch, q; x -> sh, x; ...).
EnglishNameKeys englishNameKeysForLetter(const QString &letter);
/// `dataServer` + "/ename/search123.asp?key1=..&key2=..&xb=" + gender key (the client escapes the GBK bytes).
QString englishNameSearchAddress(const QString &dataServer, const EnglishNameKeys &keys, EnglishGender gender);

/// One line of the server's answer with at least six fields.
struct EnglishNameEntry
{
    QString name, reading, unused, source, people, notes;
};

/// Lines at CR LF, every "<br>" (any case) as "/", fields at "/"; lines with fewer than six fields are left out.
QList<EnglishNameEntry> parseEnglishNames(const QString &answer);
/// "来源：" + source, "名人：" + people and the notes, each followed by one blank, the empty ones left out.
QString englishNameNotes(const EnglishNameEntry &entry);
/// The result page: the table of the entries whose blank-free name has `minLength` to `maxLength` letters.
/// Every server text is HTML-escaped.
QString englishNamePage(const QList<EnglishNameEntry> &entries, int minLength, int maxLength);
/// Window caption after a request.
QString englishNameCaption(const QString &givenNameText);
/// "ename.htm" and "backpic2.gif".
inline QString englishNamePageFile()
{
    return QStringLiteral("ename.htm");
}
inline QString englishNameBackgroundFile()
{
    return QStringLiteral("backpic2.gif");
}
/// Writes the page into `directory` as GB18030, atomically.
bool writeEnglishNamePage(const QString &directory, const QString &html);
/// The carried 233 × 144 background image.
QByteArray englishNameBackground();
bool writeEnglishNameBackground(const QString &directory);

/// The English-name numerology of one text.
struct EnglishNameNumber
{
    QString letters; // the counted letters as typed
    int sum = 0;
    int start = 0;  // sum mod 81, 0 as 81
    int number = 0; // the number shown, after the unlucky correction
    QString luckClass, verdict, hint;
    QString title, text;

    bool isValid() const { return !letters.isEmpty(); }
};

/// Only ASCII letters count (a/A 1 ... z/Z 26). An unlucky class with an even last digit of the sum moves on
/// to the next number (81 -> 1), at most 20 times, up to the first class without 凶.
EnglishNameNumber englishNameNumber(const QString &text);
/// The message for a text without letters.
inline QString englishNameNumberError()
{
    return QStringLiteral("您输入的英文名有误，请输入英文字母（如 Jenny）");
}

} // namespace lumio
