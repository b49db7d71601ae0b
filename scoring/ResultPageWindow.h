#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;

namespace lumio {

class BrowserView;

/// "评分结果": a modal viewer of one result page with a print button.
class ResultPageWindow : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultPageWindow)

public:
    /// A maximised viewer of `address`; `caption`, when not empty, replaces the title "评分结果".
    ResultPageWindow(const QString &caption, const QUrl &address, QWidget *owner);

    QUrl address() const { return m_address; }

private:
    QUrl m_address;
    BrowserView *m_box = nullptr;
    QLabel *m_label = nullptr;
};

} // namespace lumio
