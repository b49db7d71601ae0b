/*
 * Connects the combination page's controls to a CombinationRunner. The generate button opens the
 * modal input window, and confirmed characters start a run whose rows and progress stream into the
 * list and the button text. When the run finishes, the list is sorted by score and the export
 * button is shown. Export writes the list into the data directory and then offers it through a
 * hook or opens the written file. Double-clicking a row requests that name's score report.
 */
#include "generation/CombinationRunGui.h"

#include "generation/CombinationWindow.h"
#include "generation/ResultListView.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

namespace lumio {

CombinationRunGui::CombinationRunGui(const CombinationControls &controls, GenerationHooks hooks, QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_hooks(std::move(hooks))
    , m_runner(new CombinationRunner(this))
{
    // Without a hook, the exported file is opened with the desktop's default handler.
    if (!m_hooks.openFile)
        m_hooks.openFile = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    m_controls.list->setPopupMenuEnabled(false);
    // An absent inputs hook gives an empty surname here.
    m_controls.list->setSurnameSource([this] { return m_hooks.inputs ? m_hooks.inputs().surname : QString(); });
    connect(m_controls.runButton, &QPushButton::clicked, this, &CombinationRunGui::openInputWindow);
    connect(m_controls.exportButton, &QPushButton::clicked, this, &CombinationRunGui::exportList);
    connect(m_controls.list, &ResultListView::rowDoubleClicked, this, [this](int row) {
        const GenerationInputs in = m_hooks.inputs();
        const std::optional<QString> given =
            givenNameOf(m_controls.list->resultModel()->cell(row, ResultListModel::Name), in.surname);
        if (given)
            emit scoreRequested(in.surname, *given, in.birth.year.toInt(), in.birth.month.toInt(),
                                in.birth.day.toInt());
    });
    connect(m_runner, &CombinationRunner::rowsReady, this, &CombinationRunGui::onRows);
    connect(m_runner, &CombinationRunner::progressChanged, this, &CombinationRunGui::onProgress);
    connect(m_runner, &CombinationRunner::finished, this, &CombinationRunGui::onFinished);
}

CombinationRunGui::~CombinationRunGui()
{
    // The worker is stopped and waited for before the runner, a child of this object, is
    // destroyed, so no run outlives this object.
    m_runner->stop();
    m_runner->waitForWorker();
}

void CombinationRunGui::openInputWindow()
{
    // Both buttons stay disabled while the modal window is open; a cancelled window starts
    // nothing.
    m_controls.runButton->setEnabled(false);
    m_controls.exportButton->setEnabled(false);
    CombinationWindow window(m_hooks.dataDirectory, m_controls.window);
    const bool confirmed = window.exec() == QDialog::Accepted;
    m_controls.runButton->setEnabled(true);
    m_controls.exportButton->setEnabled(true);
    if (confirmed)
        startRun(window.characters());
}

void CombinationRunGui::startRun(const QStringList &characters)
{
    m_controls.runButton->setEnabled(false);
    m_controls.list->resultModel()->clear();
    // This is the same count as runCombination: n characters give n*n names.
    const qint64 total = qint64(characters.size()) * characters.size();
    // Status part 2 carries the phase and part 3 the result count.
    setStatus(2, QStringLiteral("运算中,稍等...总数:") + QString::number(total));
    setStatus(3, QStringLiteral("结果数 0"));
    m_runner->start(m_hooks.inputs().surname, characters);
}

void CombinationRunGui::stop()
{
    m_runner->stop();
    m_controls.runButton->setText(QStringLiteral("输入自定义汉字"));
    m_controls.runButton->setEnabled(true);
    m_controls.list->resultModel()->clear();
}

void CombinationRunGui::exportList()
{
    const ResultListModel &model = *m_controls.list->resultModel();
    const QString text = namesExportText(model);
    writeNamesExport(m_hooks.dataDirectory, text);
    // The file the user saves keeps the list's "用字提醒" marks; the data folder's copy keeps its old form.
    const ResultListView *list = m_controls.list;
    // The remark of each row is the list's quality reminder for it.
    const RowRemark remark = [list](int row) { return list->qualityReminderOf(row); };
    const QString path = m_hooks.dataDirectory + QStringLiteral("名字导出.txt");
    // With an export hook, the user is offered the remarked text and table; otherwise the data
    // folder's file, without remarks, is opened if it exists.
    if (m_hooks.offerExport)
        m_hooks.offerExport(
            {QStringLiteral("名字导出.txt"), namesExportText(model, remark), namesExportTable(model, remark)});
    else if (QFileInfo::exists(path))
        m_hooks.openFile(path);
}

void CombinationRunGui::onRows(const ResultRows &rows)
{
    m_controls.list->resultModel()->appendRows(rows);
    setStatus(3, QStringLiteral("结果数 ") + QString::number(m_controls.list->resultModel()->rowCount()));
}

void CombinationRunGui::onProgress(qint64 done, qint64 total)
{
    m_controls.runButton->setText(QString::number(done) + QLatin1Char('/') + QString::number(total));
}

void CombinationRunGui::onFinished()
{
    // The worker is joined before the model is sorted, so no rows arrive while sorting.
    m_runner->waitForWorker();
    m_controls.runButton->setText(QStringLiteral("排列中..."));
    setStatus(2, QStringLiteral("按分数排列中,稍等...."));
    ResultListModel *model = m_controls.list->resultModel();
    // Only a non-empty list is sorted numerically by score and renumbered, so the row numbers
    // follow the score order.
    if (model->rowCount() > 0) {
        model->sortByColumn(ResultListModel::Score, ResultListModel::SortKind::Number);
        model->renumber();
    }
    m_controls.runButton->setEnabled(true);
    m_controls.exportButton->show();
    setStatus(2, QStringLiteral("运算完成!"));
    m_controls.runButton->setText(QStringLiteral("输入自定义汉字"));
    emit finished();
}

void CombinationRunGui::setStatus(int part, const QString &text)
{
    // Without a status hook, messages are dropped.
    if (m_hooks.status)
        m_hooks.status(part, text);
}

} // namespace lumio
