/*
 * Shows one song list as a grid of buttons and plays the chosen song in an embedded browser. Each
 * file gets a button that calls play with its 1-based number. play writes the status line and
 * points the browser at the content address that songPlayPath gives for the button's caption. open
 * builds the window from songList and shows it as a top-level window that deletes itself on close.
 */
#include "readers/SongWindow.h"

#include "base/BrowserView.h"
#include "base/ServerAddresses.h"

#include <QLabel>
#include <QPushButton>

namespace lumio {

SongWindow::SongWindow(SongList list, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_list(std::move(list))
    , m_status(new QLabel(this))
    , m_browser(new BrowserView(this))
{
    setObjectName(QStringLiteral("播放歌曲"));
    setWindowTitle(QStringLiteral("播放歌曲"));
    setFixedSize(776, 508);

    // Five buttons a row from the design button's place, 150 and 45 pixels apart.
    for (int i = 0; i < m_list.files.size(); ++i) {
        const QString caption = songCaption(m_list.files[i]);
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QStringLiteral("按钮_%1").arg(i + 1));
        button->setProperty("songNumber", i + 1);
        button->setToolTip(caption);
        // For example, song 7 (i = 6) lands in column 1, row 1, at x = 165, y = 61.
        button->setGeometry(15 + (i % 5) * 150, 16 + (i / 5) * 45, 137, 40);
        // Long (English) titles get a smaller font rather than a cut caption.
        QFont font = button->font();
        // Shrinks in half points until the caption fits in 129 pixels or the size reaches 6.5, so
        // a very long caption can still overflow.
        while (QFontMetrics(font).horizontalAdvance(caption) > 129 && font.pointSizeF() > 6.5)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        button->setFont(font);
        connect(button, &QPushButton::clicked, this, [this, i] { play(i + 1); });
        m_buttons << button;
    }
    m_status->setObjectName(QStringLiteral("状态条1"));
    m_status->setGeometry(15, 388, 736, 20);
    // An empty list shows no buttons, and this note is the window's only content.
    if (m_buttons.isEmpty())
        m_status->setText(QStringLiteral("这一栏暂时没有歌曲。"));
    m_browser->setObjectName(QStringLiteral("超文本浏览框1"));
    m_browser->setGeometry(15, 416, 736, 62);
}

SongWindow::~SongWindow() = default;

SongWindow *SongWindow::open(const QString &menuItem)
{
    auto *w = new SongWindow(songList(menuItem));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

QString SongWindow::statusText() const
{
    return m_status->text();
}

void SongWindow::play(int number)
{
    // Numbers outside 1..button count are ignored, so a direct call cannot index past the buttons.
    if (number < 1 || number > m_buttons.size())
        return;
    // The caption is the file name without its extension, which lets songPlayPath rebuild the file
    // name from it.
    const QString caption = m_buttons[number - 1]->text();
    m_status->setText(QStringLiteral("正在播放:") + caption + QStringLiteral(",编号:") + QString::number(number) +
                      QStringLiteral(",来源:Lumio歌曲库(随软件安装,无需上网),播放方式:单曲循环"));
    // The click on the button is the user's gesture: the page may start the song by itself.
    m_browser->setPlaybackNeedsGesture(false);
    m_browser->navigate(contentAddress(songPlayPath(m_list, caption)));
}

} // namespace lumio
