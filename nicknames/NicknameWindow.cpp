/*
 * Builds a top-level window that proposes and rates nicknames for one fixed surname. The
 * constructor lays out three kind buttons, an optional existing-name box, a read-only table and
 * three buttons, then restores the existing name and its tick from the settings store. generate
 * checks the existing name and hands surname, kind and existing name to a worker. The worker posts
 * percent progress to the button text and, unless cancelled, finishes on the GUI side by filling
 * the table, re-enabling the button, emitting runFinished and showing a summary. rateTyped puts
 * one typed nickname into the same table, and closing stops any run before the window is deleted
 * and its settings are written back.
 */
#include "nicknames/NicknameWindow.h"

#include "base/GbkText.h"
#include "base/Prompts.h"
#include "namescience/NameInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumio {
namespace {

// Settings key for the existing name's text; the constructor reads it and saveSettings writes it.
QString settingName()
{
    return QStringLiteral("已有大名");
}
// Settings key for whether the existing-name box is ticked, restored and saved alongside the text.
QString settingTicked()
{
    return QStringLiteral("已有大名设置");
}

} // namespace

// Widgets are created without a parent and adopted by the layouts installed on this window, so the
// Qt parent tree owns and deletes them.
NicknameWindow::NicknameWindow(const QString &surname, const SettingsStore &settings, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_surname(surname)
    , m_settings(settings)
{
    // A close deletes the window, which runs the destructor's stopRun and saveSettings; the
    // pointer openNicknameWindow returns is not valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("NicknameWindow"));
    setWindowTitle(QStringLiteral("宝宝起小名"));
    setMinimumSize(720, 480);
    resize(960, 640);

    auto *explanation = new QLabel(QStringLiteral("小名，又称“乳名”，主要侧重好听、易记、叫起来顺口，但是也要注重数理评"
                                                  "价。同一小名，不同人使用，数理评价不同。"));
    explanation->setWordWrap(true);

    auto *kinds = new QHBoxLayout;
    // The captions fill m_kinds by index, and kind() depends on that order: index 1 is Little,
    // index 2 is Er, and anything else is Doubled.
    const QString captions[] = {QStringLiteral("【AA】型"), QStringLiteral("【小A】型"), QStringLiteral("【A儿】型")};
    const QString hints[] = {QStringLiteral("(如 贝贝)"), QStringLiteral("(如 小雪)"), QStringLiteral("(如 月儿)")};
    for (int i = 0; i < 3; ++i) {
        m_kinds[i] = new QRadioButton(captions[i]);
        m_kinds[i]->setObjectName(QStringLiteral("单选框%1").arg(i + 1));
        kinds->addWidget(m_kinds[i]);
        kinds->addWidget(new QLabel(hints[i]));
        kinds->addSpacing(16);
    }
    // Checking the first button at the start means kind() has a checked button to report from the
    // first run.
    m_kinds[0]->setChecked(true);
    m_hasName = new QCheckBox(QStringLiteral("已有大名"));
    m_hasName->setObjectName(QStringLiteral("选择框1"));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("编辑框1"));
    m_name->setMaximumWidth(160);
    kinds->addWidget(m_hasName);
    kinds->addWidget(m_name);
    kinds->addStretch();

    // Columns follow NicknameRow's column indices, so the header labels and the widths array below
    // must list them in that same order.
    m_list = new QTableWidget(0, NicknameRow::ColumnCount);
    m_list->setObjectName(QStringLiteral("超级列表框1"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("小名"), QStringLiteral("拼音"),
                                       QStringLiteral("五行"), QStringLiteral("笔画"), QStringLiteral("数理"),
                                       QStringLiteral("吉凶"), QStringLiteral("等级")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    // The loop skips a width of zero or less, which leaves that column at its default width.
    const int widths[] = {60, 90, 110, 70, 100, 320, 60, 50};
    for (int c = 0; c < NicknameRow::ColumnCount; ++c)
        if (widths[c] > 0)
            m_list->setColumnWidth(c, widths[c]);

    m_generate = new QPushButton(QStringLiteral("生成(&C)"));
    m_generate->setObjectName(QStringLiteral("按钮2"));
    auto *typed = new QPushButton(QStringLiteral("自定义测算(&H)"));
    typed->setObjectName(QStringLiteral("按钮3"));
    auto *close = new QPushButton(QStringLiteral("关闭(&E)"));
    close->setObjectName(QStringLiteral("按钮1"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_generate);
    buttons->addWidget(typed);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(kinds);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    // clicked is emitted only for user clicks, not by setChecked, which is why the constructor
    // sets the box's visibility itself after restoring the tick.
    connect(m_hasName, &QCheckBox::clicked, this, [this](bool ticked) {
        m_name->setVisible(ticked);
        m_name->setFocus();
    });
    connect(m_generate, &QPushButton::clicked, this, &NicknameWindow::generate);
    connect(typed, &QPushButton::clicked, this, &NicknameWindow::rateTyped);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Double-clicking any cell of a row copies that row's nickname and verdict.
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { copyRow(row); });

    m_name->setText(m_settings.read(settingName()));
    // The box's current, unticked state is passed as the fallback for a store that holds no value
    // yet.
    m_hasName->setChecked(m_settings.readState(settingTicked(), m_hasName->isChecked()));
    m_name->setVisible(m_hasName->isChecked());
    m_name->setFocus();
}

// Stopping comes first, so the worker has ended before the widgets are read for saving.
NicknameWindow::~NicknameWindow()
{
    stopRun();
    saveSettings();
}

NicknameKind NicknameWindow::kind() const
{
    if (m_kinds[1]->isChecked())
        return NicknameKind::Little;
    if (m_kinds[2]->isChecked())
        return NicknameKind::Er;
    return NicknameKind::Doubled;
}

void NicknameWindow::generate()
{
    // Returns while a run is active, which also ignores a second click that arrives before the
    // button is disabled.
    if (m_worker.isActive())
        return;
    if (m_hasName->isChecked()) {
        const QString given = nicknameExistingName(m_name->text(), m_surname);
        // An empty existing name passes even while the box is ticked; only a non-empty name with a
        // reported problem stops the run.
        if (const QString problem = givenNameProblem(given); !given.isEmpty() && !problem.isEmpty()) {
            showFailure(this, ErrorKind::BadInput, QStringLiteral("提示"), QStringLiteral("已有大名：") + problem,
                        lcModes());
            m_name->setFocus();
            return;
        }
    }
    // The button is re-enabled only in the finishing closure; a cancelled run returns without
    // reaching it.
    m_generate->setEnabled(false);
    m_list->setRowCount(0);
    // The existing name feeds the candidates only while "已有大名" is ticked.
    const QString existing = m_hasName->isChecked() ? nicknameExistingName(m_name->text(), m_surname) : QString();
    // Plain copies go into the worker lambda, and widgets are touched only inside closures handed
    // to context.post or context.finish.
    const QString surname = m_surname;
    const NicknameKind runKind = kind();
    m_worker.start([this, surname, runKind, existing](const WorkerContext &context) {
        // For example, percent 45 turns the button text into "45%" through a posted closure.
        const auto progress = [this, &context](int percent) {
            context.post([this, percent] { m_generate->setText(QString::number(percent) + QLatin1Char('%')); });
        };
        // The context's control lets runNicknames notice stopRun's request and return with
        // cancelled set.
        NicknameRunResult result = runNicknames(surname, runKind, existing, {}, progress, &context.control());
        if (result.cancelled)
            return;
        // The rows are moved into the GUI-side closure, and the left-out words are copied for the
        // summary.
        context.finish([this, rows = std::move(result.rows), leftOut = result.leftOut] {
            m_generate->setText(QStringLiteral("排列中,稍等..."));
            showRows(rows);
            // The worker is waited for before the button is enabled again, so a new run cannot
            // start while the old one is still ending.
            m_worker.wait();
            m_generate->setEnabled(true);
            m_generate->setText(QStringLiteral("生成"));
            // Emitted once the rows are shown but before the modal summary, so a listener sees the
            // filled table.
            emit runFinished();
            prompts().information(this, QStringLiteral("提示"),
                                  QStringLiteral("【宝宝姓氏】") + m_surname +
                                      QStringLiteral("；小名生成不分性别；注意：小名的数理评价与姓氏有关，同一小名，"
                                                     "不同人使用，数理评价不同。本次生成的小名仅供【") +
                                      m_surname + QStringLiteral("】宝宝挑选。") +
                                      (leftOut.isEmpty()
                                           ? QString()
                                           : QStringLiteral("\r\n\r\n有些词的意思不适合做宝宝的小名，已略去：") +
                                                 leftOut.join(QStringLiteral("、")) + QStringLiteral("。")));
        });
    });
}

void NicknameWindow::rateTyped()
{
    prompts().information(
        this, QStringLiteral("提示"),
        QStringLiteral("本功能提供有关【") + m_surname +
            QStringLiteral("】宝宝小名的自定义测算，您可以输入任意小名测算凶吉！\r\n\r\n注意，您输入的小名只能和【") +
            m_surname + QStringLiteral("】宝宝有关，如果不是此姓氏使用的小名，请在主界面上重设置姓氏！"));
    QString answer;
    // The instruction is the box's label: a title would cut it off.
    if (!prompts().input(this, QStringLiteral("测算小名"),
                         QStringLiteral("请输入您要测算的有关【") + m_surname + QStringLiteral("】宝宝的小名"),
                         &answer))
        return;
    // Every whitespace character is removed, so " 小 雪 " is rated as "小雪", and an answer made only
    // of spaces ends here without a message.
    answer.removeIf([](QChar c) { return c.isSpace(); });
    if (answer.isEmpty())
        return;
    QString unreadable;
    // unreadable receives the part without a reading, which the failure message quotes.
    const auto row = rateNickname(m_surname, answer, &unreadable);
    if (!row) {
        // The list stays as it was: nothing rated replaces it.
        showFailure(this, ErrorKind::BadInput, QStringLiteral("提示"),
                    QStringLiteral("小名“") + answer + QStringLiteral("”中的“") + unreadable +
                        QStringLiteral("”没有汉字读音，无法测算，请输入汉字小名。"),
                    lcModes());
        return;
    }
    // A successful rating replaces the whole list with a single row numbered 1.
    m_list->setRowCount(0);
    NicknameRow shown = *row;
    shown.number = 1;
    appendRow(shown);
}

void NicknameWindow::showRows(const std::vector<NicknameRow> &rows)
{
    // Updates are off while rows are added, so the table repaints once at the end instead of once
    // per row.
    m_list->setUpdatesEnabled(false);
    m_list->setRowCount(0);
    for (const NicknameRow &row : rows)
        appendRow(row);
    // 数理 as wide as its longest text: no verdict is cut; the list scrolls sideways when the window is narrow.
    m_list->resizeColumnToContents(NicknameRow::Verdict);
    m_list->setUpdatesEnabled(true);
}

void NicknameWindow::appendRow(const NicknameRow &row)
{
    // Each row goes at the end, so rows appear in the order the caller gives them.
    const int r = m_list->rowCount();
    m_list->insertRow(r);
    for (int c = 0; c < NicknameRow::ColumnCount; ++c) {
        auto *item = new QTableWidgetItem(row.cell(c));
        // Ranks below 3 get a warning icon in the number column and the rest an apply icon; rank 2
        // shows the warning, rank 3 the apply icon.
        if (c == NicknameRow::Number)
            item->setIcon(
                style()->standardIcon(row.rank < 3 ? QStyle::SP_MessageBoxWarning : QStyle::SP_DialogApplyButton));
        m_list->setItem(r, c, item);
    }
}

void NicknameWindow::copyRow(int row)
{
    // Ignores an index outside the table, such as -1.
    if (row < 0 || row >= m_list->rowCount())
        return;
    // For example, a row holding "贝贝" gives "贝贝", one space, then that row's verdict text.
    QApplication::clipboard()->setText(m_list->item(row, NicknameRow::Nickname)->text() + QLatin1Char(' ') +
                                       m_list->item(row, NicknameRow::Verdict)->text());
}

void NicknameWindow::saveSettings() const
{
    // The cleaned name is written even when the box is unticked, so the text is back when the
    // window opens again.
    m_settings.write(settingName(), nicknameExistingName(m_name->text(), m_surname));
    m_settings.writeState(settingTicked(), m_hasName->isChecked());
}

void NicknameWindow::stopRun()
{
    // Asks the worker to stop, then blocks until it has ended; it runs both on close and in the
    // destructor.
    m_worker.stop();
    m_worker.wait();
}

void NicknameWindow::closeEvent(QCloseEvent *event)
{
    // Closing mid-run ends the run; its rows are dropped with the window.
    stopRun();
    // The base class accepts the event, so the close goes ahead and the window is deleted.
    QWidget::closeEvent(event);
}

NicknameWindow *openNicknameWindow(QWidget *parent, const QString &surname, const SettingsStore &settings)
{
    // The cleaned surname is the one checked and the one the window keeps, so its messages show
    // the cleaned form.
    const QString cleaned = cleanNamePart(surname);
    if (const QString problem = surnameProblem(cleaned); !problem.isEmpty()) {
        showFailure(parent, ErrorKind::BadInput, QStringLiteral("提示"), problem, lcModes());
        return nullptr;
    }
    auto *window = new NicknameWindow(cleaned, settings, parent);
    window->showMaximized();
    return window;
}

} // namespace lumio
