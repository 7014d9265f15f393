#pragma once

#include <QFont>
#include <QString>

// The windows name the fonts of their design (Arial, Arial Black, MS Sans
// Serif); the desktop supplies metric-compatible faces. Asking for the installed
// face directly spares the font database a fallback search for every family it
// does not have, which is most of the program's start-up.
QString installedFamily(const QString &designFamily);

// A font of the design: family by its design name, character height in pixels
// of a 96 dpi screen.
QFont designFont(const QString &designFamily, int pixels, int weight = QFont::Normal, bool italic = false);
