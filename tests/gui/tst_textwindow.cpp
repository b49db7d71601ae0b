#include "RecordingPrompts.h"
#include "RecordingSaveChooser.h"
#include "base/DesktopGui.h"
#include "base/ExportDialog.h"
#include "base/GbkText.h"
#include "base/TextWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lumio;

namespace {

void shot(QWidget *w, const QString &name)
{
    // An unset or empty LUMIO_SHOTS turns screenshots off, so ordinary runs write no files.
    const QString dir = qEnvironmentVariable("LUMIO_SHOTS");
    if (dir.isEmpty())
        return;
    // Runs the event loop for 100 ms so that pending paint events are handled before grab()
    // captures the widget.
    QTest::qWait(100);
    w->grab().save(dir + QLatin1Char('/') + name);
}

// Answers the open dialog with one path, installed for one scope.
class RecordingOpenChooser final : public OpenFileChooser
{
public:
    // Registers this object through setOpenFileChooser and clears the registration in the
    // destructor, so open actions get answerPath only while this object is alive.
    RecordingOpenChooser() { setOpenFileChooser(this); }
    ~RecordingOpenChooser() override { setOpenFileChooser(nullptr); }
    // Copying is deleted because a copy's destructor would clear the registration while the
    // original still expects to be installed.
    RecordingOpenChooser(const RecordingOpenChooser &) = delete;
    RecordingOpenChooser &operator=(const RecordingOpenChooser &) = delete;
    QString answerPath;
    // Counts how often an open dialog was requested.
    int calls = 0;
    // Ignores every argument and returns answerPath.
    QString choose(QWidget *, const QString &, const QString &, const QString &) override
    {
        ++calls;
        return answerPath;
    }
};

// Collects the labels of the menu's non-separator actions so the test can look up translated
// texts.
QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().section(u'\t', 0, 0); // without the shortcut
    return texts;
}

} // namespace

class TestTextWindow : public QObject
{
    Q_OBJECT

private slots:
    // If the translations fail to install, the whole test case stops, since every later comparison
    // relies on Chinese labels.
    void initTestCase() { QVERIFY(desktop::installQtTranslations()); }

