/*
 * Entry points used by the favourites views: opening the character dictionary, the favourites
 * window and the printable list, wiring a character-query button, and asking for a PDF path. The
 * openers check their input first and show a message instead of opening anything when there is
 * nothing to show.
 */
#include "favourites/FavouritesGui.h"

#include "base/ExportDialog.h"
#include "base/PageViewer.h"
#include "base/Prompts.h"
#include "base/ServerAddresses.h"
#include "favourites/FavouritesView.h"
#include "favourites/PrintableListWindow.h"
#include "scoring/ScoringIndex.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lumio {

void openCharacterDictionary(QWidget *owner, const QString &character)
{
    // An empty page name means the character has no dictionary page.
    if (characterPageName(character).isEmpty()) {
        prompts().information(owner, QStringLiteral("提示"), QStringLiteral("对不起,未找到此字 -- ") + character);
        return;
    }
    PageViewer::open(owner, QStringLiteral("汉字字典 - ") + character, contentAddress(characterPagePath(character)));
}

FavouritesView *openFavouritesWindow(QWidget *owner, const QString &dataDirectory, const QString &favouritesPath)
{
    auto *view = new FavouritesView(dataDirectory, favouritesPath, true, owner);
    view->setWindowFlag(Qt::Window);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(QStringLiteral("自选列表"));
    view->setMinimumSize(640, 420);
    view->resize(1000, 700);
    // Connected before rebuild so that the caption rebuild emits becomes the first window title.
    QObject::connect(view, &FavouritesView::captionChanged, view, &QWidget::setWindowTitle);
    // Runs before rebuild, which writes the attribute page into the same data folder and shows it.
    writeAttributeSupportFiles(dataDirectory);
    view->rebuild();
    view->showMaximized();
    return view;
}

PrintableListWindow *openPrintableList(QWidget *owner, const QString &dataRoot, const QString &namesText)
{
    // Text holding only whitespace counts as empty too.
    if (namesText.trimmed().isEmpty()) {
        prompts().information(owner, QStringLiteral("提示"), nothingToPrintMessage());
        return nullptr;
    }
    auto *window = new PrintableListWindow(dataRoot, namesText, owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

void connectCharacterQuery(QLineEdit *input, QPushButton *button, QPlainTextEdit *result, CharacterQueryKind kind)
{
    QObject::connect(button, &QPushButton::clicked, button, [input, button, result, kind] {
        const CharacterQueryResult answer = characterQuery(input->text(), kind);
        // On an error the result box is left as it was and focus goes back to the input for
        // correcting.
        if (!answer.error.isEmpty()) {
            prompts().information(button->window(), QStringLiteral("提示"), answer.error);
            input->setFocus();
            return;
        }
        button->setEnabled(false);
        result->clear();
        result->setPlainText(answer.result);
        result->show();
        button->setEnabled(true);
    });
}

QString askPdfPath(QWidget *parent, const QString &fileName)
{
    QString filter;
    return saveFileChooser().choose(parent, QStringLiteral("导出PDF"), QDir(exportFolder(nullptr)).filePath(fileName),
                                    {QStringLiteral("PDF (*.pdf)")}, &filter);
}

} // namespace lumio
