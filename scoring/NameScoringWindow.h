#pragma once

#include "scoring/ScoreRequest.h"

#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <array>

class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace lumio {

class BrowserView;
class StrokeOrderView;

/// "姓名评分": the score report of one name and the content-server pages of its characters and surname.
class NameScoringWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NameScoringWindow)

public:
    static constexpr int kTabCount = 6;

    /// A window owned by `owner` (deleted on close); the report is built 100 ms after it is shown.
    NameScoringWindow(const ScoreRequest &request, QWidget *owner);

    const ScoreRequest &request() const { return m_request; }
    /// The folder of this window's own report files ("NamePf.htm", "NamePf2011.htm", "NamePf.txt"): printing and
    /// the text view read these, never the shared copies another window may have written since.
    QString reportFolder() const;
    /// The address a tab's box was asked to load; empty while it has no page.
    QUrl tabAddress(int tab) const { return m_addresses.at(tab); }

signals:
    /// The report has been written to the window's own "NamePf.htm" and the first box asked to show it.
    void reportShown();

private:
    void writeReport();
    void onTabChanged(int index);
    void load(int tab, const QUrl &address);
    void printCurrentTab();
    void openText();

    void showQualityChecks();

    ScoreRequest m_request;
    QTemporaryDir m_own; // removed with the window
    QString m_text;      // the plain-text report, empty until built
    QTabWidget *m_tabs = nullptr;
    QTextBrowser *m_quality = nullptr;    // the tab "名字用字检查"
    StrokeOrderView *m_strokes = nullptr; // the last tab, "笔顺", drawn when first shown
    std::array<BrowserView *, kTabCount> m_boxes{};
    std::array<QUrl, kTabCount> m_addresses{};
    int m_shownTab = 0;
};

/// Opens a non-modal, maximised scoring window for `request`, owned by `owner`.
NameScoringWindow *openNameScoringWindow(QWidget *owner, const ScoreRequest &request);

} // namespace lumio
