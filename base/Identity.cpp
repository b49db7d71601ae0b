/*
 * Turns the LUMIO_VERSION macro, which must expand to a string literal, into the version text.
 */
#include "base/Identity.h"

namespace lumio {

QString versionText()
{
    return QStringLiteral(LUMIO_VERSION);
}

} // namespace lumio
