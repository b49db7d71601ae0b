#pragma once

#include <QString>

namespace lumio {

/// The remote configuration read at start from the content server's "/ver/ver.txt" (section "Lumio").
/// Every value keeps its default (empty or 0) when the answer or the key is missing.
struct RemoteConfig
{
    bool received = false;     // the server answered with a non-empty text
    QString kang;              // "kang": Kangxi stroke corrections
    int scoreExtraInfo = 0;    // "评分附加信息": non-zero enables the birth-year section of the report
    int babyEntertainment = 0; // "宝宝娱乐": 1 shows the song menu
    int networkTrouble = 0;    // "网络异常a": 1 hides the three analysis buttons
    QString showHelpLinks;     // "显示帮助链接": written unchanged into the settings
    QString latestVersion;     // "最新版本": version offered by the update check
    QString downloadAddress;   // "下载地址": where that version can be fetched
    QString notice;            // "公告": announcement text
};

/// Whole number of a configuration text: its leading integer, 0 when there is none.
int remoteConfigNumber(const QString &text);
/// Reads the keys of an INI file holding the configuration.
RemoteConfig readRemoteConfigFile(const QString &path);
/// Requests "/ver/ver.txt" from `contentServer`, keeps the answer as "update.ini" in a private temporary
/// folder while its keys are read, and deletes it. Blocking: call it off the UI thread.
RemoteConfig fetchRemoteConfig(const QString &contentServer);
/// The same from the current content server.
RemoteConfig fetchRemoteConfig();

} // namespace lumio
