#pragma once

#include "base/Result.h"
#include "poetry/PoemNaming.h"

#include <QMainWindow>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextBrowser;
class QTimer;

namespace lumio {

class PoemPickDatabase;
class PoetryTableModel;

/// What the poetry window takes from the main window, read once when it opens.
struct PoetryWindowSetup
{
    QString surname; // spaces removed
    bool boy = true;
    QString dataDirectory; // ends with "/"
    QString dataRoot;      // ends with "/"
    QString contentRoot;   // the bundled content tree, to warm the corpus of the in-process server
    /// The data server's base address, read at each request.
    std::function<QString()> dataServer;
};

/// "自选诗词取名": names from the characters of one classical poem, and the poem-pick list.
class PoetryWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PoetryWindow)

public:
    explicit PoetryWindow(PoetryWindowSetup setup, QWidget *parent = nullptr);
    ~PoetryWindow() override;

    /// The grid as it stands (ticks included).
    QList<PoemGridCell> gridCells() const;
    QString cleanedPoemText() const { return m_grid.cleanedText; }
    bool isGenerating() const { return m_generating; }
    bool isBusy() const;

signals:
    /// A request or a generation finished (tests wait for it).
    void idle();

private:
    void buildPages();
    QWidget *buildChoosePage();
    QWidget *buildNamingPage();
    QWidget *buildPickPage();
    QWidget *buildHelpPage();
    void loadLists();
    void searchPoets();
    void poetChanged();
    void poemChanged();
    void searchLines();
    void usePoem();
    void showGrid();
    void setAllTicks(bool ticked);
    void generate();
    void nameSelected();
    void addToPickList();
    void webSearch();
    void exportNames();
    /// "筛选": keeps the names scoring at least the asked number in the list.
    void filterNames();
    void showNameRows();
    QList<PoemNameRow> shownNames() const;
    /// "查看选中名字的综合评述": the scoring window of the selected pick.
    void reviewPick();
    void reloadPickList();
    void pickSelectionChanged();
    void showPickSource();
    void deletePick();
    void clearPicks();
    void exportPicks();
    void showBusy(const QString &text);
    void hideBusy();
    void setStatus(const QString &text);
    /// GET of a data-server path off the UI thread; `done` runs on the UI thread with the answer text.
    void fetch(const QString &pathAndQuery, std::function<void(const Result<QString> &answer)> done);
    void setPoetRows(const QStringList &poets);
    void setPoemRows(const QStringList &indexLines);

    PoetryWindowSetup m_setup;
    std::unique_ptr<PoemPickDatabase> m_picks;
    QString m_pageText;
    QString m_sourceTitle;
    PoemGrid m_grid;
    QString m_keptSourceTitle;
    QString m_keptPoemText;
    QList<PoemNameRow> m_names;
    int m_minScore = 0;
    int m_poetRequest = 0;
    int m_poemRequest = 0;
    int m_pending = 0;
    bool m_programmaticPoet = false;
    bool m_generating = false;
    std::shared_ptr<std::atomic_int> m_pairCounter;

    QTabWidget *m_tabs = nullptr;
    QLabel *m_busy = nullptr;
    QTimer *m_loadTimer = nullptr;
    QTimer *m_progressTimer = nullptr;
    QLineEdit *m_poetSearch = nullptr;
    QPushButton *m_poetSearchButton = nullptr;
    QTableView *m_poetView = nullptr;
    QTableView *m_poemView = nullptr;
    PoetryTableModel *m_poets = nullptr;
    PoetryTableModel *m_poems = nullptr;
    QLineEdit *m_lineSearch = nullptr;
    QPushButton *m_lineSearchButton = nullptr;
    QCheckBox *m_pairBox = nullptr;
    QTextBrowser *m_browser = nullptr;
    QPushButton *m_useButton = nullptr;
    QWidget *m_gridArea = nullptr;
    QCheckBox *m_templateBox = nullptr;
    QFrame *m_templateFrame = nullptr;
    QLabel *m_hint = nullptr;
    QList<QCheckBox *> m_cellBoxes;
    QList<QFrame *> m_cellFrames;
    QPushButton *m_generateButton = nullptr;
    QTableView *m_nameView = nullptr;
    PoetryTableModel *m_nameModel = nullptr;
    QCheckBox *m_sameLineBox = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QTableView *m_pickView = nullptr;
    PoetryTableModel *m_pickModel = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_reviewButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QPushButton *m_pickExportButton = nullptr;
};

/// Opens the poetry window (not modal, deleted on close); nullptr, after saying why, for a surname that is not one
/// or two Chinese characters.
PoetryWindow *openPoetryWindow(PoetryWindowSetup setup, QWidget *owner);

} // namespace lumio
