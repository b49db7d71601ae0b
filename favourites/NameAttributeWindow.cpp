/*
 * Shows the classic names one page at a time in a browser view, with a second tab holding the
 * favourites view. Each page is built on a worker: `requestPage` starts a build or, while one
 * runs, stores the page in `m_pending`. `startBuild` runs `attributePaging` and writes
 * "namelist.htm" off the GUI thread. `finishBuild` then either starts the pending page or applies
 * the paging state and navigates the browser. Links on the page are caught by `handleLink`, which
 * either adds a name to the favourites file or opens the dictionary on a character.
 */
#include "favourites/NameAttributeWindow.h"

#include "base/BrowserView.h"
#include "base/GbkText.h"
#include "base/Prompts.h"
#include "favourites/FavouritesGui.h"
#include "favourites/FavouritesView.h"
#include "filters/ResultFilter.h"
#include "generation/FavouritesFile.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace lumio {

struct NameAttributeWindow::Built
{
    AttributePaging paging;
    bool written = false;
};

NameAttributeWindow::NameAttributeWindow(const NameAttributeSources &sources, QWidget *owner)
    : QMainWindow(owner)
    , m_names(classicNamesOf(sources.namesText))
    , m_surname(sources.surname)
    , m_dataDirectory(sources.dataDirectory)
    , m_favouritesPath(sources.favouritesPath)
    , m_dictionary([this](const QString &c) { openCharacterDictionary(this, c); })
{
    // Spaces are dropped from the surname, so "欧阳 " is kept as "欧阳".
    m_surname.remove(u' ');
    setWindowTitle(QStringLiteral("查看各名字属性"));
    // Sizes for when it is not maximised: the page needs room to be read.
    setMinimumSize(720, 480);
    resize(1100, 760);
    // The pages link to "ok.htm" and "zidian.htm" and show the two icons, so these files are
    // written into the data directory before any page is built.
    writeAttributeSupportFiles(m_dataDirectory);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("选择夹1"));
    auto *attributes = new QWidget;
    m_browser = new BrowserView(attributes);
    m_browser->setObjectName(QStringLiteral("超文本浏览框1"));
    // The handler's return value tells the view whether the link was consumed; `handleLink`
    // returns true only for the two support pages.
    m_browser->setLinkHandler([this](const QUrl &url) { return handleLink(url); });
    connect(m_browser, &BrowserView::loadFinished, this, &NameAttributeWindow::pageLoaded);

    m_pageChoice = new QComboBox(attributes);
    m_pageChoice->setObjectName(QStringLiteral("组合框1"));
    m_previous = new QPushButton(QStringLiteral("上一页"), attributes);
    m_previous->setObjectName(QStringLiteral("按钮3"));
    m_next = new QPushButton(QStringLiteral("下一页"), attributes);
    m_next->setObjectName(QStringLiteral("按钮4"));
    m_notice = new QLabel(QStringLiteral("Name 已成功加入到自选列表"), attributes);
    m_notice->setObjectName(QStringLiteral("标签_提示"));
    m_notice->setStyleSheet(QStringLiteral("color: #FEA010; font-weight: bold"));
    m_notice->hide();
    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setSingleShot(true);
    // The notice stays for 8000 ms; each new notice restarts the single-shot timer, so the label
    // hides 8 s after the latest one.
    m_noticeTimer->setInterval(8000);
    connect(m_noticeTimer, &QTimer::timeout, m_notice, &QLabel::hide);

    connect(m_pageChoice, &QComboBox::activated, this, [this](int index) {
        // Combo entries are filled as "1".."pages" in order, so index 0 is page 1.
        requestPage(index + 1);
        m_next->setFocus();
    });
    connect(m_previous, &QPushButton::clicked, this, [this] {
        // This keeps page 1 from asking for page 0, even if the button is enabled.
        if (m_page - 1 > 0)
            requestPage(m_page - 1);
    });
    connect(m_next, &QPushButton::clicked, this, [this] { requestPage(m_page + 1); });

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_notice);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("跳转到"), attributes));
    bar->addWidget(m_pageChoice);
    bar->addWidget(new QLabel(QStringLiteral("页"), attributes));
    bar->addWidget(m_previous);
    bar->addWidget(m_next);
    auto *layout = new QVBoxLayout(attributes);
    layout->addWidget(m_browser, 1);
    layout->addLayout(bar);

    m_favourites = new FavouritesView(m_dataDirectory, m_favouritesPath, false);
    m_favourites->setDictionary([this](const QString &c) { m_dictionary(c); });
    connect(m_favourites, &FavouritesView::captionChanged, this, [this](const QString &caption) {
        if (m_tabs->currentIndex() == 1)
            setWindowTitle(caption);
    });
    m_tabs->addTab(attributes, QStringLiteral("查看各名字属性"));
    m_tabs->addTab(m_favourites, QStringLiteral("自选列表"));
    connect(m_tabs, &QTabWidget::currentChanged, this, &NameAttributeWindow::onTabChanged);
    setCentralWidget(m_tabs);
    setWindowState(windowState() | Qt::WindowMaximized);
    requestPage(1);
}

