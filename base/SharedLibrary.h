#pragma once

#include <QString>

namespace lumio {

/// A system library the program opens when a feature first needs it, not at start-up: libcurl, espeak-ng and
/// libmicrohttpd each bring in dozens of further libraries, and loading them all made every lumio-cli call pay
/// some 40 ms before it did anything. Never closed.
class SharedLibrary
{
public:
    /// Opens the library by its versioned file name ("libcurl.so.4").
    explicit SharedLibrary(const char *soname);
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    bool isLoaded() const { return m_handle != nullptr; }
    /// Why the library or the last symbol could not be had.
    QString errorString() const { return m_error; }

    /// Points `f` at the function `name`; false (and `f` null) when it is missing.
    template <typename F> bool resolve(F *&f, const char *name)
    {
        f = reinterpret_cast<F *>(symbol(name));
        return f != nullptr;
    }

private:
    void *symbol(const char *name);

    void *m_handle = nullptr;
    QString m_error;
};

} // namespace lumio
