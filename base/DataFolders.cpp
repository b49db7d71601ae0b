#include "base/DataFolders.h"

#include "base/GbkText.h"
#include "base/Identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lumio {
namespace {

QString preferredRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Namora/");
}

// A real folder (not a link) of this user that no one else may enter.
bool isPrivateFolder(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

// The fallback lies where other users may not plant files: the user's runtime folder, else a folder of the
// temporary folder named for the user.
QString fallbackRoot()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return QDir::cleanPath(runtime) + QStringLiteral("/3d/");
    return QDir::tempPath() + QStringLiteral("/3d-") + QString::number(::geteuid()) + QLatin1Char('/');
}

// Makes the fallback folder for this user alone; false when it is not (someone else's, open to others, a link).
bool makePrivateFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(QDir::cleanPath(path));
    if (::mkdir(name.constData(), 0700) != 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(QDir::cleanPath(path)).path());
        ::mkdir(name.constData(), 0700);
    }
    return isPrivateFolder(QDir::cleanPath(path));
}

// Puts the notice into `root` unless it already reads right: a start writes nothing then, which keeps a full disk
// or a read-only folder from costing anything.
bool writeNotice(const QString &root)
{
    if (!QDir().mkpath(root))
        return false;
    const QString path = root + QStringLiteral("用户注意.txt");
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.read(4096) == noticeFileBytes())
        return true;
    current.close();
    return writeFileAtomically(path, noticeFileBytes(), FileSync::Rewritten).ok();
}

} // namespace

QByteArray noticeFileBytes()
{
    return toGbk(QStringLiteral(
               "本目录为数据保存目录,用户请勿手动修改或删除本目录下任何文件,以免相应的软件运行出错--Vemlor")) +
           QByteArrayLiteral("\r\n");
}

QString chooseDataRoot(bool *preferred)
{
    const QString root = preferredRoot();
    // A data folder that is there is the user's, even when it cannot be written now (a full disk, a read-only home):
    // its lists are read from it, and a write fails and says why rather than going somewhere else. The notice is
    // kept up to date where it can be.
    const bool exists = QFileInfo(root).isDir();
    const bool ok = writeNotice(root) || exists;
    if (preferred)
        *preferred = ok;
    if (ok)
        return root;
    // A fallback that is not private is still returned, and every write into it fails (mayWriteUserFile).
    const QString fallback = fallbackRoot();
    makePrivateFolder(fallback);
    return fallback;
}

bool mayWriteUserFile(const QString &path)
{
    const QString root = QDir::cleanPath(fallbackRoot());
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!file.startsWith(root + QLatin1Char('/')))
        return true; // the user's own folders, links and all
    if (!isPrivateFolder(root))
        return false;
    QString at = root;
    for (const QString &part : file.mid(root.size() + 1).split(QLatin1Char('/'))) {
        at += QLatin1Char('/') + part;
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(at).constData(), &st) == 0 && S_ISLNK(st.st_mode))
            return false;
    }
    return true;
}

namespace {

// Creates the data directory unless it would go into a fallback folder that is not private.
void makeDataDirectory(const QString &dir)
{
    if (mayWriteUserFile(dir + QStringLiteral("probe")))
        QDir().mkpath(dir);
}

} // namespace

QString dataDirectory()
{
    const QString dir = chooseDataRoot() + programName() + QLatin1Char('/');
    makeDataDirectory(dir);
    return dir;
}

DataFolders chooseDataFolders()
{
    DataFolders folders;
    folders.dataRoot = chooseDataRoot(&folders.preferredRoot);
    folders.settingsFile =
        folders.preferredRoot
            ? folders.dataRoot + QStringLiteral("Namorasoft.p")
            : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Brightel.txt");
    folders.dataDirectory = folders.dataRoot + programName() + QLatin1Char('/');
    makeDataDirectory(folders.dataDirectory);
    return folders;
}

} // namespace lumio
