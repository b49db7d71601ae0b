#pragma once

#include <QString>

namespace lumio {

/// The folders chosen at start; paths end with "/".
struct DataFolders
{
    QString dataRoot;
    QString dataDirectory;
    QString settingsFile;
    bool noticeWritten = false;
};

/// The notice text written into the data root, as stored bytes (GBK, CR LF).
QByteArray noticeFileBytes();
/// Chooses DataRoot (writing its notice file) and falls back when the preferred folder is not writable.
QString chooseDataRoot(bool *noticeWritten = nullptr);
/// DataRoot + "Lumio/", created when missing.
QString dataDirectory();
/// Chooses every folder and the settings file as at start; creates the data directory.
DataFolders chooseDataFolders();
/// False for a path inside the fallback folder when that folder is not private to this user (another owner, rights
/// for others, a link) or when the path goes through a link there: such files are never written. Paths elsewhere,
/// the user's own data folder and its links included, are always allowed.
bool mayWriteUserFile(const QString &path);

} // namespace lumio
