#pragma once

#include "windows/FarewellDialog.h"
#include "windows/HubWindow.h"
#include "windows/WindowRegistry.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

inline Form *hub() { return Form1; }

// The farewell dialog with its controls, which it otherwise builds at its first show.
inline Form *farewell()
{
    Form6->ensureControls();
    return Form6;
}

// The captions of the program's windows that are open besides the hub.
inline QStringList visibleWindows()
{
    QStringList titles;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != Form1 && window->inherits("Form"))
            titles << window->windowTitle();
    return titles;
}

// Closes every window of the program but the hub.
inline void hideAllButHub()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != Form1 && window->inherits("Form"))
            window->hide();
}
