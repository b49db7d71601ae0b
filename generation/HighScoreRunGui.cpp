/*
 * Drives a numerology run from the page's controls as a three-state machine, Idle, Running and
 * Paused, all switched by the one generate button. start prepares the work database and the run
 * and hands it to a NumerologyRunner; the runner's signals then feed rows, progress, history
 * loading, parking and the end back into the list, status bar and buttons. On resume the run key
 * taken at start is compared with the current inputs, and a mismatch stops the run instead of
 * resuming it. Score requests from the list turn a row's full name back into a given name and
 * leave through the scoreRequested signal.
 */
#include "generation/HighScoreRunGui.h"

#include "base/GenerationParameters.h"
#include "base/Identity.h"
#include "base/Prompts.h"
#include "generation/FavouritesFile.h"
#include "generation/ResultListView.h"
#include "generation/WorkDatabase.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

namespace lumio {

// Shown by resumeOrStop when the inputs differ from those the paused run started with.
QString HighScoreRunGui::inputsChangedMessage()
{
    return QStringLiteral(
        "在『高分模式』运行过程中,您修改了宝宝信息设置!\r\n\r\n为了保证高分模式正常运行,线程已经自动中止,"
        "请您重新运行『高分模式』");
}

HighScoreRunGui::HighScoreRunGui(const HighScoreControls &controls, GenerationHooks hooks, QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_hooks(std::move(hooks))
    , m_runner(new NumerologyRunner(this))
{
    // Only the export fallback uses this hook, to open the data folder's export file when no
    // offerExport hook is set.
    if (!m_hooks.openFile)
        m_hooks.openFile = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    connect(m_controls.generateButton, &QPushButton::clicked, this, &HighScoreRunGui::generateClicked);
    connect(m_controls.exportButton, &QPushButton::clicked, this, &HighScoreRunGui::exportList);
    // A double-click asks for a score with the birth date; the list's own score request goes
    // through the menu path, which pauses a running run.
    connect(m_controls.list, &ResultListView::rowDoubleClicked, this, [this](int row) { requestScore(row, false); });
    connect(m_controls.list, &ResultListView::scoreRequested, this, [this](int row) { requestScore(row, true); });
    connect(m_controls.list, &ResultListView::favouritesWindowRequested, this,
            &HighScoreRunGui::favouritesWindowRequested);
    m_controls.list->setSurnameSource([this] { return m_hooks.inputs ? m_hooks.inputs().surname : QString(); });
    m_controls.list->setFavouritesPath([this] {
        const GenerationInputs in = m_hooks.inputs();
        return FavouritesFile::pathFor(m_hooks.dataDirectory, in.surname, in.boy);
    });

    connect(m_runner, &NumerologyRunner::rowsReady, this, &HighScoreRunGui::onRows);
    connect(m_runner, &NumerologyRunner::progressChanged, this, &HighScoreRunGui::onProgress);
    connect(m_runner, &NumerologyRunner::historyLoading, this, &HighScoreRunGui::onHistory);
    connect(m_runner, &NumerologyRunner::parked, this, &HighScoreRunGui::onParked);
    connect(m_runner, &NumerologyRunner::finished, this, &HighScoreRunGui::onFinished);
}

// Stops and joins the worker so no runner signal reaches a half-destroyed object.
HighScoreRunGui::~HighScoreRunGui()
{
    shutdown();
}

void HighScoreRunGui::generateClicked()
{
    switch (m_state) {
    case State::Idle:
        start();
        break;
    case State::Running:
        pause(false);
        break;
    case State::Paused:
        resumeOrStop();
        break;
    }
}

// The key is stored before anything else so a later resume can tell whether the inputs changed
// under a paused run.
void HighScoreRunGui::start()
{
    const GenerationInputs in = m_hooks.inputs();
    m_controls.progressBar->setValue(0);
    m_controls.progressBar->show();
    setState(State::Running);
    m_key = generationKey(in);
    m_controls.generateButton->setEnabled(false);
    setStatus(1, QString());

    m_databasePath = workDatabasePath(m_hooks.dataDirectory, in);
    const Result<void> made = WorkDatabase::ensureFile(m_databasePath);
    // A failure here is shown at once and flagged, so onFinished does not show a second dialog for
    // the same storage problem; the run still goes ahead.
    m_storageReported = !made;
    if (!made) {
        Error error = made.error();
        error.message =
            QStringLiteral("写出数据库失败!请检查您是否有读写权限[vista或win7用户请使用管理员权限运行本软件],"
                           "或者磁盘是否已经满[至少留出50MB空间]\n") +
            errorText(error);
        showFailure(m_controls.window, error, QStringLiteral("错误"), lcGeneration());
    }

    const NumerologyRun run = prepareNumerologyRun(in, generationParameters(), m_hooks.dataDirectory);
    // Kept for onFinished, which sorts only the all-names kinds.
    m_kind = run.kind;
    if (isAllNamesKind(m_kind) && m_hooks.remindNonHighScore && m_hooks.remindNonHighScore())
        prompts().information(m_controls.window, QStringLiteral("提示信息"), runKindNotice(m_kind));

    m_controls.progressBar->setValue(0);
    m_controls.progressBar->show();
    // Cleared before the runner starts so rows of an earlier run never mix with the new ones.
    m_controls.list->resultModel()->clear();
    showResultCount();
    m_controls.generateButton->setText(QStringLiteral("暂停"));
    setTitleSuffix(runningSuffix());
    m_controls.filterButton->hide();
    m_controls.exportButton->hide();
    setStatus(1, QString());
    m_controls.filterButton->setEnabled(true);
    focusSurname();
    m_pausedFromMenu = false;
    m_controls.generateButton->setEnabled(true);
    m_runner->start(run);
}

void HighScoreRunGui::pause(bool fromMenu)
{
    m_runner->pause();
    setState(State::Paused);
    // A pause from the score menu later shows only the export button when the worker parks; the
    // filter button stays hidden.
    m_pausedFromMenu = fromMenu;
    m_controls.generateButton->setText(continueCaption());
    setTitleSuffix(pausedSuffix());
    focusSurname();
    // The two buttons appear once the worker has parked, so they never act on a list that still grows.
}

void HighScoreRunGui::resumeOrStop()
{
    // A paused run resumes only with the same inputs; otherwise the worker is stopped and the page
    // goes back to its idle look with an empty list.
    if (generationKey(m_hooks.inputs()) != m_key) {
        m_runner->stop();
        setState(State::Idle);
        m_controls.generateButton->setText(QStringLiteral("生成"));
        m_controls.list->resultModel()->clear();
        showResultCount();
        m_controls.filterButton->hide();
        m_controls.exportButton->hide();
        m_controls.progressBar->hide();
        setTitleSuffix(QString());
        showFailure(m_controls.window, ErrorKind::BadInput, QStringLiteral("提示"), inputsChangedMessage(),
                    lcGeneration());
        return;
    }
    m_controls.filterButton->hide();
    m_controls.exportButton->hide();
    setState(State::Running);
    m_controls.generateButton->setText(QStringLiteral("暂停"));
    setTitleSuffix(runningSuffix());
    focusSurname();
    m_runner->resume();
}

void HighScoreRunGui::onRows(const ResultRows &rows)
{
    m_controls.list->resultModel()->appendRows(rows);
    showResultCount();
}

void HighScoreRunGui::onProgress(const QString &status, int percent)
{
    // The runner sends a null status to move only the bar and leave status part 2 as it is.
    if (!status.isNull())
        setStatus(2, status);
    m_controls.progressBar->setValue(percent);
}

void HighScoreRunGui::onHistory(bool loading)
{
    // Disabling the button also makes requestScore ignore rows while stored history is listed.
    m_controls.generateButton->setEnabled(!loading);
}

void HighScoreRunGui::onParked()
{
    // A park notice arriving after the run was resumed or stopped is ignored, so the buttons
    // appear only while the page really is paused.
    if (m_state != State::Paused)
        return;
    m_controls.exportButton->show();
    if (!m_pausedFromMenu)
        m_controls.filterButton->show();
}

void HighScoreRunGui::onFinished(qint64 computed, qint64 total, int, const Result<void> &stored)
{
    // Joins the worker first, so the sort below never races a row still being appended.
    m_runner->waitForWorker();
    m_controls.progressBar->hide();
    m_controls.generateButton->setText(QStringLiteral("生成"));
    setStatus(2, computedText(computed, total, false));
    if (isAllNamesKind(m_kind)) {
        m_controls.generateButton->setEnabled(false);
        m_controls.list->setEnabled(false);
        setStatus(1, QStringLiteral("正在按分数排列,稍等..."));
        ResultListModel *model = m_controls.list->resultModel();
        // Score is sorted as a number, and renumber then rewrites column 0 to match the new order;
        // list and button stay disabled meanwhile so neither can be used mid-sort.
        model->sortByColumn(ResultListModel::Score, ResultListModel::SortKind::Number);
        model->renumber();
        setStatus(1, QString());
        m_controls.generateButton->setEnabled(true);
        m_controls.list->setEnabled(true);
    }
    // Names computed but not kept are a failure: the next run would compute them again, or find a damaged file.
    setStatus(1, stored ? QStringLiteral("计算完成!") : QStringLiteral("计算结束,结果未能保存!"));
    m_controls.filterButton->show();
    m_controls.exportButton->show();
    setTitleSuffix(QString());
    focusSurname();
    setState(State::Idle);
    // The storage error dialog appears only if start did not already report one.
    if (!stored && !m_storageReported)
        showFailure(m_controls.window, stored.error(), QStringLiteral("错误"), lcGeneration());
    emit finished();
}

void HighScoreRunGui::exportList()
{
    setStatus(2, QStringLiteral("导出中,稍等..."));
    const QList<QWidget *> controls{m_controls.generateButton, m_controls.filterButton, m_controls.exportButton,
                                    m_controls.list};
    for (QWidget *w : controls)
        w->setEnabled(false);
    const ResultListModel &model = *m_controls.list->resultModel();
    // The data folder's copy is written from the model alone, without the list's remarks.
    const QString text = namesExportText(model);
    writeNamesExport(m_hooks.dataDirectory, text);
    // The file the user saves keeps the list's "用字提醒" marks; the data folder's copy keeps its old form.
    const ResultListView *list = m_controls.list;
    const RowRemark remark = [list](int row) { return list->qualityReminderOf(row); };
    const QString path = m_hooks.dataDirectory + QStringLiteral("名字导出.txt");
    // With an offerExport hook the user gets a text and a table that carry the list's remarks;
    // without one, the data folder's file is opened if it exists.
    if (m_hooks.offerExport)
        m_hooks.offerExport(
            {QStringLiteral("名字导出.txt"), namesExportText(model, remark), namesExportTable(model, remark)});
    else if (QFileInfo::exists(path))
        m_hooks.openFile(path);
    for (QWidget *w : controls)
        w->setEnabled(true);
    setStatus(2, QStringLiteral("导出完成!"));
}

void HighScoreRunGui::scoreFromMenu()
{
    requestScore(m_controls.list->selectedRow(), true);
}

void HighScoreRunGui::shutdown()
{
    // Safe to call again: after the first call the state is already Idle, and a missing runner is
    // skipped.
    if (m_runner) {
        m_runner->stop();
        m_runner->waitForWorker();
    }
    if (m_state != State::Idle)
        setState(State::Idle);
}

void HighScoreRunGui::requestScore(int row, bool fromMenu)
{
    // Rows are refused while the generate button is disabled, that is while history loads or while
    // the all-names sort runs, as well as out-of-range rows.
    if (!m_controls.generateButton->isEnabled() || row < 0 || row >= m_controls.list->resultModel()->rowCount())
        return;
    const GenerationInputs in = m_hooks.inputs();
    const std::optional<QString> given =
        givenNameOf(m_controls.list->resultModel()->cell(row, ResultListModel::Name), in.surname);
    // A name that does not start with the current surname, for example after the surname was
    // edited, gives no score request.
    if (!given)
        return;
    // The menu path pauses a running run and sends a zero date, while the double-click path keeps
    // the run going and sends the selected birth year, month and day.
    if (fromMenu) {
        if (m_state == State::Running)
            pause(true);
        emit scoreRequested(in.surname, *given, 0, 0, 0);
        return;
    }
    if (m_state == State::Running)
        focusSurname();
    emit scoreRequested(in.surname, *given, in.birth.year.toInt(), in.birth.month.toInt(), in.birth.day.toInt());
}

void HighScoreRunGui::setState(State state)
{
    const bool wasRunning = isRunning();
    m_state = state;
    // runningChanged is emitted only when isRunning() differs before and after the assignment, not
    // on every state change.
    if (wasRunning != isRunning())
        emit runningChanged(isRunning());
}

void HighScoreRunGui::setTitleSuffix(const QString &suffix)
{
    if (m_controls.window)
        m_controls.window->setWindowTitle(fullTitle() + suffix);
}

void HighScoreRunGui::setStatus(int part, const QString &text)
{
    if (m_hooks.status)
        m_hooks.status(part, text);
}

void HighScoreRunGui::showResultCount()
{
    setStatus(3, QStringLiteral("结果数 ") + QString::number(m_controls.list->resultModel()->rowCount()));
}

void HighScoreRunGui::focusSurname()
{
    if (m_hooks.focusSurname)
        m_hooks.focusSurname();
}

QString HighScoreRunGui::continueCaption() const
{
    const QString caption = generationParameters().continueCaption;
    // An empty configured caption falls back to "继续".
    return caption.isEmpty() ? QStringLiteral("继续") : caption;
}

} // namespace lumio
