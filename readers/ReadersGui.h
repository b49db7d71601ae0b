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
    /// The naming-time birth date when its kind is "生日", else nullopt.
    std::function<std::optional<QDate>()> birthday;
    /// Opens a content path in the page viewer with a title.
    std::function<void(const QString &title, const QString &path)> openPage;
};

/// The commands of "[&H]育儿知识", "[&S]听儿歌", "[&M]民俗知识" and "[&Z]占卜算命", by menu item. Each `open…`
/// returns false (and opens nothing) for an item it does not know; `has…` says whether it knows one, and
/// `…IsEmpty` whether the item exists but has nothing to show yet.
namespace readers {

bool openArticleList(const ReaderHooks &hooks, const QString &menuItem);
void openDailyReader(const ReaderHooks &hooks);
bool openSongList(const QString &menuItem);
bool openFolklorePage(const ReaderHooks &hooks, const QString &title);

bool hasArticleList(const QString &menuItem);
bool hasSongList(const QString &menuItem);
bool hasFolklorePage(const QString &title);

bool articleListIsEmpty(const QString &menuItem);
bool songListIsEmpty(const QString &menuItem);
/// The page's bundled text is only the placeholder of a text not written yet.
bool folklorePageIsEmpty(const QString &title);

} // namespace readers
} // namespace lumio
