#pragma once

class GameOptionsDialog;
class GameInfoBox;

// The dialogs a game window opens from its menu. They outlive every game window:
// the program makes them once, at start-up.
struct GameDialogs
{
    GameOptionsDialog &options;
    GameInfoBox &info;
};
