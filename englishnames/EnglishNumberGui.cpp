/*
 * Wires a button so that clicking it shows, in a message over the edit's window, either the
 * numerology of the English name typed in the line edit or the input error for it.
 */
#include "englishnames/EnglishNumberGui.h"

#include "base/Prompts.h"
#include "englishnames/EnglishName.h"

#include <QLineEdit>
#include <QPushButton>

namespace lumio {

void connectEnglishNameNumerology(QLineEdit *edit, QPushButton *button)
{
    QObject::connect(button, &QPushButton::clicked, edit, [edit, button] {
        // An empty line does nothing at all: no message, and the button is never disabled.
        if (edit->text().isEmpty())
            return;
        button->setEnabled(false);
        const EnglishNameNumber n = englishNameNumber(edit->text());
        QWidget *parent = edit->window();
        if (!n.isValid())
            showFailure(parent, ErrorKind::BadInput, QStringLiteral("提示"), englishNameNumberError(), lcModes());
        else
            prompts().information(parent, n.title, n.text);
        button->setEnabled(true);
    });
}

} // namespace lumio