NameAttributeWindow::~NameAttributeWindow()
{
    m_pending = 0;
}

void NameAttributeWindow::requestPage(int page)
{
    if (m_worker.isActive()) {
        // Only the latest request is kept. With pages 3 then 4 asked during one build, page 4 is
        // built next and page 3 never is.
        m_pending = page;
        return;
    }
    startBuild(page);
}

void NameAttributeWindow::startBuild(int page)
{
    // Both buttons stay off until a build is applied, so they cannot queue further pages from
    // stale state.
    m_previous->setEnabled(false);
    m_next->setEnabled(false);
    // The lambda captures a copy, so the worker never reads `m_names` while the GUI thread might
    // touch it.
    const QStringList names = m_names;
    const QString target = m_dataDirectory + QStringLiteral("namelist.htm");
    // The worker owns copies of its inputs and hands its result back through the event loop.
    m_worker.start([this, names, page, target](const WorkerContext &context) {
        Built built;
        built.paging = attributePaging(names, page);
        built.written =
            writeFileAtomically(target, nameAttributePageBytes(built.paging.names, AttributeTableKind::Attributes))
                .ok();
        context.finish([this, built] { finishBuild(built); });
    });
}

void NameAttributeWindow::finishBuild(const Built &built)
{
    // The worker has already called `finish`; waiting lets `isActive` turn false before the next
    // `startBuild`.
    m_worker.wait();
    // A pending request makes this result stale. It is dropped unshown, and the newer page's build
    // overwrites the same "namelist.htm".
    if (m_pending) {
        const int next = m_pending;
        m_pending = 0;
        startBuild(next);
        return;
    }
    const AttributePaging &p = built.paging;
    m_page = p.page;
    m_pages = p.pages;
    // `m_names` does not change after construction, so the page count from the first build holds
    // and the combo is filled only once.
    if (!m_pageChoiceFilled) {
        for (int i = 1; i <= p.pages; ++i)
            m_pageChoice->addItem(QString::number(i));
        m_pageChoiceFilled = true;
    }
    // With no names, `pages` is 0, so the combo shows no selection rather than the missing page 1.
    m_pageChoice->setCurrentIndex(p.pages > 0 ? p.page - 1 : -1);
    m_previous->setEnabled(p.previousEnabled);
    m_next->setEnabled(p.nextEnabled);
    m_attributeCaption = p.caption;
    // The caption is always stored, but only taken as the title while the attribute tab is shown;
    // `onTabChanged` restores it later.
    if (m_tabs->currentIndex() == 0)
        setWindowTitle(m_attributeCaption);
    m_browser->navigate(m_dataDirectory + QStringLiteral("namelist.htm"));
    emit pageBuilt(m_page);
}

bool NameAttributeWindow::handleLink(const QUrl &url)
{
    const QString address = url.toString();
    if (address.contains(QStringLiteral("ok.htm"), Qt::CaseInsensitive)) {
        // For "ok.htm?name=%E7%8E%8B%E6%98%8E", `linkParameter` gives "王明".
        addFavourite(linkParameter(url, QStringLiteral("name")));
        return true;
    }
    if (address.contains(QStringLiteral("zidian.htm"), Qt::CaseInsensitive)) {
        m_dictionary(linkParameter(url, QStringLiteral("word")));
        return true;
    }
    return false;
}

void NameAttributeWindow::addFavourite(const QString &name)
{
    const Result<FavouritesChange> added = FavouritesFile(m_favouritesPath).add(name);
    if (!added) {
        qCWarning(lcDetails).noquote() << errorLogText(added.error());
        // On failure the notice carries the error text after the name, while the log line keeps
        // the fuller `errorLogText`.
        showNotice(QStringLiteral("提示：") + name + QStringLiteral(" 未能加入自选列表！") + errorText(added.error()));
    } else if (added->changed) {
        showNotice(QStringLiteral("提示：") + name + QStringLiteral(" 成功加入到自选列表"));
    } else {
        showNotice(QStringLiteral("提示：") + name + QStringLiteral(" 已存在于自选列表中！"));
    }
}

void NameAttributeWindow::showNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->show();
    m_noticeTimer->start();
    // A box the user closes, not a line that is gone before it is read.
    prompts().information(this, QStringLiteral("自选列表"), text.mid(3));
}

void NameAttributeWindow::onTabChanged(int index)
{
    if (index == 0) {
        // Before the first build finishes, the caption is still empty, so the fixed window name is
        // shown instead.
        setWindowTitle(m_attributeCaption.isEmpty() ? QStringLiteral("查看各名字属性") : m_attributeCaption);
        return;
    }
    setWindowTitle(QStringLiteral("自选列表"));
    // Names added from the attribute page are written straight to the favourites file, so the view
    // is rebuilt each time its tab is shown.
    m_favourites->rebuild();
}

} // namespace lumio
