/*
 * Builds a text window around a QPlainTextEdit with a fixed toolbar, read-only for reports and
 * exports or editable as a notepad. open() creates a window that deletes itself on close, and
 * openFile() decodes a GB18030 file into it. openNotepad() turns editing on and inserts "打开" ahead
 * of the other actions. saveAs() goes through offerExport and clears the modified flag when a path
 * comes back. openText() and closeEvent() both offer saveAs() before replacing or discarding
 * changed text, and they stop when that save returns no path.
 */
#include "base/TextWindow.h"

#include "base/ExportDialog.h"
#include "base/GbkText.h"
#include "base/Prompts.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringDecoder>
#include <QToolBar>

namespace lumio {

TextWindow *TextWindow::open(QWidget *owner, const QString &title, const QString &text, const QString &saveName)
{
    auto *window = new TextWindow(owner, title, text, saveName);
    // WA_DeleteOnClose frees the window when it closes, so the returned pointer must not be used
    // after that.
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
    // The file's own name becomes the name "另存为" offers.
    return open(owner, title, fromGbk(file.readAll()), QFileInfo(path).fileName());
}

TextWindow *TextWindow::openNotepad(QWidget *owner)
{
    TextWindow *window = open(owner, QStringLiteral("记事本"), {}, QStringLiteral("记事本.txt"));
    // Set after open(), so this undoes the read-only setup made by the constructor.
    window->m_editable = true;
    window->m_text->setReadOnly(false);
    window->m_text->setTextInteractionFlags(Qt::TextEditorInteraction);
    window->m_text->setPlaceholderText(
        QStringLiteral("在这里记下想到的名字，用“另存为”保存，用“打开”读入一个文本文件。关闭时会问是否保存。"));
    // "打开" first, as in any editor.
    const QList<QAction *> actions = window->findChild<QToolBar *>(QStringLiteral("工具条"))->actions();
    auto *openAction = new QAction(QStringLiteral("打开"), window);
    openAction->setObjectName(QStringLiteral("打开"));
    openAction->setShortcut(QKeySequence::Open);
    connect(openAction, &QAction::triggered, window, &TextWindow::openText);
    window->findChild<QToolBar *>(QStringLiteral("工具条"))->insertAction(actions.value(0), openAction);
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
    // CRLF becomes LF so text from files with either line ending shows the same.
    m_text->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    setCentralWidget(m_text);

    auto *bar = addToolBar(QStringLiteral("工具条"));
    bar->setObjectName(QStringLiteral("工具条"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each action's object name is its caption, which is how the toolbar entries can be looked up
    // by name.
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
    const QString path = offerExport(this, m_settings, content);
    if (!path.isEmpty()) {
        // Clearing the modified flag lets closeEvent close without asking again, and the saved
        // file's name becomes the next default.
        m_text->document()->setModified(false);
        m_saveName = QFileInfo(path).fileName();
    }
    return path;
}

bool TextWindow::openText()
{
    // Asks only about modified, non-empty text; answering no goes on with the open, while a yes
    // followed by a cancelled or failed save stops it.
    if (m_text->document()->isModified() && !m_text->toPlainText().isEmpty() &&
        prompts().question(this, QStringLiteral("记事本"), QStringLiteral("当前的内容还没有保存，先保存吗？")) &&
        saveAs().isEmpty())
        return false;
    const QString path = openFileChooser().choose(this, QStringLiteral("打开"), exportFolder(m_settings),
                                                  QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompts().information(this, QStringLiteral("记事本"), QStringLiteral("无法打开文件:") + path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Exports are UTF-8; the program's own reports are GB18030.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = fromGbk(bytes);
    // A leading U+FEFF, if the decoded text still has one, is removed so it does not show as text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    m_text->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Newly loaded text counts as unchanged, so closing right away does not ask to save.
    m_text->document()->setModified(false);
    m_saveName = QFileInfo(path).fileName();
    setWindowTitle(QStringLiteral("记事本 - ") + m_saveName);
    return true;
}

void TextWindow::closeEvent(QCloseEvent *event)
{
    // Typed text is not lost without a question.
    if (m_editable && m_text->document()->isModified() && !m_text->toPlainText().trimmed().isEmpty() &&
        prompts().question(this, QStringLiteral("记事本"),
                           QStringLiteral("记事本里的内容还没有保存。要保存吗？\n（选“否”则不保存，直接关闭）")) &&
        saveAs().isEmpty()) {
        event->ignore(); // the save was cancelled or failed: the text stays
        return;
    }
    // A read-only window, unchanged or blank text, a no answer, or a successful save all reach the
    // normal close.
    QMainWindow::closeEvent(event);
}

void TextWindow::print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // The text prints only when the dialog is accepted, using the printer settings chosen there.
    if (dialog.exec() == QDialog::Accepted)
        m_text->print(&printer);
}

} // namespace lumio
