/*
 * Builds the song menu lists and serves the pages that play their files. menuItems fixes the menu
 * order, and songLists pairs each item with a content folder from folderOf, then fills in the
 * item's files from the bundled songs.txt. songPlayPath turns a button caption into the address of
 * play.asp or wmaplay.asp. addSongEndpoints registers those two pages once per distinct folder,
 * and each page is answered by playPage. playPage checks the requested name against the folder on
 * disk before it returns a page that loops the audio.
 */
#include "readers/SongLists.h"

#include "base/GbkText.h"
#include "base/Identity.h"
#include "base/Resources.h"
#include "online/ContentHandler.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace lumio {
namespace {

// The first classic item alone maps to /music. Every other item starting with 经典儿歌 or 英文儿歌 shares
// /music2. Anything else, including a name that is not in the menu, gets its own /music3/
// subfolder named after it. The exact match must run before the prefix test, or 经典儿歌一 would land
// in /music2.
QString folderOf(const QString &menuItem)
{
    if (menuItem == QStringLiteral("经典儿歌一"))
        return QStringLiteral("/music");
    if (menuItem.startsWith(QStringLiteral("经典儿歌")) || menuItem.startsWith(QStringLiteral("英文儿歌")))
        return QStringLiteral("/music2");
    return QStringLiteral("/music3/") + menuItem;
}

const QStringList &menuItems()
{
    // Built once on first use. Its order is the menu order, and songLists relies on each list's
    // position matching the item's index here.
    static const QStringList items = {
        QStringLiteral("经典儿歌一"), QStringLiteral("经典儿歌二"), QStringLiteral("经典儿歌三"),
        QStringLiteral("经典儿歌四"), QStringLiteral("经典儿歌五"), QStringLiteral("英文儿歌一"),
        QStringLiteral("英文儿歌二"), QStringLiteral("摇篮曲"),     QStringLiteral("自然之声"),
        QStringLiteral("睡前故事"),   QStringLiteral("童话寓言"),   QStringLiteral("儿童故事")};
    return items;
}

// The body is encoded as GBK but labelled gb2312. The title is escaped, while the body is inserted
// as given, so callers must pass ready-made markup.
ContentResponse page(int status, const QString &title, const QString &body)
{
    ContentResponse r;
    r.status = status;
    r.contentType = "text/html; charset=gb2312";
    r.body = toGbk(QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                  "charset=gb2312\"><title>%1</title></head><body style=\"margin:4px;"
                                  "font-size:12px\">%2</body></html>")
                       .arg(title.toHtmlEscaped(), body));
    return r;
}

// Only a plain file name of the folder with the page's extension is played.
ContentResponse playPage(const ContentHandler &handler, const QString &folder, const QString &extension,
                         const ContentRequest &request)
{
    // A missing u parameter becomes an empty name, which the plain test below rejects.
    const QString u = request.queryValue(QStringLiteral("u")).value_or(QString());
    // Rejects an empty name, any name starting with a dot (so also ".."), any path separator or
    // NUL, and a name with the other page's extension. The extension test ignores case, so "a.MP3"
    // passes on the mp3 page.
    const bool plain = !u.isEmpty() && !u.startsWith(QLatin1Char('.')) && !u.contains(QLatin1Char('/')) &&
                       !u.contains(QLatin1Char('\\')) && !u.contains(QChar(0)) &&
                       u.endsWith(extension, Qt::CaseInsensitive);
    const QString dir = handler.root() + QLatin1Char('/') + buildTag() + folder;
    const QFileInfo file(dir + QLatin1Char('/') + u);
    // The canonical comparison also requires the file to resolve directly inside the folder, so a
    // link that points elsewhere is refused. isFile has already refused a missing file.
    if (!plain || !file.isFile() || file.canonicalPath() != QFileInfo(dir).canonicalFilePath())
        return page(404, QStringLiteral("未找到歌曲"), QStringLiteral("未找到这首歌曲。"));
    const QString caption = songCaption(u);
    // Only the file name goes into src, percent-encoded, so the browser resolves it relative to
    // the page's own folder.
    const QString src = QString::fromLatin1(QUrl::toPercentEncoding(file.fileName()));
    return page(200, caption,
                QStringLiteral("<audio src=\"%1\" autoplay loop controls style=\"width:100%\"></audio>").arg(src));
}

} // namespace

