#pragma once

#include "platform/Application.h"
#include "windows/HubDestinations.h"
#include "windows/HubWindow.h"
#include "windows/FridayWindow.h"
#include "windows/SaturdayWindow.h"
#include "windows/SundayWindow.h"
#include "windows/CalculatorWindow.h"
#include "windows/FarewellDialog.h"
#include "windows/MapWindow.h"
#include "windows/GalleryWindow.h"
#include "game/GameInfoBox.h"
#include "game/GameOptionsDialog.h"

#include <QList>
#include <memory>

// The program's window set: the ten windows made at start-up, each reached by
// its role. It creates them hidden in their fixed order (hub, Friday, Saturday,
// Sunday, calculator, farewell dialog, map, the game's info box and options
// dialog, gallery) and destroys them in reverse order; a creation that fails
// destroys those made before it, last made first. Whoever needs a window is
// handed it at construction. The game windows are not among them: the hub makes
// one for each game and owns it while it is shown.
class WindowSet final : public StartupWindows, public HubDestinations
{
public:
    WindowSet();
    ~WindowSet() override;
    WindowSet(const WindowSet &) = delete;
    WindowSet &operator=(const WindowSet &) = delete;

    HubWindow &hub() const { return *hubWindow; }
    FridayWindow &friday() const override { return *fridayWindow; }
    SaturdayWindow &saturday() const override { return *saturdayWindow; }
    SundayWindow &sunday() const override { return *sundayWindow; }
    CalculatorWindow &calculator() const override { return *calculatorWindow; }
    FarewellDialog &farewell() const override { return *farewellDialog; }
    MapWindow &map() const override { return *mapWindow; }
    GameInfoBox &gameInfo() const { return *gameInfoBox; }
    GameOptionsDialog &gameOptions() const { return *gameOptionsDialog; }
    GalleryWindow &gallery() const override { return *galleryWindow; }
    GameDialogs gameDialogs() const override { return {*gameOptionsDialog, *gameInfoBox}; }

    // The hub.
    Form *mainWindow() const override { return hubWindow.get(); }
    // The ten windows in their order of creation.
    QList<QWidget *> all() const;

private:
    // Declared in the order of creation: C++ destroys members in reverse, also
    // when a later one's creation fails.
    std::unique_ptr<HubWindow> hubWindow;
    std::unique_ptr<FridayWindow> fridayWindow;
    std::unique_ptr<SaturdayWindow> saturdayWindow;
    std::unique_ptr<SundayWindow> sundayWindow;
    std::unique_ptr<CalculatorWindow> calculatorWindow;
    std::unique_ptr<FarewellDialog> farewellDialog;
    std::unique_ptr<MapWindow> mapWindow;
    std::unique_ptr<GameInfoBox> gameInfoBox;
    std::unique_ptr<GameOptionsDialog> gameOptionsDialog;
    std::unique_ptr<GalleryWindow> galleryWindow;
};

// Makes the program's window set and hands it to the application, which keeps
// it until the windows are destroyed: the application's icon and what screen
// readers learn of the controls are set up first, then the ten windows are
// created. Returns the set, valid until Application::destroyForms().
WindowSet &createStartupForms();

// What the hub's first paint needs and what can start before the application
// object: the font configuration and the hub's ten pictures, handed to the
// worker (platform/AheadWorker.h), which does them while the application
// connects to the window system and the windows are created. The pictures are
// those the hub paints on its screen: with twice the pixels where QT_SCALE_FACTOR
// asks for a higher density; the window set hands them over again when the
// screen, once known, has another density. Called first thing
// in main(), once the worker is made and before the application takes it over.
void startAheadOfWindows();
