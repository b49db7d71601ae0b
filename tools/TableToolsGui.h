#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace lumio {

/// What the table tools need from the main window.
struct TableToolsHooks
{
    std::function<QString()> surname;
    /// Year, month and day texts of the naming-time birth date.
    std::function<void(QString *year, QString *month, QString *day)> namingDate;
    QString dataDirectory; // ends with "/"
};

/// Plugs the table tools and the baby age calculator into the fun-tools pages under `window` (found by control
/// names): blood types, the zodiac fortunes, the fixed tables, and "Birthday.txt" on the age page.
void installTableTools(QWidget &window, TableToolsHooks hooks);

} // namespace lumio
