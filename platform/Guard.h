#pragma once

#include "platform/AppError.h"
#include "platform/ErrorDisplay.h"

#include <QCoreApplication>
#include <exception>

// The one boundary for the program's errors. Every place where Qt calls the
// program runs its body through guard(): an error the body raises ends it there
// and is shown in the error box, and the program goes on. So no error of the
// program unwinds through Qt's own frames, which are not built to pass
// exceptions on. Handlers that signals run (clicks, menu items, timers) are
// bound with connectHandler() (platform/Connect.h), which guards them; event
// overrides, paint handlers and event filters call guard() themselves.
// Returns whether the body ran to its end.
template <class Body> bool guard(Body &&body) noexcept
{
    try {
        body();
        return true;
    } catch (const AppError &error) {
        ErrorDisplay::show(error.message());
    } catch (const std::exception &error) {
        ErrorDisplay::show(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

// The guard of a paint handler, where no modal box may open (its nested event
// loop would paint the window again inside the paint): an error the body raises
// ends it there and is shown in the error box once the paint has ended.
template <class Body> bool guardPaint(Body &&body) noexcept
{
    QString message;
    try {
        body();
        return true;
    } catch (const AppError &error) {
        message = error.message();
    } catch (const std::exception &error) {
        message = QString::fromLocal8Bit(error.what());
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [message] { ErrorDisplay::show(message); }, Qt::QueuedConnection);
    return false;
}
