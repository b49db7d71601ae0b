/*
 * Builds Error values and turns them into text for the user and the log. failure() and
 * fileWriteError() create Errors. errorText() chooses the user message: the Error's own message
 * first, else the kind's generic line. errorLogText() joins errorKindName() with the cause and the
 * system reason. When fileWriteError() gets no usable system error number, it probes the nearest
 * existing folder with statvfs and access, so the message can still say the disk is full or
 * read-only.
 */
#include "base/Result.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumio {

Error failure(ErrorKind kind, const QString &message)
{
    // The message also serves as the cause, so the log shows the same words the user saw;
    // systemError stays 0.
    return Error{kind, message, 0, message};
}

QString errorText(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::BadInput:
        return QStringLiteral("服务器不接受这次查询,请检查输入的内容");
    case ErrorKind::DataMissing:
        return QStringLiteral("服务器上没有所需的数据,请稍后再试");
    case ErrorKind::FileUnwritable:
        return QStringLiteral("无法保存文件,请检查磁盘空间和文件夹的写入权限");
    case ErrorKind::FileDamaged:
        return QStringLiteral("文件已损坏,无法使用,请删除或移走它后再试");
    case ErrorKind::FileBusy:
        return QStringLiteral("文件正被本程序的另一个窗口占用,请稍后再试");
    case ErrorKind::ServerUnreachable:
        return QStringLiteral("连接服务器失败,请检测您的网络或稍后再试");
    case ErrorKind::ServerError:
        break;
    }
    // Reached by ServerError and by any value the switch does not list.
    return QStringLiteral("服务器出错,请稍后再试");
}

QString errorText(const Error &error)
{
    return error.message.isEmpty() ? errorText(error.kind) : error.message;
}

QString errorKindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::BadInput:
        return QStringLiteral("bad-input");
    case ErrorKind::DataMissing:
        return QStringLiteral("data-missing");
    case ErrorKind::FileUnwritable:
        return QStringLiteral("file-unwritable");
    case ErrorKind::FileDamaged:
        return QStringLiteral("file-damaged");
    case ErrorKind::FileBusy:
        return QStringLiteral("file-busy");
    case ErrorKind::ServerUnreachable:
        return QStringLiteral("server-unreachable");
    case ErrorKind::ServerError:
        break;
    }
    return QStringLiteral("server-error");
}

namespace {

// The reason a write into `folder` fails, from the folder itself: a failed write's own error number is often lost
// on the way up (a rename, a close, a library's own wrapper).
int folderProblem(const QString &folder, qint64 neededBytes)
{
    const QByteArray name = QFile::encodeName(folder);
    struct statvfs fs
    {
    };
    if (::statvfs(name.constData(), &fs) == 0) {
        if (fs.f_flag & ST_RDONLY)
            return EROFS;
        // A write needs its bytes plus a few blocks for the new file and the folder.
        const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize ? fs.f_frsize : fs.f_bsize);
        // Example: with 4096-byte blocks and 10,000 bytes needed, at least 26,384 free bytes are
        // required; f_favail of 0 means no inode is left for a new file.
        if (free < neededBytes + 4 * qint64(fs.f_bsize) || fs.f_favail == 0)
            return ENOSPC;
    }
    // Checked after statvfs, so a read-only or full file system is reported before a permission
    // problem.
    if (::access(name.constData(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        return errno;
    return 0;
}

} // namespace

Error fileWriteError(const QString &path, int systemError, qint64 neededBytes)
{
    const QFileInfo info(path);
    QString folder = info.absolutePath();
    // The nearest folder that exists: the one a missing folder would be made in.
    while (!QFileInfo(folder).isDir() && folder != QLatin1String("/"))
        folder = QFileInfo(folder).absolutePath();
    // 0 and EIO carry no usable reason, so the folder is asked; any other error number passed in
    // is kept.
    if (systemError == 0 || systemError == EIO)
        systemError = folderProblem(folder, neededBytes);
    // An existing file that is not writable gets EACCES when the folder showed no problem.
    if (systemError == 0 && info.exists() && !info.isWritable())
        systemError = EACCES;
    const QString shown = QDir::toNativeSeparators(path);
    // The cause starts as the bare path; the strerror text is appended below, so the log shows
    // both.
    Error error{ErrorKind::FileUnwritable, path, systemError, {}};
    if (systemError != 0)
        error.cause += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(systemError));
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        error.message = QStringLiteral("磁盘已满,无法保存 %1。请腾出磁盘空间后再试;原有内容没有改动。").arg(shown);
        break;
    case EROFS:
        error.message = QStringLiteral("磁盘是只读的,无法保存 %1;原有内容没有改动。").arg(shown);
        break;
    case EACCES:
    case EPERM:
        error.message =
            QStringLiteral("文件或文件夹是只读的(没有写入权限),无法保存 %1。请检查权限后再试;原有内容没有改动。")
                .arg(shown);
        break;
    default:
        error.message = QStringLiteral("无法保存 %1,请检查磁盘空间和写入权限;原有内容没有改动。").arg(shown);
        break;
    }
    return error;
}

QString errorLogText(const Error &error)
{
    QString text = errorKindName(error.kind) + QStringLiteral(": ") + error.cause;
    // Skips the reason when the cause already contains it, as causes built by fileWriteError do,
    // so it is not printed twice.
    if (error.systemError != 0 && !error.cause.contains(QString::fromLocal8Bit(std::strerror(error.systemError))))
        text += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error.systemError)) + u')';
    return text;
}

} // namespace lumio
