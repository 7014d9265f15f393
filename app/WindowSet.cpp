#include "app/WindowSet.h"

#include "assets/AssetCatalogue.h"
#include "controls/Accessible.h"
#include "windows/HubWindow.h"
#include "windows/FridayWindow.h"
#include "windows/SaturdayWindow.h"
#include "windows/SundayWindow.h"
#include "windows/CalculatorWindow.h"
#include "windows/FarewellDialog.h"
#include "windows/MapWindow.h"
#include "windows/GalleryWindow.h"
#include "game/GameWindow.h"
#include "game/GameInfoBox.h"
#include "game/GameOptionsDialog.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "windows/WindowRegistry.h"
#include "game/GameRegistry.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The scale of the pictures the hub paints on the screen it opens on. Before the
// application has connected to the window system only the scale factor the user
// gave Qt is known; once the screen is known, the window set settles it.
int hubPictureScale()
{
    if (const QScreen *screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr)
        return AssetCatalogue::scaleFor(screen->devicePixelRatio());
    bool given = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    return AssetCatalogue::scaleFor(given && factor > 0 ? factor : 1.0);
}

} // namespace

void startAheadOfWindows()
{
    loadFontConfigurationAhead();
    // The hub's pictures in the order its first paint draws them, bottom first.
    AssetCatalogue::decodeAhead({QStringLiteral("Form1.Image1"), QStringLiteral("Form1.Image2"),
                                 QStringLiteral("Form1.Image6"), QStringLiteral("Form1.Image3"),
                                 QStringLiteral("Form1.Image4"), QStringLiteral("Form1.Image5"),
                                 QStringLiteral("Form1.Image7"), QStringLiteral("Form1.Image8"),
                                 QStringLiteral("Form1.Image9"), QStringLiteral("Form1.Image10")},
                                hubPictureScale());
}

void createStartupForms()
{
    Application *app = Application::instance();
    // The screen is known now: pictures handed ahead for another density are
    // handed over again for this one.
    AssetCatalogue::settleAheadScale(hubPictureScale());
    // The icons are read on the worker while the windows are made, in the order
    // the windows ask for them; the application's icon is set once they all
    // exist, before any of them is shown.
    AssetCatalogue::decodeIconsAhead({QStringLiteral("Form4.Icon"), QStringLiteral("Form7.Icon"),
                                      QStringLiteral("OptionsDlg.Icon"), QStringLiteral("MAINICON")});
    installAccessibleControls();
    app->createForm(Form1);
    app->createForm(Form2);
    app->createForm(Form3);
    app->createForm(Form4);
    app->createForm(Form5);
    app->createForm(Form6);
    app->createForm(Form7);
    app->createForm(AboutBox);
    app->createForm(OptionsDlg);
    app->createForm(Form8);
    app->setWindowIcon(AssetCatalogue::applicationIcon());
}
