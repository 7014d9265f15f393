#include "controls/Picture.h"

#include "assets/AssetCatalogue.h"
#include "platform/Guard.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

void drawInScreenPixels(QPainter &painter, QPoint at, const QImage &image, const QRect &source)
{
    const QPointF corner = painter.deviceTransform().map(QPointF(0, 0));
    const QPointF snap(qRound(corner.x()) - corner.x(), qRound(corner.y()) - corner.y());
    const qreal ratio = painter.device()->devicePixelRatioF();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.drawImage(QRectF(QPointF(at) + snap, source.size()), image, source);
    painter.restore();
}

Picture::Picture(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

Picture::~Picture() = default;

void Picture::setAssetKey(const QString &assetKey)
{
    key = assetKey;
    sharper.reset();
    sharperLoaded = false;
    resized = QImage();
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

const JpegPicture *Picture::shownPicture(qreal devicePixelRatio) const
{
    return AssetCatalogue::scaleFor(devicePixelRatio) == 1 ? stored.get() : sharper.get();
}

const JpegPicture *Picture::sharperPicture()
{
    // A version that cannot be read raises its error once; the control stays blank then.
    if (!sharperLoaded && stored) {
        sharperLoaded = true;
        sharper = AssetCatalogue::windowPicture(key, 2);
    }
    return sharper.get();
}

const QImage &Picture::resizedPicture(qreal devicePixelRatio)
{
    if (resized.isNull() || resized.devicePixelRatio() != devicePixelRatio) {
        const QImage &image = sharper->image();
        resized = QImage();
        if (!image.isNull()) {
            // The picture's own size in the layout, in the screen's pixels.
            const QSize size = (image.deviceIndependentSize() * devicePixelRatio).toSize();
            resized = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            resized.setDevicePixelRatio(devicePixelRatio);
        }
    }
    return resized;
}

void Picture::paintEvent(QPaintEvent *)
{
    guard([&] {
        if (!stored)
            return;
        const qreal ratio = devicePixelRatioF();
        if (AssetCatalogue::scaleFor(ratio) == 1) {
            const QImage &image = stored->image();
            QPainter(this).drawImage(0, 0, image);
            return;
        }
        if (!sharperPicture())
            return;
        // At 2 the sharper picture's pixels are the screen's; at other ratios it
        // is resized to them. Either way it is copied pixel for pixel, drawn in
        // the screen's pixels from the control's corner (the nearest screen pixel
        // where the design's pixels do not meet the screen's).
        const QImage &image = ratio == 2.0 ? sharper->image() : resizedPicture(ratio);
        QPainter painter(this);
        drawInScreenPixels(painter, QPoint(0, 0), image, image.rect());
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
