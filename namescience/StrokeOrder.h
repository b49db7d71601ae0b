#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lumio {

/// The stroke-order drawing data of a standard character (hanzi-writer-data's JSON: strokes, medians,
/// radStrokes); empty when the shipped data has none or is missing (`share/lumio/strokes/strokes.txt.zst`, a
/// separate file under the Arphic Public License). The table is unpacked on first use (thread-safe).
QByteArray strokeOrderData(const QString &character);
/// How many characters the carried stroke data holds.
int strokeOrderCharacterCount();

/// A self-contained page (the drawing library and the data inline, nothing loaded from outside) that draws the
/// characters of `text` one after the other, stroke by stroke; a character without data is named as such.
QString strokeOrderPage(const QString &text);

} // namespace lumio
