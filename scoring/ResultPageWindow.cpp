/*
 * A modal, maximised dialog that shows one page in a BrowserView, with a print button and a status
 * label. The label reads a loading note until a load finishes. After that it is cleared on success
 * or reports failure, and every later load updates it again.
 */
#include "scoring/ResultPageWindow.h"

#include "base/BrowserView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumio {

ResultPageWindow::ResultPageWindow(const QString &caption, const QUrl &address, QWidget *owner)
    : QDialog(owner)
    , m_address(address)
{
    setObjectName(QStringLiteral("ResultPageWindow"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("评分结果") : caption);
    setModal(true);
    resize(800, 600);

    m_box = new BrowserView(this);
    m_box->setObjectName(QStringLiteral("超文本浏览框1"));
    m_label = new QLabel(QStringLiteral("正在载入..."), this);
    m_label->setObjectName(QStringLiteral("标签1"));
    auto *printButton = new QPushButton(QStringLiteral("打印"), this);
    printButton->setObjectName(QStringLiteral("按钮1"));
    printButton->setAutoDefault(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_label, 1);
    bottom->addWidget(printButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_box, 1);
    layout->addLayout(bottom);

    connect(printButton, &QPushButton::clicked, m_box, &BrowserView::print);
    connect(m_box, &BrowserView::loadFinished, this,
            [this](bool ok) { m_label->setText(ok ? QString() : QStringLiteral("页面无法显示")); });
    setWindowState(windowState() | Qt::WindowMaximized);
    // Result pages come from servers and the shared folders: they run no script and reach no local file.
    m_box->setScriptsAndLocalAccess(false);
    m_box->navigate(m_address);
}

} // namespace lumio
