#pragma once

#include "base/ExportDialog.h"
#include "generation/GenerationInputs.h"
#include "generation/NumerologyRunner.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QProgressBar;
class QPushButton;
class QWidget;

namespace lumio {

class ResultListView;

/// The controls of the high-score results page that a numerology run drives (all owned by the main window).
struct HighScoreControls
{
    QPushButton *generateButton = nullptr; // 生成按钮
    QPushButton *exportButton = nullptr;   // 导出按钮
    QPushButton *filterButton = nullptr;   // 筛选按钮
    ResultListView *list = nullptr;        // 超级列表框1
    QProgressBar *progressBar = nullptr;   // 进度条2
    QWidget *window = nullptr;             // the main window: title suffixes, message parent
};

/// What the main window tells a run and what it lets the run do.
struct GenerationHooks
{
    /// The current naming inputs (surname box text, gender, length, birth selectors, generation character).
    std::function<GenerationInputs()> inputs;
    /// Sets part 1, 2 or 3 of "状态条1".
    std::function<void(int part, const QString &text)> status;
    std::function<void()> focusSurname;
    /// The check mark of "非高分模式时提醒".
    std::function<bool()> remindNonHighScore;
    /// Opens an exported file for the user (the desktop's viewer by default).
    std::function<void(const QString &path)> openFile;
    /// Offers the exported list for saving where the user wants it (the save dialog); when set, it replaces
    /// `openFile` after an export.
    std::function<void(const ExportContent &content)> offerExport;
    QString dataDirectory;
};

/// The numerology run of the results page: "生成按钮" starts, pauses ("暂停") and continues ("继续") it; rows,
/// status texts, progress, title suffixes, the end sort, the export and the list's double-click and popup menu.
class HighScoreRunGui final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HighScoreRunGui)

public:
    enum class State { Idle, Running, Paused };

    HighScoreRunGui(const HighScoreControls &controls, GenerationHooks hooks, QObject *parent = nullptr);
    ~HighScoreRunGui() override;

    State state() const { return m_state; }
    /// The running flag: set from the start click to the run's end (paused included).
    bool isRunning() const { return m_state != State::Idle; }
    /// A click on "生成按钮" (start, pause or continue by its state).
    void generateClicked();
    /// The export of "导出按钮".
    void exportList();
    /// "名字评分" of "表格菜单" for the selected row: pauses a running run first, no birth numbers.
    void scoreFromMenu();
    /// Stops a run that still goes (at exit); the list keeps its rows.
    void shutdown();
    /// The WorkDatabase of the last started run.
    QString databasePath() const { return m_databasePath; }

    static QString runningSuffix() { return QStringLiteral(" - 程序运行中,稍等!"); }
    static QString pausedSuffix() { return QStringLiteral(" - 程序已被用户暂停,请点'继续'以恢复运行!"); }
    static QString inputsChangedMessage();

signals:
    /// Open the scoring window "姓名评分" for this name (birth numbers 0 when not handed over).
    void scoreRequested(const QString &surname, const QString &givenName, int year, int month, int day);
    /// "查看自选" was chosen in "表格菜单".
    void favouritesWindowRequested();
    void runningChanged(bool running);
    /// A run reached its end (not after a stop).
    void finished();

private:
    void start();
    void pause(bool fromMenu);
    void resumeOrStop();
    void onRows(const ResultRows &rows);
    void onProgress(const QString &status, int percent);
    void onHistory(bool loading);
    void onParked();
    void onFinished(qint64 computed, qint64 total, int rows, const lumio::Result<void> &stored);
    void requestScore(int row, bool fromMenu);
    void setState(State state);
    void setTitleSuffix(const QString &suffix);
    void setStatus(int part, const QString &text);
    void showResultCount();
    void focusSurname();
    QString continueCaption() const;

    HighScoreControls m_controls;
    GenerationHooks m_hooks;
    NumerologyRunner *m_runner = nullptr;
    State m_state = State::Idle;
    RunKind m_kind = RunKind::HighScore;
    QString m_key;
    QString m_databasePath;
    // The work database could not be made at the start, and the user was told then.
    bool m_storageReported = false;
    bool m_pausedFromMenu = false;
};

} // namespace lumio
