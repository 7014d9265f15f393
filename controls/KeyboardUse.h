#pragma once

class QKeyEvent;
class QWidget;

// How the clickable pictures and the link take the keyboard.

// Return, Enter and Space act on a clickable control as a click does.
bool isClickKey(const QKeyEvent *event);

// Takes such a key for the control: returns true when it should click, false
// for a key held down. From then on the control's window marks the focus.
bool takeClickKey(QWidget *control, QKeyEvent *event);

// A control marks its focus once the focus has moved by keyboard in its window;
// until then (and for a mouse user, whose clicks never move it) it stays unmarked.
bool showsFocusMark(const QWidget *control);
