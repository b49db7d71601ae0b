/*
 * Builds a window with an article list on the left and a browser on the right. Selecting a row
 * loads that article's content path and saves the row index under the row key, so the next opening
 * goes back to it. The constructor fills the list while `m_filling` blocks the selection handler,
 * then selects one row: the caller's pick, or the saved row. `openList` and `openDaily` look up
 * the list, build the window, open it maximised and delete it on close; `openDaily` also works out
 * the baby's day and a notice.
 */
#include "readers/ArticleReaderWindow.h"

#include "base/BrowserView.h"
#include "base/Clock.h"
#include "base/ServerAddresses.h"
#include "base/SettingsStore.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumio {

ArticleReaderWindow::ArticleReaderWindow(const QString &caption, const QString &folder, const QList<ReaderRow> &rows,
                                         SettingsStore &settings, const QString &rowKey, std::optional<int> pick,
                                         QWidget *owner)
    : QWidget(owner, Qt::Window)
    , m_folder(folder)
    , m_rowKey(rowKey)
    , m_settings(settings)
    , m_list(new QTreeWidget(this))
    , m_browser(new BrowserView(this))
{
    setObjectName(QStringLiteral("通用知识查看"));
    setWindowTitle(caption);
    resize(629, 553);
    m_list->setObjectName(QStringLiteral("超级列表框1"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("标题"), QStringLiteral("文件")});
    m_list->setColumnHidden(1, true);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->setStretchLastSection(true);
    m_list->setFixedWidth(220);
    m_browser->setObjectName(QStringLiteral("超文本浏览框1"));

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("天天读提示"));
    m_notice->setWordWrap(true);
    m_notice->setMargin(6);
    m_notice->hide();
    auto *page = new QVBoxLayout;
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_notice);
    page->addWidget(m_browser, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_list);
    layout->addLayout(page, 1);

    // Filling selects nothing: the stored (or picked) row is selected once, afterwards.
    m_filling = true;
    m_list->setEnabled(false);
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    QList<QTreeWidgetItem *> items;
    for (const ReaderRow &row : rows) {
        auto *item = new QTreeWidgetItem({row.title, row.file});
        item->setIcon(0, icon);
        items << item;
    }
    m_list->addTopLevelItems(items);
    m_list->setEnabled(true);
    m_filling = false;

    // Ignores changes while the list is filling, and a null item, which Qt passes when the current
    // item is cleared.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!m_filling && item)
            showRow(m_list->indexOfTopLevelItem(item));
    });
    // `validReaderRow` sets a saved index outside the list to 0; for example, a saved 40 with 30
    // rows gives 0.
    const int stored = validReaderRow(m_settings.readIndex(m_rowKey, 0), int(rows.size()));
    // A pick outside the rows falls back to the saved row.
    const int row = pick && *pick >= 0 && *pick < rows.size() ? *pick : stored;
    // An empty list has no item 0, so nothing is selected and the browser stays blank.
    if (QTreeWidgetItem *item = m_list->topLevelItem(row)) {
        // Setting the current item runs the handler above, which loads the page and saves the row
        // again.
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    }
}

ArticleReaderWindow::~ArticleReaderWindow() = default;

QString ArticleReaderWindow::notice() const
{
    return m_notice->text();
}

void ArticleReaderWindow::setNotice(const QString &text)
{
    m_notice->setText(text);
    // Hidden when empty, so the browser takes all the height.
    m_notice->setVisible(!text.isEmpty());
}

int ArticleReaderWindow::currentRow() const
{
    return m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
}

void ArticleReaderWindow::showRow(int row)
{
    const QTreeWidgetItem *item = m_list->topLevelItem(row);
    // An index with no item does nothing, and nothing is saved.
    if (!item)
        return;
    // Column 1 is the hidden file column; the path is built as "/" + build tag + folder + file.
    m_browser->navigate(contentAddress(readerPagePath(m_folder, item->text(1))));
    m_settings.writeIndex(m_rowKey, row);
}

ArticleReaderWindow *ArticleReaderWindow::openList(const QString &name, SettingsStore &settings, QWidget *owner)
{
    const std::optional<ReaderList> list = readerList(name);
    // An unknown name opens nothing and returns nullptr.
    if (!list)
        return nullptr;
    // The list name is both the caption and the settings key of the saved row.
    auto *w = new ArticleReaderWindow(name, list->folder, readerRows(name), settings, name, std::nullopt, owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->showMaximized();
    return w;
}

ArticleReaderWindow *ArticleReaderWindow::openDaily(SettingsStore &settings, std::optional<QDate> birth, QWidget *owner)
{
    const std::optional<ReaderList> list = readerList(dailyListName());
    const QList<ReaderRow> rows = readerRows(dailyListName());
    std::optional<int> pick;
    QString note;
    if (birth) {
        // A row is picked only when the baby's day has an article; otherwise the note says why the
        // saved row is shown. Without `birth` there is neither a pick nor a note, so the notice
        // stays hidden.
        const DailyPick p = dailyPick(rows, *birth, clock::now().date());
        if (p.row >= 0)
            pick = p.row;
        note = dailyPickNote(p);
    }
    auto *w = new ArticleReaderWindow(dailyListName(), list->folder, rows, settings, dailyRowKey(), pick, owner);
    w->setObjectName(dailyListName());
    w->setNotice(note);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->showMaximized();
    return w;
}

} // namespace lumio
