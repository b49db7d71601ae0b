#pragma once

#include <QMainWindow>

class QPlainTextEdit;

namespace lumio {

class SettingsStore;

/// The program's own read-only text window ("文本窗口"): the text of a report or an export with "复制", "全选",
/// "打印", "另存为" (UTF-8) and "关闭", instead of an external editor that has to guess the encoding.
class TextWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextWindow)

public:
    /// Opens a window owned by `owner` (deleted when closed) on `text`; "另存为" offers `saveName`.
    static TextWindow *open(QWidget *owner, const QString &title, const QString &text, const QString &saveName = {});
    /// The same on a file the program wrote (GB18030); false when it cannot be read.
    static TextWindow *openFile(QWidget *owner, const QString &title, const QString &path);
    /// "记事本": an empty window the user can type in, with "打开" for a text file and "另存为"; closing it with
    /// unsaved text asks whether to save.
    static TextWindow *openNotepad(QWidget *owner);

    TextWindow(QWidget *owner, const QString &title, const QString &text, const QString &saveName);

    QPlainTextEdit *textBox() const { return m_text; }
    /// Where "另存为" remembers its folder (none by default).
    void setSettings(SettingsStore *settings) { m_settings = settings; }
    /// "另存为": the text as UTF-8 through the save dialog; the saved path or empty.
    QString saveAs();
    void print();
    /// "打开" (notepad): a text file (UTF-8, else GB18030) in place of the text; false when none was read.
    bool openText();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPlainTextEdit *m_text = nullptr;
    QString m_saveName;
    SettingsStore *m_settings = nullptr;
    bool m_editable = false;
};

} // namespace lumio
