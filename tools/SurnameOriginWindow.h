#pragma once

#include <QMainWindow>

namespace lumio {

class BrowserView;

/// "姓氏起源": the surname pages of the content server.
class SurnameOriginWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SurnameOriginWindow)

public:
    /// Opens on the page of `surname`, or on the index when it is empty or not listed.
    SurnameOriginWindow(QWidget *owner, const QString &surname = {});

    BrowserView *browser() const { return m_browser; }
    const QString &address() const { return m_address; }

private:
    void navigate(const QString &file);

    BrowserView *m_browser = nullptr;
    QString m_address;
    QString m_surname;
};

} // namespace lumio
