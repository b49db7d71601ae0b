#pragma once

#include "base/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumio {

/// How a favourites file was found on disk.
enum class FavouritesEncoding { None, Gb18030, Utf8, Utf16 };

/// "none", "gb18030", "utf-8" or "utf-16".
QString favouritesEncodingName(FavouritesEncoding encoding);

/// What a read of the file found.
struct FavouritesContent
{
    QStringList names;
    FavouritesEncoding encoding = FavouritesEncoding::None;
    /// False when the file exists but cannot be read: it must not be written then.
    bool readable = true;
    /// Lines with NUL bytes, undecodable bytes, control characters or far too long for a name: `names` holds only
    /// the lines that decoded cleanly, `damagedLines` the numbers (from 1) of the others.
    bool damaged = false;
    QList<int> damagedLines;
    /// Larger than any list of names (maxBytes): not read, and never written.
    bool oversized = false;
    QString error;
};

/// The outcome of one change of the file that succeeded.
struct FavouritesChange
{
    bool changed = false;
    int count = 0;
    /// Where a damaged file was copied before it was rewritten.
    QString damagedCopy;
};

/// The favourites of one surname and gender: one full name per CR LF line, GB18030, in the order added.
/// Lists written in UTF-8 or UTF-16 by other programs are read and written back as GB18030 at the next change.
class FavouritesFile
{
public:
    explicit FavouritesFile(QString path);

    /// `dataDirectory` + surname + "_" + "男"/"女" + "_真_Name.txt".
    static QString pathFor(const QString &dataDirectory, const QString &surname, bool boy);
    /// Files over this size are refused whole (readable is false); smaller ones are read whole.
    static constexpr qint64 maxBytes = 32 * 1024 * 1024;
    /// Lines longer than this (in characters) are not names: they count as damaged, and add refuses such a name.
    static constexpr int maxNameLength = 256;
    /// Why `name` cannot be added (a BadInput whose message says so), or an empty text: too long, a line break or
    /// another control character, an invisible character (zero-width, a text-direction control).
    static QString nameProblem(const QString &name);

    const QString &path() const { return m_path; }
    /// The names in file order; a missing or unreadable file is an empty list.
    QStringList names() const;
    /// The names with the encoding and the state of the file.
    FavouritesContent read() const;
    /// True when one line equals `name`.
    bool contains(const QString &name) const;
    /// Appends the name unless a line equals it. Fails when the name is refused (nameProblem), the file is busy,
    /// cannot be read or cannot be written (a full disk, a read-only folder): the file is then as it was.
    Result<FavouritesChange> add(const QString &name);
    /// Deletes every line equal to the name.
    Result<FavouritesChange> remove(const QString &name);
    /// Writes an empty file.
    Result<FavouritesChange> clear();
    /// Copies a damaged file beside itself as "<file>.damaged-<time>" (once per content); the copy's path, or empty
    /// when the file is not damaged or the copy failed.
    QString keepDamagedCopy() const;

private:
    enum class Op { Add, Remove, Clear };
    Result<FavouritesChange> change(Op op, const QString &name);

    QString m_path;
};

} // namespace lumio
