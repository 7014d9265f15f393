#include "game/GameRegistry.h"

TAboutBox *AboutBox = nullptr;
TOptionsDlg *OptionsDlg = nullptr;
TSwatForm *SwatForm = nullptr;
