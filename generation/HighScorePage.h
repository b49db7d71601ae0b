#pragma once

#include "generation/HighScoreRunGui.h"

#include <QStringView>
#include <QWidget>

class QProgressBar;
class QPushButton;

namespace lumio {

class ResultListView;

/// The high-score results page of the main window: the list "超级列表框1" and the buttons of the numerology run,
/// which the page owns. "生成按钮" stays disabled until the generation parameters are loaded.
class HighScorePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HighScorePage)

public:
    // Object names of the controls: tests find them by these.
    static constexpr QStringView PageName = u"highScorePage";
    static constexpr QStringView ListName = u"超级列表框1";
    static constexpr QStringView GenerateName = u"生成按钮";
    static constexpr QStringView ExportName = u"导出按钮";
    static constexpr QStringView FilterName = u"筛选按钮";
    static constexpr QStringView NoteName = u"透明标签48";

    /// `progress` is the main window's "进度条2", `window` the main window (title suffixes, message parent).
    HighScorePage(QProgressBar *progress, GenerationHooks hooks, QWidget *window, QWidget *parent = nullptr);

    HighScoreRunGui &run() const { return *m_run; }
    ResultListView *list() const { return m_list; }
    QPushButton *generateButton() const { return m_generate; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *filterButton() const { return m_filter; }

private:
    ResultListView *m_list;
    QPushButton *m_generate;
    QPushButton *m_export;
    QPushButton *m_filter;
    HighScoreRunGui *m_run;
};

} // namespace lumio
