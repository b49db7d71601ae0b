#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace lumio {

/// One-section INI file (GB18030) read and written one key at a time, with no copy kept in memory.
class SettingsStore final
{
public:
    explicit SettingsStore(QString path, QString section = QStringLiteral("Lumio"));

    static constexpr qsizetype readLimitBytes = 10239;

    const QString &path() const { return m_path; }
    /// The stored value, cut at 10,239 bytes, or `fallback` when file, section or key is missing.
    QString read(const QString &key, const QString &fallback = {}) const;
    /// Replaces (or adds) the key; the file is rewritten atomically and left untouched on failure.
    bool write(const QString &key, const QString &value) const;
    /// Several keys in one rewrite: only keys whose stored value differs are changed, and a file that would not
    /// change is not written at all. True when the file holds every value afterwards.
    bool writeAll(const QList<std::pair<QString, QString>> &entries) const;
    /// How often this process has rewritten a settings file (each rewrite is a sync to disk).
    static int fileWrites();

    /// "真" is checked; any other stored text is unchecked; an absent key gives `fallback`.
    bool readState(const QString &key, bool fallback) const;
    bool writeState(const QString &key, bool checked) const;
    /// A list index; empty or non-numeric text gives 0, an absent key `fallback`.
    int readIndex(const QString &key, int fallback) const;
    bool writeIndex(const QString &key, int index) const;

private:
    QString m_path;
    QString m_section;
};

} // namespace lumio
