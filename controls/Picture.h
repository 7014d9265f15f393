#pragma once

#include "controls/ClickTracker.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class JpegPicture;
class QPainter;

// Copies the source rectangle of an image pixel for pixel onto the screen's
// pixels under a widget's painter, whatever its device pixel ratio: at is the
// place of the rectangle's top-left pixel in screen pixels from the widget's
// corner, which where the design's pixels do not meet the screen's is moved to
// the nearest screen pixel. No pixel is resized or blended.
void drawInScreenPixels(QPainter &painter, QPoint at, const QImage &image, const QRect &source);

// A picture control: draws its window picture unscaled from the top-left corner,
// clipped to its box; where the picture does not reach, what lies beneath shows.
// On a screen of a higher pixel density (device pixel ratio above 1) it draws the
// picture's version with twice the pixels in the same place and at the same
// size: at a ratio of 2 pixel for pixel, at other ratios smoothly resized to the
// screen's pixels once and kept. Each version is decoded on its first paint.
// A sharper version that cannot be read shows its error box once; from then on
// the 1:1 picture, resized to the screen's pixels, stands in for it.
// The whole box takes the mouse. A click is a left press and release inside the
// same control (which holds the mouse meanwhile); the second press of a double
// click is not a click. A picture that does something when clicked takes the
// keyboard focus with Tab (its layout gives it the focus policy Qt::TabFocus, so
// the mouse never moves the focus), acts on Return, Enter and Space as on a click, shows its hint when the keyboard brings the focus, and marks the
// focus along its box once the keyboard has been used in its window.
class Picture : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString assetKey READ assetKey WRITE setAssetKey)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)

public:
    explicit Picture(QWidget *parent = nullptr);
    ~Picture() override;

    QString assetKey() const { return key; }
    // Loads the stored picture with its header only; the scans are decoded on first paint.
    void setAssetKey(const QString &assetKey);

    // Sizes the control to its picture whenever the picture is set.
    bool autoSize() const { return sizeToPicture; }
    void setAutoSize(bool on);

    // The 1:1 picture; its size is the picture's size in the layout.
    const JpegPicture *picture() const { return stored.get(); }
    // The picture drawn at this device pixel ratio: the 1:1 one at 1, the one
    // with twice the pixels above it (nothing until its first paint there).
    const JpegPicture *shownPicture(qreal devicePixelRatio) const;
    const JpegPicture *shownPicture() const { return shownPicture(devicePixelRatioF()); }

    // Whether a click does anything here: some handler listens to clicked().
    bool isClickable() const;

signals:
    void clicked();
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void drawPicture(QPainter &painter);
    void showHint();

    // The decoded version with twice the pixels, loaded on the first paint above
    // 1:1; nothing when it cannot be read (its error is raised then, once).
    const QImage *sharperImage();
    // What stands in for a sharper version that cannot be read: the 1:1
    // picture smoothly resized to the screen's pixels.
    const QImage &standInPicture(qreal devicePixelRatio);
    // What is drawn at a ratio other than 1 and 2: the sharper picture resized.
    const QImage &resizedPicture(qreal devicePixelRatio);

    QString key;
    std::unique_ptr<JpegPicture> stored;
    std::unique_ptr<JpegPicture> sharper;
    bool sharperLoaded = false;
    bool sharperBroken = false;
    QImage resized;
    QImage standIn;
    bool sizeToPicture = false;
    ClickTracker clicks;
    QTimer hintTimer;
};
