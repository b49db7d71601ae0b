/*
 * Connects the main window's result list to the list filter, text filter and generation-character
 * windows, and drives ListFilterRunner for filter passes and restores. A filter pass copies the
 * list rows, disables the list, generate and filter buttons, and hands the rows with a row test to
 * the runner. onFiltered then replaces the list with the kept rows and puts the buttons back as
 * they were. A restore clears the list and either fills it from rows streamed out of the
 * WorkDatabase or, in onRestored, from the copy kept before the first filter. runStarted drops
 * that copy and rebuilds the Kangxi stroke cache that passes reuse until the next run.
 */
#include "filters/FiltersGui.h"

#include "base/GenerationParameters.h"
#include "base/Prompts.h"
#include "filters/GenerationCharacterState.h"
#include "filters/GenerationCharacterWindow.h"
#include "filters/ListFilterRunner.h"
#include "filters/ListFilterWindow.h"
#include "filters/TextFilterWindow.h"
#include "generation/ClassicRunGui.h"
#include "generation/GenerationEngine.h"
#include "generation/HighScoreRunGui.h"
#include "generation/ResultListView.h"
#include "namescience/CharacterData.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace lumio {
namespace {

// Shows a window that may already be open, in front.
template <class W> void bringUp(W *window)
{
    // show alone does not bring an already visible window forward, so raise puts it on top and
    // activateWindow gives it keyboard focus.
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

QString ResultFiltersGui::parametersMissingMessage()
{
    return QStringLiteral(
        "\r\n软件检测更新发生故障,可能为以下原因之一:\r\n\r\n(1)您的电脑未连接网络,请检查后重打开软件  \r\n\r\n"
        "(2)软件暂未完成新版本的检测更新,请稍后重试\r\n\r\n(3)您所使用的软件版本过旧,请重新下载最新版本  "
        "\r\n\r\n如您在尝试以上操作后,未能解决问题,请联系客服咨询");
}

ResultFiltersGui::ResultFiltersGui(const ResultFilterControls &controls, ResultFilterHooks hooks, QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_hooks(std::move(hooks))
    , m_runner(new ListFilterRunner(this))
{
    // The two open buttons may be null and are then left unconnected. The runner is parented to
    // this object, so it is deleted with it.
    if (m_controls.filterButton)
        connect(m_controls.filterButton, &QPushButton::clicked, this, &ResultFiltersGui::openListFilter);
    if (m_controls.classicFilterButton)
        connect(m_controls.classicFilterButton, &QPushButton::clicked, this, &ResultFiltersGui::openTextFilter);
    connect(m_runner, &ListFilterRunner::filterProgress, m_controls.progressBar, &QProgressBar::setValue);
    connect(m_runner, &ListFilterRunner::filtered, this, &ResultFiltersGui::onFiltered);
    connect(m_runner, &ListFilterRunner::restoreRows, this, &ResultFiltersGui::onRestoreRows);
    connect(m_runner, &ListFilterRunner::restoreProgress, this, &ResultFiltersGui::onRestoreProgress);
    connect(m_runner, &ListFilterRunner::restored, this, &ResultFiltersGui::onRestored);
}

ResultFiltersGui::~ResultFiltersGui() = default;

bool ResultFiltersGui::isBusy() const
{
    return m_runner->isBusy();
}

void ResultFiltersGui::setStatus(int part, const QString &text)
{
    if (m_hooks.status)
        m_hooks.status(part, text);
}

bool ResultFiltersGui::restoreReadsStoredNames() const
{
    // Both a missing hook and a two-character setting give false. For example, with
    // three-character names and no generation character, restore reads the WorkDatabase; in every
    // other case it uses the kept copy.
    const bool three = m_hooks.setup.threeCharacterNames && m_hooks.setup.threeCharacterNames();
    return three && !currentGenerationCharacter().isSet();
}

void ResultFiltersGui::runStarted()
{
    // Dropping the cache makes the kangxiLookup call below rebuild it from the new run's inputs.
    // Dropping the copy lets the next filter pass take a fresh one of the new list.
    m_keptCopy.reset();
    m_strokeCache.reset();
    kangxiLookup();
}

StrokeLookup ResultFiltersGui::kangxiLookup(bool surname)
{
    // Built lazily once per run. The given-name and surname tables are always filled together, so
    // the presence of m_strokeCache alone marks both as ready.
    if (!m_strokeCache) {
        const GenerationInputs in = m_hooks.inputs ? m_hooks.inputs() : GenerationInputs{};
        const RunStrokeCaches caches =
            runStrokeCaches(prepareNumerologyRun(in, generationParameters(), m_hooks.dataDirectory));
        m_strokeCache = strokeCacheTable(caches.given);
        m_surnameStrokeCache = strokeCacheTable(caches.surname);
    }
    return cachedStrokeLookup(surname ? m_surnameStrokeCache : *m_strokeCache);
}

void ResultFiltersGui::openListFilter()
{
    // This check comes before the reuse of an open window, so the message also appears when the
    // window is already open.
    if (!generationParametersLoaded()) {
        showFailure(m_controls.window, ErrorKind::DataMissing, parametersMissingTitle(), parametersMissingMessage(),
                    lcFilters());
        return;
    }
    // QPointer turns null once WA_DeleteOnClose has deleted a closed window, so a closed window is
    // rebuilt fresh here.
    if (m_listWindow) {
        bringUp(m_listWindow.data());
        return;
    }
    m_listWindow = new ListFilterWindow(m_hooks.setup, m_hooks.runInProgress, m_controls.window);
    m_listWindow->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_listWindow, &ListFilterWindow::filterRequested, this, &ResultFiltersGui::startFilterPass);
    connect(m_listWindow, &ListFilterWindow::restoreRequested, this, &ResultFiltersGui::startRestore);
    // A preset stored while no window was open is applied to the new one.
    if (!m_presetElements.isEmpty())
        m_listWindow->controls()->presetMustHave(m_presetElements);
    bringUp(m_listWindow.data());
}

void ResultFiltersGui::presetElements(const QString &elements)
{
    // The value is stored even when empty, but an empty value is not pushed into an open window,
    // whose must-have text then stays as it is.
    m_presetElements = elements;
    if (m_listWindow && !elements.isEmpty())
        m_listWindow->controls()->presetMustHave(elements);
}

void ResultFiltersGui::openTextFilter()
{
    if (m_textWindow) {
        bringUp(m_textWindow.data());
        return;
    }
    ClassicTextAccess classic;
    // The box pointer is captured now, and its text is read only when the window asks. A null box
    // gives an empty text.
    classic.shownText = [box = m_controls.classicBox] { return box ? box->toPlainText() : QString(); };
    classic.setClassicText = m_hooks.setClassicText;
    m_textWindow = new TextFilterWindow(m_hooks.setup, classic, m_controls.window);
    m_textWindow->setAttribute(Qt::WA_DeleteOnClose);
    bringUp(m_textWindow.data());
}

void ResultFiltersGui::openGenerationCharacterWindow()
{
    if (m_generationWindow) {
        bringUp(m_generationWindow.data());
        return;
    }
    m_generationWindow =
        new GenerationCharacterWindow(m_hooks.setup.settings, m_hooks.generationCharacterChanged, m_controls.window);
    m_generationWindow->setAttribute(Qt::WA_DeleteOnClose);
    // Without the hook, the window keeps the state its constructor gave the third-character
    // choice.
    if (m_hooks.setup.threeCharacterNames)
        m_generationWindow->setThreeCharacterNames(m_hooks.setup.threeCharacterNames());
    bringUp(m_generationWindow.data());
}

void ResultFiltersGui::startFilterPass(const FilterConditions &conditions)
{
    // A request that arrives while a pass or restore runs is dropped without notice.
    if (isBusy())
        return;
    ResultListModel *model = m_controls.list->resultModel();
    ResultRows rows;
    rows.reserve(model->rowCount());
    for (int i = 0; i < model->rowCount(); ++i)
        rows.append(model->rowAt(i));
    // The copy is taken only on the first pass after runStarted, and only when restore will not
    // read stored names. Later passes leave it alone, so a restore returns to the list as it was
    // before any filtering, not before the last pass.
    if (!m_keptCopy && !restoreReadsStoredNames())
        m_keptCopy = rows;

    const QString surname = m_hooks.setup.surname ? m_hooks.setup.surname() : QString();
    const bool kangxi = conditions.strokeKind == StrokeKind::Kangxi;
    // For Kangxi, given-name and surname characters use separate cached tables; for simplified
    // counts, one lambda serves both.
    const StrokeLookup strokes =
        kangxi ? kangxiLookup() : StrokeLookup([](const QString &c) { return simplifiedStrokes(c); });

    m_controls.progressBar->setValue(0);
    m_controls.progressBar->show();
    setStatus(1, QString());
    setStatus(2, QStringLiteral("筛选中,稍等..."));
    m_controls.list->setEnabled(false);
    // No run and no second pass may start against the list before the pass has replaced it.
    m_generateWasEnabled = m_controls.generateButton->isEnabled();
    m_filterWasEnabled = m_controls.filterButton->isEnabled();
    m_controls.generateButton->setEnabled(false);
    m_controls.filterButton->setEnabled(false);
    m_runner->startFilter(std::move(rows),
                          listRowTest(conditions, surname, strokes, kangxi ? kangxiLookup(true) : strokes));
}

void ResultFiltersGui::onFiltered(const ResultRows &kept)
{
    ResultListModel *model = m_controls.list->resultModel();
    model->clear();
    model->appendRows(kept); // numbered 1..n
    m_controls.list->setEnabled(true);
    m_controls.generateButton->setEnabled(m_generateWasEnabled);
    m_controls.filterButton->setEnabled(m_filterWasEnabled);
    setStatus(2, QStringLiteral("筛选完成!"));
    setStatus(3, QStringLiteral("剩余结果数 ") + QString::number(model->rowCount()));
    m_controls.progressBar->hide();
    setStatus(1, QStringLiteral("提示:点从结果里筛选->还原->确定,可以恢复到筛选前状态"));
    // Emitted only after the list, buttons and status are back in place.
    emit passFinished();
}

void ResultFiltersGui::startRestore()
{
    if (isBusy())
        return;
    const bool readStored = restoreReadsStoredNames();
    // Remembers which source onRestored must fill the list from.
    m_restoringCopy = !readStored;
    m_controls.filterButton->hide();
    m_controls.exportButton->hide();
    m_controls.progressBar->setValue(0);
    m_controls.progressBar->show();
    // The list is cleared before the runner starts, so streamed rows or the kept copy replace it
    // rather than adding to it.
    m_controls.list->resultModel()->clear();
    setStatus(1, QString());
    m_controls.generateButton->setEnabled(false);
    const GenerationInputs in = m_hooks.inputs ? m_hooks.inputs() : GenerationInputs{};
    m_runner->startRestore(workDatabasePath(m_hooks.dataDirectory, in), readStored);
}

void ResultFiltersGui::onRestoreRows(const ResultRows &rows)
{
    // Batches arrive in order and are appended to the list cleared in startRestore.
    m_controls.list->resultModel()->appendRows(rows, false);
}

void ResultFiltersGui::onRestoreProgress(int n, int count)
{
    // The product is computed in 64 bits so n*100 cannot overflow an int; for example, n=250 and
    // count=1000 gives 25. A count of 0 shows 0.
    m_controls.progressBar->setValue(count > 0 ? int(qint64(n) * 100 / count) : 0);
    setStatus(2, QStringLiteral("载入历史记录.. ") + QString::number(n));
    setStatus(3, QStringLiteral("结果数 ") + QString::number(n));
}

void ResultFiltersGui::onRestored()
{
    // Without a kept copy, a restore that does not read stored names leaves the cleared list
    // empty.
    if (m_restoringCopy && m_keptCopy) {
        ResultListModel *model = m_controls.list->resultModel();
        model->appendRows(*m_keptCopy);
        setStatus(3, QStringLiteral("结果数 ") + QString::number(model->rowCount()));
    }
    // Generate is enabled here regardless of its state before the restore.
    m_controls.generateButton->setEnabled(true);
    setStatus(1, QStringLiteral("还原完成!"));
    m_controls.filterButton->show();
    m_controls.exportButton->show();
    m_controls.progressBar->hide();
    emit restoreFinished();
}

} // namespace lumio
