#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The windows name the fonts of their design (Arial, Arial Black, MS Sans
// Serif). Where the desktop has the design face it is used; where it has not,
// the installed metric-compatible face is asked for directly (Liberation Sans
// for Arial and MS Sans Serif, DejaVu Sans for Arial Black), which spares the
// font database a fallback search for every family it does not have.
QString installedFamily(const QString &designFamily);

// The same choice against a given list of installed families.
QString installedFamily(const QString &designFamily, const QStringList &installed);

// A font of the design: family by its design name, character height in pixels
// of a 96 dpi screen.
QFont designFont(const QString &designFamily, int pixels, int weight = QFont::Normal, bool italic = false);

// Loading the desktop's font configuration is the slowest part of the first font
// request, and it needs no window system: this starts it on a worker thread,
// before the application object exists, and then asks fontconfig there which
// design faces are installed. Qt's font database later finds the configuration loaded.
void loadFontConfigurationAhead();

// Waits until the configuration loaded ahead is in place, or loads it here when
// the worker has not started it; returns at once when none was handed to the
// worker. The application object waits here before its first font.
void awaitFontConfiguration();

// Once the application object exists: when the configuration was loaded ahead,
// the worker next fills Qt's font database (its list of every installed face),
// which the first font a window loads would otherwise wait for. Without a worker
// thread, or once the application ends, Qt lists them when it needs them.
void listFontsAhead();
