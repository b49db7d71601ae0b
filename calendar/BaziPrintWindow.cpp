/*
 * Opens a top-level window that runs a BaziPage's analysis and shows the printable page in a
 * BrowserView, with Print and Close buttons below it. The constructor lays out the view and
 * buttons and connects Print to the view's print slot and Close to closing the window. It then
 * calls analyse() before navigating to the page folder joined with BaziAnalysis's printable file
 * name.
 */
#include "calendar/BaziPrintWindow.h"

#include "base/BrowserView.h"
#include "calendar/BaziPage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumio {

BaziPrintWindow::BaziPrintWindow(BaziPage &page, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("生辰八字打印窗口(生日信息从软件上提取)"));
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    m_view = new BrowserView(this);
    m_view->setObjectName(QStringLiteral("浏览框1"));
    layout->addWidget(m_view, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_printButton = new QPushButton(QStringLiteral("打印"), this);
    m_printButton->setObjectName(QStringLiteral("打印"));
    m_closeButton = new QPushButton(QStringLiteral("关闭"), this);
    m_closeButton->setObjectName(QStringLiteral("关闭"));
    buttons->addWidget(m_printButton);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);
    connect(m_printButton, &QPushButton::clicked, m_view, &BrowserView::print);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);

    page.analyse();
    m_view->navigate(page.pageFolder() + BaziAnalysis::printableFileName());
}

BaziPrintWindow::~BaziPrintWindow() = default;

QString BaziPrintWindow::shownFile() const
{
    // QUrl::toLocalFile gives an empty string when the view's URL is not a local file.
    return m_view->url().toLocalFile();
}

} // namespace lumio
