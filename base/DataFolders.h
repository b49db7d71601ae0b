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

} // namespace lumio
