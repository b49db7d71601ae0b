#include "app/StartupTask.h"

#include "app/GenerationParameters.h"
#include "app/Identity.h"
#include "app/SettingsStore.h"

#include <QDir>
#include <QTemporaryFile>

#include <mutex>

namespace lumio {
namespace {

std::mutex g_mutex;
std::function<QByteArray()> g_source;
std::function<void(const RemoteConfiguration &)> g_consumer;

int wholeNumber(const QString &text)
{
    // Leading digits only, as the profile functions read numbers; nothing numeric gives 0.
    qsizetype end = 0;
    const QString t = text.trimmed();
    if (end < t.size() && (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+')))
        ++end;
    while (end < t.size() && t.at(end).isDigit() && t.at(end).unicode() < 0x80)
        ++end;
    return t.left(end).toInt();
}

} // namespace

RemoteConfiguration readRemoteConfiguration(const QByteArray &answer)
{
    RemoteConfiguration config;
    if (answer.isEmpty())
        return config;
    // Read through the settings reader from a private temporary copy (never a fixed, guessable name).
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/update-XXXXXX.ini"));
    if (!file.open() || file.write(answer) != answer.size() || !file.flush())
        return config;
    const SettingsStore ini(file.fileName(), programName());
    config.received = true;
    config.kangxiCorrections = ini.read(QStringLiteral("kang"));
    config.scoreReportExtra = wholeNumber(ini.read(QStringLiteral("评分附加信息")));
    config.babyEntertainment = wholeNumber(ini.read(QStringLiteral("宝宝娱乐")));
    config.networkIssueA = wholeNumber(ini.read(QStringLiteral("网络异常a")));
    config.showHelpLinks = ini.read(QStringLiteral("显示帮助链接"));
    return config;
}

void setRemoteConfigurationSource(std::function<QByteArray()> fetch)
{
    std::lock_guard lock(g_mutex);
    g_source = std::move(fetch);
}

void setRemoteConfigurationConsumer(std::function<void(const RemoteConfiguration &)> apply)
{
    std::lock_guard lock(g_mutex);
    g_consumer = std::move(apply);
}

RemoteConfiguration runStartupTask(const std::function<void()> &loaded)
{
    loadGenerationParameters();
    if (loaded)
        loaded();
    std::function<QByteArray()> source;
    std::function<void(const RemoteConfiguration &)> consumer;
    {
        std::lock_guard lock(g_mutex);
        source = g_source;
        consumer = g_consumer;
    }
    const RemoteConfiguration config = readRemoteConfiguration(source ? source() : QByteArray());
    if (consumer)
        consumer(config);
    return config;
}

} // namespace lumio
