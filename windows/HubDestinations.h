#pragma once

#include "game/GameDialogs.h"

class FridayWindow;
class SaturdayWindow;
class SundayWindow;
class CalculatorWindow;
class FarewellDialog;
class MapWindow;
class GalleryWindow;

// The windows the hub opens, each by its role. The hub is made before them, so
// it is handed these at construction and reaches them only once they all exist:
// on the user's clicks and close requests.
class HubDestinations
{
public:
    virtual FridayWindow &friday() const = 0;
    virtual SaturdayWindow &saturday() const = 0;
    virtual SundayWindow &sunday() const = 0;
    virtual CalculatorWindow &calculator() const = 0;
    virtual FarewellDialog &farewell() const = 0;
    virtual MapWindow &map() const = 0;
    virtual GalleryWindow &gallery() const = 0;
    // What the game windows the hub opens show from their menus.
    virtual GameDialogs gameDialogs() const = 0;

protected:
    ~HubDestinations() = default;
};
