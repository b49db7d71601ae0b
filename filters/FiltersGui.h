#pragma once

#include "filters/FilterWindowControls.h"
#include "generation/GenerationInputs.h"
#include "generation/ResultRow.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace lumio {

class ClassicRunGui;
class GenerationCharacterWindow;
class HighScoreRunGui;
class ListFilterRunner;
class ListFilterWindow;
class ResultListView;
class TextFilterWindow;
struct GenerationHooks;

/// The main-window controls the result filters use (all owned by the main window).
struct ResultFilterControls
{
    QWidget *window = nullptr;                  // owner of the filter windows, parent of message boxes
    ResultListView *list = nullptr;             // 超级列表框1
    QPushButton *generateButton = nullptr;      // 生成按钮
    QPushButton *exportButton = nullptr;        // 导出按钮
    QPushButton *filterButton = nullptr;        // 筛选按钮
    QPushButton *classicFilterButton = nullptr; // 按钮5
    QProgressBar *progressBar = nullptr;        // 进度条2
    QPlainTextEdit *classicBox = nullptr;       // 编辑框2
};

/// What the result filters read from and do to the rest of the program.
struct ResultFilterHooks
{
    /// Surname, "单选框三字" and the settings store of the filter windows.
    FilterWindowSetup setup;
    /// Sets part 1, 2 or 3 of "状态条1".
    std::function<void(int part, const QString &text)> status;
    /// The current naming inputs (the WorkDatabase and the stroke cache follow them).
    std::function<GenerationInputs()> inputs;
    QString dataDirectory;
    /// A generation run is running or paused.
    std::function<bool()> runInProgress;
    /// Stores a new `ClassicNameText` and lays it out.
    std::function<void(const QString &text)> setClassicText;
    /// The main window's input-changed refresh, after the generation character was confirmed.
    std::function<void()> generationCharacterChanged;
};

/// The result filters of the main window: opens the two filter windows and "设置辈份字", runs the list filter pass
/// and the restore on a worker thread and shows their progress.
class ResultFiltersGui final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultFiltersGui)

public:
    /// Connects "筛选按钮" and "按钮5".
    ResultFiltersGui(const ResultFilterControls &controls, ResultFilterHooks hooks, QObject *parent = nullptr);
    ~ResultFiltersGui() override;

    /// "筛选按钮": the list filter (the parameters-not-loaded message instead while they are not loaded).
    void openListFilter();
    /// "按钮5": the text filter.
    void openTextFilter();
    /// "▼": the window "设置辈份字".
    void openGenerationCharacterWindow();
    /// The list filter's must-have elements from now on (the open window too); empty for none.
    void presetElements(const QString &elements);
    const QString &presetElementsText() const { return m_presetElements; }

    /// Filters "超级列表框1" on a worker thread.
    void startFilterPass(const FilterConditions &conditions);
    /// Rebuilds "超级列表框1" as it was before filtering, on a worker thread.
    void startRestore();
    bool isBusy() const;

    /// A generation run has started: its stroke cache is built and the kept copy of the list is dropped.
    void runStarted();

    /// Restore reads the WorkDatabase ("三字" without a generation character); otherwise the kept copy is used.
    bool restoreReadsStoredNames() const;

    static QString parametersMissingTitle() { return QStringLiteral("提示 ErrorCode=Nt777"); }
    static QString parametersMissingMessage();

signals:
    void passFinished();
    void restoreFinished();

private:
    /// The Kangxi counts of the run's stroke cache: its given-name part, or with `surname` its surname part.
    StrokeLookup kangxiLookup(bool surname = false);
    void onFiltered(const ResultRows &kept);
    void onRestoreRows(const ResultRows &rows);
    void onRestoreProgress(int n, int count);
    void onRestored();
    void setStatus(int part, const QString &text);

    ResultFilterControls m_controls;
    ResultFilterHooks m_hooks;
    ListFilterRunner *m_runner;
    QPointer<ListFilterWindow> m_listWindow;
    QPointer<TextFilterWindow> m_textWindow;
    QPointer<GenerationCharacterWindow> m_generationWindow;
    std::optional<QHash<QString, int>> m_strokeCache;
    QHash<QString, int> m_surnameStrokeCache;
    std::optional<ResultRows> m_keptCopy; // the list before the first filter of a run whose names are not stored
    QString m_presetElements;
    bool m_restoringCopy = false;
    bool m_generateWasEnabled = true;
    bool m_filterWasEnabled = true;
};

} // namespace lumio
