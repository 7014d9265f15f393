/*
 * Builds a window's controls at most once, and applies fonts, ground and position to the widget
 * passed in. A failed build is undone by comparing the window's direct children before and after
 * it; only the build keeps state between calls.
 */
#include "platform/WindowParts.h"

#include "platform/Fonts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void ControlsBuild::ensure(QObject &window, const std::function<void()> &build)
{
    if (state != State::None)
        return;
    QList<QPointer<QObject>> before;
    for (QObject *child : window.children())
        before << child;
    // Set before the build runs, because building may call client(), which comes back here and
    // must return at once instead of building again.
    state = State::Building;
    try {
        build();
    } catch (...) {
        // Watched, not only listed: a child that went during the build may leave
        // its address to one the build made, and one deleted may take another with it.
        QList<QPointer<QObject>> made;
        for (QObject *child : window.children())
            if (!before.contains(child))
                made << child;
        for (const QPointer<QObject> &child : std::as_const(made))
            delete child.data();
        state = State::None;
        throw;
    }
    state = State::Built;
}

void applyPixelFonts(QWidget &window)
{
    const auto controls = window.findChildren<QWidget *>();
    for (QWidget *control : controls) {
        const QString fontText = control->property("pixelFont").toString();
        if (fontText.isEmpty())
            continue;
        // "Arial,13" gives 13 pixels, weight 400 and upright: absent parts fall back.
        const QStringList parts = fontText.split(QLatin1Char(','));
        control->setFont(designFont(parts.value(0), parts.value(1).toInt(),
                                    parts.value(2, QStringLiteral("400")).toInt(), parts.value(3) == QLatin1String("1")));
    }
}

void paintGround(QWidget &window, const QColor &colour, bool ownGround)
{
    // Starts empty, so roles not set here still come from the desktop's palette.
    QPalette colours;
    colours.setColor(QPalette::Window, colour);
    if (ownGround)
        colours.setColor(QPalette::WindowText, Qt::black);
    window.setPalette(colours);
    window.setAutoFillBackground(true);
}

void centreOnScreen(QWidget &window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window.frameGeometry().size();
    // On a 1920x1080 screen at the origin, an 800x600 frame goes to (559, 239).
    window.move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}
