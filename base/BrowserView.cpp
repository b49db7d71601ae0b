#include "base/BrowserView.h"

#include "base/BrowserEngine.h"
#include "base/Log.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QMenu>
#include <QOpenGLContext>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWidget>

#include <dlfcn.h>
#include <unistd.h>

// QtGui's setter of the global share context (exported, declared in its private headers): what the application object
// would do at start-up when asked for shared contexts, done here when the engine first loads.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace lumio {
namespace {

using EngineEntry = BrowserEngine *(*)();

// The engine: linked into the program (the tests), else loaded from the module beside the program or in
// <prefix>/lib/lumio; null when there is none.
BrowserEngine *browserEngine()
{
    static BrowserEngine *const engine = []() -> BrowserEngine * {
        // The engine will not run its sandbox for root and ends the whole program instead; root gets it without.
        if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
            qCInfo(lcBase) << "running as root: the browser engine starts without its sandbox";
        }
        if (auto linked = reinterpret_cast<EngineEntry>(::dlsym(RTLD_DEFAULT, "lumio_browser_engine")))
            return linked();
        // The engine shares its textures with the windows through one global context, made before the engine
        // loads rather than by the application object, so that a start pays nothing for it. Without one (no OpenGL)
        // the engine draws in software.
        if (!QOpenGLContext::globalShareContext()) {
            auto *share = new QOpenGLContext(qApp);
            if (share->create())
                qt_gl_set_global_share_context(share);
            else
                delete share;
        }
        const QString bin = QCoreApplication::applicationDirPath();
        for (const QString &dir : {bin, QString(bin + QStringLiteral("/../lib/lumio"))}) {
            QLibrary module(dir + QStringLiteral("/liblumio-browser.so"));
            if (auto entry = reinterpret_cast<EngineEntry>(module.resolve("lumio_browser_engine")))
                return entry(); // the module stays loaded: QLibrary does not unload on destruction
        }
        qCWarning(lcBase) << "no browser module beside" << bin;
        return nullptr;
    }();
    return engine;
}

} // namespace

BrowserView::BrowserView(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

BrowserView::~BrowserView()
{
    // The engine view goes first: what it reports while it goes reaches a whole BrowserView.
    delete m_engineWidget;
}

QUrl BrowserView::addressUrl(const QString &address)
{
    if (QFileInfo(address).isAbsolute())
        return QUrl::fromLocalFile(address);
    return QUrl::fromUserInput(address);
}

QWebEngineView *BrowserView::engine()
{
    if (m_view || m_missing)
        return m_view;
    BrowserEngine *e = browserEngine();
    if (!e) {
        m_missing = true;
        auto *missing = new QLabel(QStringLiteral("页面无法显示：缺少浏览组件"), this);
        missing->setAlignment(Qt::AlignCenter);
        m_layout->addWidget(missing);
        return nullptr;
    }
    BrowserEvents events;
    events.linkClicked = [this](const QUrl &url) { return acceptLink(url); };
    events.loadFinished = [this](bool ok) { emit loadFinished(ok); };
    events.urlChanged = [this](const QUrl &url) { emit urlChanged(url); };
    events.titleChanged = [this](const QString &title) { emit titleChanged(title); };
    events.linkHovered = [this](const QString &url) { emit linkHovered(url); };
    events.printRequested = [this] { print(); };
    events.printFinished = [this](bool ok) {
        m_printing = false;
        emit printFinished(ok);
    };
    events.pdfFinished = [this](const QString &path, bool ok) { emit pdfFinished(path, ok); };
    QWidget *view = m_engineWidget = e->createView(this, std::move(events));
    m_view = e->engineView(view);
    m_layout->addWidget(view);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
        QMenu *menu = createContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(view->mapToGlobal(at));
    });
    return m_view;
}

void BrowserView::addContextAction(QAction *action)
{
    m_contextActions.append(action);
}

