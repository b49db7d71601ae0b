#include "base/OutputFile.h"

#include "base/DataFolders.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumio {
namespace {

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Straight into a device or a pipe: each write checked, and the close, which may report what a write did not.
bool writeInPlace(const QByteArray &name, const QByteArray &bytes, QString *error)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = reasonOf(errno);
        return false;
    }
    if (const int failed = writeEveryByte(fd, bytes); failed != 0) {
        *error = reasonOf(failed);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        *error = reasonOf(errno);
        return false;
    }
    return true;
}

} // namespace

int writeEveryByte(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

bool writeOutputFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QString ignored;
    QString &reason = error ? *error : ignored;
    reason.clear();
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return writeInPlace(name, bytes, &reason);
    if (!mayWriteUserFile(path)) {
        reason = reasonOf(EACCES);
        return false;
    }
    QSaveFile file(path);
    // Unbuffered, so that a full disk fails the write itself; a short write counts as a failed one (the disk
    // filled up part way), even when no error is reported for it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = file.errorString();
        return false;
    }
    errno = 0;
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        reason = file.error() != QFileDevice::NoError ? file.errorString() : reasonOf(errno ? errno : ENOSPC);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace lumio
