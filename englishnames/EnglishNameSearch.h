#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumio {

class ContentHandler;

/// One name of the content tree's "ename/names.txt".
struct EnglishNameRecord
{
    QString name;
    QStringList genders; // "男", "女", "中性"
    QString reading, source, people, notes;
};

/// Reads the tab-separated table (most popular first); fields lose "/", "<", CR and LF.
QList<EnglishNameRecord> parseEnglishNameTable(const QString &text);
/// The answer to one search, GB18030 with CR LF: "共N个", then name/reading/rank/source/people/notes of the
/// gender's names that start (any case) with key1 or key2; an empty key matches every name.
QByteArray englishNameSearchAnswer(const QList<EnglishNameRecord> &table, const QString &key1, const QString &key2,
                                   const QString &gender);
/// GET "/ename/search123.asp" (key1, key2, xb) over the handler's "ename/names.txt".
void addEnglishNameEndpoints(ContentHandler &handler);

} // namespace lumio
