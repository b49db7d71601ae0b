#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace lumio {

/// The values of the remote configuration ("/ver/ver.txt", section "Lumio") that the program uses.
struct RemoteConfiguration
{
    bool received = false;     // an answer arrived; otherwise every value keeps its default
    QString kangxiCorrections; // "kang"
    int scoreReportExtra = 0;  // "评分附加信息": non-zero adds the birth-year section to the report
    int babyEntertainment = 0; // "宝宝娱乐": 1 shows the song menu
    int networkIssueA = 0;     // "网络异常a": 1 hides the scoring page's three analysis buttons
    QString showHelpLinks;     // "显示帮助链接": copied into the settings file
};

/// Reads the configuration keys from the answer bytes (GBK INI text); an empty answer gives the defaults.
RemoteConfiguration readRemoteConfiguration(const QByteArray &answer);

/// Installs the request for "/ver/ver.txt" on the content server (runs on the start-up thread; empty = no
/// answer). Without one the start-up task leaves every value at its default.
void setRemoteConfigurationSource(std::function<QByteArray()> fetch);
/// Installs what applies the core values (Kangxi corrections, report flag); runs on the start-up thread.
void setRemoteConfigurationConsumer(std::function<void(const RemoteConfiguration &)> apply);

/// The start-up task body (call it on a worker thread): loads the generation parameters, sets the loaded flag,
/// calls `loaded`, then fetches the remote configuration, hands it to the consumer and returns it.
RemoteConfiguration runStartupTask(const std::function<void()> &loaded);

} // namespace lumio
