#pragma once

#include <QLockFile>
#include <QString>

namespace lumio {

/// The lock that running copies of the program take around reading, changing and writing one user file: the file
/// "<file>.lock" beside it. Waits a few seconds for another holder; fails at once when the lock file cannot even
/// be made (no folder, no permission). Released when destroyed.
class UserFileLock final
{
public:
    explicit UserFileLock(const QString &path);
    bool isLocked() const { return m_locked; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};

} // namespace lumio
