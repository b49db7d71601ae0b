#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPrinter;
class QVBoxLayout;
class QWebEngineView;

namespace lumio {

/// The one embedded browser of the program: a thin wrapper over QWebEngineView that creates the engine view only
/// when it is first needed, so windows holding browsers open fast.
class BrowserView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrowserView)

public:
    explicit BrowserView(QWidget *parent = nullptr);
    ~BrowserView() override;

    /// An address as the program gives it: an absolute local file path or a URL.
    static QUrl addressUrl(const QString &address);

    void navigate(const QString &address);
    void navigate(const QUrl &url);
    void setHtml(const QString &html, const QUrl &baseUrl = {});
    void back();
    void forward();
    void reload();
    /// The print dialog, then the shown page on the chosen printer.
    void print();
    /// The shown page on `printer` (kept alive until `printFinished`); a PDF file printer gets the engine's PDF,
    /// with its text as text.
    void printWith(QPrinter *printer);
    /// A print preview of the shown page.
    void printPreview();
    /// Writes the shown page as a PDF file; `pdfFinished` reports the outcome.
    void printToPdf(const QString &filePath);
    /// Scripts, and local pages reaching files and servers (all on by default).
    void setScriptsAndLocalAccess(bool allowed);
    /// Whether media wait for a click on the page before they play (on by default).
    void setPlaybackNeedsGesture(bool needed);
    /// Landscape pages for print, preview and PDF (portrait by default).
    void setLandscape(bool landscape) { m_landscape = landscape; }
    bool landscape() const { return m_landscape; }

    QUrl url() const;
    bool canGoBack() const;
    bool canGoForward() const;
    /// Whether the engine view exists yet (it is created on first use).
    bool hasEngine() const { return m_view != nullptr; }
    /// The engine view, created on demand (the engine module loads with the first); null when the module is missing.
    QWebEngineView *engine();

    /// Adds `action` (not owned) to the page's right-click menu, after the browser's own items.
    void addContextAction(QAction *action);
    /// The right-click menu: the browser's items, "打印本页...", then the added actions (the caller owns it).
    QMenu *createContextMenu();

    /// Decides about followed links before they load: returning true keeps the current page.
    void setLinkHandler(std::function<bool(const QUrl &)> handler) { m_linkHandler = std::move(handler); }

signals:
    /// The user followed a link to `url` (emitted before the page loads).
    void linkFollowed(const QUrl &url);
    void loadFinished(bool ok);
    void urlChanged(const QUrl &url);
    void titleChanged(const QString &title);
    void linkHovered(const QString &url);
    void printFinished(bool ok);
    void pdfFinished(const QString &filePath, bool ok);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool acceptLink(const QUrl &url);
    void printOn(QPrinter *printer, bool waitForIt);

    QVBoxLayout *m_layout = nullptr;
    QWebEngineView *m_view = nullptr;
    QWidget *m_engineWidget = nullptr; // m_view as a widget
    std::unique_ptr<QPrinter> m_printer;
    std::function<bool(const QUrl &)> m_linkHandler;
    QList<QAction *> m_contextActions;
    bool m_printing = false;
    bool m_missing = false; // no engine module: the view says so
    bool m_landscape = false;
};

} // namespace lumio
