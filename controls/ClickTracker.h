#pragma once

#include <QMouseEvent>

// How a picture or label tells a click: a left press and a release inside the
// same control (which holds the mouse meanwhile). The second press of a double
// click starts no click of its own. Every press is taken, so none reaches the
// window beneath.
class ClickTracker
{
public:
    void press(QMouseEvent *event)
    {
        if (event->button() == Qt::LeftButton)
            leftPressed = true;
        event->accept();
    }

    // True when the release completes a click inside box.
    bool release(QMouseEvent *event, const QRect &box)
    {
        event->accept();
        if (event->button() != Qt::LeftButton || !leftPressed)
            return false;
        leftPressed = false;
        return box.contains(event->position().toPoint());
    }

    void doubleClick(QMouseEvent *event)
    {
        leftPressed = false;
        event->accept();
    }

private:
    bool leftPressed = false;
};
