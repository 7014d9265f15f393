/*
 * Recognises click keys and decides when the focus shows, through a window attribute that the
 * window's controls share.
 */
#include "KeyboardUse.h"

#include <QKeyEvent>
#include <QWidget>

bool isClickKey(const QKeyEvent *event)
{
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

bool takeClickKey(QWidget *control, QKeyEvent *event)
{
    // Accepted before the repeat test, so the repeats of a held key do not travel on to the
    // parent.
    event->accept();
    if (event->isAutoRepeat())
        return false;
    control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    control->update();
    return true;
}

bool showsFocusMark(const QWidget *control)
{
    return control->hasFocus() && control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}
