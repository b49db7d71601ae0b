#pragma once

#include "generation/CombinationRunGui.h"

#include <QStringView>
#include <QWidget>

class QPushButton;

namespace lumio {

class ResultListView;

/// The combination page of the main window: the list "超级列表框2" of combined names, "生成按钮zh" that opens the
/// input window and "导出按钮zh". It owns the combination run.
class CombinationPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CombinationPage)

public:
    // Object names of the controls: tests find them by these.
    static constexpr QStringView PageName = u"combinationPage";
    static constexpr QStringView ListName = u"超级列表框2";
    static constexpr QStringView GenerateName = u"生成按钮zh";
    static constexpr QStringView ExportName = u"导出按钮zh";
    static constexpr QStringView NoteName = u"透明标签70";

    /// `window` is the main window (parent of the input window).
    CombinationPage(GenerationHooks hooks, QWidget *window, QWidget *parent = nullptr);

    CombinationRunGui &run() const { return *m_run; }
    ResultListView *list() const { return m_list; }

private:
    ResultListView *m_list;
    CombinationRunGui *m_run;
};

} // namespace lumio
