/*
 * Wraps dlopen and dlsym and keeps the latest dlerror text in m_error; after a failed open, every
 * later lookup returns null.
 */
#include "base/SharedLibrary.h"

#include <dlfcn.h>

namespace lumio {

SharedLibrary::SharedLibrary(const char *soname)
    : m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle)
        m_error = QString::fromLocal8Bit(dlerror());
}

void *SharedLibrary::symbol(const char *name)
{
    if (!m_handle)
        return nullptr;
    void *address = dlsym(m_handle, name);
    if (!address)
        m_error = QString::fromLocal8Bit(dlerror());
    return address;
}

} // namespace lumio
