#include "controls/Picture.h"
#include "controls/Contrast.h"
#include "controls/KeyboardUse.h"

#include "assets/AssetCatalogue.h"
#include "platform/Hints.h"
#include "platform/Guard.h"

#include <QMetaMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QToolTip>
#include <cmath>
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
    hintTimer.setSingleShot(true);
    connect(&hintTimer, &QTimer::timeout, this, &Picture::showHint);
}

Picture::~Picture() = default;

void Picture::setAssetKey(const QString &assetKey)
{
    key = assetKey;
    sharper.reset();
    sharperLoaded = false;
    sharperBroken = false;
    resized = QImage();
    standIn = QImage();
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

const QImage *Picture::sharperImage()
{
    if (!sharperLoaded && stored) {
        sharperLoaded = true;
        // Broken until read through: an error raised on the way leaves it so.
        sharperBroken = true;
        sharper = AssetCatalogue::windowPicture(key, 2);
        // A picture that fails raises its error once and is blank from then on.
        sharperBroken = sharper->image().isNull();
    }
    return sharper && !sharperBroken ? &sharper->image() : nullptr;
}

const QImage &Picture::standInPicture(qreal devicePixelRatio)
{
    if (standIn.isNull() || standIn.devicePixelRatio() != devicePixelRatio) {
        const QImage &image = stored->image();
        standIn = QImage();
        if (!image.isNull()) {
            standIn = image.scaled((QSizeF(image.size()) * devicePixelRatio).toSize(), Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation);
            standIn.setDevicePixelRatio(devicePixelRatio);
        }
    }
    return standIn;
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
    const bool shown = guardPaint([&] {
        QPainter painter(this);
        drawPicture(painter);
        if (showsFocusMark(this))
            drawFocusMark(painter, rect(), palette().color(QPalette::Highlight));
    });
    // Once a sharper version could not be read, the 1:1 picture is painted in
    // its place.
    if (!shown && sharperBroken)
        QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void Picture::drawPicture(QPainter &painter)
{
    if (!stored)
        return;
    const qreal ratio = devicePixelRatioF();
    if (AssetCatalogue::scaleFor(ratio) == 1) {
        painter.drawImage(0, 0, stored->image());
        return;
    }
    const QImage *sharperVersion = sharperImage();
    // At 2 the sharper picture's pixels are the screen's; at other ratios it
    // is resized to them. Either way it is copied pixel for pixel, drawn in
    // the screen's pixels from the control's corner (the nearest screen pixel
    // where the design's pixels do not meet the screen's).
    const QImage &image = !sharperVersion ? standInPicture(ratio)
        : ratio == 2.0                    ? *sharperVersion
                                          : resizedPicture(ratio);
    drawInScreenPixels(painter, QPoint(0, 0), image, image.rect());
}

void Picture::keyPressEvent(QKeyEvent *event)
{
    guard([&] {
        if (!isClickable() || !isClickKey(event))
            QWidget::keyPressEvent(event);
        else if (takeClickKey(this, event))
            emit clicked();
    });
}

void Picture::focusInEvent(QFocusEvent *event)
{
    guard([&] {
        QWidget::focusInEvent(event);
        update();
        // Reached by the keyboard, the picture shows its hint as the resting
        // pointer would: after the style's wake-up time, once the key is let go.
        const Qt::FocusReason reason = event->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !toolTip().isEmpty())
            hintTimer.start(style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, this));
    });
}

void Picture::focusOutEvent(QFocusEvent *event)
{
    guard([&] {
        QWidget::focusOutEvent(event);
        update();
        // The window only lost its activation for a while: the hint still comes
        // if the focus is back here by then.
        if (event->reason() != Qt::ActiveWindowFocusReason)
            hintTimer.stop();
        if (!toolTip().isEmpty() && QToolTip::isVisible() && QToolTip::text() == toolTip())
            QToolTip::hideText();
    });
}

void Picture::showHint()
{
    guard([&] {
        if (hasFocus())
            QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this, QRect(), hintShowMs);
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
