#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>

namespace lumio {

/// Text as GB18030 bytes (GBK for every GBK character).
QByteArray toGbk(const QString &text);
/// GB18030 bytes as text.
QString fromGbk(const QByteArray &bytes);
/// Length of a text in GBK bytes: the measure of every byte rule of the name logic.
qsizetype gbkLength(const QString &text);
/// The first `bytes` GBK bytes of a text, never splitting a character.
QString gbkLeft(const QString &text, qsizetype bytes);
/// Full-width ASCII forms and the ideographic space as their ASCII counterparts.
QString toHalfWidth(const QString &text);
/// Whether a written file must be on the disk before the write reports success.
enum class FileSync {
    Durable,
    /// For a file the program writes again at every start: it still appears whole or not at all, but a power
    /// failure may lose it, and the write costs no disk flush.
    Rewritten,
};
/// Writes a whole file atomically: a failed write leaves the previous file as it was and says why (a full disk, a
/// read-only folder).
Result<void> writeFileAtomically(const QString &path, const QByteArray &bytes, FileSync sync = FileSync::Durable);
/// Writes a text as GB18030 bytes, atomically.
Result<void> writeGbkFile(const QString &path, const QString &text);
/// `n` in decimal, written at the end of `buffer`: rows of a run are built from thousands of numbers, and a
/// temporary string for each was much of their cost.
inline QStringView decimalDigits(qint64 n, std::array<char16_t, 20> &buffer)
{
    char16_t *const end = buffer.data() + buffer.size();
    char16_t *at = end;
    quint64 v = n < 0 ? 0 - quint64(n) : quint64(n);
    do {
        *--at = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v);
    if (n < 0)
        *--at = u'-';
    return QStringView(at, end);
}
/// Appends `n` in decimal.
inline void appendNumber(QString &out, qint64 n)
{
    std::array<char16_t, 20> buffer;
    out.append(decimalDigits(n, buffer));
}
/// Removes spaces, digits, ASCII letters and the punctuation ?!.()[]{};:,<>|\/-+= from a name part.
QString cleanNamePart(const QString &text);

} // namespace lumio
