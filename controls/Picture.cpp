#include "controls/Picture.h"

#include "assets/AssetCatalogue.h"
#include "platform/Guard.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

Picture::Picture(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

Picture::~Picture() = default;

void Picture::setAssetKey(const QString &assetKey)
{
    key = assetKey;
    stored = AssetCatalogue::windowPicture(key);
    if (sizeToPicture)
        resize(stored->width(), stored->height());
    update();
}

void Picture::setAutoSize(bool on)
{
    sizeToPicture = on;
    if (on && stored)
        resize(stored->width(), stored->height());
}

void Picture::paintEvent(QPaintEvent *)
{
    guard([&] {
        if (!stored)
            return;
        const QImage &image = stored->image();
        QPainter painter(this);
        // On a high-density screen the picture is enlarged with the window; smooth
        // scaling keeps it from turning blocky. At 1:1 it is copied pixel for pixel.
        if (devicePixelRatioF() != 1.0)
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(0, 0, image);
    });
}

bool Picture::isClickable() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&Picture::clicked));
}

void Picture::mousePressEvent(QMouseEvent *event)
{
    guard([&] {
        clicks.press(event);
    });
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    guard([&] {
        if (clicks.release(event, rect()))
            emit clicked();
    });
}

void Picture::mouseDoubleClickEvent(QMouseEvent *event)
{
    guard([&] {
        clicks.doubleClick(event);
    });
}

void Picture::mouseMoveEvent(QMouseEvent *event)
{
    guard([&] {
        event->accept();
        emit mouseMoved(event->buttons(), event->modifiers(), event->position().toPoint());
    });
}
