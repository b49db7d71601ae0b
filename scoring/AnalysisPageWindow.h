#pragma once

#include "scoring/ResultPageWindow.h"

#include <QPointer>

class QPushButton;

namespace lumio {

/// "评分结果" for the person analyses: shows "tmp.htm" of the user's private folder, which the analysis wrote.
class AnalysisPageWindow final : public ResultPageWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnalysisPageWindow)

public:
    /// Closing the window enables `scoreButton` (the "评分" page's "名字评分") again.
    AnalysisPageWindow(const QString &caption, QPushButton *scoreButton, QWidget *owner);

    /// The page the window shows: "tmp.htm" in a folder only this user can enter.
    static QString pagePath();
};

} // namespace lumio
