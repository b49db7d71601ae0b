#pragma once

#include <QByteArray>
#include <QString>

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
/// Writes a whole file atomically: a failed write leaves the previous file as it was.
bool writeFileAtomically(const QString &path, const QByteArray &bytes);
/// Writes a text as GB18030 bytes, atomically.
bool writeGbkFile(const QString &path, const QString &text);
/// Appends `n` in decimal, with no temporary string: rows of a run are built from thousands of numbers.
void appendNumber(QString &out, qint64 n);
/// Removes spaces, digits, ASCII letters and the punctuation ?!.()[]{};:,<>|\/-+= from a name part.
QString cleanNamePart(const QString &text);

} // namespace lumio
