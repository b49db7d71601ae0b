/*
 * Reads data built into the program through Qt's resource system and finds data installed beside
 * the executable. Each helper returns an empty value instead of an error when the data is missing.
 */
#include "base/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>

namespace lumio {

QString resourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QByteArray resourceData(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    return resource.uncompressedData();
}

QString installedDataPath(const QString &relative)
{
    if (!QCoreApplication::instance())
        return {};
    const QString path =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/lumio/") + relative);
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace lumio
