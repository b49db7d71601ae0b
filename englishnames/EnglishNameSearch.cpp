/*
 * Serves the English-name search locally. The content tree's tab-separated names table is parsed
 * into records. Each GET of the search endpoint filters those records by gender and two name
 * prefixes. It answers in the slash-separated, CR LF, GBK form that parseEnglishNames reads. The
 * table is loaded once, at the first request, and shared by every later call of the endpoint.
 */
#include "englishnames/EnglishNameSearch.h"

#include "base/GbkText.h"
#include "online/ContentHandler.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <mutex>

namespace lumio {
namespace {

// The answer's separators must never occur inside a field.
QString safeField(QString text)
{
    // Full-width replacements keep the character visible while keeping out the "/" and "<br>"
    // separators the client splits on.
    text.replace(QLatin1Char('/'), QStringLiteral("／"));
    text.replace(QLatin1Char('<'), QStringLiteral("＜"));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

bool startsWithKey(const QString &name, const QString &key)
{
    // An empty key matches every name, so a missing key1 or key2 query value widens the search to
    // the whole gender.
    return key.isEmpty() || name.startsWith(key, Qt::CaseInsensitive);
}

ContentResponse textResponse(int status, const QByteArray &body)
{
    ContentResponse r;
    r.status = status;
    r.contentType = "text/plain; charset=gb2312";
    r.body = body;
    return r;
}

} // namespace

QList<EnglishNameRecord> parseEnglishNameTable(const QString &text)
{
    QList<EnglishNameRecord> table;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList f = line.split(QLatin1Char('\t'));
        // Lines with fewer than six tab fields or a blank name, such as a trailing empty line, are
        // skipped.
        if (f.size() < 6 || f[0].trimmed().isEmpty())
            continue;
        EnglishNameRecord r;
        r.name = safeField(f[0]);
        r.genders = f[1].split(QLatin1Char(','), Qt::SkipEmptyParts);
        r.reading = safeField(f[2]);
        r.source = safeField(f[3]);
        r.people = safeField(f[4]);
        r.notes = safeField(f[5]);
        table.append(r);
    }
    return table;
}

QByteArray englishNameSearchAnswer(const QList<EnglishNameRecord> &table, const QString &key1, const QString &key2,
                                   const QString &gender)
{
    QString lines;
    int count = 0;
    int rank = 0; // popularity among the gender's names
    for (const EnglishNameRecord &r : table) {
        if (!r.genders.contains(gender))
            continue;
        // Rank counts every name of the gender before the key test, so it is the position in the
        // gender's list: the third 女 name is rank 3 even if the first two don't match.
        ++rank;
        if (!startsWithKey(r.name, key1) && !startsWithKey(r.name, key2))
            continue;
        ++count;
        lines += r.name + QLatin1Char('/') + r.reading + QLatin1Char('/') + QString::number(rank) + QLatin1Char('/') +
                 r.source + QLatin1Char('/') + r.people + QLatin1Char('/') + r.notes + QStringLiteral("\r\n");
    }
    // The count line comes first; the client's parser drops it because it has fewer than six
    // fields.
    return toGbk(QStringLiteral("共") + QString::number(count) + QStringLiteral("个\r\n") + lines);
}

void addEnglishNameEndpoints(ContentHandler &handler)
{
    // Read at the first search, not when the handler is made: a handler made for one other request (a command's)
    // never needs the table.
    struct Table
    {
        std::once_flag once;
        bool loaded = false;
        QList<EnglishNameRecord> records;
    };
    auto table = std::make_shared<Table>();
    const QString path = QDir(handler.root()).filePath(QStringLiteral("ename/names.txt"));
    handler.addEndpoint("GET", QStringLiteral("/ename/search123.asp"), [table, path](const ContentRequest &request) {
        // call_once makes concurrent first searches load the file only once; its outcome, a failed
        // open too, is kept, so a file missing at the first search answers 503 for this handler
        // from then on.
        std::call_once(table->once, [&table, &path] {
            QFile file(path);
            table->loaded = file.open(QIODevice::ReadOnly);
            if (table->loaded)
                table->records = parseEnglishNameTable(fromGbk(file.readAll()));
        });
        if (!table->loaded)
            return textResponse(503, {});
        const QString gender = request.queryValue(QStringLiteral("xb")).value_or(QString());
        // Any other xb value, a missing one included, is refused with 400 and an empty body.
        if (gender != QStringLiteral("男") && gender != QStringLiteral("女") && gender != QStringLiteral("中性"))
            return textResponse(400, {});
        return textResponse(
            200, englishNameSearchAnswer(table->records, request.queryValue(QStringLiteral("key1")).value_or(QString()),
                                         request.queryValue(QStringLiteral("key2")).value_or(QString()), gender));
    });
}

} // namespace lumio
