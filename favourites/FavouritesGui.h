#pragma once

#include "favourites/NameAttributes.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace lumio {

class FavouritesView;
class PrintableListWindow;

/// Opens the dictionary on one character: the page viewer on its character page, or a message when the character
/// has no page.
void openCharacterDictionary(QWidget *owner, const QString &character);

/// The favourites window "自选列表" (not modal, maximised, deleted when closed) on the file at `favouritesPath`.
FavouritesView *openFavouritesWindow(QWidget *owner, const QString &dataDirectory, const QString &favouritesPath);

/// The printable list of `namesText`, or the "nothing to print" message and nullptr when it is empty.
PrintableListWindow *openPrintableList(QWidget *owner, const QString &dataRoot, const QString &namesText);

/// Makes `button` run the character query of `kind` from `input` into `result`.
void connectCharacterQuery(QLineEdit *input, QPushButton *button, QPlainTextEdit *result, CharacterQueryKind kind);

/// Asks for a PDF file, offering `fileName` in the user's documents folder; empty when cancelled.
QString askPdfPath(QWidget *parent, const QString &fileName);

} // namespace lumio
