#pragma once

#include <QString>
#include <QStringList>

namespace lumio {

class ContentHandler;

/// The songs of one item of "[&S]听儿歌": their file names and the content folder that holds them.
struct SongList
{
    QString menuItem;
    QString folder; // "/music", "/music2", "/music3/摇篮曲", below the build tag
    QStringList files;
};

/// Every song menu item in menu order, with the songs the bundled content carries (a list may be empty).
QList<SongList> songLists();
SongList songList(const QString &menuItem);

/// A file name without ".mp3" or ".wma" (any case): the song's button caption.
QString songCaption(const QString &file);
/// The content path of the page that plays the song `caption` of `list`: play.asp for an ".mp3" in the list,
/// else wmaplay.asp for the ".wma"; `u` is the file name, percent-encoded GBK.
QString songPlayPath(const SongList &list, const QString &caption);

/// The play pages of every song folder: "play.asp?u=NAME.mp3" and "wmaplay.asp?u=NAME.wma" answer a page that
/// plays that file of the folder in a loop; a name that is not a plain file of the folder answers 404.
void addSongEndpoints(ContentHandler &handler);

} // namespace lumio
