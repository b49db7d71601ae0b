#pragma once

#include <QString>

#include <functional>

class QMenu;
class QPageLayout;
class QPoint;
class QPrinter;
class QUrl;
class QWebEngineView;
class QWidget;

namespace lumio {

/// What a browser view tells its owner.
struct BrowserEvents
{
    std::function<bool(const QUrl &url)> linkClicked; // false keeps the current page
    std::function<void(bool ok)> loadFinished;
    std::function<void(const QUrl &url)> urlChanged;
    std::function<void(const QString &title)> titleChanged;
    std::function<void(const QString &url)> linkHovered;
    std::function<void()> printRequested;
    std::function<void(bool ok)> printFinished;
    std::function<void(const QString &filePath, bool ok)> pdfFinished;
};

/// The page settings the program changes from the engine's defaults.
enum class BrowserSetting { Javascript, LocalFilesFromLocalPages, RemoteFromLocalPages, PlaybackNeedsGesture };

/// The embedded browser engine behind BrowserView. It lives in a module of its own (liblumio-browser), loaded when
/// the first page is shown: the program starts without the engine's many libraries and its graphics set-up. The
/// module exports `extern "C" BrowserEngine *lumio_browser_engine()`.
class BrowserEngine
{
public:
    virtual ~BrowserEngine() = default;

    /// A new engine view, a child of `parent`, that reports to `events`.
    virtual QWidget *createView(QWidget *parent, BrowserEvents events) = 0;
    /// The engine view that createView made.
    virtual QWebEngineView *engineView(QWidget *view) const = 0;
    virtual void setUrl(QWebEngineView *view, const QUrl &url) = 0;
    virtual void setHtml(QWebEngineView *view, const QString &html, const QUrl &baseUrl) = 0;
    virtual void back(QWebEngineView *view) = 0;
    virtual void forward(QWebEngineView *view) = 0;
    virtual void reload(QWebEngineView *view) = 0;
    virtual QUrl url(const QWebEngineView *view) const = 0;
    virtual bool canGoBack(const QWebEngineView *view) const = 0;
    virtual bool canGoForward(const QWebEngineView *view) const = 0;
    virtual void setSetting(QWebEngineView *view, BrowserSetting setting, bool on) = 0;
    /// The engine's own right-click menu while it answers a right click, else null.
    virtual QMenu *createStandardContextMenu(QWebEngineView *view) = 0;
    virtual void print(QWebEngineView *view, QPrinter *printer) = 0;
    virtual void printToPdf(QWebEngineView *view, const QString &filePath, const QPageLayout &layout) = 0;
};

} // namespace lumio
