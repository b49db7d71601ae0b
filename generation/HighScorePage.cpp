/*
 * Builds the high-score page: a result list over a bottom row of note, filter, export and generate
 * buttons. The page hands those controls, the window's progress bar and the hooks to a
 * HighScoreRunGui, which drives them from then on.
 */
#include "generation/HighScorePage.h"

#include "base/FormBuilderGui.h"
#include "generation/ResultListView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace lumio {

using namespace form;

HighScorePage::HighScorePage(QProgressBar *progress, GenerationHooks hooks, QWidget *window, QWidget *parent)
    : QWidget(parent)
    , m_list(new ResultListView(ListName.toString()))
    , m_generate(button(GenerateName.toString(), QStringLiteral("生成")))
    , m_export(button(ExportName.toString(), QStringLiteral("导出名字")))
    , m_filter(button(FilterName.toString(), QStringLiteral("从结果里筛选")))
{
    setObjectName(PageName.toString());
    m_generate->setEnabled(false);
    // HighScoreRunGui shows export and filter again when its worker parks at a pause or its run
    // ends.
    m_export->hide(); // until a run ends or pauses
    m_filter->hide();

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(label(QStringLiteral("高分模式只生成评分高的名字,分数低的自动过滤不显示"), NoteName.toString()));
    bottom->addStretch(1);
    bottom->addWidget(m_filter);
    bottom->addWidget(m_export);
    bottom->addWidget(m_generate);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);

    m_run = new HighScoreRunGui(HighScoreControls{m_generate, m_export, m_filter, m_list, progress, window},
                                std::move(hooks), this);
    // The callback reads the run object each time it is asked, so header sorting stays blocked
    // while a run is live and cannot reorder rows that are still arriving.
    m_list->setHeaderSortAllowed([run = m_run] { return !run->isRunning(); });
}

} // namespace lumio
