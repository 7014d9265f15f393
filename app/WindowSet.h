#pragma once

// The program's window set, made at start-up: the application's icon and what
// screen readers learn of the controls are set up first, then the ten start-up
// windows are created hidden in their fixed order and the registry is filled.
void createStartupForms();
