#include "base/OutputFile.h"

#include "base/GbkText.h"
#include "base/Result.h"

#include <QFile>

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
    // A regular file: replaced whole, each byte and the rename checked, like the program's own files.
    if (const Result<void> written = writeFileAtomically(path, bytes); !written) {
        reason = errorText(written.error());
        return false;
    }
    return true;
}

} // namespace lumio
