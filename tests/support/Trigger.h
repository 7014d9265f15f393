#pragma once

#include "controls/Picture.h"

#include <QAction>
#include <QMetaObject>
#include <QTimer>

// What runs a window's handlers: the tick of its timer "Timer1", a menu item
// chosen, a picture clicked. Each goes through the same binding as the clock or
// the user's input would.
namespace Trigger {

template <class Child> Child *child(const QObject *window, const char *name)
{
    auto *found = window->findChild<Child *>(QLatin1String(name));
    if (!found)
        qFatal("%s has no %s", qPrintable(window->objectName()), name);
    return found;
}

inline void tick(const QObject *window)
{
    QMetaObject::invokeMethod(child<QTimer>(window, "Timer1"), "timeout", Qt::DirectConnection);
}

// A disabled item does nothing, as on the menu.
inline void choose(const QObject *window, const char *item)
{
    child<QAction>(window, item)->trigger();
}

inline void click(const QObject *window, const char *picture)
{
    emit child<Picture>(window, picture)->clicked();
}

} // namespace Trigger
