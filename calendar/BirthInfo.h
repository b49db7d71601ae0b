#pragma once

#include <QString>

namespace lumio {

/// The naming-time birth data as the main window's selectors show it.
struct BirthInfo
{
    int kind = 0; // 0 生日, 1 预产期, 2 未知
    QString year, month, day, hour;
    QString minute; // "00".."59"; empty when not given

    /// "2008年9月10日15时", "2008年9月10日15时28分" with minutes, "未知时" for an unknown hour.
    QString labelText() const
    {
        const int m = minute.toInt();
        QString h = hour == QStringLiteral("未知") ? QStringLiteral("未知时") : hour + QStringLiteral("时");
        if (hour != QStringLiteral("未知") && m > 0)
            h += QString::number(m) + QStringLiteral("分");
        return year + QStringLiteral("年") + month + QStringLiteral("月") + day + QStringLiteral("日") + h;
    }
};

} // namespace lumio
