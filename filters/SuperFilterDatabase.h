#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace lumio {

/// A row of table `n81`.
struct LuckNumberEntry
{
    QString num, yy, jx, as, content;
};

/// A row of table `sc` (the columns the pickers show).
struct ThreeTalentEntry
{
    QString title, jx;
};

/// "超吉筛选.mdb" in DataRoot: the 81 numbers and the 125 element triples the super filter's pickers list.
/// Written from the carried copy when missing, never overwritten.
class SuperFilterDatabase
{
public:
    static QString fileName() { return QStringLiteral("超吉筛选.mdb"); }
    static QString pathIn(const QString &dataRoot);
    /// The carried copy (a resource).
    static QString carriedResource() { return QStringLiteral(":/data/superfilter/superfilter.mdb"); }

    /// Writes the carried copy to `path` when no file is there; false when it is missing and cannot be written whole
    /// (nothing is left there then).
    static bool ensureFile(const QString &path);
    /// Table `n81` in stored order; nothing when the file cannot be read as the database.
    static std::optional<QList<LuckNumberEntry>> readNumbers(const QString &path);
    /// Table `sc` in stored order; nothing when the file cannot be read as the database.
    static std::optional<QList<ThreeTalentEntry>> readTalents(const QString &path);

    struct Numbers
    {
        QList<LuckNumberEntry> rows;
        bool fromCarried = false; // the file in DataRoot could not be read
        bool notWritten = false;  // it was missing and could not be written (a full disk, a read-only folder)
    };
    struct Talents
    {
        QList<ThreeTalentEntry> rows;
        bool fromCarried = false;
        bool notWritten = false;
    };
    /// The file in `dataRoot` (written first when missing), or the carried copy when it cannot be read; the
    /// file itself is left as it is.
    static Numbers numbers(const QString &dataRoot);
    static Talents talents(const QString &dataRoot);
};

} // namespace lumio
