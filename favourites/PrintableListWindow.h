#pragma once

#include <QMainWindow>

namespace lumio {

class BrowserView;

/// "名字筛选结果(...)": the names of the last classic run or text filter as one paragraph, ready for printing.
class PrintableListWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrintableListWindow)

public:
    /// Writes "tmp.htm" into `dataRoot` and shows it.
    PrintableListWindow(const QString &dataRoot, const QString &namesText, QWidget *owner = nullptr);
    ~PrintableListWindow() override;

    static QString caption();
    BrowserView *browser() const { return m_browser; }
    const QString &pagePath() const { return m_page; }
    /// Writes the page as PDF to `path`.
    void exportPdf(const QString &path);

signals:
    void pageLoaded(bool ok);

private:
    QString m_page;
    BrowserView *m_browser = nullptr;
};

} // namespace lumio