QList<SongList> songLists()
{
    // Every list starts empty in menu order, so lists[at] is the list of menuItems()[at].
    QList<SongList> lists;
    for (const QString &item : menuItems())
        lists.append({item, folderOf(item), {}});
    const QString text = resourceText(QStringLiteral(":/data/readers/songs.txt"));
    // Each trimmed line "item|file" appends file to that item's list, and the split is at the
    // first '|'. For example, "摇篮曲|a.mp3" appends "a.mp3" to list 7. Lines without '|' or with an
    // item that is not in the menu are skipped.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        if (bar < 0)
            continue;
        const qsizetype at = menuItems().indexOf(line.left(bar));
        if (at >= 0)
            lists[at].files << line.mid(bar + 1);
    }
    return lists;
}

SongList songList(const QString &menuItem)
{
    // Rebuilds every list and rereads songs.txt on each call. An unknown item gets its derived
    // folder and no files.
    for (const SongList &l : songLists()) {
        if (l.menuItem == menuItem)
            return l;
    }
    return {menuItem, folderOf(menuItem), {}};
}

QString songCaption(const QString &file)
{
    // Removes one trailing ".mp3" or ".wma" in any case. For example, "a.MP3" gives "a" and
    // "a.mp3.wma" gives "a.mp3", while other extensions stay.
    static const QRegularExpression extension(QStringLiteral("\\.(mp3|wma)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString caption = file;
    return caption.remove(extension);
}

QString songPlayPath(const SongList &list, const QString &caption)
{
    // Looks for caption + ".mp3" in the list, ignoring case. When it is not there, ".wma" is used
    // without checking the list.
    const QString mp3 = caption + QStringLiteral(".mp3");
    const bool hasMp3 = list.files.contains(mp3, Qt::CaseInsensitive);
    const QString file = hasMp3 ? mp3 : caption + QStringLiteral(".wma");
    // For a list holding "x.mp3" in /music3/摇篮曲 this gives "/" + build tag +
    // "/music3/摇篮曲/play.asp?u=" followed by the GBK bytes of "x.mp3", percent-encoded. The encoded
    // text is ASCII, so fromLatin1 keeps it unchanged.
    return QLatin1Char('/') + buildTag() + list.folder +
           (hasMp3 ? QStringLiteral("/play.asp?u=") : QStringLiteral("/wmaplay.asp?u=")) +
           QString::fromLatin1(toGbk(file).toPercentEncoding());
}

void addSongEndpoints(ContentHandler &handler)
{
    for (const QString &item : menuItems()) {
        const QString folder = folderOf(item);
        const QString base = QLatin1Char('/') + buildTag() + folder;
        // Several menu items share a folder: one pair of pages per folder.
        bool seen = false;
        // Only the first item of each folder registers pages. That way /music2, which six items
        // share, gets one pair and not six.
        for (const QString &other : menuItems()) {
            if (other == item)
                break;
            seen = seen || folderOf(other) == folder;
        }
        if (seen)
            continue;
        // The handlers keep a pointer to the handler, so the handler must outlive its endpoints.
        // The folder is captured by value.
        const ContentHandler *h = &handler;
        handler.addEndpoint("GET", base + QStringLiteral("/play.asp"), [h, folder](const ContentRequest &r) {
            return playPage(*h, folder, QStringLiteral(".mp3"), r);
        });
        handler.addEndpoint("GET", base + QStringLiteral("/wmaplay.asp"), [h, folder](const ContentRequest &r) {
            return playPage(*h, folder, QStringLiteral(".wma"), r);
        });
    }
}

} // namespace lumio
