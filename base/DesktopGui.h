#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace lumio::desktop {

/// Loads Qt's own Chinese texts (standard buttons, dialogs, context menus) from the Qt translations folder;
/// false when none was found.
bool installQtTranslations();
/// Opens an address (or a local file path) in the system's default web browser.
bool openInBrowser(const QString &address);
/// Opens a file with the desktop's default application (the stand-in for "notepad.exe " + path).
bool openFile(const QString &path);
/// Starts an installed calculator without waiting; false when none is found.
bool startCalculator();

/// Tells where a file was written (title "已保存") and offers to open the folder that holds it; true when the
/// folder was asked for.
bool announceWrittenFile(QWidget *parent, const QString &path, const QString &what = {});
/// The question `announceWrittenFile` asks.
QString writtenFileText(const QString &path, const QString &what = {});

/// Resizes a top-level window to `preferred`, or less where its screen's free area (less room for the frame and
/// title bar) is smaller; never below what its layout needs.
void resizeWithinScreen(QWidget *window, const QSize &preferred);

} // namespace lumio::desktop
