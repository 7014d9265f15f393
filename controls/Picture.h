#pragma once

#include "controls/ClickTracker.h"

#include <QWidget>
#include <memory>

class JpegPicture;

// A picture control: draws its window picture unscaled from the top-left corner,
// clipped to its box; where the picture does not reach, what lies beneath shows.
// The whole box takes the mouse. A click is a left press and release inside the
// same control (which holds the mouse meanwhile); the second press of a double
// click is not a click.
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

    const JpegPicture *picture() const { return stored.get(); }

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

private:
    QString key;
    std::unique_ptr<JpegPicture> stored;
    bool sizeToPicture = false;
    ClickTracker clicks;
};
