#pragma once

#include "online/OnlineTools.h"

#include <QObject>

#include <functional>

class QPushButton;
class QWidget;

namespace lumio {

struct BaziProfile;

/// What the online tools need from the window they live in.
struct OnlineToolHooks
{
    /// Shows a page (address) in the page viewer under a title.
    std::function<void(const QString &title, const QString &address)> openPage;
    /// The surname the classic results page shows (for `按钮20`).
    std::function<QString()> surname;
};

/// The online tools of the main window: the scoring page's analyses and horoscopes, the fun-tools pages'
/// predictions and constellation query, the BaZi page's pages, the dictionary and the surname origins. Finds its
/// controls by name in `window`; requests run on worker threads while the clicked button reads "请稍等...".
class OnlineToolsGui final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OnlineToolsGui)

public:
    OnlineToolsGui(QWidget *window, OnlineToolHooks hooks);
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
    void omen(Omen omen, const QString &list, const QString &leftButton, QPushButton *button);
    void gender();
    void horoscope(int kind, const QString &monthList, const QString &dayList, const QString &caption,
                   QPushButton *button);
    void constellationQuery();
    void analysis(Analysis analysis, QPushButton *button);
    void restoreAnalysisButtons();
    void showResultWindow(const QString &caption, const QString &address, QPushButton *button);

    QWidget *m_window;
    OnlineToolHooks m_hooks;
};

} // namespace lumio
