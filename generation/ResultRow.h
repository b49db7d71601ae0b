#pragma once

#include "base/GbkText.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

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
    friend class ResultRowWriter;

    QString m_text;
    std::array<quint16, ColumnCount + 1> m_start{}; // a row is a few dozen characters
};

/// Builds a row cell by cell in a buffer on the stack, then makes its one string: a run makes thousands of rows,
/// and a temporary string per cell was most of their cost.
class ResultRowWriter
{
public:
    ResultRowWriter &add(QStringView text)
    {
        m_text.append(text.utf16(), text.size());
        return *this;
    }
    ResultRowWriter &addNumber(qint64 n)
    {
        std::array<char16_t, 20> buffer;
        return add(decimalDigits(n, buffer));
    }
    ResultRowWriter &endCell();
    /// The row; cells not ended are empty.
    ResultRow take();

private:
    QVarLengthArray<char16_t, 128> m_text;
    std::array<quint16, ResultRow::ColumnCount + 1> m_start{};
    int m_column = 0;
};

using ResultRows = QList<ResultRow>;

} // namespace lumio

Q_DECLARE_METATYPE(lumio::ResultRow)
