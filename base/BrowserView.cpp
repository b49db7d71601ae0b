#include "base/BrowserView.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace lumio {

// Reports followed links and keeps pages that ask for a new window in this one.
class BrowserView::Page final : public QWebEnginePage
{
public:
    explicit Page(BrowserView *owner)
        : QWebEnginePage(owner)
        , m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeLinkClicked)
            return m_owner->acceptLink(url);
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

    QWebEnginePage *createWindow(WebWindowType) override { return this; }

private:
    BrowserView *m_owner;
};

BrowserView::BrowserView(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

BrowserView::~BrowserView() = default;

QUrl BrowserView::addressUrl(const QString &address)
{
    if (QFileInfo(address).isAbsolute())
        return QUrl::fromLocalFile(address);
    return QUrl::fromUserInput(address);
}

QWebEngineView *BrowserView::engine()
{
    if (m_view)
        return m_view;
    m_view = new QWebEngineView(this);
    m_view->setPage(new Page(this));
    m_layout->addWidget(m_view);
    connect(m_view, &QWebEngineView::loadFinished, this, &BrowserView::loadFinished);
    connect(m_view, &QWebEngineView::urlChanged, this, &BrowserView::urlChanged);
    connect(m_view, &QWebEngineView::titleChanged, this, &BrowserView::titleChanged);
    connect(m_view->page(), &QWebEnginePage::linkHovered, this, &BrowserView::linkHovered);
    connect(m_view, &QWebEngineView::printRequested, this, &BrowserView::print);
    connect(m_view->page(), &QWebEnginePage::pdfPrintingFinished, this, &BrowserView::pdfFinished);
    connect(m_view, &QWebEngineView::printFinished, this, [this](bool ok) {
        m_printing = false;
        emit printFinished(ok);
    });
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu *menu = createContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_view->mapToGlobal(at));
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
    QMenu *menu = engine()->lastContextMenuRequest() ? m_view->createStandardContextMenu() : new QMenu(this);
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
    engine()->setUrl(url);
}

void BrowserView::setHtml(const QString &html, const QUrl &baseUrl)
{
    engine()->setHtml(html, baseUrl);
}

void BrowserView::back()
{
    if (m_view)
        m_view->back();
}

void BrowserView::forward()
{
    if (m_view)
        m_view->forward();
}

void BrowserView::reload()
{
    if (m_view)
        m_view->reload();
}

QUrl BrowserView::url() const
{
    return m_view ? m_view->url() : QUrl();
}

bool BrowserView::canGoBack() const
{
    return m_view && m_view->history()->canGoBack();
}

bool BrowserView::canGoForward() const
{
    return m_view && m_view->history()->canGoForward();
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
    if (waitForIt)
        done = connect(this, &BrowserView::printFinished, &loop, &QEventLoop::quit);
    engine()->print(printer);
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
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        m_printing = true;
        const QString path = printer->outputFileName();
        connect(
            this, &BrowserView::pdfFinished, this,
            [this](const QString &, bool ok) {
                m_printing = false;
                emit printFinished(ok);
            },
            Qt::SingleShotConnection);
        engine()->page()->printToPdf(path, printer->pageLayout());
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
    engine()->page()->printToPdf(filePath, layout);
}

} // namespace lumio
