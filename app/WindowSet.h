#pragma once

// The program's window set, made at start-up: the application's icon and what
// screen readers learn of the controls are set up first, then the ten start-up
// windows are created hidden in their fixed order and the registry is filled.
void createStartupForms();

// What the hub's first paint needs and what can start before the application
// object: the font configuration and the hub's ten pictures, handed to the
// worker (platform/AheadWorker.h), which does them while the application
// connects to the window system and the windows are created. Called first thing
// in main(), once the worker is made and before the application takes it over.
void startAheadOfWindows();
