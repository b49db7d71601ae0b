#pragma once

#include <QObject>
#include <QString>

/// The descendant of `parent` of type T with object name `name`; null (with a warning naming it) when missing.
template <class T> T *child(const QObject &parent, const QString &name)
{
    T *found = parent.findChild<T *>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}
