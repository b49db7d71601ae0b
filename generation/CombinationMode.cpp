/*
 * Prepares and runs combination mode. User text is cleaned and reduced to distinct Chinese
 * characters, which can be archived to a GB18030 file in the data directory. Every ordered pair of
 * those characters, placed after the surname, is scored and handed to a sink. The run checks for
 * cancellation before each name and reports progress after each.
 */
#include "generation/CombinationMode.h"

#include "base/GbkText.h"
#include "generation/GenerationEngine.h"
#include "generation/GenerationInputs.h"
#include "namescience/CharacterData.h"

#include <QFile>
#include <QSet>

namespace lumio {

QString combinationDesignText()
{
    return QStringLiteral("圣诚杰泽鹤轩辉皓君玮豪博鼎楷国益佑天南泰宇");
}

QString cleanCombinationInput(const QString &text)
{
    static const QString removed = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz?!.()[]{};:,<>|\\/-+=");
    static const QString marks =
        QStringLiteral("\r\n ”“、。，；：.《》\"’'<>[]『』【】{}#@!$&()（）％%￥＃·－—_-+＋～`*×/\\÷|§＝=");
    QString out;
    // Half-width conversion comes first, so full-width digits, letters and marks become ASCII and
    // are caught by the lists. The removed list is matched in lower case to cover capitals, so
    // "天佑Ａ1诚！" becomes "天佑诚".
    const QString half = toHalfWidth(text);
    out.reserve(half.size());
    for (const QChar c : half) {
        if (removed.contains(c.toLower()) || marks.contains(c))
            continue;
        out += c;
    }
    return out;
}

QStringList extractCombinationCharacters(const QString &cleaned)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &c : textCharacters(cleaned)) {
        // A character of two or more GBK bytes; ASCII and spaces are not name characters.
        if (c.at(0).unicode() < 0x80 || c.at(0).isSpace() || seen.contains(c))
            continue;
        // Repeats are dropped in order of first appearance: "天佑天" gives 天 and 佑.
        seen.insert(c);
        out += c;
    }
    return out;
}

QString combinationLimitMessage(int count)
{
    return QStringLiteral("为保证正常运行,请不要输入超过100个汉字.当前字数:") + QString::number(count);
}

QString combinationArchivePath(const QString &dataDirectory)
{
    // The directory is joined without a separator, so it must already end with one.
    return dataDirectory + QStringLiteral("组词模式存档.txt");
}

QString readCombinationArchive(const QString &dataDirectory)
{
    QFile file(combinationArchivePath(dataDirectory));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromGbk(file.readAll());
}

bool writeCombinationArchive(const QString &dataDirectory, const QStringList &characters)
{
    return writeGbkFile(combinationArchivePath(dataDirectory), characters.join(QString())).ok();
}

bool runCombination(const QString &surname, const QStringList &characters, const CombinationSink &sink,
                    RunControl &control)
{
    QString cleanSurname = surname;
    cleanSurname.remove(QLatin1Char(' '));
    // The pairs are ordered and include a character paired with itself: 3 characters give 9 names,
    // and 100 give 10000.
    const qint64 total = qint64(characters.size()) * characters.size();
    const auto parked = [&sink] {
        if (sink.parked)
            sink.parked();
    };
    qint64 done = 0;
    int rows = 0;
    for (const QString &a : characters) {
        for (const QString &b : characters) {
            // The check runs before each name; false means the run was cancelled, and the parked
            // callback is handed to the checkpoint.
            if (!control.checkpoint(parked))
                return false;
            ResultRow row = evaluateName(cleanSurname, a + b, kangxiStrokes);
            // Cell 0 holds a running number from 1, in the order the names are produced.
            row.setCell(0, QString::number(++rows));
            if (sink.row)
                sink.row(std::move(row));
            ++done;
            if (sink.progress)
                sink.progress(done, total);
        }
    }
    return true;
}

} // namespace lumio
