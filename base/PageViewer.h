#pragma once

#include <QMainWindow>

class QLabel;

namespace lumio {

class BrowserView;

/// The general page window: one address or local file with "返回首页", "后退", "前进", "打印本页" and "关闭".
class PageViewer final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageViewer)

public:
    /// Design caption, kept when the caller gives no title.
    static QString designCaption() { return QStringLiteral("历史上的今天"); }

    /// Opens a viewer owned by `owner` (deleted when closed), captioned `title`, on `address` (URL or file path);
    /// it shows maximised.
    static PageViewer *open(QWidget *owner, const QString &title, const QString &address);

    PageViewer(QWidget *owner, const QString &title, const QString &address);
    ~PageViewer() override;

    const QString &address() const { return m_address; }
    BrowserView *browser() const { return m_browser; }

private:
    QString m_address;
    BrowserView *m_browser = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace lumio
