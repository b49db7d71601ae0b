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
        const QString answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, *text, &ok);
        if (ok)
            *text = answer;
        return ok;
    }
};

MessageBoxPrompts g_messageBoxes;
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

} // namespace lumio
