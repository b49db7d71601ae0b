#pragma once

#include "generation/CombinationRunner.h"
#include "generation/HighScoreRunGui.h"

#include <QObject>

class QPushButton;
class QWidget;

namespace lumio {

class ResultListView;

/// The controls of the combination page (owned by the main window).
struct CombinationControls
{
    ResultListView *list = nullptr;      // 超级列表框2
    QPushButton *runButton = nullptr;    // 生成按钮zh
    QPushButton *exportButton = nullptr; // 导出按钮zh
    QWidget *window = nullptr;           // parent of the input window
};

/// Combination mode: the input window, the run on a worker, the list "超级列表框2", its export and double-click.
class CombinationRunGui final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CombinationRunGui)

public:
    CombinationRunGui(const CombinationControls &controls, GenerationHooks hooks, QObject *parent = nullptr);
    ~CombinationRunGui() override;

    /// Opens the input window modally ("生成按钮zh" and the start button); a confirmed set starts the run.
    void openInputWindow();
    /// Starts the run for a set of characters.
    void startRun(const QStringList &characters);
    /// Ends a run that exists ("模式选择"): the button back to "输入自定义汉字", enabled, the list emptied.
    void stop();
    bool isRunning() const { return m_runner->isActive(); }
    /// "导出按钮zh": the list into "名字导出.txt", opened for the user.
    void exportList();

signals:
    void scoreRequested(const QString &surname, const QString &givenName, int year, int month, int day);
    void finished();

private:
    void onRows(const ResultRows &rows);
    void onProgress(qint64 done, qint64 total);
    void onFinished();
    void setStatus(int part, const QString &text);

    CombinationControls m_controls;
    GenerationHooks m_hooks;
    CombinationRunner *m_runner;
};

} // namespace lumio
