/*
 * Holds the storage for the shared window pointers, null until start-up sets them.
 */
#include "windows/WindowRegistry.h"

HubWindow *Form1 = nullptr;
FridayWindow *Form2 = nullptr;
SaturdayWindow *Form3 = nullptr;
SundayWindow *Form4 = nullptr;
CalculatorWindow *Form5 = nullptr;
FarewellDialog *Form6 = nullptr;
MapWindow *Form7 = nullptr;
GalleryWindow *Form8 = nullptr;
