#pragma once

#include <QString>

namespace lumio {

class SettingsStore;

/// Base addresses of the four kinds of web server, without a trailing "/" (for example "http://127.0.0.1:8080").
struct ServerAddresses
{
    QString contentServer;
    QString dataServer;
    QString predictionServer;
    QString analysisServer;

    bool isComplete() const;
    bool operator==(const ServerAddresses &) const = default;
};

/// Settings keys of the four addresses (section "Lumio" of the settings file).
inline QString contentServerKey()
{
    return QStringLiteral("ContentServer");
}
inline QString dataServerKey()
{
    return QStringLiteral("DataServer");
}
inline QString predictionServerKey()
{
    return QStringLiteral("PredictionServer");
}
inline QString analysisServerKey()
{
    return QStringLiteral("AnalysisServer");
}

/// A base address as used for requests: trimmed, without trailing "/".
QString normalizedServerAddress(const QString &address);
/// The addresses stored in the settings; unset keys stay empty.
ServerAddresses readServerAddresses(const SettingsStore &settings);
/// `configured` with every empty address replaced by `fallback`.
ServerAddresses withFallbackAddress(const ServerAddresses &configured, const QString &fallback);

/// The process-wide addresses every request uses; empty until set at start.
ServerAddresses currentServerAddresses();
void setCurrentServerAddresses(const ServerAddresses &addresses);
/// Current content server base + `path` (a path that starts with "/").
QString contentAddress(const QString &path);

} // namespace lumio