    // Qt's own menus and buttons speak Chinese.
    void qtTextsInChinese()
    {
        QLineEdit edit(QStringLiteral("王小明"));
        edit.show();
        // createStandardContextMenu hands ownership to the caller, so the unique_ptr deletes the
        // menu at the end of the scope.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        const QStringList texts = actionTexts(menu.get());
        // When the check fails, the message lists all the labels joined by '|', which shows what
        // came out instead.
        QVERIFY2(texts.contains(QStringLiteral("复制(&C)")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("全选")), qPrintable(texts.join(u'|')));
        // The popup and the wait only serve the screenshot; the label checks above work on the
        // menu before it is shown.
        menu->popup(edit.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        shot(menu.get(), QStringLiteral("context-menu.png"));
        menu->close();

        // Standard Yes, No and Cancel buttons show whether Qt's own button labels are translated,
        // mnemonics included.
        QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("名字只能包含汉字"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        shot(&box, QStringLiteral("message-box.png"));
        box.close();
    }

    // The read-only text window: copy, select all and save as UTF-8.
    void textWindow()
    {
        QTemporaryDir dir;
        // The \r\n line end lets the file check below verify line-end handling.
        const QString text = QStringLiteral("『王小明』姓名五格评分：91 分\r\n总评及建议：好名字");
        QWidget owner;
        // The program's own files are GB18030: the window decodes them, where an editor would guess.
        QVERIFY(writeGbkFile(dir.filePath(QStringLiteral("NamePf.txt")), text));
        // openFile reads and decodes the file; a null result means the file could not be opened,
        // as the missing.txt check shows.
        TextWindow *fromFile =
            TextWindow::openFile(&owner, QStringLiteral("NamePf.txt"), dir.filePath(QStringLiteral("NamePf.txt")));
        QVERIFY(fromFile);
        // The box holds \n line ends only, so the expected text is the written text with \r\n
        // replaced.
        QCOMPARE(fromFile->textBox()->toPlainText(),
                 QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        fromFile->close();
        QVERIFY(!TextWindow::openFile(&owner, QStringLiteral("x"), dir.filePath(QStringLiteral("missing.txt"))));

        // open takes text already in memory. The last argument comes back as the file name that
        // the save dialog suggests.
        TextWindow *w = TextWindow::open(&owner, QStringLiteral("NamePf.txt"), text, QStringLiteral("NamePf.txt"));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The window and its widgets carry Chinese object names, and the test finds them by those
        // names.
        QCOMPARE(w->objectName(), QStringLiteral("文本窗口"));
        QPlainTextEdit *box = w->findChild<QPlainTextEdit *>(QStringLiteral("文本框"));
        QVERIFY(box && box->isReadOnly());
        QCOMPARE(box->toPlainText(), QStringLiteral("『王小明』姓名五格评分：91 分\n总评及建议：好名字"));
        // Typing changes nothing.
        QTest::keyClicks(box, QStringLiteral("abc"));
        QCOMPARE(box->toPlainText(), QStringLiteral("『王小明』姓名五格评分：91 分\n总评及建议：好名字"));

        // Finds an action by object name and triggers it. A failed QVERIFY2 inside the lambda
        // returns only from the lambda, but the failure is still recorded.
        const auto trigger = [w](const QString &name) {
            QAction *a = w->findChild<QAction *>(name);
            QVERIFY2(a, qPrintable(name));
            a->trigger();
        };
        // Clearing the clipboard first means the comparison below can only pass on text that the
        // copy action placed there.
        QApplication::clipboard()->clear();
        // With nothing selected, copy puts the whole text on the clipboard.
        trigger(QStringLiteral("复制"));
        QCOMPARE(QApplication::clipboard()->text(), box->toPlainText());
        QTextCursor cursor = box->textCursor();
        // Positions 1 to 4 select the three characters after the opening 『, so this copy must
        // yield just those characters.
        cursor.setPosition(1);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        trigger(QStringLiteral("复制"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("王小明"));
        trigger(QStringLiteral("全选"));
        // Only the lengths are compared: selectedText turns \n into U+2029, which keeps the length
        // the same but changes the text.
        QCOMPARE(box->textCursor().selectedText().size(), box->toPlainText().size());
        shot(w, QStringLiteral("text-window-plain.png"));

        // The chooser answers the save dialog with answerPath and records the suggested path and
        // the filters it was offered.
        test::RecordingSaveChooser chooser;
        chooser.answerPath = dir.filePath(QStringLiteral("copy.txt"));
        trigger(QStringLiteral("另存为"));
        // Only the last path segment is compared, so the folder part of the suggestion does not
        // matter.
        QCOMPARE(chooser.suggestedPath.section(u'/', -1), QStringLiteral("NamePf.txt"));
        // No table: UTF-8 and GB18030 text only.
        QCOMPARE(chooser.filters,
                 (QStringList{QStringLiteral("UTF-8 文本 (*.txt)"), QStringLiteral("GB18030 文本 (*.txt)")}));
        QFile saved(chooser.answerPath);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Reading the saved file as UTF-8 gives back the box text, which shows that the save
        // writes UTF-8.
        QCOMPARE(QString::fromUtf8(saved.readAll()), box->toPlainText());
        trigger(QStringLiteral("关闭"));
        // QTRY_VERIFY keeps processing events until its timeout, so a window that is destroyed
        // through the event loop after closing still passes.
        QTRY_VERIFY(!owner.findChild<TextWindow *>());
    }

    // The notepad opens text files and asks before typed text is lost.
    void notepad()
    {
        QTemporaryDir dir;
        QWidget owner;
        // The recorder logs each prompt shown and answers it from recorder.answers.
        test::ScopedPrompts prompts;
        test::RecordingSaveChooser saver;
        RecordingOpenChooser opener;
        // Returns the action, or null, so callers can both check that it exists and trigger it.
        const auto action = [](TextWindow *w, const QString &name) {
            QAction *a = w->findChild<QAction *>(name);
            return a;
        };

        // A GB18030 file and a UTF-8 one both read right.
        QVERIFY(writeGbkFile(dir.filePath(QStringLiteral("gbk.txt")), QStringLiteral("王小明\r\n王浩然")));
        QFile utf8(dir.filePath(QStringLiteral("utf8.txt")));
        QVERIFY(utf8.open(QIODevice::WriteOnly));
        // The UTF-8 file starts with a byte order mark, and the expected text has none, so
        // decoding must drop it.
        utf8.write(QStringLiteral("\uFEFF欧阳修\n司马光").toUtf8());
        utf8.close();
        TextWindow *w = TextWindow::openNotepad(&owner);
        QVERIFY(action(w, QStringLiteral("打开")));
        opener.answerPath = dir.filePath(QStringLiteral("gbk.txt"));
        action(w, QStringLiteral("打开"))->trigger();
        QCOMPARE(w->textBox()->toPlainText(), QStringLiteral("王小明\n王浩然"));
        // After a file is opened, the title shows the file name after "记事本 - ".
        QCOMPARE(w->windowTitle(), QStringLiteral("记事本 - gbk.txt"));
        opener.answerPath = dir.filePath(QStringLiteral("utf8.txt"));
        action(w, QStringLiteral("打开"))->trigger();
        QCOMPARE(w->textBox()->toPlainText(), QStringLiteral("欧阳修\n司马光"));
        QVERIFY(prompts.recorder.shown.isEmpty()); // nothing typed, nothing asked

        // Typed text: closing asks; "否" closes without saving.
        QTest::keyClicks(w->textBox(), QStringLiteral("abc"));
        // The answer false stands for "否" to the unsaved-text question, so closing goes ahead
        // without opening the save dialog.
        prompts.recorder.answers = {false};
        w->close();
        QCOMPARE(prompts.recorder.shown.size(), 1);
        QCOMPARE(prompts.recorder.shown.first().kind, QStringLiteral("question"));
        QVERIFY(prompts.recorder.lastText().contains(QStringLiteral("还没有保存")));
        QCOMPARE(saver.calls, 0);
        QTRY_VERIFY(!owner.findChild<TextWindow *>());

        // "是" with the save dialog cancelled keeps the window and its text; saved, it closes.
        w = TextWindow::openNotepad(&owner);
        QTest::keyClicks(w->textBox(), QStringLiteral("Wang Mingxuan"));
        prompts.recorder.shown.clear();
        prompts.recorder.answers = {true};
        // saver.answerPath has not been set yet, so the save dialog returns no path. Close then
        // returns false and the window keeps its text.
        QVERIFY(!w->close());
        QCOMPARE(saver.calls, 1);
        QVERIFY(w->isVisible());
        QCOMPARE(w->textBox()->toPlainText(), QStringLiteral("Wang Mingxuan"));
        prompts.recorder.answers = {true};
        // With a path set, the save succeeds, so close returns true and the window goes away.
        saver.answerPath = dir.filePath(QStringLiteral("names.txt"));
        QVERIFY(w->close());
        QFile saved(saver.answerPath);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()), QStringLiteral("Wang Mingxuan"));
        QTRY_VERIFY(!owner.findChild<TextWindow *>());
        // A saved text closes without a question.
        w = TextWindow::openNotepad(&owner);
        QTest::keyClicks(w->textBox(), QStringLiteral("x"));
        saver.answerPath = dir.filePath(QStringLiteral("x.txt"));
        // Save As writes the file and counts as saving, so the close below asks nothing.
        action(w, QStringLiteral("另存为"))->trigger();
        // Cleared after the save, so only prompts raised by the close are counted.
        prompts.recorder.shown.clear();
        QVERIFY(w->close());
        QVERIFY(prompts.recorder.shown.isEmpty());
    }

    // What the save dialog offers (shown for the picture; tests answer it through the recording chooser).
    void exportDialogPicture()
    {
        // Built from exportFolder and exportFilters(true), so the picture shows the folder and
        // filters they return.
        QFileDialog dialog(nullptr, QStringLiteral("导出"), exportFolder(nullptr));
        // Uses Qt's own dialog rather than the native one, because only its widgets are
        // QPushButtons that the test can search and grab.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(exportFilters(true));
        dialog.selectFile(QStringLiteral("名字导出.txt"));
        dialog.resize(720, 460);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Qt's own labels of the dialog are translated too.
        bool chineseButton = false;
        // The check passes if any push button's label contains "保存".
        for (const QPushButton *b : dialog.findChildren<QPushButton *>())
            chineseButton = chineseButton || b->text().contains(QStringLiteral("保存"));
        QVERIFY(chineseButton);
        shot(&dialog, QStringLiteral("export-dialog.png"));
        dialog.reject();
    }
};

// QTEST_MAIN creates the application object the widgets need. The .moc include supplies the
// meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TestTextWindow)
#include "tst_textwindow.moc"
