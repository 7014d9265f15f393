#pragma once

// The game's windows, one process-wide reference each. AboutBox and OptionsDlg
// are set at start-up and stay valid until the program ends; SwatForm is valid
// exactly while a game window exists. The game window reaches the options
// dialog and the info box through them, the options dialog the open game window.
class GameInfoBox;
class GameOptionsDialog;
class GameWindow;

extern GameInfoBox *AboutBox;
extern GameOptionsDialog *OptionsDlg;
extern GameWindow *SwatForm;
