#pragma once

#include "base/Result.h"

#include <QLockFile>
#include <QString>

namespace lumio {

/// The lock that running copies of the program take around reading, changing and writing one user file: the file
/// "<file>.lock" beside it. Waits a few seconds for another holder; fails at once when the lock file cannot even
/// be made (no folder, no permission, a full disk). Released when destroyed.
class UserFileLock final
{
public:
    explicit UserFileLock(const QString &path);
    bool isLocked() const { return m_locked; }
    /// Why the lock was not taken: FileBusy while another copy holds it, else why the lock file cannot be made
    /// (a full disk, a read-only folder). Only when not locked.
    Error failure() const;

private:
    QString m_path;
    QLockFile m_lock;
    bool m_locked = false;
};

} // namespace lumio
