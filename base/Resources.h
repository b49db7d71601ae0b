#pragma once

#include <QString>

namespace lumio {

/// A data file carried by the program (":/data/..."), as UTF-8 text; empty when it is missing.
QString resourceText(const QString &path);

} // namespace lumio
