/*
 * Keeps a row's eight cells in one string with an offset table, where m_start[c] is where column c
 * begins and m_start[8] is the end. The constructors and ResultRowWriter append cells and record
 * each end, and setCell splices one cell in and shifts the later offsets.
 */
#include "generation/ResultRow.h"

namespace lumio {

ResultRow::ResultRow(std::initializer_list<QString> cells)
{
    int column = 0;
    for (const QString &cell : cells) {
        // Cells past the eighth are dropped.
        if (column == ColumnCount)
            break;
        m_text += cell;
        m_start[++column] = quint16(m_text.size());
    }
    // Missing cells become empty: their start equals their end.
    while (column < ColumnCount)
        m_start[++column] = quint16(m_text.size());
}

ResultRow::ResultRow(const std::array<QString, ColumnCount> &cells)
{
    qsizetype size = 0;
    for (const QString &cell : cells)
        size += cell.size();
    m_text.reserve(size);
    for (int column = 0; column < ColumnCount; ++column) {
        m_text += cells[column];
        m_start[column + 1] = quint16(m_text.size());
    }
}

ResultRowWriter &ResultRowWriter::endCell()
{
    if (m_column < ResultRow::ColumnCount)
        m_start[size_t(++m_column)] = quint16(m_text.size());
    return *this;
}

ResultRow ResultRowWriter::take()
{
    // Unended cells are closed here, so they come out empty.
    while (m_column < ResultRow::ColumnCount)
        endCell();
    ResultRow row;
    row.m_text = QString(reinterpret_cast<const QChar *>(m_text.constData()), m_text.size());
    row.m_start = m_start;
    return row;
}

void ResultRow::setCell(int column, const QString &text)
{
    // For example, a cell spanning 5..7 replaced by three characters gives delta 1, so every later
    // offset moves up by one.
    const qsizetype delta = text.size() - (m_start[column + 1] - m_start[column]);
    m_text.replace(m_start[column], m_start[column + 1] - m_start[column], text);
    for (int c = column + 1; c <= ColumnCount; ++c)
        m_start[c] = quint16(m_start[c] + delta);
}

} // namespace lumio
