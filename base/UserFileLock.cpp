#include "base/UserFileLock.h"

#include <QDir>

namespace lumio {

UserFileLock::UserFileLock(const QString &path)
    : m_path(path)
    , m_lock(path + QStringLiteral(".lock"))
{
    m_lock.setStaleLockTime(10000);
    // A writer that releases and locks again at once can keep a waiting one out for a while (the wait polls), so the
    // wait is long enough for a busy, slow machine; a normal write holds the lock for milliseconds.
    m_locked = m_lock.tryLock(0) || (m_lock.error() == QLockFile::LockFailedError && m_lock.tryLock(30000));
}

Error UserFileLock::failure() const
{
    if (m_lock.error() == QLockFile::LockFailedError)
        return Error{ErrorKind::FileBusy, m_path + QStringLiteral(": locked by another copy"), 0,
                     QStringLiteral("文件正被本程序的另一个窗口占用,请稍后再试:") + QDir::toNativeSeparators(m_path)};
    // The lock file is small; the folder says why it could not be made.
    Error error = fileWriteError(m_path + QStringLiteral(".lock"), 0, 1);
    error.message = fileWriteError(m_path, error.systemError).message;
    return error;
}

} // namespace lumio
