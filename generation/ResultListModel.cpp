/*
 * Keeps result rows in a vector of ResultRow and serves them to views as an eight-column flat
 * table, with static header texts and widths. appendRows can number rows as they arrive. clear,
 * removeRowAt and removeRowsIf take rows away. Both sorts build an index permutation, move the
 * rows into a new vector in that order and reset persistent indexes. sortByColumn puts the highest
 * key first, and sortByHeader follows a header click and then renumbers. The free functions turn
 * the model into export text or a table and write the text file.
 */
#include "generation/ResultListModel.h"

#include "base/GbkText.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <numeric>

namespace lumio {

ResultListModel::ResultListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QString ResultListModel::headerText(int column)
{
    static const QString headers[ResultRow::ColumnCount] = {
        QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("简体笔画"), QStringLiteral("康熙笔画"),
        QStringLiteral("五行"), QStringLiteral("五格"), QStringLiteral("三才"),     QStringLiteral("评分(双击查看)")};
    // Sections outside 0..7 get a null text, and headerData passes that on.
    return column >= 0 && column < ResultRow::ColumnCount ? headers[column] : QString();
}

int ResultListModel::columnWidth(int column)
{
    static constexpr int widths[ResultRow::ColumnCount] = {55, 80, 80, 80, 75, 100, 75, 120};
    return column >= 0 && column < ResultRow::ColumnCount ? widths[column] : 0;
}

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    // Only the invalid root has children, which keeps the model a flat table.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ResultListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ResultRow::ColumnCount;
}

QVariant ResultListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_rows[size_t(index.row())].cell(index.column());
    // Column 0 of every row reports the same image index under ImageIndexRole, whatever the row
    // holds.
    if (role == ImageIndexRole && index.column() == Number)
        return RowImageIndex;
    return {};
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headerText(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ResultListModel::appendRows(ResultRows rows, bool numberRows)
{
    // An empty batch returns before beginInsertRows, which would otherwise get a last row below
    // its first.
    if (rows.isEmpty())
        return;
    // Example: with 10 rows and 3 new ones, views are told of rows 10..12, and with numberRows
    // those rows get "11", "12" and "13", because each number is the size before its push plus
    // one.
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows.reserve(m_rows.size() + size_t(rows.size()));
    for (ResultRow &row : rows) {
        if (numberRows)
            row.setCell(Number, QString::number(m_rows.size() + 1));
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
}

void ResultListModel::appendRow(const ResultRow &row, bool numberRows)
{
    appendRows(ResultRows{row}, numberRows);
}

void ResultListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    // shrink_to_fit also gives back the vector's capacity, which matters after large runs.
    m_rows.shrink_to_fit();
    endResetModel();
}

void ResultListModel::removeRowAt(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void ResultListModel::removeRowsIf(const std::function<bool(const ResultRow &)> &remove)
{
    // A single reset replaces per-row removal signals, so removing many scattered rows stays one
    // pass.
    beginResetModel();
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), remove), m_rows.end());
    endResetModel();
}

