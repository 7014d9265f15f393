#pragma once

#include "platform/Guard.h"

#include <QObject>

// Binds a window's handler to a signal, as member pointers so that a renamed
// handler or signal fails to build. The handler runs inside guard(): an error it
// raises is shown in the error box and ends the handler there. The handler takes
// the signal's arguments it uses, the first ones in order, or none; the binding
// ends with the window.
template <class Source, class Signal, class Window, class... Arguments>
QMetaObject::Connection connectHandler(Source *source, Signal signal, Window *window,
                                       void (Window::*handler)(Arguments...))
{
    return QObject::connect(source, signal, window, [window, handler](Arguments... arguments) {
        guard([&] { (window->*handler)(arguments...); });
    });
}
