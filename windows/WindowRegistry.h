#pragma once

// The windows made at start-up besides the game's, one process-wide reference
// each, set at start-up and valid until the program ends. The hub reaches the
// information windows and the farewell dialog through them.
class HubWindow;
class FridayWindow;
class SaturdayWindow;
class SundayWindow;
class CalculatorWindow;
class FarewellDialog;
class MapWindow;
class GalleryWindow;

extern HubWindow *Form1;
extern FridayWindow *Form2;
extern SaturdayWindow *Form3;
extern SundayWindow *Form4;
extern CalculatorWindow *Form5;
extern FarewellDialog *Form6;
extern MapWindow *Form7;
extern GalleryWindow *Form8;
