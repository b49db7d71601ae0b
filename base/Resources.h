#pragma once

#include <QByteArray>
#include <QString>

namespace lumio {

/// A data file carried by the program (":/data/..."), as UTF-8 text; empty when it is missing.
QString resourceText(const QString &path);

/// The bytes of a carried data file; empty when it is missing. A file stored uncompressed is not copied: the array
/// points into the program's own memory, which lives as long as the process.
QByteArray resourceData(const QString &path);

/// A data file the program ships beside itself rather than inside it, found through the installed layout
/// (`<prefix>/bin/../share/lumio/<relative>`; a build tree mirrors that layout); empty when it is not there.
QString installedDataPath(const QString &relative);

} // namespace lumio
