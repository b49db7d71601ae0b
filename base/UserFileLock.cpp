#include "base/UserFileLock.h"

namespace lumio {

UserFileLock::UserFileLock(const QString &path)
    : m_lock(path + QStringLiteral(".lock"))
{
    m_lock.setStaleLockTime(10000);
    // A writer that releases and locks again at once can keep a waiting one out for a while (the wait polls), so the
    // wait is long enough for a busy, slow machine; a normal write holds the lock for milliseconds.
    m_locked = m_lock.tryLock(0) || (m_lock.error() == QLockFile::LockFailedError && m_lock.tryLock(30000));
}

} // namespace lumio
