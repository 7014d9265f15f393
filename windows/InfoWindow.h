#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>

// Title bar with the system menu and the close button only, no minimise or maximise
// (the day windows, the calculator and the directions map).
inline constexpr Qt::WindowFlags SystemMenuOnly = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The desktop's button-face colour, the ground of the day windows and the gallery.
inline QColor buttonFaceColour()
{
    return QApplication::palette().color(QPalette::Button);
}
