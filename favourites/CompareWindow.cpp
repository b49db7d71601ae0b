/*
 * Builds the name-comparison window: an input line for typed names, a table with one column per
 * name plus an explanation column, a speak and a stroke-order button per name, a stroke view made
 * on first use, and print preview, PDF and CSV output. Names always pass through setNames, which
 * checks them, computes the comparison with the favourable elements fixed when the window was
 * built, then refills the table and the button row. Every output reads m_comparison, so exports
 * and previews show the last accepted comparison. The favourable-elements source is one function
 * for the whole program, read by openCompareWindow each time it builds a window.
 */
#include "favourites/CompareWindow.h"

#include "base/DesktopGui.h"
#include "base/ExportDialog.h"
#include "base/OutputFile.h"
#include "base/Prompts.h"
#include "favourites/FavouritesGui.h"
#include "scoring/SpeakButtonGui.h"
#include "scoring/StrokeOrderView.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace lumio {
namespace {

// One source shared by every window, held in a function-local static; it stays empty until
// setFavourableSource runs.
std::function<QString()> &favourableSource()
{
    static std::function<QString()> source;
    return source;
}

// Rebuilds the input line's text in the form the placeholder asks for, surname and given name
// split by a space and names by a full-width comma: 王/明轩 and 王/浩然 give "王 明轩，王 浩然".
QString namesText(const QList<ComparedName> &names)
{
    QStringList parts;
    for (const ComparedName &n : names)
        parts.append(n.surname + QLatin1Char(' ') + n.given);
    return parts.join(QStringLiteral("，"));
}

// Lays the HTML out in a fresh document and prints it straight onto `printer`; both the PDF export
// and the print preview use it, so they get the same page.
void printTable(const QString &html, QPrinter *printer)
{
    QTextDocument doc;
    // The Simplified Chinese face whatever the locale: without a Chinese locale the desktop's CJK fallback is the
    // Japanese one, whose glyphs differ for many characters.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setStyleHint(QFont::SansSerif);
    doc.setDefaultFont(font);
    doc.setHtml(html);
    doc.print(printer);
}

} // namespace

// Replaces the source for windows opened from now on; a window already open keeps the favourable
// string it was built with.
void CompareWindow::setFavourableSource(std::function<QString()> source)
{
    favourableSource() = std::move(source);
}

// Calls the source on every call, so each new window gets the current value; with no source set
// the comparison has no favourable elements.
QString CompareWindow::favourableElements()
{
    return favourableSource() ? favourableSource()() : QString();
}

