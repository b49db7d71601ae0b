#pragma once

#include <QString>

namespace lumio {

/// The program's fixed identity texts.
inline QString programName()
{
    return QStringLiteral("Lumio");
}
/// The version of project(VERSION) in CMakeLists.txt.
QString versionText();
inline QString buildTag()
{
    return QStringLiteral("P20111229");
}
/// Main window title once the parameters are loaded.
inline QString fullTitle()
{
    return programName() + QStringLiteral(" v") + versionText();
}

} // namespace lumio
