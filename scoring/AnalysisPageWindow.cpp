/*
 * A result dialog on the analysis page that re-enables the score button whenever it finishes. The
 * QPointer skips that step if the button has already been deleted.
 */
#include "scoring/AnalysisPageWindow.h"

#include "online/OnlineTools.h"

#include <QPushButton>

namespace lumio {

AnalysisPageWindow::AnalysisPageWindow(const QString &caption, QPushButton *scoreButton, QWidget *owner)
    : ResultPageWindow(caption, QUrl::fromLocalFile(pagePath()), owner)
{
    setObjectName(QStringLiteral("AnalysisPageWindow"));
    connect(this, &QDialog::finished, this, [button = QPointer<QPushButton>(scoreButton)] {
        if (button)
            button->setEnabled(true);
    });
}

QString AnalysisPageWindow::pagePath()
{
    return analysisPagePath();
}

} // namespace lumio
