#include "base/TextWindow.h"

#include "base/ExportDialog.h"
#include "base/GbkText.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>

namespace lumio {

TextWindow *TextWindow::open(QWidget *owner, const QString &title, const QString &text, const QString &saveName)
{
    auto *window = new TextWindow(owner, title, text, saveName);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

TextWindow *TextWindow::openFile(QWidget *owner, const QString &title, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return open(owner, title, fromGbk(file.readAll()), QFileInfo(path).fileName());
}

TextWindow *TextWindow::openNotepad(QWidget *owner)
{
    TextWindow *window = open(owner, QStringLiteral("记事本"), {}, QStringLiteral("记事本.txt"));
    window->m_text->setReadOnly(false);
    window->m_text->setTextInteractionFlags(Qt::TextEditorInteraction);
    window->m_text->setPlaceholderText(QStringLiteral("在这里记下想到的名字，用“另存为”保存。"));
    window->m_text->setFocus();
    return window;
}

TextWindow::TextWindow(QWidget *owner, const QString &title, const QString &text, const QString &saveName)
    : QMainWindow(owner, Qt::Window)
    , m_text(new QPlainTextEdit(this))
    , m_saveName(saveName.isEmpty() ? QStringLiteral("文本.txt") : saveName)
{
    setObjectName(QStringLiteral("文本窗口"));
    setWindowTitle(title);
    setMinimumSize(420, 300);
    resize(640, 520);
    m_text->setObjectName(QStringLiteral("文本框"));
    m_text->setReadOnly(true);
    // Selectable with the keyboard too, so a part can be copied.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    setCentralWidget(m_text);

    auto *bar = addToolBar(QStringLiteral("工具条"));
    bar->setObjectName(QStringLiteral("工具条"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto add = [this, bar](const QString &caption, const QKeySequence &keys, auto slot) {
        QAction *action = bar->addAction(caption);
        action->setObjectName(caption);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
    };
    add(QStringLiteral("复制"), QKeySequence::Copy, [this] {
        // Nothing selected: the whole text.
        if (m_text->textCursor().hasSelection()) {
            m_text->copy();
        } else {
            m_text->selectAll();
            m_text->copy();
        }
    });
    add(QStringLiteral("全选"), QKeySequence::SelectAll, [this] { m_text->selectAll(); });
    add(QStringLiteral("打印"), QKeySequence::Print, [this] { print(); });
    add(QStringLiteral("另存为"), QKeySequence::SaveAs, [this] { saveAs(); });
    add(QStringLiteral("关闭"), QKeySequence::Close, [this] { close(); });
}

QString TextWindow::saveAs()
{
    ExportContent content;
    content.defaultName = m_saveName;
    content.text = m_text->toPlainText();
    return offerExport(this, m_settings, content);
}

void TextWindow::print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        m_text->print(&printer);
}

} // namespace lumio
