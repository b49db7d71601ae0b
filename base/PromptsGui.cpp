/*
 * Supplies the default message-box prompts and the swappable process-wide pointer that prompts()
 * returns. It also defines showFailure, which logs an error and then shows it through whichever
 * prompts are installed. setPrompts(nullptr) restores the message boxes after a test's recorder.
 */
#include "base/Prompts.h"

#include <QInputDialog>
#include <QMessageBox>

namespace lumio {
namespace {

class MessageBoxPrompts final : public Prompts
{
public:
    void information(QWidget *parent, const QString &title, const QString &text) override
    {
        QMessageBox::information(parent, title, text);
    }
    bool question(QWidget *parent, const QString &title, const QString &text) override
    {
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    bool input(QWidget *parent, const QString &title, const QString &label, QString *text) override
    {
        bool ok = false;
        // The current *text seeds the input box, and it is overwritten only when the user
        // confirms.
        const QString answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, *text, &ok);
        if (ok)
            *text = answer;
        return ok;
    }
};

MessageBoxPrompts g_messageBoxes;
// Starts at the built-in message boxes, so prompts() has an object to return before any setPrompts
// call.
Prompts *g_current = &g_messageBoxes;

} // namespace

Prompts &prompts()
{
    return *g_current;
}
void setPrompts(Prompts *p)
{
    g_current = p ? p : &g_messageBoxes;
}

void showFailure(QWidget *parent, const Error &error, const QString &title, const QLoggingCategory &category)
{
    qCWarning(category).noquote() << errorLogText(error);
    prompts().information(parent, title, errorText(error));
}

void showFailure(QWidget *parent, ErrorKind kind, const QString &title, const QString &text,
                 const QLoggingCategory &category)
{
    // Wraps the window's own text in an Error, so both overloads log and show it the same way.
    showFailure(parent, failure(kind, text), title, category);
}

} // namespace lumio
