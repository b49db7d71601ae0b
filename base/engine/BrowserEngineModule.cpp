// The browser engine module (liblumio-browser): the one place that uses the web engine's API. The program loads it
// when it first shows a page; the tests link it.
#include "base/BrowserEngine.h"

#include <QMenu>
#include <QPageLayout>
#include <QUrl>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace lumio {
namespace {

// Reports followed links and keeps pages that ask for a new window in this one.
class Page final : public QWebEnginePage
{
public:
    // linkClicked may be empty; then every navigation, link clicks included, goes to the base
    // class.
    Page(QObject *parent, std::function<bool(const QUrl &)> linkClicked)
        : QWebEnginePage(parent)
        , m_linkClicked(std::move(linkClicked))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        // Only link clicks go to the callback, and its return value decides whether the page
        // follows the link; typed, reloaded or scripted navigations take the default.
        if (type == NavigationTypeLinkClicked && m_linkClicked)
            return m_linkClicked(url);
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

    // Returning this page makes a request for a new window load in the current view instead.
    QWebEnginePage *createWindow(WebWindowType) override { return this; }

private:
    std::function<bool(const QUrl &)> m_linkClicked;
};

// Calls f only when it is set, so any member of BrowserEvents may be left empty.
template <class F, class... Args> void call(const F &f, Args &&...args)
{
    if (f)
        f(std::forward<Args>(args)...);
}

// The one implementation of BrowserEngine here; each call forwards to the matching QWebEngineView,
// history, settings or page method.
class Engine final : public BrowserEngine
{
public:
    QWidget *createView(QWidget *parent, BrowserEvents e) override
    {
        auto *view = new QWebEngineView(parent);
        // The page is parented to the view, so it is deleted together with it.
        view->setPage(new Page(view, e.linkClicked));
        // Each lambda copies its callback and uses the view as context, so the connection ends
        // when the view is destroyed.
        QObject::connect(view, &QWebEngineView::loadFinished, view, [f = e.loadFinished](bool ok) { call(f, ok); });
        QObject::connect(view, &QWebEngineView::urlChanged, view, [f = e.urlChanged](const QUrl &u) { call(f, u); });
        QObject::connect(view, &QWebEngineView::titleChanged, view,
                         [f = e.titleChanged](const QString &t) { call(f, t); });
        // linkHovered and pdfPrintingFinished are signals of the page, not the view, so
        // view->page() is the sender here.
        QObject::connect(view->page(), &QWebEnginePage::linkHovered, view,
                         [f = e.linkHovered](const QString &u) { call(f, u); });
        QObject::connect(view, &QWebEngineView::printRequested, view, [f = e.printRequested] { call(f); });
        QObject::connect(view, &QWebEngineView::printFinished, view, [f = e.printFinished](bool ok) { call(f, ok); });
        QObject::connect(view->page(), &QWebEnginePage::pdfPrintingFinished, view,
                         [f = e.pdfFinished](const QString &path, bool ok) { call(f, path, ok); });
        return view;
    }
    // Valid only for widgets made by createView, because the static_cast assumes a QWebEngineView.
    QWebEngineView *engineView(QWidget *view) const override { return static_cast<QWebEngineView *>(view); }
    void setUrl(QWebEngineView *view, const QUrl &url) override { view->setUrl(url); }
    void setHtml(QWebEngineView *view, const QString &html, const QUrl &baseUrl) override
    {
        view->setHtml(html, baseUrl);
    }
    void back(QWebEngineView *view) override { view->back(); }
    void forward(QWebEngineView *view) override { view->forward(); }
    void reload(QWebEngineView *view) override { view->reload(); }
    QUrl url(const QWebEngineView *view) const override { return view->url(); }
    bool canGoBack(const QWebEngineView *view) const override { return view->history()->canGoBack(); }
    bool canGoForward(const QWebEngineView *view) const override { return view->history()->canGoForward(); }
    void setSetting(QWebEngineView *view, BrowserSetting setting, bool on) override
    {
        // Indexed by the integer value of the BrowserSetting, so the order of this table must
        // match the enum; a setting with value 2, for example, sets
        // LocalContentCanAccessRemoteUrls.
        static constexpr QWebEngineSettings::WebAttribute attributes[] = {
            QWebEngineSettings::JavascriptEnabled, QWebEngineSettings::LocalContentCanAccessFileUrls,
            QWebEngineSettings::LocalContentCanAccessRemoteUrls, QWebEngineSettings::PlaybackRequiresUserGesture};
        view->settings()->setAttribute(attributes[int(setting)], on);
    }
    QMenu *createStandardContextMenu(QWebEngineView *view) override
    {
        // Without a pending context-menu request there is nothing to build a menu from, so null is
        // returned and callers must check for it.
        return view->lastContextMenuRequest() ? view->createStandardContextMenu() : nullptr;
    }
    void print(QWebEngineView *view, QPrinter *printer) override { view->print(printer); }
    void printToPdf(QWebEngineView *view, const QString &filePath, const QPageLayout &layout) override
    {
        // The PDF is written asynchronously; the outcome reaches the pdfFinished callback
        // connected in createView.
        view->page()->printToPdf(filePath, layout);
    }
};

} // namespace
} // namespace lumio

// A C-linkage entry point, so the loaded module can be looked up by name; it returns one engine
// that lives until exit.
extern "C" Q_DECL_EXPORT lumio::BrowserEngine *lumio_browser_engine()
{
    static lumio::Engine engine;
    return &engine;
}
