/*
 * Builds the combination page. The result list fills the page above a row holding a usage note,
 * the export button (hidden until a run finishes) and the button that opens the input window. The
 * run object is given these controls and the main window. The list allows header sorting only
 * while no run is going.
 */
#include "generation/CombinationPage.h"

#include "base/FormBuilderGui.h"
#include "generation/ResultListView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace lumio {

using namespace form;

CombinationPage::CombinationPage(GenerationHooks hooks, QWidget *window, QWidget *parent)
    : QWidget(parent)
    , m_list(new ResultListView(ListName.toString()))
{
    setObjectName(PageName.toString());
    QPushButton *exportButton = button(ExportName.toString(), QStringLiteral("导出名字"));
    exportButton->hide(); // shown when a run has finished
    QPushButton *generate = button(GenerateName.toString(), QStringLiteral("输入自定义汉字"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(
        label(QStringLiteral("比如您输入'天佑诚'，将组合成天佑、天诚、诚佑等9个名字"), NoteName.toString()));
    bottom->addStretch(1);
    bottom->addWidget(exportButton);
    bottom->addWidget(generate);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);

    m_run = new CombinationRunGui(CombinationControls{m_list, generate, exportButton, window}, std::move(hooks), this);
    m_list->setHeaderSortAllowed([run = m_run] { return !run->isRunning(); });
}

} // namespace lumio
