#pragma once

#include <Qt>

// Title bar with the system menu and the close button only, no minimise or maximise
// (the day windows, the calculator and the directions map).
inline constexpr Qt::WindowFlags SystemMenuOnly = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
