#pragma once

#include "readers/SongLists.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace lumio {

class BrowserView;

/// "播放歌曲": one button per song of a list; a click plays the song in the small browser at the bottom.
class SongWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SongWindow)

public:
    explicit SongWindow(SongList list, QWidget *parent = nullptr);
    ~SongWindow() override;

    /// Opens the window of a song menu item without an owner; it is deleted when closed.
    static SongWindow *open(const QString &menuItem);

    const QList<QPushButton *> &buttons() const { return m_buttons; }
    BrowserView *browser() const { return m_browser; }
    QString statusText() const;
    /// Plays song `number` (1-based), as its button does.
    void play(int number);

private:
    SongList m_list;
    QList<QPushButton *> m_buttons;
    QLabel *m_status = nullptr;
    BrowserView *m_browser = nullptr;
};

} // namespace lumio
