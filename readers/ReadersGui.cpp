/*
 * Sends menu commands to the readers. Article items and the daily reader open an
 * `ArticleReaderWindow`, song items open a `SongWindow`, and folklore titles go to the host's
 * `openPage` hook. The `has…` and `…IsEmpty` queries use the same lookups as the `open…`
 * functions, so they agree on which items exist.
 */
#include "readers/ReadersGui.h"

#include "online/EmbeddedContentServer.h"
#include "readers/ArticleReaderWindow.h"
#include "readers/FolkloreArticles.h"
#include "readers/ReaderLists.h"
#include "readers/SongLists.h"
#include "readers/SongWindow.h"

namespace lumio::readers {

bool openArticleList(const ReaderHooks &hooks, const QString &menuItem)
{
    const QString name = readerListForMenuItem(menuItem);
    // The window needs a settings store, so without one nothing opens.
    if (name.isEmpty() || !hooks.settings)
        return false;
    ArticleReaderWindow::openList(name, *hooks.settings, hooks.owner);
    return true;
}

void openDailyReader(const ReaderHooks &hooks)
{
    if (hooks.settings)
        ArticleReaderWindow::openDaily(*hooks.settings, hooks.birthday ? hooks.birthday() : std::nullopt, hooks.owner);
}

bool openSongList(const QString &menuItem)
{
    if (!hasSongList(menuItem))
        return false;
    SongWindow::open(menuItem);
    return true;
}

bool openFolklorePage(const ReaderHooks &hooks, const QString &title)
{
    const std::optional<FolkloreArticle> article = folkloreArticle(title);
    if (!article || !hooks.openPage)
        return false;
    hooks.openPage(article->title, article->path);
    return true;
}

bool hasArticleList(const QString &menuItem)
{
    return !readerListForMenuItem(menuItem).isEmpty();
}

bool hasSongList(const QString &menuItem)
{
    for (const SongList &list : songLists()) {
        if (list.menuItem == menuItem)
            return true;
    }
    return false;
}

bool hasFolklorePage(const QString &title)
{
    return folkloreArticle(title).has_value();
}

bool articleListIsEmpty(const QString &menuItem)
{
    // An unknown item maps to an empty name and so to no rows, which counts as empty.
    return readerRows(readerListForMenuItem(menuItem)).isEmpty();
}

bool songListIsEmpty(const QString &menuItem)
{
    return songList(menuItem).files.isEmpty();
}

bool folklorePageIsEmpty(const QString &title)
{
    const std::optional<FolkloreArticle> article = folkloreArticle(title);
    // An unknown title counts as empty; pages are checked in the bundled content directory.
    return !article || isPlaceholderPage(bundledContentDirectory(), *article);
}

} // namespace lumio::readers
