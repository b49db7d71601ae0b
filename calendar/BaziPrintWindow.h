#pragma once

#include <QWidget>

class QPushButton;

namespace lumio {

class BaziPage;
class BrowserView;

/// The BaZi print window: runs the analysis when it opens and shows the printable page "生辰八字.htm".
class BaziPrintWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaziPrintWindow)

public:
    /// Runs `page`'s analysis and loads the page it wrote; `parent` owns the window.
    explicit BaziPrintWindow(BaziPage &page, QWidget *parent = nullptr);
    ~BaziPrintWindow() override;

    /// The file shown in the browser.
    QString shownFile() const;

private:
    BrowserView *m_view = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace lumio
