#pragma once

#include "forms/Registry.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

// The captions of the program's windows that are open besides the hub.
inline QStringList visibleWindows()
{
    QStringList titles;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != reinterpret_cast<QWidget *>(Form1) && window->inherits("Form"))
            titles << window->windowTitle();
    return titles;
}

// Closes every window of the program but the hub.
inline void hideAllButHub()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != reinterpret_cast<QWidget *>(Form1) && window->inherits("Form"))
            window->hide();
}
