#pragma once

#include "filters/SuperFilterRunner.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace lumio {

class SettingsStore;
class SuperFilterListModel;

/// What the super filter window needs from the program.
struct SuperFilterSetup
{
    /// Holds "zy_set1" and "zy_set3".
    SettingsStore *settings = nullptr;
    /// DataRoot: "超吉筛选.mdb" and "名字导出文本.txt" live there.
    QString dataRoot;
    /// The pool and element downloads (the program's shared ones unless a test gives its own).
    SuperFilterDownloads *downloads = nullptr;
    /// Opens the scoring window for surname + given name, no birth date.
    std::function<void(const QString &surname, const QString &givenName)> openScoring;
    /// Opens the folder of a written file (in the desktop's file manager).
    std::function<void(const QString &folder)> openFolder;
    /// Called once when the window closes (the main window is restored).
    std::function<void()> closed;
    /// The main window's gender when it opens the filter; the stored one otherwise.
    std::optional<bool> boy;
    /// Elements the names must contain, switched on at opening ("按八字选字"); empty for none.
    QString mustElements;
};

/// "五行、五格、三才超吉筛选": every name surname + c1 + c2 over the downloaded pool, kept when its elements, grids
/// and three talents pass the conditions.
class SuperFilterWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SuperFilterWindow)

public:
    explicit SuperFilterWindow(SuperFilterSetup setup, QWidget *parent = nullptr);
    ~SuperFilterWindow() override;

    enum class State { Idle, Running, Paused, Finished };
    State state() const { return m_state; }
    SuperFilterListModel *model() const { return m_model; }
    SuperFilterRunner *runner() const { return m_runner; }
    /// Replaces the hook that opens the scoring window.
    void setScoringHook(std::function<void(const QString &surname, const QString &givenName)> hook)
    {
        m_setup.openScoring = std::move(hook);
    }
    /// "我的菜单".
    QMenu *listMenu() const { return m_menu; }

    static QString baseTitle() { return QStringLiteral("五行、五格、三才超吉筛选 - Lumio"); }
    static QString finishedTitle() { return QStringLiteral("五行、五格、三才超吉筛选 - Lumio (完成)"); }
    /// The line under the list: the progress while running, the final count and, with nothing found, why.
    QString resultText() const;

    /// Exports the checked rows (or all rows) to "名字导出文本.txt", says where and offers to open its folder.
    void exportNames(bool checkedOnly);

signals:
    /// The element table fetched at opening has arrived (or failed).
    void elementTableFetched(bool ok);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    void colourHints();
    void fetchElementTableInBackground();
    void onStartClicked();
    void startRun();
    void setState(State state);
    void setInputsEnabled(bool enabled);
    void enableElementRow(int first, bool on);
    void applySurnameElement();
    void publishLists();
    void onProgress(qint64 tried, qint64 total, qint64 found);
    void onFailed(SuperFilterRunner::Failure failure);
    void openPicker(int box);
    QString checkedCaptions(int first) const;
    QString emptyListProblem() const;
    void showResult(qint64 tried, qint64 found);

    SuperFilterSetup m_setup;
    State m_state = State::Idle;
    QLineEdit *m_surname = nullptr;
    QComboBox *m_gender = nullptr;
    std::map<int, QCheckBox *> m_checks;
    std::map<int, QLineEdit *> m_lists;
    std::map<int, QPushButton *> m_pickerButtons;
    QLabel *m_hint = nullptr;
    QLabel *m_advice = nullptr; // "建议使用默认设置，不要改动"
    QLabel *m_result = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_counter = nullptr;
    QTableView *m_view = nullptr;
    SuperFilterListModel *m_model = nullptr;
    QMenu *m_menu = nullptr;
    SuperFilterRunner *m_runner = nullptr;
    std::shared_ptr<SuperFilterListSlot> m_listSlot;
    QList<QCheckBox *> m_fixed; // element boxes fixed by the surname's element
    QString m_runSurname;
    bool m_closed = false;
    Worker m_fetcher{QStringLiteral("ElementTable")};
};

} // namespace lumio
