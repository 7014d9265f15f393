/*
 * Defines the shared window pointers, null until the program sets them.
 */
#include "game/GameRegistry.h"

GameInfoBox *AboutBox = nullptr;
GameOptionsDialog *OptionsDlg = nullptr;
GameWindow *SwatForm = nullptr;
