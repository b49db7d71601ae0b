/*
 * Holds the super filter's result rows for a table view and builds each cell's text from a compact
 * row (two pool indices, five grid numbers, a talents value) only when asked. setRun fixes the
 * surname, pool and element data of a run and empties the rows, and appendRows then adds the
 * batches found. Check marks are kept in m_checked, parallel to m_rows and always the same length:
 * appendRows extends both and sort moves both through one permutation. score and names read rows
 * through the pool set by setRun, so the pool must stay the one the rows were built from.
 */
#include "filters/SuperFilterListModel.h"

#include "namescience/NameScore.h"
#include "namescience/Numerology.h"

#include <algorithm>
#include <functional>

namespace lumio {

SuperFilterListModel::SuperFilterListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void SuperFilterListModel::setRun(const QString &surname, const QStringList &pool, const QString &surnameElements,
                                  const QList<quint8> &poolElements)
{
    beginResetModel();
    m_surname = surname;
    m_pool = pool;
    m_surnameElements = surnameElements;
    m_poolElements = poolElements;
    m_rows.clear();
    m_checked.clear();
    // Room for every pair at once: growing a vector of a million rows would copy it on the UI thread.
    const size_t pairs = std::min<size_t>(size_t(pool.size()) * size_t(pool.size()), size_t(1) << 22);
    m_rows.reserve(pairs);
    m_checked.reserve(pairs);
    endResetModel();
}

void SuperFilterListModel::appendRows(const QVector<SuperFilterRow> &rows)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows.insert(m_rows.end(), rows.cbegin(), rows.cend());
    // Only the appended tail is filled; new rows start unchecked.
    m_checked.resize(m_rows.size(), 0);
    endInsertRows();
}

int SuperFilterListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SuperFilterListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SuperFilterListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const int r = index.row();
    if (role == Qt::CheckStateRole && index.column() == Number)
        return isChecked(r) ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return {};
    const SuperFilterRow &row = m_rows[size_t(r)];
    switch (index.column()) {
    case Number:
        // The number is the row's position plus one, so after a sort the column still reads 1..n
        // while check marks move with their rows.
        return QString::number(r + 1);
    case Name:
        return name(r);
    case Elements:
        // Built anew on each call; sorting by this column calls it for both sides of every
        // comparison.
        return superFilterRowTexts(row, m_surname, m_pool, m_surnameElements, m_poolElements).elements;
    case Talents:
        return threeTalentsText(row.talents);
    case Score:
        return scoreText(score(r));
    default:
        // Only Heaven..Total reach here: column - Heaven gives the grid index, e.g. Outer (6) -
        // Heaven (3) = 3.
        return QString::number(row.grids[size_t(index.column() - Heaven)]);
    }
}

bool SuperFilterListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != Number)
        return false;
    // Any value other than Qt::Checked, partially checked included, unchecks the row.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

void SuperFilterListModel::setChecked(int row, bool checked)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    m_checked[size_t(row)] = checked ? 1 : 0;
    const QModelIndex at = index(row, Number);
    emit dataChanged(at, at, {Qt::CheckStateRole});
}

QVariant SuperFilterListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Ten captions in the order of Column, one for each value below ColumnCount.
    static const char16_t *captions[] = {u"编号", u"名字", u"五行", u"天格", u"人格",
                                         u"地格", u"外格", u"总格", u"三才", u"评分"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(captions[section]) : QVariant();
}

Qt::ItemFlags SuperFilterListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the Number column is checkable, matching what setData accepts.
    if (index.column() == Number)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

double SuperFilterListModel::score(int row) const
{
    // Grid indices 0..4 follow the Heaven..Total column order.
    const SuperFilterRow &r = m_rows.at(size_t(row));
    FiveGrids g;
    g.heaven = r.grids[0];
    g.person = r.grids[1];
    g.earth = r.grids[2];
    g.outer = r.grids[3];
    g.total = r.grids[4];
    // A forbidden character among the two given characters scores 0 before nameScore is called.
    if (hasForbiddenCharacter(m_pool.at(r.first) + m_pool.at(r.second)))
        return 0.0;
    return nameScore(g, int(r.talents));
}

void SuperFilterListModel::sort(int column, Qt::SortOrder order)
{
    // With fewer than two rows no layout signals are sent.
    if (column < 0 || column >= ColumnCount || m_rows.size() < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Sort a permutation with one key per row, then move rows and check marks together.
    std::vector<int> perm(m_rows.size());
    for (size_t i = 0; i < perm.size(); ++i)
        perm[i] = int(i);
    // Orders rows by their pool index pair; it is the key for Number and the tie-break for every
    // other column.
    const auto found = [this](int a, int b) {
        const SuperFilterRow &x = m_rows[size_t(a)], &y = m_rows[size_t(b)];
        return std::pair(x.first, x.second) < std::pair(y.first, y.second);
    };
    std::function<bool(int, int)> less;
    switch (column) {
    case Number:
        less = found;
        break;
    case Name:
        less = [this](int a, int b) { return givenName(a).localeAwareCompare(givenName(b)) < 0; };
        break;
    case Elements:
    case Talents:
        less = [this, column](int a, int b) {
            // Compares the shown strings by UTF-16 code units, not by locale.
            return data(index(a, column)).toString() < data(index(b, column)).toString();
        };
        break;
    case Score: {
        // Scored once per row up front, rather than twice in every comparison.
        std::vector<double> scores(m_rows.size());
        for (size_t i = 0; i < scores.size(); ++i)
            scores[i] = score(int(i));
        less = [scores = std::move(scores)](int a, int b) { return scores[size_t(a)] < scores[size_t(b)]; };
        break;
    }
    default:
        less = [this, column](int a, int b) {
            return m_rows[size_t(a)].grids[size_t(column - Heaven)] < m_rows[size_t(b)].grids[size_t(column - Heaven)];
        };
        break;
    }
    // For descending order a and b are swapped before both the key and the tie-break, so ties
    // reverse too. Example: two rows scoring 80 with pairs (1,2) and (3,4) come out (1,2) first
    // ascending and (3,4) first descending.
    std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
        if (order == Qt::DescendingOrder)
            std::swap(a, b);
        if (less(a, b))
            return true;
        // For Number the pair is the key itself, so no tie-break is needed.
        return !less(b, a) && column != Number && found(a, b);
    });
    std::vector<SuperFilterRow> rows;
    std::vector<char> checked;
    // The old capacity is kept so the room reserved by setRun survives the swap and later
    // appendRows calls do not reallocate.
    rows.reserve(m_rows.capacity());
    checked.reserve(m_checked.capacity());
    for (int i : perm) {
        rows.push_back(m_rows[size_t(i)]);
        checked.push_back(m_checked[size_t(i)]);
    }
    m_rows.swap(rows);
    m_checked.swap(checked);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString SuperFilterListModel::name(int row) const
{
    return m_surname + givenName(row);
}

QString SuperFilterListModel::givenName(int row) const
{
    const SuperFilterRow &r = m_rows.at(size_t(row));
    return m_pool.at(r.first) + m_pool.at(r.second);
}

QStringList SuperFilterListModel::names(bool checkedOnly) const
{
    QStringList out;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        // m_checked has the same length as m_rows, so the index is valid.
        if (!checkedOnly || m_checked[size_t(r)])
            out.append(name(r));
    }
    return out;
}

} // namespace lumio
