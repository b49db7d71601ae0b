#pragma once

#include <QString>
#include <QStringList>

namespace lumio {

/// The favourites of one surname and gender: one full name per CR LF line, GB18030, in the order added.
class FavouritesFile
{
public:
    explicit FavouritesFile(QString path);

    /// `dataDirectory` + surname + "_" + "男"/"女" + "_真_Name.txt".
    static QString pathFor(const QString &dataDirectory, const QString &surname, bool boy);

    const QString &path() const { return m_path; }
    /// The names in file order; a missing file is an empty list.
    QStringList names() const;
    /// True when one line equals `name`.
    bool contains(const QString &name) const;
    /// Appends the name unless a line equals it; false only when the file cannot be written.
    bool add(const QString &name);
    /// Deletes every line equal to the name.
    bool remove(const QString &name);
    /// Writes an empty file.
    bool clear();

private:
    bool write(const QStringList &names) const;

    QString m_path;
};

} // namespace lumio
