/*
 * Shows the score report of one name in a tabbed window. The constructor builds six browser tabs
 * plus a quality-check tab and a stroke-order tab. It names the four character tabs from the name,
 * disables the dashed ones, and schedules writeReport. writeReport writes the report into the
 * window's own temporary folder, copies it to the shared data folder, loads it into the first tab
 * and fills the quality tab. The other tabs load lazily in onTabChanged, and m_addresses records
 * what each box was given. Printing and the text view use this window's own files.
 */
#include "scoring/NameScoringWindow.h"

#include "base/BrowserView.h"
#include "base/DataFolders.h"
#include "base/DesktopGui.h"
#include "base/GbkText.h"
#include "base/Prompts.h"
#include "base/ServerAddresses.h"
#include "base/TextWindow.h"
#include "namescience/NameQuality.h"
#include "namescience/NameScore.h"
#include "scoring/ScoringIndex.h"
#include "scoring/SpeakButtonGui.h"
#include "scoring/StrokeOrderView.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace lumio {
namespace {

// Marks a tab with no character. characterTabNames produces the same "-" for a missing second
// character.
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
                                     QStringLiteral("名1"),      QStringLiteral("名2"), QStringLiteral("姓氏起源")};
    // The first six tabs hold m_boxes[0..5] in order, so tab and box indexes agree. The quality
    // and stroke tabs follow at indexes 6 and 7, beyond kTabCount.
    for (int i = 0; i < kTabCount; ++i) {
        auto *page = new QWidget(m_tabs);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        m_boxes[i] = new BrowserView(page);
        m_boxes[i]->setObjectName(QStringLiteral("超文本浏览框%1").arg(i + 1));
        pageLayout->addWidget(m_boxes[i]);
        m_tabs->addTab(page, designNames[i]);
    }
    // The name-quality checks: a text of our own, no page to load.
    m_quality = new QTextBrowser(m_tabs);
    m_quality->setObjectName(QStringLiteral("用字检查框"));
    m_tabs->addTab(m_quality, QStringLiteral("名字用字检查"));
    m_strokes = new StrokeOrderView(m_tabs);
    m_strokes->setObjectName(QStringLiteral("笔顺页"));
    m_tabs->addTab(m_strokes, QStringLiteral("笔顺"));
    // Tabs 1 to 4 take the character names. For example, surname 王 and given name 小明 give 王, -, 小,
    // 明, so tab 2 is disabled.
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

    // The name is read when the button is clicked. It is cleaned and cut with gbkLeft the same way
    // as for the quality and stroke tabs.
    auto *speak = new SpeakButton(
        [this] {
            return std::pair{gbkLeft(cleanNamePart(m_request.surname), 4),
                             gbkLeft(cleanNamePart(m_request.givenName), 4)};
        },
        this);
    speak->setObjectName(QStringLiteral("朗读按钮"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(speak);
    buttons->addStretch(1);
    buttons->addWidget(textButton);
    buttons->addWidget(printButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    // Numerology is folk tradition: say so above everything the window shows.
    auto *folk = new QLabel(
        QStringLiteral("传统说法，仅供娱乐：姓名评分与五格、三才的评语来自民间姓名学，没有科学依据。"), this);
    folk->setObjectName(QStringLiteral("传统说法标签"));
    folk->setWordWrap(true);
    folk->setStyleSheet(QStringLiteral("color: #804000; padding: 2px;"));
    // Index 0 puts the notice above the tabs, because the layout already holds them.
    layout->insertWidget(0, folk);

    connect(m_tabs, &QTabWidget::currentChanged, this, &NameScoringWindow::onTabChanged);
    connect(textButton, &QPushButton::clicked, this, &NameScoringWindow::openText);
    connect(printButton, &QPushButton::clicked, this, &NameScoringWindow::printCurrentTab);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // Built after the window has been drawn, so a slow report never shows a blank window.
    QTimer::singleShot(100, this, &NameScoringWindow::writeReport);
}

QString NameScoringWindow::reportFolder() const
{
    // If the temporary folder could not be made, reports go straight into the shared data folder,
    // and writeReport then skips its copy step.
    return m_own.isValid() ? m_own.path() + QLatin1Char('/') : dataDirectory();
}

void NameScoringWindow::writeReport()
{
    // Every window keeps its own files: another scoring window overwrites the shared ones.
    const QString own = reportFolder();
    const ScoreReport report =
        buildScoreReport(own, m_request.surname, m_request.givenName, m_request.year, m_request.month, m_request.day);
    // A failure is only reported when there is no page but there is a message. The page is written
    // even when it is empty.
    if (report.page.isEmpty() && !report.message.isEmpty())
        showFailure(this, ErrorKind::DataMissing, QStringLiteral("提示"), report.message, lcScoring());
    m_text = report.text;
    // Without a report the tab shows an empty page rather than an old report of another name.
    const QString path = own + QStringLiteral("NamePf.htm");
    // Writing always replaces the folder's earlier NamePf.htm, so tab 0 never shows a stale
    // report.
    if (const Result<void> written = writeGbkFile(path, report.page); !written)
        showFailure(this, written.error(), QStringLiteral("提示"), lcScoring());
    // The shared copies in the data folder stay as before for whatever else reads them.
    const QString shared = dataDirectory();
    if (own != shared) {
        // QFile::copy does not overwrite, so each shared file is removed first. A file missing
        // from the own folder therefore leaves its shared copy removed.
        for (const QString &name :
             {QStringLiteral("NamePf.htm"), QStringLiteral("NamePf2011.htm"), QStringLiteral("NamePf.txt")}) {
            QFile::remove(shared + name);
            QFile::copy(own + name, shared + name);
        }
    }
    // Tab 0 is loaded before the checks are drawn and reportShown is emitted, so a listener sees
    // m_text and tabAddress(0) already set.
    load(0, QUrl::fromLocalFile(path));
    showQualityChecks();
    emit reportShown();
}

void NameScoringWindow::showQualityChecks()
{
    const QString surname = gbkLeft(cleanNamePart(m_request.surname), 4);
    const QString given = gbkLeft(cleanNamePart(m_request.givenName), 4);
    // If either part is empty after cleaning, the tab is cleared rather than checking half a name.
    if (surname.isEmpty() || given.isEmpty()) {
        m_quality->clear();
        return;
    }
    const NameQuality quality = checkNameQuality(surname, given);
    const QString reminder = qualityReminder(quality);
    QString html =
        QStringLiteral("<h3>名字用字检查：") + quality.name.toHtmlEscaped() + QStringLiteral("</h3>") +
        (reminder.isEmpty() ? QStringLiteral("<p>没有需要提醒的用字问题。</p>")
                            : QStringLiteral("<p style=\"color:#c00000\"><b>") + reminder.toHtmlEscaped() +
                                  QStringLiteral("</b></p>")) +
        QStringLiteral("<table cellspacing=\"0\" cellpadding=\"6\" border=\"1\" style=\"border-collapse:collapse\">");
    for (const QualityCheck &check : qualityChecks(quality)) {
        QStringList lines;
        for (const QString &f : check.findings) {
            // Findings that start with these three labels are shown in red, and all others in
            // plain text.
            const bool serious = f.startsWith(QStringLiteral("生僻字")) || f.startsWith(QStringLiteral("谐音不雅")) ||
                                 f.startsWith(QStringLiteral("拼音缩写"));
            lines.append(serious ? QStringLiteral("<span style=\"color:#c00000\">") + f.toHtmlEscaped() +
                                       QStringLiteral("</span>")
                                 : f.toHtmlEscaped());
        }
        html += QStringLiteral("<tr><th align=\"left\" valign=\"top\">") + check.title.toHtmlEscaped() +
                QStringLiteral("</th><td>") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</td></tr>");
    }
    html +=
        QStringLiteral("</table><p style=\"color:#666\">这些检查只陈述事实，供取名时参考：用字是否规范、读音、声调、"
                       "谐音和拼音缩写。读音取自 Unicode 汉字数据库和 pinyin-pro；谐音词取自 CC-CEDICT 词典"
                       "（CC BY-SA 4.0）和结巴分词词典的词频。</p>");
    m_quality->setHtml(html);
}

void NameScoringWindow::load(int tab, const QUrl &address)
{
    // The address is recorded before navigating, so onTabChanged treats the tab as loaded even
    // when the load fails.
    m_addresses[tab] = address;
    m_boxes[tab]->navigate(address);
}

void NameScoringWindow::onTabChanged(int index)
{
    if (index < 0)
        return;
    // A dashed tab cannot stay selected: the window returns to the last tab actually shown.
    // m_shownTab changes only for real tabs.
    if (m_tabs->tabText(index) == kDash) {
        m_tabs->setCurrentIndex(m_shownTab);
        return;
    }
    m_shownTab = index;
    // The stroke tab is drawn once, the first time it is shown, from the cleaned surname followed
    // by the cleaned given name.
    if (m_tabs->widget(index) == m_strokes && m_strokes->characters().isEmpty()) {
        m_strokes->showCharacters(gbkLeft(cleanNamePart(m_request.surname), 4) +
                                  gbkLeft(cleanNamePart(m_request.givenName), 4));
        return;
    }
    // Tab 0 is loaded by writeReport, the quality and stroke tabs have no box, and a tab that
    // already has an address is not reloaded.
    if (index == 0 || index >= kTabCount || !m_addresses[index].isEmpty())
        return;
    // Tabs 1 to 4 show the page of the character named on the tab. Tab 5 shows the page of the
    // surname as typed.
    if (index <= 4)
        load(index, QUrl(contentAddress(characterPagePath(m_tabs->tabText(index)))));
    else
        load(index, QUrl(contentAddress(surnamePagePath(m_request.surname))));
}

void NameScoringWindow::printCurrentTab()
{
    // Only the six browser tabs print.
    if (m_tabs->currentIndex() < 0 || m_tabs->currentIndex() >= kTabCount)
        return; // the checks are part of the printed report
    BrowserView *box = m_boxes[m_tabs->currentIndex()];
    const QString printable = reportFolder() + QStringLiteral("NamePf2011.htm");
    // Tab 0 prints the window's own NamePf2011.htm when it exists. Every other tab, or tab 0
    // without that file, prints what it shows.
    if (m_tabs->currentIndex() != 0 || !QFile::exists(printable)) {
        box->print();
        return;
    }
    // The printable report has no birth-year section; the box keeps showing it afterwards.
    connect(
        box, &BrowserView::loadFinished, this, [box](bool) { box->print(); }, Qt::SingleShotConnection);
    load(0, QUrl::fromLocalFile(printable));
}

void NameScoringWindow::openText()
{
    // Our own window on this window's report: an external editor would have to guess the file's encoding.
    if (m_text.isEmpty()) {
        prompts().information(this, QStringLiteral("提示"), QStringLiteral("评分报告还没有生成，请稍候再试。"));
        return;
    }
    TextWindow::open(this, QStringLiteral("NamePf.txt"), m_text, QStringLiteral("NamePf.txt"));
}

NameScoringWindow *openNameScoringWindow(QWidget *owner, const ScoreRequest &request)
{
    // The window deletes itself on close, so the returned pointer is only valid while the window
    // is open.
    auto *window = new NameScoringWindow(request, owner);
    window->showMaximized();
    return window;
}

} // namespace lumio
