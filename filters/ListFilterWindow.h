#pragma once

#include "filters/FilterWindowControls.h"

#include <QWidget>

#include <functional>

class QCheckBox;

namespace lumio {

/// "设置筛选条件" over the results list "超级列表框1": the four condition tabs and "还原". The window only collects
/// the conditions; the pass and the restore run in the caller.
class ListFilterWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListFilterWindow)

public:
    /// `runInProgress` is true while a generation run is running or paused.
    ListFilterWindow(FilterWindowSetup setup, std::function<bool()> runInProgress, QWidget *parent = nullptr);

    FilterWindowControls *controls() const { return m_controls; }

signals:
    /// "确定" on a condition tab: filter the list by these conditions.
    void filterRequested(const lumio::FilterConditions &conditions);
    /// "确定" of the tab "还原", confirmed.
    void restoreRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void confirm();
    void confirmRestore();

    SettingsStore *m_settings;
    FilterWindowControls *m_controls;
    std::function<bool()> m_runInProgress;
    QCheckBox *m_excludeRare = nullptr;            // "排除生僻字"
    QCheckBox *m_excludeVulgarHomophone = nullptr; // "排除谐音不雅"
};

} // namespace lumio
