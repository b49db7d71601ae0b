#include "base/DataFolders.h"

#include "base/GbkText.h"
#include "base/Identity.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace lumio {
namespace {

QString preferredRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Namora/");
}

QString fallbackRoot()
{
    return QDir::tempPath() + QStringLiteral("/3d/");
}

bool writeNotice(const QString &root)
{
    if (!QDir().mkpath(root))
        return false;
    return writeFileAtomically(root + QStringLiteral("用户注意.txt"), noticeFileBytes());
}

} // namespace

QByteArray noticeFileBytes()
{
    return toGbk(QStringLiteral(
               "本目录为数据保存目录,用户请勿手动修改或删除本目录下任何文件,以免相应的软件运行出错--Vemlor")) +
           QByteArrayLiteral("\r\n");
}

QString chooseDataRoot(bool *noticeWritten)
{
    const QString root = preferredRoot();
    const bool ok = writeNotice(root);
    if (noticeWritten)
        *noticeWritten = ok;
    if (ok)
        return root;
    const QString fallback = fallbackRoot();
    QDir().mkpath(fallback);
    return fallback;
}

QString dataDirectory()
{
    const QString dir = chooseDataRoot() + programName() + QLatin1Char('/');
    QDir().mkpath(dir);
    return dir;
}

DataFolders chooseDataFolders()
{
    DataFolders folders;
    folders.dataRoot = chooseDataRoot(&folders.noticeWritten);
    folders.settingsFile =
        folders.noticeWritten
            ? folders.dataRoot + QStringLiteral("Namorasoft.p")
            : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Brightel.txt");
    folders.dataDirectory = folders.dataRoot + programName() + QLatin1Char('/');
    QDir().mkpath(folders.dataDirectory);
    return folders;
}

} // namespace lumio
