/*
 * Defines the program-wide form pointers, null until assigned; nothing here owns them.
 */
#include "game/Registry.h"

TAboutBox *AboutBox = nullptr;
TOptionsDlg *OptionsDlg = nullptr;
TSwatForm *SwatForm = nullptr;
