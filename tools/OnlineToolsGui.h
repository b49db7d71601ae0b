#pragma once

#include "online/OnlineTools.h"

#include <QObject>

#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lumio {

class FunToolsPage;
struct BaziProfile;

/// The controls the online tools serve: the fun-tools page, and the scoring and classic pages of the main window.
struct OnlineToolControls
{
    FunToolsPage *funTools = nullptr;
    QLineEdit *surname = nullptr, *givenName = nullptr; // 编辑框4, 编辑框5
    QComboBox *gender = nullptr;                        // 组合框1
    std::array<QComboBox *, 3> date = {};               // 组合框2..4
    QPushButton *scoreButton = nullptr;                 // 按钮2
    std::array<QPushButton *, 3> analyses = {};         // in the order of `Analysis`
    QWidget *analysisBusy = nullptr;                    // 图片框进度条
    std::array<QPushButton *, 4> horoscopes = {};       // 今日运势 .. 本月运势
    QPushButton *surnameOrigin = nullptr;               // 按钮20
};

/// What the online tools need from the window they live in.
struct OnlineToolHooks
{
    /// Shows a page (address) in the page viewer under a title.
    std::function<void(const QString &title, const QString &address)> openPage;
    /// The surname the classic results page shows (for `按钮20`).
    std::function<QString()> surname;
};

/// The online tools of the main window: the scoring page's analyses and horoscopes, the fun-tools pages'
/// predictions and constellation query, the BaZi page's pages, the dictionary and the surname origins. Requests
/// run on worker threads while the clicked button reads "请稍等...".
class OnlineToolsGui final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OnlineToolsGui)

public:
    OnlineToolsGui(QWidget *window, const OnlineToolControls &controls, OnlineToolHooks hooks);
    ~OnlineToolsGui() override;

    /// One of the BaZi page's buttons ("生日密码", "星座密码", "属相密码", "万年历", "历史上的今天").
    void openBaziTool(const QString &caption, const BaziProfile &profile);
    /// The dictionary window, on `character` when given.
    void openDictionary(const QString &character = {});
    /// The surname-origin window on the page of `surname`, or on the index when it is empty or not listed.
    void openSurnameOrigin(const QString &surname = {});
    /// Waits for the requests still running (the main window's exit).
    void shutdown();

signals:
    /// A request of a tool has been answered and its result shown (tests wait for it).
    void toolFinished(const QString &tool);

private:
    void runRequests(QPushButton *button, const QList<OnlineRequest> &requests,
                     std::function<void(const QList<QByteArray> &answers)> done);
    void phone();
    void omen(Omen omen, int index, QPushButton *button);
    void gender();
    void horoscope(int kind, QComboBox *monthList, QComboBox *dayList, const QString &caption, QPushButton *button);
    void constellationQuery();
    void analysis(Analysis analysis, QPushButton *button);
    void restoreAnalysisButtons();
    void showResultWindow(const QString &caption, const QString &address, QPushButton *button);

    QWidget *m_window;
    OnlineToolControls m_controls;
    OnlineToolHooks m_hooks;
};

} // namespace lumio
