#pragma once

#include "app/WindowSet.h"
#include "game/GameWindow.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

// The farewell dialog with its controls, which it otherwise builds at its first show.
inline FarewellDialog *farewellWithControls(const WindowSet &windows)
{
    windows.farewell().ensureControls();
    return &windows.farewell();
}

// The game window the hub shows, while it shows one.
inline GameWindow *openGame(const WindowSet &windows)
{
    return windows.hub().findChild<GameWindow *>();
}

// The captions of the program's windows that are open besides the hub.
inline QStringList visibleWindows(const WindowSet &windows)
{
    QStringList titles;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != &windows.hub() && (window->inherits("Form") || window->inherits("Dialog")))
            titles << window->windowTitle();
    return titles;
}

// Closes every window of the program but the hub.
inline void hideAllButHub(const WindowSet &windows)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != &windows.hub() && (window->inherits("Form") || window->inherits("Dialog")))
            window->hide();
}
