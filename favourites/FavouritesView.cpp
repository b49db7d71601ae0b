/*
 * Shows the favourites file as a landscape HTML page in a browser view, with a red notice line
 * under it and a row of buttons. rebuild is the one path from file to screen: it reads the file,
 * writes "namelist2.htm" into the data folder, navigates to it and emits the new caption. Every
 * change, whether removing a name through a page link or clearing the list, goes to the file first
 * and is followed by rebuild. Links to "ok.htm" and "zidian.htm" are taken from the browser and
 * handled here; opening files and the dictionary go through functions that can be replaced.
 */
#include "favourites/FavouritesView.h"

#include "base/BrowserView.h"
#include "base/DesktopGui.h"
#include "base/GbkText.h"
#include "base/Prompts.h"
#include "favourites/CompareWindow.h"
#include "favourites/FavouritesGui.h"
#include "favourites/NameAttributes.h"
#include "generation/FavouritesFile.h"
#include "scoring/SpeakButtonGui.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumio {

// The default dictionary opener asks for window() at click time, so the dictionary opens over
// whichever window holds the view, the list window or the attribute window's tab.
FavouritesView::FavouritesView(QString dataDirectory, QString favouritesPath, bool emptyNotice, QWidget *parent)
    : QWidget(parent)
    , m_dataDirectory(std::move(dataDirectory))
    , m_path(std::move(favouritesPath))
    , m_emptyNotice(emptyNotice)
    , m_browser(new BrowserView(this))
    , m_notice(new QLabel(this))
    , m_openFile([](const QString &path) { desktop::openFile(path); })
    , m_dictionary([this](const QString &c) { openCharacterDictionary(window(), c); })
{
    m_browser->setObjectName(QStringLiteral("超文本浏览框2"));
    m_browser->setLandscape(true);
    // The handler returning true means the link was handled here and the browser does not follow
    // it.
    m_browser->setLinkHandler([this](const QUrl &url) { return handleLink(url); });
    connect(m_browser, &BrowserView::loadFinished, this, &FavouritesView::pageLoaded);
    m_notice->setObjectName(QStringLiteral("自选提示"));
    m_notice->setStyleSheet(QStringLiteral("color: #C00000"));
    m_notice->setWordWrap(true);
    m_notice->hide();

    const auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    QPushButton *print = button(QStringLiteral("按钮1"), QStringLiteral("打印(&P)"));
    QPushButton *pdf = button(QStringLiteral("导出PDF按钮"), QStringLiteral("导出PDF"));
    QPushButton *clear = button(QStringLiteral("按钮5"), QStringLiteral("清空"));
    QPushButton *exportButton = button(QStringLiteral("按钮2"), QStringLiteral("导出"));
    auto *hint = new QLabel(QStringLiteral("建议使用横向打印方式"), this);
    hint->setObjectName(QStringLiteral("自选打印提示"));
    // Both views preview before printing: the preview's own print button prints.
    connect(print, &QPushButton::clicked, m_browser, &BrowserView::printPreview);
    connect(pdf, &QPushButton::clicked, this, [this] {
        const QString path = askPdfPath(this, QStringLiteral("自选列表.pdf"));
        if (!path.isEmpty())
            exportPdf(path);
    });
    connect(clear, &QPushButton::clicked, this, &FavouritesView::clearList);
    connect(exportButton, &QPushButton::clicked, this, &FavouritesView::exportList);
    // printToPdf gives its result later through this signal, so a failed PDF is reported here
    // rather than where the export started.
    connect(m_browser, &BrowserView::pdfFinished, this, [this](const QString &path, bool ok) {
        if (!ok)
            showFailure(this, ErrorKind::FileUnwritable, QStringLiteral("错误"),
                        QStringLiteral("无法导出PDF文件：") + QDir::toNativeSeparators(path), lcDetails());
    });

    m_nameBox = new QComboBox(this);
    m_nameBox->setObjectName(QStringLiteral("自选名字框"));
    m_nameBox->setMinimumContentsLength(6);
    auto *speak = new SpeakButton(
        [this] {
            // The list's surname, taken from the file name, is passed along to split the chosen
            // full name into surname and given name.
            const ComparedName n = splitFullName(m_nameBox->currentText(), surname());
            return std::pair{n.surname, n.given};
        },
        this);
    speak->setObjectName(QStringLiteral("朗读按钮"));
    QPushButton *compare = button(QStringLiteral("对比按钮"), QStringLiteral("对比"));
    compare->setToolTip(QStringLiteral("把前6个名字并排对比"));
    connect(compare, &QPushButton::clicked, this, &FavouritesView::compareNames);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(hint);
    buttons->addStretch(1);
    buttons->addWidget(m_nameBox);
    buttons->addWidget(speak);
    buttons->addWidget(compare);
    for (QPushButton *b : {print, pdf, clear, exportButton})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addWidget(m_notice);
    layout->addLayout(buttons);
}

FavouritesView::~FavouritesView() = default;

// An empty text hides the notice line altogether.
void FavouritesView::showNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
}

