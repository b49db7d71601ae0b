#pragma once

#include <QString>

namespace lumio {

/// The folders chosen at start; paths end with "/".
struct DataFolders
{
    QString dataRoot;
    QString dataDirectory;
    QString settingsFile;
    /// The user's own data folder is used (false: the fallback folder, for a home without one that cannot get one).
    bool preferredRoot = false;
};

/// The notice text written into the data root, as stored bytes (GBK, CR LF).
QByteArray noticeFileBytes();
/// Chooses DataRoot (writing its notice file where it can): the preferred folder when it exists or can be made, else
/// the fallback; `preferred` tells which.
QString chooseDataRoot(bool *preferred = nullptr);
/// DataRoot + "Lumio/", created when missing.
QString dataDirectory();
/// Chooses every folder and the settings file as at start; creates the data directory.
DataFolders chooseDataFolders();
/// False for a path inside the fallback folder when that folder is not private to this user (another owner, rights
/// for others, a link) or when the path goes through a link there: such files are never written. Paths elsewhere,
/// the user's own data folder and its links included, are always allowed.
bool mayWriteUserFile(const QString &path);

} // namespace lumio
