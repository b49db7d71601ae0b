#include "generation/FavouritesFile.h"

#include "base/GbkText.h"
#include "generation/GenerationInputs.h"

#include <QFile>

namespace lumio {

FavouritesFile::FavouritesFile(QString path)
    : m_path(std::move(path))
{
}

QString FavouritesFile::pathFor(const QString &dataDirectory, const QString &surname, bool boy)
{
    return dataDirectory + safeFileNamePart(surname) + (boy ? QStringLiteral("_男") : QStringLiteral("_女"))
        + QStringLiteral("_真_Name.txt");
}

QStringList FavouritesFile::names() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = fromGbk(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool FavouritesFile::contains(const QString &name) const
{
    return names().contains(name);
}

bool FavouritesFile::add(const QString &name)
{
    QStringList list = names();
    if (name.isEmpty() || list.contains(name))
        return true;
    list += name;
    return write(list);
}

bool FavouritesFile::remove(const QString &name)
{
    QStringList list = names();
    if (list.removeAll(name) == 0)
        return true;
    return write(list);
}

bool FavouritesFile::clear()
{
    return write({});
}

bool FavouritesFile::write(const QStringList &names) const
{
    QByteArray bytes;
    for (const QString &n : names)
        bytes += toGbk(n) + QByteArrayLiteral("\r\n");
    return writeFileAtomically(m_path, bytes);
}

} // namespace lumio