void ResultListModel::setCell(int row, int column, const QString &text)
{
    // Cells outside the table are ignored without a signal.
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= ResultRow::ColumnCount)
        return;
    m_rows[size_t(row)].setCell(column, text);
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void ResultListModel::sortByColumn(int column, SortKind kind)
{
    if (column < 0 || column >= ResultRow::ColumnCount)
        return;
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Ascending stable order reversed: highest first, and equal keys come out last-before-first.
    if (kind == SortKind::Number) {
        std::vector<double> keys(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i) {
            bool ok = false;
            const double v = m_rows[i].cellView(column).trimmed().toDouble(&ok);
            // Cells that do not parse as numbers rank as 0.
            keys[i] = ok ? v : 0.0;
        }
        // A key counts as smaller only when it is below the other by more than 1e-7, so nearly
        // equal scores are treated as ties and keep their stable order until the reverse.
        std::stable_sort(order.begin(), order.end(),
                         [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)] - 0.0000001; });
    } else {
        // Texts compare as their GBK bytes, upper-cased: the order of the stored encoding.
        std::vector<QByteArray> keys(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i)
            keys[i] = toGbk(m_rows[i].cellView(column).toString().toUpper());
        std::stable_sort(order.begin(), order.end(),
                         [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    }
    // Example: keys 70, 90, 90 in rows 0, 1, 2 sort ascending as 0, 1, 2, and reversing gives 2,
    // 1, 0, so the later 90 comes first.
    std::reverse(order.begin(), order.end());

    emit layoutAboutToBeChanged();
    std::vector<ResultRow> sorted;
    sorted.reserve(m_rows.size());
    // Rows are moved, not copied, out of m_rows, and the emptied vector is then replaced as a
    // whole.
    for (const int i : order)
        sorted.push_back(std::move(m_rows[size_t(i)]));
    m_rows = std::move(sorted);
    // No persistent indexes are kept across a sort: selections are cleared by the views.
    const QModelIndexList persistent = persistentIndexList();
    changePersistentIndexList(persistent, QModelIndexList(persistent.size()));
    emit layoutChanged();
}

bool ResultListModel::isNumberColumn(int column)
{
    return column == Number || column == SimplifiedStrokes || column == KangxiStrokes || column == Score;
}

void ResultListModel::sortByHeader(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ResultRow::ColumnCount || m_rows.empty())
        return;
    std::vector<int> rows(m_rows.size());
    std::iota(rows.begin(), rows.end(), 0);
    const bool ascending = order == Qt::AscendingOrder;
    if (isNumberColumn(column)) {
        // An empty or non-numeric cell (a stroke count no table knows) sorts below every number.
        std::vector<double> keys(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i) {
            bool ok = false;
            const double v = m_rows[i].cellView(column).trimmed().toDouble(&ok);
            keys[i] = ok ? v : -std::numeric_limits<double>::infinity();
        }
        std::stable_sort(rows.begin(), rows.end(), [&keys, ascending](int a, int b) {
            // Descending order swaps the operands instead of reversing the result, so equal keys
            // keep their earlier order in both directions, unlike sortByColumn.
            return ascending ? keys[size_t(a)] < keys[size_t(b)] : keys[size_t(b)] < keys[size_t(a)];
        });
    } else {
        // Chinese collation orders by pinyin; numeric mode keeps "5,7,11" after "5,7,9".
        QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
        collator.setNumericMode(true);
        // Sort keys are made once per row, so the comparisons do not collate the strings again.
        std::vector<QCollatorSortKey> keys;
        keys.reserve(m_rows.size());
        for (const ResultRow &r : m_rows)
            keys.push_back(collator.sortKey(r.cellView(column).toString()));
        std::stable_sort(rows.begin(), rows.end(), [&keys, ascending](int a, int b) {
            return ascending ? keys[size_t(a)].compare(keys[size_t(b)]) < 0
                             : keys[size_t(b)].compare(keys[size_t(a)]) < 0;
        });
    }

    emit layoutAboutToBeChanged();
    std::vector<ResultRow> sorted;
    sorted.reserve(m_rows.size());
    for (const int i : rows)
        sorted.push_back(std::move(m_rows[size_t(i)]));
    m_rows = std::move(sorted);
    const QModelIndexList persistent = persistentIndexList();
    changePersistentIndexList(persistent, QModelIndexList(persistent.size()));
    emit layoutChanged();
    // Numbering happens after the layout change, so column 0 shows each row's new position, and
    // the old numbers cannot bring back the earlier order.
    renumber();
}

void ResultListModel::renumber()
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].setCell(Number, QString::number(i + 1));
    if (!m_rows.empty())
        emit dataChanged(index(0, Number), index(int(m_rows.size()) - 1, Number), {Qt::DisplayRole});
}

QString namesExportText(const ResultListModel &model, const RowRemark &remark)
{
    QString text;
    QString reminders;
    for (int row = 0; row < model.rowCount(); ++row) {
        // Example: a score "92.5" gives "(92.5)", which is 6 bytes and gets no padding, while
        // "(8)" is 3 bytes and gets 3 spaces.
        QString score = QLatin1Char('(') + model.cell(row, ResultListModel::Score) + QLatin1Char(')');
        const QString note = remark ? remark(row) : QString();
        if (!note.isEmpty()) {
            score += QStringLiteral("※");
            reminders += model.cell(row, ResultListModel::Name) + QStringLiteral("  ") + note + QStringLiteral("\r\n");
        }
        // Padding counts GBK bytes, not QString characters, so that the columns line up in the
        // encoded file.
        const qsizetype width = gbkLength(score);
        if (width < 6)
            score += QString(6 - width, QLatin1Char(' '));
        text += model.cell(row, ResultListModel::Name) + score + QStringLiteral("  ");
        // A CR LF follows the 5th, 10th and every later multiple-of-five entry, and a last line of
        // fewer than five entries gets none.
        if ((row + 1) % 5 == 0)
            text += QStringLiteral("\r\n");
    }
    if (!reminders.isEmpty())
        text += QStringLiteral("\r\n\r\n※ 名字用字检查的提醒（供参考）：\r\n") + reminders;
    return text;
}

QList<QStringList> namesExportTable(const ResultListModel &model, const RowRemark &remark)
{
    QList<QStringList> table;
    // One slot is reserved for each row plus one for the header.
    table.reserve(model.rowCount() + 1);
    QStringList header;
    for (int c = 0; c < ResultRow::ColumnCount; ++c)
        header << ResultListModel::headerText(c);
    // The ninth column is added to the header and to every row only when remark is set, so all
    // rows stay the same width.
    if (remark)
        header << QStringLiteral("用字提醒");
    table << header;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < ResultRow::ColumnCount; ++c)
            cells << model.cell(row, c);
        if (remark)
            cells << remark(row);
        table << cells;
    }
    return table;
}

QString writeNamesExport(const QString &directory, const QString &text)
{
    // The path is plain concatenation, so directory must already end with a separator.
    const QString path = directory + QStringLiteral("名字导出.txt");
    return writeGbkFile(path, text) ? path : QString();
}

} // namespace lumio
