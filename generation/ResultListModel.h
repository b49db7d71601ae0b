#pragma once

#include "generation/ResultRow.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace lumio {

/// The rows of a results list ("超级列表框1", "超级列表框2") with the eight columns of names.
class ResultListModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultListModel)

public:
    enum Column { Number, Name, SimplifiedStrokes, KangxiStrokes, Elements, Grids, Talents, Score };
    enum class SortKind { Number, Text };
    /// The image index every generated row carries in column 0.
    static constexpr int RowImageIndex = 32;
    static constexpr int ImageIndexRole = Qt::UserRole + 1;

    explicit ResultListModel(QObject *parent = nullptr);

    /// "编号", "姓名", "简体笔画", "康熙笔画", "五行", "五格", "三才", "评分(双击查看)".
    static QString headerText(int column);
    /// 55, 80, 80, 80, 75, 100, 75, 120 pixels.
    static int columnWidth(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// Appends rows; with `numberRows` column 0 becomes the new row count of each row.
    void appendRows(ResultRows rows, bool numberRows = true);
    void appendRow(const ResultRow &row, bool numberRows = true);
    /// Deletes all rows.
    void clear();
    void removeRowAt(int row);
    /// Deletes every row for which `remove` is true, in one pass.
    void removeRowsIf(const std::function<bool(const ResultRow &)> &remove);
    const ResultRow &rowAt(int row) const { return m_rows[size_t(row)]; }
    QString cell(int row, int column) const { return m_rows[size_t(row)].cell(column); }
    void setCell(int row, int column, const QString &text);

    /// Highest key first; rows with equal keys end up in the reverse of their previous order.
    void sortByColumn(int column, SortKind kind);
    /// Column 0 becomes 1..n in row order.
    void renumber();
    /// A click on a column header: numbers as numbers (an empty cell first), Chinese text by pinyin; equal keys
    /// keep their order; then the rows are numbered again.
    void sortByHeader(int column, Qt::SortOrder order);
    /// Columns whose cells are numbers.
    static bool isNumberColumn(int column);

private:
    std::vector<ResultRow> m_rows;
};

/// A row's "用字提醒" line (empty when the name checks flag nothing).
using RowRemark = std::function<QString(int row)>;
/// The text of "名字导出.txt": name, "(" + score + ")" padded to 6 bytes, two spaces; CR LF after every fifth entry.
/// With `remark`, flagged names carry "※" after the score and their reminders follow the list.
QString namesExportText(const ResultListModel &model, const RowRemark &remark = {});
/// The rows as a table for a spreadsheet: the header texts, then every row's eight cells; with `remark`, a ninth
/// column "用字提醒".
QList<QStringList> namesExportTable(const ResultListModel &model, const RowRemark &remark = {});
/// Writes `text` as GB18030 to `directory` + "名字导出.txt", replacing it; returns the path or empty on failure.
QString writeNamesExport(const QString &directory, const QString &text);

} // namespace lumio
