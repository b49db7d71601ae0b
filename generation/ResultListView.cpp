#include "generation/ResultListView.h"

#include "base/Prompts.h"
#include "generation/FavouritesFile.h"
#include "namescience/CharacterData.h"
#include "namescience/NameQuality.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace lumio {
namespace {

// The one row image of generated names.
QIcon rowIcon()
{
    static const QIcon icon = [] {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 60, 40));
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.setBrush(QColor(255, 215, 90));
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        return QIcon(pixmap);
    }();
    return icon;
}

// The row image with a red dot: the name has a character that may not be registrable or reads like a rude word.
QIcon flaggedRowIcon()
{
    static const QIcon icon = [] {
        QPixmap pixmap = rowIcon().pixmap(16, 16);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1.2));
        p.setBrush(QColor(200, 0, 0));
        p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
        return QIcon(pixmap);
    }();
    return icon;
}

// The list's rows with the row image in column 0, and the name-quality marker and tooltip of flagged names.
class IconResultModel final : public ResultListModel
{
public:
    using ResultListModel::ResultListModel;

    std::function<QString()> surname;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DecorationRole && index.column() == Number && index.isValid())
            return isFlagged(index.row()) ? flaggedRowIcon() : rowIcon();
        if (role == Qt::ToolTipRole && index.isValid() && isFlagged(index.row())) {
            const auto [s, g] = split(index.row());
            const NameQuality q = checkNameQuality(s, g);
            return QString(qualityReminder(q) + QStringLiteral("\n名字用字检查：\n") +
                           q.findings().join(QLatin1Char('\n')));
        }
        // The score never stands alone when the checks flag the name; sorting and export read the cell itself.
        if (role == Qt::DisplayRole && index.isValid() && index.column() == Score && isFlagged(index.row())) {
            const QString score = ResultListModel::data(index, role).toString();
            return QString(score.isEmpty() ? QStringLiteral("用字提醒") : score + QStringLiteral("  用字提醒"));
        }
        return ResultListModel::data(index, role);
    }

    QString reminder(int row) const
    {
        if (row < 0 || row >= rowCount())
            return {};
        const auto [s, g] = split(row);
        if (!nameQualityFlags(s, g).any())
            return {};
        return qualityReminder(checkNameQuality(s, g));
    }

private:
    std::pair<QString, QString> split(int row) const
    {
        const QStringList chars = textCharacters(cell(row, Name));
        const QString known = surname ? surname() : QString();
        qsizetype n = textCharacters(known).size();
        if (n == 0 || n >= chars.size() || !cell(row, Name).startsWith(known))
            n = chars.size() >= 4 ? 2 : 1;
        return {chars.mid(0, n).join(QString()), chars.mid(n).join(QString())};
    }
    bool isFlagged(int row) const
    {
        // The list never waits for the tables (loading starts with the first rows): rows drawn before they are
        // loaded get their mark once the list repaints.
        if (row < 0 || row >= rowCount() || !nameQualityTablesReady())
            return false;
        const auto [s, g] = split(row);
        return nameQualityFlags(s, g).any();
    }
};

} // namespace

ResultListView::ResultListView(const QString &objectName, QWidget *parent)
    : QTableView(parent)
    , m_model(new IconResultModel(this))
{
    setObjectName(objectName);
    setModel(m_model);
    // The quality tables take a few tenths of a second: they load when the first rows come, not with the window.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &ResultListView::loadQualityTablesForRows);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ResultListView::loadQualityTablesForRows);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected to compare them; the row commands act on the first.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Fixed row heights keep hundreds of thousands of rows cheap to lay out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < ResultRow::ColumnCount; ++c)
        setColumnWidth(c, ResultListModel::columnWidth(c));
    setIconSize(QSize(16, 16));
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ResultListView::sortFromHeader);
    // New rows (a new run, a filter) end a user's order.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_sortColumn = -1;
        horizontalHeader()->setSortIndicatorShown(false);
    });

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("表格菜单"));
    connect(m_menu->addAction(QStringLiteral("名字评分")), &QAction::triggered, this, [this] {
        if (const int row = selectedRow(); row >= 0)
            emit scoreRequested(row);
    });
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("复制此名")), &QAction::triggered, this,
            &ResultListView::copySelectedName);
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("加入自选")), &QAction::triggered, this,
            &ResultListView::addSelectedToFavourites);
    connect(m_menu->addAction(QStringLiteral("查看自选")), &QAction::triggered, this,
            &ResultListView::favouritesWindowRequested);
}

void ResultListView::loadQualityTablesForRows()
{
    if (m_qualityLoading || m_model->rowCount() == 0 || nameQualityTablesReady())
        return;
    m_qualityLoading = true;
    loadNameQualityTablesInBackground();
    // Marks of rows already drawn appear once the tables are in.
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        if (!nameQualityTablesReady())
            return;
        poll->deleteLater();
        viewport()->update();
    });
    poll->start(100);
}

void ResultListView::setSurnameSource(std::function<QString()> surname)
{
    static_cast<IconResultModel *>(m_model)->surname = std::move(surname);
}

int ResultListView::selectedRow() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QStringList ResultListView::selectedNames() const
{
    QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList names;
    for (const QModelIndex &index : rows)
        names.append(m_model->cell(index.row(), 1));
    return names;
}

void ResultListView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popupEnabled || selectedRow() < 0)
        return;
    m_menu->popup(event->globalPos());
}

void ResultListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        emit rowDoubleClicked(index.row());
}

void ResultListView::sortFromHeader(int column)
{
    if (!m_sortAllowed || !m_sortAllowed() || !isEnabled())
        return;
    m_sortOrder =
        column == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    m_model->sortByHeader(column, m_sortOrder);
    horizontalHeader()->setSortIndicator(column, m_sortOrder);
    horizontalHeader()->setSortIndicatorShown(true);
}

void ResultListView::setPopupMenu(QMenu *menu)
{
    if (menu)
        m_menu = menu;
}

QString ResultListView::qualityReminderOf(int row) const
{
    return static_cast<const IconResultModel *>(m_model)->reminder(row);
}

void ResultListView::copySelectedName()
{
    if (const int row = selectedRow(); row >= 0)
        QApplication::clipboard()->setText(m_model->cell(row, ResultListModel::Name));
}

void ResultListView::addSelectedToFavourites()
{
    const int row = selectedRow();
    if (row < 0 || !m_favouritesPath)
        return;
    // Success and duplicates stay silent; only a failed change is reported.
    if (const auto added = FavouritesFile(m_favouritesPath()).add(m_model->cell(row, ResultListModel::Name)); !added)
        showFailure(window(), added.error(), QStringLiteral("错误"), lcGeneration());
}

} // namespace lumio
