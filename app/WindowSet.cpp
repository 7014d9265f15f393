#include "app/WindowSet.h"

#include "assets/AssetCatalogue.h"
#include "controls/Accessible.h"
#include "platform/Fonts.h"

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

WindowSet::WindowSet()
    : hubWindow(std::make_unique<HubWindow>(*this)),
      fridayWindow(std::make_unique<FridayWindow>()),
      saturdayWindow(std::make_unique<SaturdayWindow>()),
      sundayWindow(std::make_unique<SundayWindow>()),
      calculatorWindow(std::make_unique<CalculatorWindow>()),
      farewellDialog(std::make_unique<FarewellDialog>()),
      mapWindow(std::make_unique<MapWindow>()),
      gameInfoBox(std::make_unique<GameInfoBox>()),
      gameOptionsDialog(std::make_unique<GameOptionsDialog>()),
      galleryWindow(std::make_unique<GalleryWindow>())
{
}

WindowSet::~WindowSet() = default;

QList<QWidget *> WindowSet::all() const
{
    return {hubWindow.get(),   fridayWindow.get(),  saturdayWindow.get(), sundayWindow.get(),
            calculatorWindow.get(), farewellDialog.get(), mapWindow.get(), gameInfoBox.get(),
            gameOptionsDialog.get(), galleryWindow.get()};
}

WindowSet &createStartupForms()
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
    WindowSet &windows = app->adoptWindows(std::make_unique<WindowSet>());
    app->setWindowIcon(AssetCatalogue::applicationIcon());
    return windows;
}
