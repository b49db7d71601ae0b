/*
 * Builds a browser window around one starting address. A BrowserView fills the centre, a fixed
 * toolbar offers home, back, forward, print and close, and a status label shows the hovered link.
 * open() creates the window with delete-on-close and shows it maximised, so closing it deletes it.
 */
#include "base/PageViewer.h"

#include "base/BrowserView.h"
#include "base/Identity.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

namespace lumio {

PageViewer *PageViewer::open(QWidget *owner, const QString &title, const QString &address)
{
    auto *viewer = new PageViewer(owner, title, address);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->showMaximized();
    return viewer;
}

PageViewer::PageViewer(QWidget *owner, const QString &title, const QString &address)
    : QMainWindow(owner, Qt::Window)
    , m_address(address)
    , m_browser(new BrowserView(this))
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("PageViewer"));
    setWindowTitle(title.isEmpty() ? designCaption() : title);
    setMinimumSize(480, 360);
    resize(900, 680);
    m_browser->setObjectName(QStringLiteral("超文本浏览框1"));
    setCentralWidget(m_browser);

    auto *bar = addToolBar(QStringLiteral("工具条1"));
    bar->setObjectName(QStringLiteral("工具条1"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each action is named after its caption and connected with this window as the context, so its
    // lambda stops being called once the viewer is destroyed.
    const auto add = [this, bar](const QString &caption, auto slot) {
        QAction *action = bar->addAction(caption);
        action->setObjectName(caption);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Home goes back to the address the viewer was opened on, not to the page currently showing.
    add(QStringLiteral("返回首页"), [this] { m_browser->navigate(m_address); });
    add(QStringLiteral("后退"), [this] { m_browser->back(); });
    add(QStringLiteral("前进"), [this] { m_browser->forward(); });
    add(QStringLiteral("打印本页"), [this] { m_browser->print(); });
    add(QStringLiteral("关闭"), [this] { close(); });

    // Opened under the program's name only, the window takes the page's own title, which says what it is.
    if (title == programName()) {
        connect(m_browser, &BrowserView::titleChanged, this, [this](const QString &pageTitle) {
            // Empty page titles, and titles containing "://" that look like an address, are
            // ignored, so the previous caption stays.
            if (!pageTitle.isEmpty() && !pageTitle.contains(QStringLiteral("://")))
                setWindowTitle(pageTitle);
        });
    }
    statusBar()->addWidget(m_status, 1);
    connect(m_browser, &BrowserView::linkHovered, m_status, &QLabel::setText);
    // Navigation starts last, after the title and hover connections exist, so the first page's
    // signals are caught.
    m_browser->navigate(m_address);
}

PageViewer::~PageViewer() = default;

} // namespace lumio
