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

// What the tests do alike with the program's windows, main windows (Form) and
// dialogs (Dialog): build the controls, reach the client area, show modelessly.
inline void buildControls(QWidget *window)
{
    if (auto *form = qobject_cast<Form *>(window))
        form->ensureControls();
    else if (auto *dialog = qobject_cast<Dialog *>(window))
        dialog->ensureControls();
}

inline QWidget *clientArea(QWidget *window)
{
    if (auto *form = qobject_cast<Form *>(window))
        return form->client();
    if (auto *dialog = qobject_cast<Dialog *>(window))
        return dialog->client();
    return nullptr;
}

inline void showModeless(QWidget *window)
{
    if (auto *form = qobject_cast<Form *>(window)) {
        form->showModeless();
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

inline bool isProgramWindow(const QWidget *window)
{
    return qobject_cast<const Form *>(window) || qobject_cast<const Dialog *>(window);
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
        if (window->isVisible() && window != &windows.hub() && isProgramWindow(window))
            titles << window->windowTitle();
    return titles;
}

// Closes every window of the program but the hub.
inline void hideAllButHub(const WindowSet &windows)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != &windows.hub() && isProgramWindow(window))
            window->hide();
}
