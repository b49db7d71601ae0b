/*
 * Turns the main window's naming inputs into the texts other code keys on: selector texts and
 * indices for a birth date, a run key, and the work-database and classic-cache file names inside a
 * data folder. Both file names pass through safeFileNamePart, so a surname holding separators or
 * control characters cannot leave the folder. deleteWorkDatabase rebuilds the same work-database
 * path and removes it with its SQLite side files, and givenNameOf strips the surname off a listed
 * full name.
 */
#include "generation/GenerationInputs.h"

#include "namescience/CharacterData.h"

#include <QFile>

namespace lumio {

void setBirthSelection(GenerationInputs &inputs, int year, int month, int day, int hour)
{
    inputs.birth.year = QString::number(year);
    inputs.birth.month = QString::number(month);
    inputs.birth.day = QString::number(day);
    inputs.birth.hour = hour >= 0 && hour <= 23 ? QString::number(hour) : QStringLiteral("未知");
    // Indices mirror the selectors: setBirthSelection(inputs, 1990, 5, 3, -1) gives {20, 4, 2, 24}
    // and the hour text "未知", since any hour outside 0..23 maps to index 24.
    inputs.birthIndices = {year - 1970, month - 1, day - 1, hour >= 0 && hour <= 23 ? hour : 24};
}

QString generationKey(const GenerationInputs &inputs)
{
    // The digits run together with no separator: surname 张, a boy, length index 1 and indices {20,
    // 4, 2, 24} give "张真1204224".
    QString key = inputs.surname + (inputs.boy ? QStringLiteral("真") : QStringLiteral("假")) +
                  QString::number(inputs.lengthIndex);
    for (const int index : inputs.birthIndices)
        key += QString::number(index);
    return key;
}

QString safeFileNamePart(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            continue;
        out += c;
    }
    // A part made only of dots could name a parent folder.
    while (out.contains(QStringLiteral("..")))
        out.replace(QStringLiteral(".."), QStringLiteral("."));
    return out;
}

QString workDatabasePath(const QString &dataDirectory, const GenerationInputs &inputs)
{
    const BirthInfo &b = inputs.birth;
    // Part order is surname, month, gender digit, year, length index, day, then a literal "1";
    // callers must build the same path to find the same file.
    return dataDirectory +
           safeFileNamePart(inputs.surname + b.month + (inputs.boy ? QStringLiteral("1") : QStringLiteral("0")) +
                            b.year + QString::number(inputs.lengthIndex) + b.day + QStringLiteral("1")) +
           QStringLiteral(".dat");
}

QString classicCachePath(const QString &dataRoot, const GenerationInputs &inputs)
{
    const auto state = [](bool on) { return on ? QStringLiteral("真") : QStringLiteral("假"); };
    const BirthInfo &b = inputs.birth;
    // The third flag is always "真"; the hour takes part here but not in the work-database name.
    return dataRoot +
           safeFileNamePart(inputs.surname + state(inputs.boy) + state(inputs.lengthIndex == 0) + state(true) + b.year +
                            b.month + b.day + b.hour) +
           QStringLiteral(".dat");
}

bool deleteWorkDatabase(const QString &dataDirectory, const GenerationInputs &inputs)
{
    const QString path = workDatabasePath(dataDirectory, inputs);
    // SQLite's write-ahead log and index live beside the file and belong to it.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
    QFile::remove(path);
    // Success only looks at the main file; a side file that could not be removed does not make the
    // result false.
    return !QFile::exists(path);
}

std::optional<QString> givenNameOf(const QString &fullName, const QString &surname)
{
    const QStringList chars = textCharacters(fullName);
    const QString one = chars.mid(0, 1).join(QString());
    const QString two = chars.mid(0, 2).join(QString());
    // The surname must be exactly the first one or two characters, so surname "欧阳" with "欧阳明"
    // gives "明", while an empty surname never matches.
    if (surname.isEmpty() || (surname != one && surname != two))
        return std::nullopt;
    QString given = fullName;
    given.remove(surname);
    return given;
}

} // namespace lumio
