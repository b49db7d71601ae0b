/*
 * Turns list content into export bytes and runs the save flow: offerExport builds the filter list,
 * asks the current chooser for a path, maps the chosen filter text back to a format, adds a
 * missing extension, writes the file atomically and then stores its folder under a settings key.
 * Save and open choosers are process-wide pointers that tests may swap; passing nullptr restores
 * the file dialogs.
 */
#include "base/ExportDialog.h"

#include "base/GbkText.h"
#include "base/Prompts.h"
#include "base/SettingsStore.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace lumio {
namespace {

const QString kFolderKey = QStringLiteral("导出文件夹");

QString utf8Filter()
{
    return QStringLiteral("UTF-8 文本 (*.txt)");
}
QString csvFilter()
{
    return QStringLiteral("CSV 表格, UTF-8 (*.csv)");
}
QString gbFilter()
{
    return QStringLiteral("GB18030 文本 (*.txt)");
}

class FileDialogChooser final : public SaveFileChooser
{
public:
    // Qt takes several filters as one string separated by ";;", and writes the picked one back
    // through `filter`.
    QString choose(QWidget *parent, const QString &title, const QString &suggestedPath, const QStringList &filters,
                   QString *filter) override
    {
        return QFileDialog::getSaveFileName(parent, title, suggestedPath, filters.join(QStringLiteral(";;")), filter);
    }
};

// Static defaults: the chooser pointers start on them and return to them when a null chooser is
// installed.
FileDialogChooser g_fileDialog;
SaveFileChooser *g_chooser = &g_fileDialog;

class OpenFileDialogChooser final : public OpenFileChooser
{
public:
    QString choose(QWidget *parent, const QString &title, const QString &folder, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    }
};

OpenFileDialogChooser g_openDialog;
OpenFileChooser *g_openChooser = &g_openDialog;

QString csvField(const QString &field)
{
    // Only fields holding a comma, quote, CR or LF are quoted, with inner quotes doubled: say
    // "hi", ok becomes "say ""hi"", ok".
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')) &&
        !field.contains(QLatin1Char('\r')))
        return field;
    return QLatin1Char('"') + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

QStringList exportFilters(bool withTable)
{
    QStringList filters{utf8Filter()};
    if (withTable)
        filters << csvFilter();
    filters << gbFilter();
    return filters;
}

ExportFormat exportFormatOf(const QString &filter)
{
    // The match is exact on the filter text, so a changed or unknown label falls back to UTF-8
    // text.
    if (filter == csvFilter())
        return ExportFormat::Utf8Csv;
    if (filter == gbFilter())
        return ExportFormat::Gb18030Text;
    return ExportFormat::Utf8Text;
}

QByteArray exportBytes(const ExportContent &content, ExportFormat format)
{
    switch (format) {
    case ExportFormat::Utf8Csv: {
        QString csv;
        for (const QStringList &row : content.table) {
            QStringList fields;
            for (const QString &f : row)
                fields << csvField(f);
            csv += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        }
        // The byte-order mark makes spreadsheet programs read the file as UTF-8.
        return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
    }
    case ExportFormat::Gb18030Text:
        return toGbk(content.text);
    case ExportFormat::Utf8Text:
        break;
    }
    return content.text.toUtf8();
}

SaveFileChooser &saveFileChooser()
{
    return *g_chooser;
}
void setSaveFileChooser(SaveFileChooser *chooser)
{
    g_chooser = chooser ? chooser : &g_fileDialog;
}
OpenFileChooser &openFileChooser()
{
    return *g_openChooser;
}
void setOpenFileChooser(OpenFileChooser *chooser)
{
    g_openChooser = chooser ? chooser : &g_openDialog;
}

QString exportFolder(const SettingsStore *settings)
{
    const QString remembered = settings ? settings->read(kFolderKey) : QString();
    // A remembered folder that was removed since, or no settings at all, falls through to the
    // documents folder.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString offerExport(QWidget *parent, SettingsStore *settings, const ExportContent &content)
{
    const QStringList filters = exportFilters(!content.table.isEmpty());
    // The UTF-8 text filter is preselected.
    QString filter = filters.first();
    QString path = saveFileChooser().choose(
        parent, QStringLiteral("导出"), QDir(exportFolder(settings)).filePath(content.defaultName), filters, &filter);
    if (path.isEmpty())
        return {};
    // The format follows the chosen filter, not the typed suffix: "list.dat" under the CSV filter
    // keeps its name and gets CSV bytes, while "list" becomes "list.csv".
    const ExportFormat format = exportFormatOf(filter);
    // A name typed without an extension gets the one of the chosen format.
    if (QFileInfo(path).suffix().isEmpty())
        path += format == ExportFormat::Utf8Csv ? QStringLiteral(".csv") : QStringLiteral(".txt");
    // A failed write is shown to the user and leaves the remembered folder unchanged.
    if (const Result<void> written = writeFileAtomically(path, exportBytes(content, format)); !written) {
        showFailure(parent, written.error(), QStringLiteral("导出"), lcBase());
        return {};
    }
    if (settings)
        settings->write(kFolderKey, QFileInfo(path).absolutePath());
    return path;
}

} // namespace lumio