void FavouritesView::rebuild()
{
    const FavouritesFile file(m_path);
    const FavouritesContent content = file.read();
    QString notice = content.error;
    if (content.damaged) {
        const QString copy = file.keepDamagedCopy();
        if (copy.isEmpty())
            notice = QStringLiteral("自选列表文件已损坏，只显示能读出的名字：") + QDir::toNativeSeparators(m_path);
        else
            notice = QStringLiteral("自选列表文件已损坏，原文件已复制到：") + QDir::toNativeSeparators(copy) +
                     QStringLiteral("；这里只显示能读出的名字。");
        // Which lines could not be read, so that none is lost without the user knowing.
        QStringList lines;
        for (int n : content.damagedLines)
            lines.append(QString::number(n));
        if (!lines.isEmpty())
            notice += QStringLiteral("无法读出的行：第") + lines.join(u'、') + QStringLiteral("行。");
    }
    showNotice(notice);
    // Count, stored names and the combo box all come from the names that could be read, so a
    // damaged file shows only those.
    m_count = int(content.names.size());
    m_names = content.names;
    m_nameBox->clear();
    m_nameBox->addItems(m_names);
    const QString page = m_dataDirectory + QStringLiteral("namelist2.htm");
    // A page that cannot be written is reported, yet the browser still navigates to whatever page
    // is at that path.
    if (const Result<void> written =
            writeFileAtomically(page, nameAttributePageBytes(content.names, AttributeTableKind::Favourites));
        !written)
        showFailure(this, written.error(), QStringLiteral("错误"), lcDetails());
    m_browser->navigate(page);
    m_caption = favouritesCaption(m_count, m_emptyNotice);
    emit captionChanged(m_caption);
}

QString FavouritesView::surname() const
{
    // The file is "<surname>_男_真_Name.txt" or "<surname>_女_…".
    return QFileInfo(m_path).fileName().section(QLatin1Char('_'), 0, 0);
}

// Takes at most kMaxComparedNames names from the start of the list; fewer than kMinComparedNames
// gives the message, which speaks of two names.
void FavouritesView::compareNames()
{
    QList<ComparedName> names;
    for (const QString &n : m_names.mid(0, kMaxComparedNames))
        names.append(splitFullName(n, surname()));
    if (names.size() < kMinComparedNames) {
        prompts().information(this, QStringLiteral("提示"), QStringLiteral("自选列表中至少要有2个名字才能对比"));
        return;
    }
    openCompareWindow(window(), names, m_dataDirectory);
}

// Removal is followed by rebuild even when it fails, so the page always matches the file; any
// other link returns false and is left to the browser.
bool FavouritesView::handleLink(const QUrl &url)
{
    const QString address = url.toString();
    if (address.contains(QStringLiteral("ok.htm"), Qt::CaseInsensitive)) {
        if (const auto removed = FavouritesFile(m_path).remove(linkParameter(url, QStringLiteral("name"))); !removed)
            showFailure(this, removed.error(), QStringLiteral("错误"), lcDetails());
        rebuild();
        return true;
    }
    if (address.contains(QStringLiteral("zidian.htm"), Qt::CaseInsensitive)) {
        // The list stays on screen; the dictionary opens beside it.
        m_dictionary(linkParameter(url, QStringLiteral("word")));
        return true;
    }
    return false;
}

// Nothing happens unless the user agrees; after clearing, rebuild runs even on failure so the page
// shows what the file now holds.
void FavouritesView::clearList()
{
    if (!prompts().question(this, QStringLiteral("询问"), QStringLiteral("是否清空自选列表？")))
        return;
    if (const auto cleared = FavouritesFile(m_path).clear(); !cleared)
        showFailure(this, cleared.error(), QStringLiteral("错误"), lcDetails());
    rebuild();
}

// Asks about attributes before reading, then reads the file afresh rather than using m_names. An
// unreadable file stops the export; otherwise the names are written as GBK text, and the folder
// holding the written file opens only if the user answers yes.
void FavouritesView::exportList()
{
    const bool attributes =
        prompts().question(this, QStringLiteral("询问"), QStringLiteral("是否同时导出拼音、笔画、五行等属性？"));
    const FavouritesContent content = FavouritesFile(m_path).read();
    if (!content.readable) {
        showFailure(this, ErrorKind::DataMissing, QStringLiteral("错误"), content.error, lcDetails());
        return;
    }
    const QString target = m_dataDirectory + QStringLiteral("导出列表.txt");
    if (const Result<void> written = writeGbkFile(target, favouritesExportText(content.names, attributes)); !written) {
        showFailure(this, written.error(), QStringLiteral("错误"), lcDetails());
        return;
    }
    // Say where the list went; the folder opens on request.
    if (prompts().question(this, QStringLiteral("已保存"),
                           desktop::writtenFileText(target, QStringLiteral("自选列表"))))
        m_openFile(QFileInfo(target).absolutePath());
}

// The result arrives later through pdfFinished, whose failure message is connected in the
// constructor.
void FavouritesView::exportPdf(const QString &path)
{
    m_browser->printToPdf(path);
}

} // namespace lumio
