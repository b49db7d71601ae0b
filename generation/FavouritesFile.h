#pragma once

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

/// The outcome of one change of the file.
struct FavouritesChange
{
    bool ok = true;
    bool changed = false;
    int count = 0;
    /// The message naming the file when the change failed.
    QString error;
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
    /// Lines longer than this (in characters) are not names: they count as damaged.
    static constexpr int maxNameLength = 256;

    const QString &path() const { return m_path; }
    /// The names in file order; a missing or unreadable file is an empty list.
    QStringList names() const;
    /// The names with the encoding and the state of the file.
    FavouritesContent read() const;
    /// True when one line equals `name`.
    bool contains(const QString &name) const;
    /// Appends the name unless a line equals it; false when the file cannot be read or written, or the name holds a
    /// line break or another control character.
    bool add(const QString &name, FavouritesChange *change = nullptr);
    /// Deletes every line equal to the name.
    bool remove(const QString &name, FavouritesChange *change = nullptr);
    /// Writes an empty file.
    bool clear(FavouritesChange *change = nullptr);
    /// Copies a damaged file beside itself as "<file>.damaged-<time>" (once per content); the copy's path, or empty
    /// when the file is not damaged or the copy failed.
    QString keepDamagedCopy() const;

private:
    enum class Op { Add, Remove, Clear };
    bool change(Op op, const QString &name, FavouritesChange *out);

    QString m_path;
};

} // namespace lumio