QMenu *BrowserView::createContextMenu()
{
    // The engine's own items exist only while it answers a right click.
    QMenu *menu = engine() ? browserEngine()->createStandardContextMenu(m_view) : nullptr;
    if (!menu)
        menu = new QMenu(this);
    if (!menu->isEmpty())
        menu->addSeparator();
    // Every page the program shows can be printed from its right-click menu.
    QAction *print = menu->addAction(QStringLiteral("打印本页..."));
    print->setObjectName(QStringLiteral("打印本页"));
    connect(print, &QAction::triggered, this, &BrowserView::print);
    if (!m_contextActions.isEmpty()) {
        menu->addSeparator();
        menu->addActions(m_contextActions);
    }
    return menu;
}

void BrowserView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    engine();
}

void BrowserView::navigate(const QString &address)
{
    navigate(addressUrl(address));
}

void BrowserView::navigate(const QUrl &url)
{
    if (engine())
        browserEngine()->setUrl(m_view, url);
}

void BrowserView::setHtml(const QString &html, const QUrl &baseUrl)
{
    if (engine())
        browserEngine()->setHtml(m_view, html, baseUrl);
}

void BrowserView::back()
{
    if (m_view)
        browserEngine()->back(m_view);
}

void BrowserView::forward()
{
    if (m_view)
        browserEngine()->forward(m_view);
}

void BrowserView::reload()
{
    if (m_view)
        browserEngine()->reload(m_view);
}

QUrl BrowserView::url() const
{
    return m_view ? browserEngine()->url(m_view) : QUrl();
}

bool BrowserView::canGoBack() const
{
    return m_view && browserEngine()->canGoBack(m_view);
}

bool BrowserView::canGoForward() const
{
    return m_view && browserEngine()->canGoForward(m_view);
}

void BrowserView::setScriptsAndLocalAccess(bool allowed)
{
    if (!engine())
        return;
    for (const BrowserSetting s :
         {BrowserSetting::Javascript, BrowserSetting::LocalFilesFromLocalPages, BrowserSetting::RemoteFromLocalPages})
        browserEngine()->setSetting(m_view, s, allowed);
}

void BrowserView::setPlaybackNeedsGesture(bool needed)
{
    if (engine())
        browserEngine()->setSetting(m_view, BrowserSetting::PlaybackNeedsGesture, needed);
}

bool BrowserView::acceptLink(const QUrl &url)
{
    emit linkFollowed(url);
    return !(m_linkHandler && m_linkHandler(url));
}

void BrowserView::printOn(QPrinter *printer, bool waitForIt)
{
    m_printing = true;
    QEventLoop loop;
    QMetaObject::Connection done;
    if (!engine()) {
        m_printing = false;
        emit printFinished(false);
        return;
    }
    if (waitForIt)
        done = connect(this, &BrowserView::printFinished, &loop, &QEventLoop::quit);
    browserEngine()->print(m_view, printer);
    if (waitForIt) {
        if (m_printing)
            loop.exec();
        disconnect(done);
    }
}

void BrowserView::print()
{
    if (m_printing)
        return;
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setPageOrientation(m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printWith(m_printer.get());
}

void BrowserView::printWith(QPrinter *printer)
{
    if (m_printing)
        return;
    // "Print to file" writes the engine's own PDF: text stays text (small, selectable), where painting on a
    // printer would put one picture per page into the file.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty() && engine()) {
        m_printing = true;
        const QString path = printer->outputFileName();
        connect(
            this, &BrowserView::pdfFinished, this,
            [this](const QString &, bool ok) {
                m_printing = false;
                emit printFinished(ok);
            },
            Qt::SingleShotConnection);
        browserEngine()->printToPdf(m_view, path, printer->pageLayout());
        return;
    }
    printOn(printer, false);
}

void BrowserView::printPreview()
{
    if (m_printing)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintPreviewDialog preview(&printer, this);
    // The preview paints synchronously, so wait for the engine's asynchronous print of each request.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { printOn(p, true); });
    preview.exec();
}

void BrowserView::printToPdf(const QString &filePath)
{
    const QPageLayout layout(QPageSize(QPageSize::A4), m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    if (engine())
        browserEngine()->printToPdf(m_view, filePath, layout);
    else
        emit pdfFinished(filePath, false);
}

} // namespace lumio
