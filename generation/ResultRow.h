#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringView>

#include <array>
#include <initializer_list>

namespace lumio {

/// One row of the results list: eight texts kept in one string, so hundreds of thousands of rows stay small.
class ResultRow
{
public:
    static constexpr int ColumnCount = 8;

    ResultRow() = default;
    ResultRow(std::initializer_list<QString> cells);
    explicit ResultRow(const std::array<QString, ColumnCount> &cells);

    QStringView cellView(int column) const
    {
        return QStringView(m_text).mid(m_start[column], m_start[column + 1] - m_start[column]);
    }
    QString cell(int column) const { return cellView(column).toString(); }
    void setCell(int column, const QString &text);
    bool operator==(const ResultRow &other) const { return m_text == other.m_text && m_start == other.m_start; }

private:
    QString m_text;
    std::array<quint16, ColumnCount + 1> m_start{}; // a row is a few dozen characters
};

using ResultRows = QList<ResultRow>;

} // namespace lumio

Q_DECLARE_METATYPE(lumio::ResultRow)
