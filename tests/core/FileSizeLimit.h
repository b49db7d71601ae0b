#pragma once

// A full disk without a small file system: while a limit on the size of files is in force, a write past it fails
// part way (the process ignores the signal it would get), as on a disk that fills up during the write.

#include <csignal>
#include <sys/resource.h>

namespace lumio::testing {

/// Limits the files this process writes to `bytes` until destroyed.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isSet() const { return m_set; }

    /// For a child process (QProcess::setChildProcessModifier): the same limit, kept for its life.
    static void applyInChild(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited{};
        ::getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }

private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};

} // namespace lumio::testing
