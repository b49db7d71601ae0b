#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace lumio {

class SettingsStore;

/// What the readers need from the main window.
struct ReaderHooks
{
    QWidget *owner = nullptr;
    SettingsStore *settings = nullptr;
    /// Registers a menu command by its caption.
    std::function<void(const QString &caption, std::function<void()> run)> setCommand;
    /// The naming-time birth date when its kind is "生日", else nullopt.
    std::function<std::optional<QDate>()> birthday;
    /// Opens a content path in the page viewer with a title.
    std::function<void(const QString &title, const QString &path)> openPage;
};

/// The commands of "[&H]育儿知识", "[&S]听儿歌", "[&M]民俗知识" and "[&Z]占卜算命" (and "取名知识" of the quick menu).
void installReaderCommands(const ReaderHooks &hooks);

} // namespace lumio
