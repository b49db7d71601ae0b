/*
 * Reads the remote configuration that the content server publishes as INI text. fetchRemoteConfig
 * downloads it, writes it into a fresh private temporary folder, and reads it back through
 * readRemoteConfigFile. The numeric keys go through remoteConfigNumber. Any failure along the way
 * returns a default RemoteConfig with received still false.
 */
#include "online/RemoteConfig.h"

#include "base/GbkText.h"
#include "base/ServerAddresses.h"
#include "base/SettingsStore.h"
#include "online/OnlineQuery.h"

#include <QDir>
#include <QTemporaryDir>

namespace lumio {

int remoteConfigNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    // One sign is allowed, then the leading digits are taken. "+12abc" gives 12, while "-" or
    // "abc" give 0. A number too large for int makes toInt fail, which also gives 0.
    if (end < t.size() && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+')))
        ++end;
    const qsizetype digitsStart = end;
    while (end < t.size() && t.at(end) >= QLatin1Char('0') && t.at(end) <= QLatin1Char('9'))
        ++end;
    if (end == digitsStart)
        return 0;
    bool ok = false;
    const int n = t.left(end).toInt(&ok);
    return ok ? n : 0;
}

RemoteConfig readRemoteConfigFile(const QString &path)
{
    const SettingsStore ini(path, QStringLiteral("Lumio"));
    RemoteConfig c;
    c.kang = ini.read(QStringLiteral("kang"));
    c.scoreExtraInfo = remoteConfigNumber(ini.read(QStringLiteral("评分附加信息")));
    c.babyEntertainment = remoteConfigNumber(ini.read(QStringLiteral("宝宝娱乐")));
    c.networkTrouble = remoteConfigNumber(ini.read(QStringLiteral("网络异常a")));
    c.showHelpLinks = ini.read(QStringLiteral("显示帮助链接"));
    c.latestVersion = ini.read(QStringLiteral("最新版本"));
    c.downloadAddress = ini.read(QStringLiteral("下载地址"));
    c.notice = ini.read(QStringLiteral("公告"));
    return c;
}

RemoteConfig fetchRemoteConfig(const QString &contentServer)
{
    // An empty server address makes no request at all.
    if (contentServer.isEmpty())
        return {};
    const QByteArray answer = OnlineQuery::getPage(contentServer + QStringLiteral("/ver/ver.txt"));
    if (answer.isEmpty())
        return {};
    // A folder of our own rather than a fixed name in the shared temporary folder, which another user or a
    // second instance could occupy or link elsewhere.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/lumio-XXXXXX"));
    // QTemporaryDir removes the folder and its contents when it goes out of scope, so every return
    // below cleans up.
    if (!dir.isValid())
        return {};
    const QString path = dir.filePath(QStringLiteral("update.ini"));
    if (!writeFileAtomically(path, answer))
        return {};
    RemoteConfig c = readRemoteConfigFile(path);
    // received is set only after the answer was non-empty and could be written and read back.
    c.received = true;
    QFile::remove(path);
    return c;
}

RemoteConfig fetchRemoteConfig()
{
    return fetchRemoteConfig(currentServerAddresses().contentServer);
}

} // namespace lumio
