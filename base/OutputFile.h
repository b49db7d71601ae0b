#pragma once

#include <QByteArray>
#include <QString>

namespace lumio {

/// Writes `bytes` to a file the user named for output. A regular file (or a new one) is replaced whole and atomically;
/// a device or a pipe (/dev/stdout, a FIFO) is written in place, never replaced by a file of its name. False, with
/// the reason in `error`, when any byte or the final rename did not make it (a full disk, /dev/full): a cut file is
/// never left for a whole one.
bool writeOutputFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

/// Writes every byte to an open descriptor, again after an interrupted write: 0, or the failure's errno (ENOSPC for a
/// write that wrote nothing, as a full device may answer). The descriptor stays open.
int writeEveryByte(int fd, const QByteArray &bytes);

} // namespace lumio
