#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace lumio {

/// The ages of one birthday text as of a day.
struct BabyAge
{
    bool valid = false; // the text parsed as a date
    qint64 d = 0;       // calendar days from the birthday to today
    QString days;       // "45天", "还有10天出生" before the birthday
    QString months;     // "1.5个月", empty before the birthday
    QString years;      // "0.1周岁", "预产期" before the birthday, "日期有误" when not a date
    QString age;        // "0岁1个月15天", "预产期还有10天"
};

/// Ages of `birthday` (a date text as parseDateText reads it) on `today`; rounding half away from zero.
BabyAge babyAge(const QString &birthday, const QDate &today);

/// One record line of the birthday list.
struct BirthdayRecord
{
    int line = 0; // index of the line in the file
    QString text; // the whole line as read, without its end
    QString name;
    QString birthday;
};

/// "Birthday.txt": one "name|birthday" per line (GB18030, CR LF). Every change takes the file's lock (the one the
/// favourites files use), reads the file afresh under it, keeps every other line byte for byte and writes the whole
/// file atomically.
class BirthdayFile final
{
public:
    explicit BirthdayFile(QString path);

    const QString &path() const { return m_path; }
    /// Files over this size are refused whole: no list of birthdays is that long.
    static constexpr qint64 maxBytes = 4 * 1024 * 1024;

    /// The records in file order (lines holding "|"); a missing file gives none. An unreadable one (a folder, no
    /// permission) or one over maxBytes is a failure that says why.
    Result<QList<BirthdayRecord>> records() const;

    /// "name|<y>年<m>月<d>日". A refused change words itself: a bad record (BadInput), a record already there
    /// (BadInput), a record gone (DataMissing), the file busy, unreadable or unwritable (a full disk, read-only).
    static QString compose(const QString &name, const QString &year, const QString &month, const QString &day);
    Result<void> add(const QString &name, const QString &year, const QString &month, const QString &day);
    /// Replaces the record `old` (as listed) if its line still reads the same; keeps fields after the second.
    Result<void> modify(const BirthdayRecord &old, const QString &name, const QString &year, const QString &month,
                        const QString &day);
    Result<void> remove(const BirthdayRecord &old);

private:
    struct Line
    {
        QByteArray bytes; // without the line end
        QByteArray end;   // "\r\n", "\n" or empty on a last line without an end
    };
    Result<QList<Line>> read() const;
    /// The file's lines read under its lock, for a change.
    Result<QList<Line>> readForChange() const;
    Result<void> write(const QList<Line> &lines) const;
    static Result<void> checkRecord(const QString &name, const QString &year, const QString &month, const QString &day);

    QString m_path;
};

} // namespace lumio
