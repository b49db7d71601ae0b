#pragma once

#include "filters/SuperFilter.h"

#include <QAbstractTableModel>

#include <vector>

namespace lumio {

/// The rows of the super filter's list "超级列表框1", held compactly (pool indices and numbers); the texts of a
/// row are made when it is shown. Column 0 carries the row's check box.
class SuperFilterListModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SuperFilterListModel)

public:
    enum Column { Number, Name, Elements, Heaven, Person, Earth, Outer, Total, Talents, Score, ColumnCount };

    explicit SuperFilterListModel(QObject *parent = nullptr);

    /// The run's pool and elements; clears the rows.
    void setRun(const QString &surname, const QStringList &pool, const QString &surnameElements,
                const QList<quint8> &poolElements);
    void appendRows(const QVector<SuperFilterRow> &rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// Sorts the rows (their check marks move with them); `Number` restores the order they were found in.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    /// The numerology score of a row, as the scoring window gives it.
    double score(int row) const;

    /// "名字" of a row: surname + c1 + c2.
    QString name(int row) const;
    /// The two given-name characters of a row.
    QString givenName(int row) const;
    const QString &surname() const { return m_surname; }
    bool isChecked(int row) const { return m_checked.at(size_t(row)) != 0; }
    void setChecked(int row, bool checked);
    /// Names of the checked rows (or of all rows), in list order.
    QStringList names(bool checkedOnly) const;

private:
    QString m_surname;
    QStringList m_pool;
    QString m_surnameElements;
    QList<quint8> m_poolElements;
    std::vector<SuperFilterRow> m_rows;
    std::vector<char> m_checked;
};

} // namespace lumio
