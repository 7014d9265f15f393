#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <functional>

class QObject;
class QWidget;

// What the program's main windows (platform/Form.h) and its dialogs
// (platform/Dialog.h) share, whatever Qt class they are.

// Builds a window's controls once, at their first need. A build that fails
// raises its error and removes what it made (what the window held before
// stays), so the window is never half built; the next call builds anew.
class ControlsBuild
{
public:
    void ensure(QObject &window, const std::function<void()> &build);
    bool done() const { return state == State::Built; }
    // The build is under way: what it calls finds the controls as far as they are.
    bool underWay() const { return state == State::Building; }

private:
    enum class State { None, Building, Built };
    State state = State::None;
};

// Applies "pixelFont" ("family,pixels,weight,italic": heights are pixels of a
// 96 dpi screen), which a window's .ui file sets on a control beyond Qt
// Designer's own properties.
void applyPixelFonts(QWidget &window);

// The window's ground in its own colour (texts in the black they were designed
// with) or in a colour of the desktop's (its own text colours): only the roles
// set here are the window's, the others follow the desktop's palette.
void paintGround(QWidget &window, const QColor &colour, bool ownGround);

// Moves the window, frame included, to the middle of the primary screen.
void centreOnScreen(QWidget &window);
