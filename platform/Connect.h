#pragma once

#include "platform/Guard.h"

#include <QObject>

// The object whose signal ran a handler (a picture, a button, a timer, a menu
// item, the application). Every handler that a signal runs takes one first:
// Image3Click(Sender). Only connectHandler() can make one, so such a handler is
// reached only through the guard: a plain connect to it does not compile, since
// no signal supplies a Sender.
class Sender
{
public:
    QObject *object() const { return fired; }

private:
    explicit Sender(QObject *object) : fired(object) {}

    template <class Source, class Signal, class Window, class... Arguments>
    friend QMetaObject::Connection connectHandler(Source *source, Signal signal, Window *window,
                                                  void (Window::*handler)(Sender, Arguments...));

    QObject *fired;
};

// Binds a window's handler to a signal, as member pointers so that a renamed
// handler or signal fails to build. The handler runs inside guard(): an error it
// raises is shown in the error box and ends the handler there. The signal's
// arguments follow the Sender (Image2MouseMove(Sender, buttons, modifiers,
// position)); the binding ends with the window.
template <class Source, class Signal, class Window, class... Arguments>
QMetaObject::Connection connectHandler(Source *source, Signal signal, Window *window,
                                       void (Window::*handler)(Sender, Arguments...))
{
    return QObject::connect(source, signal, window, [source, window, handler](Arguments... arguments) {
        guard([&] { (window->*handler)(Sender(source), arguments...); });
    });
}
