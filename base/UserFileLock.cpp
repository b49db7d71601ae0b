#include "base/UserFileLock.h"

namespace lumio {

UserFileLock::UserFileLock(const QString &path)
    : m_lock(path + QStringLiteral(".lock"))
{
    m_lock.setStaleLockTime(10000);
    m_locked = m_lock.tryLock(0) || (m_lock.error() == QLockFile::LockFailedError && m_lock.tryLock(5000));
}

} // namespace lumio
