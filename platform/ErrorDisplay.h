#pragma once

#include <QString>

class QWidget;

// The application title: the program file's name without folder, cut at its
// first full stop, every letter after the first in lower case.
QString applicationTitle(const QString &programPath);
QString applicationTitle();

namespace ErrorDisplay {

// The message as the error box shows it: a "." is appended when the last
// character comes after "." in character-code order.
QString errorText(const QString &message);

// Shows the error box modally (error icon, one OK button, application title),
// its text as plain text. An error that comes while a box is up (an error box
// or the message dialog) is not stacked over it: it is shown after it, in the
// order the boxes came; a box that is up or waiting already is not added again.
void show(const QString &message);

bool isShowing();

} // namespace ErrorDisplay

// The plain message dialog: no icon, one "OK", centred, application title. It
// takes its turn with the error boxes: while one is up, it waits behind it
// (and returns at once).
void showMessage(const QString &text);