CompareWindow::CompareWindow(const QList<ComparedName> &names, const QString &favourable, const QString &dataDirectory,
                             QWidget *owner)
    : QWidget(owner, Qt::Window)
    , m_dataDirectory(dataDirectory)
    , m_favourable(favourable)
{
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(QStringLiteral("名字对比"));

    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("名字输入框"));
    m_input->setPlaceholderText(
        QStringLiteral("输入2到6个名字，用逗号分开，例如：王 明轩，王 浩然（复姓与名之间加空格）"));
    auto *compareButton = new QPushButton(QStringLiteral("对比"), this);
    compareButton->setObjectName(QStringLiteral("对比按钮"));
    auto *inputRow = new QHBoxLayout;
    inputRow->addWidget(new QLabel(QStringLiteral("名字："), this));
    inputRow->addWidget(m_input, 1);
    inputRow->addWidget(compareButton);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("对比表格"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    // Holds a speak button and a stroke button for each name; rebuildSpeakers empties and refills
    // it whenever the names change.
    m_speakers = new QHBoxLayout;

    auto *lower = new QWidget(this);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addLayout(m_speakers);
    // The stroke view starts the web engine: it is made once the table is on screen (showStrokes).
    m_strokeHolder = new QVBoxLayout;
    lowerLayout->addLayout(m_strokeHolder, 1);
    lower->setMinimumHeight(260); // one row of characters drawn at 150 px, the replay button and the speakers
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_table);
    split->addWidget(lower);
    // The table gets three parts of any extra height for each one part given to the lower half,
    // and neither side can be dragged down to nothing.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("对比状态"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    QPushButton *preview = button(QStringLiteral("打印预览按钮"), QStringLiteral("打印预览(&P)"));
    QPushButton *pdf = button(QStringLiteral("导出PDF按钮"), QStringLiteral("导出PDF"));
    QPushButton *csv = button(QStringLiteral("导出CSV按钮"), QStringLiteral("导出CSV"));
    QPushButton *close = button(QStringLiteral("关闭按钮"), QStringLiteral("关闭(&E)"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    for (QPushButton *b : {preview, pdf, csv, close})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(inputRow);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    connect(compareButton, &QPushButton::clicked, this, &CompareWindow::compareTyped);
    connect(m_input, &QLineEdit::returnPressed, this, &CompareWindow::compareTyped);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The last header is the explanation column, whose index equals the name count, so
        // clicking it shows no strokes.
        if (column < m_comparison.names.size())
            showStrokes(column);
    });
    connect(preview, &QPushButton::clicked, this, &CompareWindow::printPreview);
    connect(pdf, &QPushButton::clicked, this, [this] {
        const QString path = askPdfPath(this, QStringLiteral("名字对比.pdf"));
        // An empty path means the chooser was cancelled, and nothing is written.
        if (!path.isEmpty())
            exportPdf(path);
    });
    connect(csv, &QPushButton::clicked, this, [this] {
        QString filter;
        const QString path = saveFileChooser().choose(
            this, QStringLiteral("导出CSV"), QDir(exportFolder(nullptr)).filePath(QStringLiteral("名字对比.csv")),
            {QStringLiteral("CSV (*.csv)")}, &filter);
        if (!path.isEmpty())
            exportCsv(path);
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    desktop::resizeWithinScreen(this, QSize(1100, 760));

    // With an empty list the window opens with a blank table, waiting for typed names.
    if (!names.isEmpty())
        setNames(names);
}

// Typed names go through the same check as names passed in, so a bad or wrong-sized list gets the
// same message and leaves the current comparison in place.
bool CompareWindow::compareTyped()
{
    return setNames(parseComparedNames(m_input->text()));
}

bool CompareWindow::setNames(const QList<ComparedName> &names)
{
    // Checked before anything changes: a rejected list keeps the previous comparison, table, input
    // text and buttons.
    if (const auto error = comparisonError(names)) {
        prompts().information(this, QStringLiteral("提示"), *error);
        return false;
    }
    m_comparison = compareNames(names, m_favourable);
    m_input->setText(namesText(names));
    fillTable();
    rebuildSpeakers();
    // -1 marks that no stroke column is chosen yet for the new names; the deferred call then shows
    // column 0, but a column the user picks before it runs is kept.
    m_strokeColumn = -1;
    // After the table is on screen, so the window opens at once.
    QTimer::singleShot(0, this, [this] {
        if (m_strokeColumn < 0)
            showStrokes(0);
        // Row heights measured before the columns had their final widths would stay too tall.
        m_table->resizeRowsToContents();
    });
    return true;
}

// Lays the table out as one column per name plus an explanation column at the end: with 3 names
// there are 4 columns and the explanations sit at index 3. Each row's best values get a star, a
// green background, bold text and a tooltip.
void CompareWindow::fillTable()
{
    const NameComparison &c = m_comparison;
    const int columns = int(c.names.size());
    m_table->clear();
    m_table->setColumnCount(columns + 1);
    m_table->setRowCount(int(c.rows.size()));
    QStringList headers;
    for (const ComparedName &n : c.names)
        headers.append(n.full());
    headers.append(QStringLiteral("说明"));
    m_table->setHorizontalHeaderLabels(headers);
    m_table->horizontalHeader()->setSectionResizeMode(columns, QHeaderView::Stretch);
    QStringList rowTitles;
    QFont bold = m_table->font();
    bold.setBold(true);
    for (int r = 0; r < c.rows.size(); ++r) {
        const ComparisonRow &row = c.rows.at(r);
        rowTitles.append(row.title);
        for (int i = 0; i < columns; ++i) {
            // value(i) gives false when the row's best list is shorter than the names, so a row
            // with no marks shows plain values.
            const bool best = row.best.value(i);
            auto *item = new QTableWidgetItem(best ? QStringLiteral("★ ") + row.values.at(i) : row.values.at(i));
            if (best) {
                item->setBackground(QColor(0xd8, 0xf0, 0xd0));
                item->setFont(bold);
                item->setToolTip(QStringLiteral("这一行最好的值"));
            }
            m_table->setItem(r, i, item);
        }
        auto *explanation = new QTableWidgetItem(row.explanation);
        explanation->setForeground(QColor(0x55, 0x55, 0x55));
        m_table->setItem(r, columns, explanation);
    }
    m_table->setVerticalHeaderLabels(rowTitles);
    // The favourable elements appear in the status line only when they are known; otherwise only
    // the star and the column-click hint are given.
    m_status->setText(c.favourable.isEmpty() ? QStringLiteral("★ 标出每一行最好的值。点列标题看该名字的笔顺。")
                                             : QStringLiteral("★ 标出每一行最好的值。八字喜用：") + c.favourable +
                                                   QStringLiteral("（传统说法，仅供娱乐）。点列标题看该名字的笔顺。"));
}

// takeAt(0) repeats until the layout is empty, deleting both the buttons and the spacing and
// stretch items, so names from an earlier comparison leave nothing behind.
void CompareWindow::rebuildSpeakers()
{
    while (QLayoutItem *item = m_speakers->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < m_comparison.names.size(); ++i) {
        const ComparedName n = m_comparison.names.at(i);
        // The lambda holds its own copy of the name, so the button keeps saying that name whatever
        // m_comparison holds later.
        auto *speak = new SpeakButton([n] { return std::pair{n.surname, n.given}; }, this);
        speak->setText(n.full());
        // Object names count from 1: the first name's buttons are "朗读按钮1" and "笔顺按钮1".
        speak->setObjectName(QStringLiteral("朗读按钮%1").arg(i + 1));
        m_speakers->addWidget(speak);
        auto *strokes = new QPushButton(QStringLiteral("笔顺"), this);
        strokes->setObjectName(QStringLiteral("笔顺按钮%1").arg(i + 1));
        connect(strokes, &QPushButton::clicked, this, [this, i] { showStrokes(i); });
        m_speakers->addWidget(strokes);
        m_speakers->addSpacing(12);
    }
    m_speakers->addStretch(1);
}

// Out-of-range columns are ignored. The first valid call makes the stroke view and puts it in the
// lower half; later calls reuse it and only change the characters shown.
void CompareWindow::showStrokes(int index)
{
    if (index < 0 || index >= m_comparison.names.size())
        return;
    m_strokeColumn = index;
    if (!m_strokes) {
        m_strokes = new StrokeOrderView(this);
        m_strokes->setObjectName(QStringLiteral("对比笔顺"));
        m_strokeHolder->addWidget(m_strokes);
    }
    m_strokes->showCharacters(m_comparison.names.at(index).full());
}

// The status line names the path on success and on failure alike; on failure a message also gives
// the reason writeOutputFile reported.
bool CompareWindow::exportCsv(const QString &path)
{
    QString reason;
    const bool ok = writeOutputFile(path, comparisonCsv(m_comparison), &reason);
    m_status->setText(ok ? QStringLiteral("已导出CSV：") + QDir::toNativeSeparators(path)
                         : QStringLiteral("无法写入：") + QDir::toNativeSeparators(path));
    if (!ok)
        prompts().information(this, QStringLiteral("错误"),
                              QStringLiteral("无法写入CSV文件：") + QDir::toNativeSeparators(path) +
                                  QStringLiteral("\n") + reason);
    return ok;
}

// QTextDocument::print reports no result, so success is judged by the file having a non-zero size
// once printing returns.
bool CompareWindow::exportPdf(const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageOrientation(QPageLayout::Landscape);
    printTable(printableHtml(), &printer);
    const bool ok = QFileInfo(path).size() > 0;
    m_status->setText(ok ? QStringLiteral("已导出PDF：") + QDir::toNativeSeparators(path)
                         : QStringLiteral("无法写入：") + QDir::toNativeSeparators(path));
    if (!ok)
        prompts().information(this, QStringLiteral("错误"),
                              QStringLiteral("无法导出PDF文件：") + QDir::toNativeSeparators(path));
    return ok;
}

// The HTML is taken once when the dialog opens, so every repaint of the preview shows that same
// table; the printer on the stack lives until the modal dialog closes.
void CompareWindow::printPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("对比打印预览"));
    const QString html = printableHtml();
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [html](QPrinter *p) { printTable(html, p); });
    dialog.exec();
}

QString CompareWindow::statusText() const
{
    return m_status->text();
}

// A non-empty list is checked before any window is built, so bad names open nothing; the
// favourable elements are read from the shared source at this moment.
CompareWindow *openCompareWindow(QWidget *owner, const QList<ComparedName> &names, const QString &dataDirectory)
{
    // Typed names may come later: an empty list opens the window with the input line only.
    if (!names.isEmpty()) {
        if (const auto error = comparisonError(names)) {
            prompts().information(owner, QStringLiteral("提示"), *error);
            return nullptr;
        }
    }
    auto *window = new CompareWindow(names, CompareWindow::favourableElements(), dataDirectory, owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

} // namespace lumio
