#pragma once

#include <QString>

#include <functional>

namespace lumio {

class FunToolsPage;

/// What the table tools need from the main window.
struct TableToolsHooks
{
    std::function<QString()> surname;
    /// Year, month and day texts of the naming-time birth date.
    std::function<void(QString *year, QString *month, QString *day)> namingDate;
    QString dataDirectory; // ends with "/"
};

/// Plugs the table tools and the baby age calculator into the fun-tools page: blood types, the zodiac fortunes,
/// the fixed tables, and "Birthday.txt" on the age page.
void installTableTools(FunToolsPage &page, TableToolsHooks hooks);

} // namespace lumio
