#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace lumio {

class SettingsStore;

/// What a list export offers to save: the plain text and, when the list has columns, its table.
struct ExportContent
{
    QString defaultName;      // "名字导出.txt"
    QString text;             // the text file's content
    QList<QStringList> table; // header row first; empty when there is no table
};

/// The formats of the save dialog.
enum class ExportFormat { Utf8Text, Utf8Csv, Gb18030Text };

/// The choices of the save dialog, in the order shown ("UTF-8 文本 (*.txt)" ...).
QStringList exportFilters(bool withTable);
/// The format of a dialog choice (UTF-8 text for an unknown one).
ExportFormat exportFormatOf(const QString &filter);
/// The bytes of a format: UTF-8 text, CSV as UTF-8 with a byte-order mark (quoted where needed, CR LF rows), or
/// GB18030 text.
QByteArray exportBytes(const ExportContent &content, ExportFormat format);

/// Asks where to save a file; tests install a recording implementation.
class SaveFileChooser
{
public:
    virtual ~SaveFileChooser() = default;
    /// The chosen path (empty when cancelled); `filter` receives the chosen filter.
    virtual QString choose(QWidget *parent, const QString &title, const QString &suggestedPath,
                           const QStringList &filters, QString *filter) = 0;
};

/// The process-wide chooser (the file dialog unless a test installed its own).
SaveFileChooser &saveFileChooser();
/// Installs `chooser` (not owned) or, with nullptr, the file dialog again.
void setSaveFileChooser(SaveFileChooser *chooser);

/// Asks which file to open; tests install a recording implementation.
class OpenFileChooser
{
public:
    virtual ~OpenFileChooser() = default;
    /// The chosen path, empty when cancelled.
    virtual QString choose(QWidget *parent, const QString &title, const QString &folder, const QString &filter) = 0;
};

/// The process-wide open chooser (the file dialog unless a test installed its own).
OpenFileChooser &openFileChooser();
/// Installs `chooser` (not owned) or, with nullptr, the file dialog again.
void setOpenFileChooser(OpenFileChooser *chooser);

/// The folder the save dialog opens in: the last one used (settings key "导出文件夹") when it still exists,
/// else the desktop's documents folder, else the home folder.
QString exportFolder(const SettingsStore *settings);

/// Offers to save `content` (title "导出"), writes the chosen format and remembers the folder; tells the user
/// when the file cannot be written. Returns the saved path, empty when cancelled or failed.
QString offerExport(QWidget *parent, SettingsStore *settings, const ExportContent &content);

} // namespace lumio
