#pragma once

#include <QString>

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
/// Starts an installed text editor without waiting, optionally on a file; false when none is found.
bool startTextEditor(const QString &path = {});

} // namespace lumio::desktop
