#pragma once

#include "generation/ResultListModel.h"

#include <QTableView>

#include <functional>

class QMenu;

namespace lumio {

/// A results list ("超级列表框1" or "超级列表框2"): the eight name columns over a `ResultListModel`, the row
/// icon, double-click and the popup menu "表格菜单".
class ResultListView final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultListView)

public:
    explicit ResultListView(const QString &objectName, QWidget *parent = nullptr);

    ResultListModel *resultModel() const { return m_model; }
    /// The selected row, or -1.
    int selectedRow() const;
    /// The names (column 1) of the selected rows, top to bottom.
    QStringList selectedNames() const;
    /// Shows "表格菜单" on a right click over a selected row (the combination list has none).
    void setPopupMenuEnabled(bool enabled) { m_popupEnabled = enabled; }
    /// Shows `menu` (for example the main window's "表格菜单") instead of the list's own; its actions are the
    /// caller's to connect, to `copySelectedName`, `addSelectedToFavourites` and the run's `scoreFromMenu`.
    void setPopupMenu(QMenu *menu);
    /// Where "加入自选" appends: the favourites file of the current surname and gender.
    void setFavouritesPath(std::function<QString()> path) { m_favouritesPath = std::move(path); }
    /// Whether a click on a column header may sort the list now (not while a run fills it); never by default.
    void setHeaderSortAllowed(std::function<bool()> allowed) { m_sortAllowed = std::move(allowed); }
    /// A header click: sorts by `column`, ascending first, descending on a second click of the same column.
    void sortFromHeader(int column);
    QMenu *popupMenu() const { return m_menu; }
    /// The surname of the listed names, so the name-quality marker splits them right (one character when unset).
    void setSurnameSource(std::function<QString()> surname);

    /// The "用字提醒" line of a row's name, empty when the name checks flag nothing (exports keep the list's marks).
    QString qualityReminderOf(int row) const;

    /// "复制此名": column 1 of the selected row to the clipboard.
    void copySelectedName();
    /// "加入自选": column 1 of the selected row to the favourites file (once).
    void addSelectedToFavourites();

signals:
    /// A row was double-clicked.
    void rowDoubleClicked(int row);
    /// "名字评分" was chosen for a row.
    void scoreRequested(int row);
    /// "查看自选" was chosen.
    void favouritesWindowRequested();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void loadQualityTablesForRows();

    ResultListModel *m_model = nullptr;
    QMenu *m_menu = nullptr;
    bool m_popupEnabled = true;
    std::function<QString()> m_favouritesPath;
    std::function<bool()> m_sortAllowed;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_qualityLoading = false;
};

} // namespace lumio
