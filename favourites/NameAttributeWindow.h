#pragma once

#include "base/Worker.h"
#include "favourites/NameAttributes.h"

#include <QMainWindow>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace lumio {

class BrowserView;
class FavouritesView;

/// What the attribute window takes from the main window when it opens.
struct NameAttributeSources
{
    QString surname;
    /// The text of the classic name box as shown.
    QString namesText;
    QString dataDirectory;
    QString favouritesPath;
};

/// "查看各名字属性": the shown classic names, 25 a page, with their characters' attributes and add links; the second
/// tab is the favourites view.
class NameAttributeWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NameAttributeWindow)

public:
    NameAttributeWindow(const NameAttributeSources &sources, QWidget *owner = nullptr);
    ~NameAttributeWindow() override;

    /// Asks for page `page`; built on a worker, one build at a time (a newer request replaces a waiting one).
    void requestPage(int page);
    int currentPage() const { return m_page; }
    int pageCount() const { return m_pages; }
    bool isBuilding() const { return m_worker.isActive(); }
    const QStringList &names() const { return m_names; }
    FavouritesView *favouritesView() const { return m_favourites; }
    /// Opening the dictionary on a character.
    void setDictionary(std::function<void(const QString &)> open) { m_dictionary = std::move(open); }

signals:
    /// A page build finished and its page is being shown.
    void pageBuilt(int page);
    /// The browser finished loading the shown page.
    void pageLoaded(bool ok);

private:
    struct Built;
    void startBuild(int page);
    void finishBuild(const Built &built);
    bool handleLink(const QUrl &url);
    void addFavourite(const QString &name);
    void showNotice(const QString &text);
    void onTabChanged(int index);

    QStringList m_names;
    QString m_surname;
    QString m_dataDirectory;
    QString m_favouritesPath;
    int m_page = 1;
    int m_pages = 0;
    int m_pending = 0;
    bool m_pageChoiceFilled = false;
    QString m_attributeCaption;
    Worker m_worker{QStringLiteral("AttributePage")};

    QTabWidget *m_tabs = nullptr;
    BrowserView *m_browser = nullptr;
    QComboBox *m_pageChoice = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_notice = nullptr;
    QTimer *m_noticeTimer = nullptr;
    FavouritesView *m_favourites = nullptr;
    std::function<void(const QString &)> m_dictionary;
};

} // namespace lumio
