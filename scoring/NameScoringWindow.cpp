#include "scoring/NameScoringWindow.h"

#include "base/BrowserView.h"
#include "base/DataFolders.h"
#include "base/DesktopGui.h"
#include "base/GbkText.h"
#include "base/Prompts.h"
#include "namescience/NameScore.h"
#include "base/ServerAddresses.h"
#include "base/TextWindow.h"
#include "scoring/ScoringIndex.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace lumio {
namespace {

const QString kDash = QStringLiteral("-");

} // namespace

NameScoringWindow::NameScoringWindow(const ScoreRequest &request, QWidget *owner)
    : QWidget(owner, Qt::Window)
    , m_request(request)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("NameScoringWindow"));
    setWindowTitle(QStringLiteral("姓名评分"));
    resize(800, 600);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("选择夹1"));
    const QStringList designNames = {QStringLiteral("姓名评分"), QStringLiteral("姓1"), QStringLiteral("姓2"),
                                     QStringLiteral("名1"), QStringLiteral("名2"), QStringLiteral("姓氏起源")};
    for (int i = 0; i < kTabCount; ++i) {
        auto *page = new QWidget(m_tabs);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        m_boxes[i] = new BrowserView(page);
        m_boxes[i]->setObjectName(QStringLiteral("超文本浏览框%1").arg(i + 1));
        pageLayout->addWidget(m_boxes[i]);
        m_tabs->addTab(page, designNames[i]);
    }
    const QStringList runNames = characterTabNames(m_request.surname, m_request.givenName);
    for (int i = 0; i < runNames.size(); ++i) {
        m_tabs->setTabText(i + 1, runNames[i]);
        m_tabs->setTabEnabled(i + 1, runNames[i] != kDash);
    }

    auto *textButton = new QPushButton(QStringLiteral("查看文本(&T)"), this);
    textButton->setObjectName(QStringLiteral("按钮3"));
    auto *printButton = new QPushButton(QStringLiteral("打印(&P)"), this);
    printButton->setObjectName(QStringLiteral("按钮2"));
    auto *closeButton = new QPushButton(QStringLiteral("关闭(&E)"), this);
    closeButton->setObjectName(QStringLiteral("按钮1"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(textButton);
    buttons->addWidget(printButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    connect(m_tabs, &QTabWidget::currentChanged, this, &NameScoringWindow::onTabChanged);
    connect(textButton, &QPushButton::clicked, this, &NameScoringWindow::openText);
    connect(printButton, &QPushButton::clicked, this, &NameScoringWindow::printCurrentTab);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // Built after the window has been drawn, so a slow report never shows a blank window.
    QTimer::singleShot(100, this, &NameScoringWindow::writeReport);
}

void NameScoringWindow::writeReport()
{
    const QString directory = dataDirectory();
    const ScoreReport report = buildScoreReport(directory, m_request.surname, m_request.givenName, m_request.year,
                                                m_request.month, m_request.day);
    if (report.page.isEmpty() && !report.message.isEmpty())
        prompts().information(this, QStringLiteral("提示"), report.message);
    // Without a report the tab shows an empty page rather than an old report of another name.
    const QString path = directory + QStringLiteral("NamePf.htm");
    writeGbkFile(path, report.page);
    load(0, QUrl::fromLocalFile(path));
    emit reportShown();
}

void NameScoringWindow::load(int tab, const QUrl &address)
{
    m_addresses[tab] = address;
    m_boxes[tab]->navigate(address);
}

void NameScoringWindow::onTabChanged(int index)
{
    if (index < 0)
        return;
    if (m_tabs->tabText(index) == kDash) {
        m_tabs->setCurrentIndex(m_shownTab);
        return;
    }
    m_shownTab = index;
    if (index == 0 || !m_addresses[index].isEmpty())
        return;
    if (index <= 4)
        load(index, QUrl(contentAddress(characterPagePath(m_tabs->tabText(index)))));
    else
        load(index, QUrl(contentAddress(surnamePagePath(m_request.surname))));
}

void NameScoringWindow::printCurrentTab()
{
    BrowserView *box = m_boxes[m_tabs->currentIndex()];
    const QString printable = dataDirectory() + QStringLiteral("NamePf2011.htm");
    if (m_tabs->currentIndex() != 0 || !QFile::exists(printable)) {
        box->print();
        return;
    }
    // The printable report has no birth-year section; the box keeps showing it afterwards.
    connect(box, &BrowserView::loadFinished, this, [box](bool) { box->print(); }, Qt::SingleShotConnection);
    load(0, QUrl::fromLocalFile(printable));
}

void NameScoringWindow::openText()
{
    // Our own window: an external editor would have to guess the file's encoding.
    const QString path = dataDirectory() + QStringLiteral("NamePf.txt");
    if (!TextWindow::openFile(this, QStringLiteral("NamePf.txt"), path))
        prompts().information(this, QStringLiteral("提示"), QStringLiteral("无法打开文件:") + path);
}

NameScoringWindow *openNameScoringWindow(QWidget *owner, const ScoreRequest &request)
{
    auto *window = new NameScoringWindow(request, owner);
    window->showMaximized();
    return window;
}

} // namespace lumio
