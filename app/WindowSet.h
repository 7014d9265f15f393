#pragma once

// The program's window set, made at start-up: the application's icon and what
// screen readers learn of the controls are set up first, then the ten start-up
// windows are created hidden in their fixed order and the registry is filled.
void createStartupForms();

// What the hub's first paint needs and what can start before the application
// object: the font configuration and the hub's ten pictures, handed to the
// worker (platform/AheadWorker.h), which does them while the application
// connects to the window system and the windows are created. The pictures are
// those the hub paints on its screen: with twice the pixels where QT_SCALE_FACTOR
// asks for a higher density; the window set hands them over again when the
// screen, once known, has another density. Called first thing
// in main(), once the worker is made and before the application takes it over.
void startAheadOfWindows();
