#include "filters/SuperFilterListModel.h"

#include "namescience/Numerology.h"

#include <algorithm>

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
        return QString::number(r + 1);
    case Name:
        return name(r);
    case Elements:
        return superFilterRowTexts(row, m_surname, m_pool, m_surnameElements, m_poolElements).elements;
    case Talents:
        return threeTalentsText(row.talents);
    default:
        return QString::number(row.grids[size_t(index.column() - Heaven)]);
    }
}

bool SuperFilterListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != Number)
        return false;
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
    static const char16_t *captions[] = {u"编号", u"名字", u"五行", u"天格", u"人格",
                                         u"地格", u"外格", u"总格", u"三才"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(captions[section]) : QVariant();
}

Qt::ItemFlags SuperFilterListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Number)
        f |= Qt::ItemIsUserCheckable;
    return f;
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
        if (!checkedOnly || m_checked[size_t(r)])
            out.append(name(r));
    }
    return out;
}

} // namespace lumio
