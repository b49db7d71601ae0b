/*
 * Writes the given names text as a GBK file "tmp.htm" under the data root and shows it in a
 * BrowserView with print, print preview, PDF export and close buttons. The browser's loadFinished
 * is passed on as this window's pageLoaded signal. A failed PDF export shows an error that names
 * the target path. The page is written before navigation starts, and navigation still happens
 * after a failed write, once its error has been shown.
 */
#include "favourites/PrintableListWindow.h"

#include "base/BrowserView.h"
#include "base/GbkText.h"
#include "base/Prompts.h"
#include "favourites/FavouritesGui.h"
#include "favourites/NameAttributes.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumio {

QString PrintableListWindow::caption()
{
    return QStringLiteral("名字筛选结果(打印出来全家一起慢慢选,比在软件上选方便得多)");
}

PrintableListWindow::PrintableListWindow(const QString &dataRoot, const QString &namesText, QWidget *owner)
    : QMainWindow(owner)
    , m_page(dataRoot + QStringLiteral("tmp.htm"))
{
    setWindowTitle(caption());
    auto *central = new QWidget(this);
    m_browser = new BrowserView(central);
    m_browser->setObjectName(QStringLiteral("超文本浏览框1"));
    // A signal-to-signal connection: callers learn when the page has loaded through
    // pageLoaded(ok).
    connect(m_browser, &BrowserView::loadFinished, this, &PrintableListWindow::pageLoaded);
    connect(m_browser, &BrowserView::pdfFinished, this, [this](const QString &path, bool ok) {
        if (!ok)
            showFailure(this, ErrorKind::FileUnwritable, QStringLiteral("错误"),
                        QStringLiteral("无法导出PDF文件：") + QDir::toNativeSeparators(path), lcDetails());
    });

    // Each button is parented to `central` and gets the objectName the rest of the program knows
    // it by.
    const auto button = [central](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, central);
        b->setObjectName(name);
        return b;
    };
    QPushButton *print = button(QStringLiteral("按钮1"), QStringLiteral("打印"));
    QPushButton *preview = button(QStringLiteral("打印预览按钮"), QStringLiteral("打印预览"));
    QPushButton *pdf = button(QStringLiteral("导出PDF按钮"), QStringLiteral("导出PDF"));
    QPushButton *close = button(QStringLiteral("按钮2"), QStringLiteral("关闭"));
    connect(print, &QPushButton::clicked, m_browser, &BrowserView::print);
    connect(preview, &QPushButton::clicked, m_browser, &BrowserView::printPreview);
    connect(pdf, &QPushButton::clicked, this, [this] {
        const QString path = askPdfPath(this, QStringLiteral("名字列表.pdf"));
        // An empty path from the dialog starts no export.
        if (!path.isEmpty())
            exportPdf(path);
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *hint = new QLabel(QStringLiteral("未经过筛选就打印,大概需要3张A4纸"), central);
    hint->setObjectName(QStringLiteral("打印提示"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(hint);
    buttons->addStretch(1);
    for (QPushButton *b : {print, preview, pdf, close})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(m_browser, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);
    resize(900, 640);

    // The file is written before navigate() so the browser loads the text just passed in; on
    // failure the error is shown and the old or missing file is loaded anyway.
    if (const Result<void> written = writeGbkFile(m_page, printableListPage(namesText)); !written)
        showFailure(this, written.error(), QStringLiteral("错误"), lcDetails());
    m_browser->navigate(m_page);
}

PrintableListWindow::~PrintableListWindow() = default;

void PrintableListWindow::exportPdf(const QString &path)
{
    // Any failure is reported by the pdfFinished handler connected in the constructor, not here.
    m_browser->printToPdf(path);
}

} // namespace lumio
