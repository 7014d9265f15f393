// The game window's scoreboard, title picture and start button.

#include "paint.h"
#include "scenes.h"

#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace {

// Works in a frame of its own: d is the unit vector from head to tip and n is perpendicular to it,
// so one routine serves a nail lying in any direction. The two points must differ, because d is
// divided by their distance.
void paintNail(QPainter &p, QPointF head, QPointF tip, double thickness)
{
    const QPointF d = (tip - head) / std::hypot(tip.x() - head.x(), tip.y() - head.y());
    const QPointF n(-d.y(), d.x());
    QPainterPath shaft;
    shaft.moveTo(head + n * thickness / 2);
    // The shaft keeps its full width until two thicknesses before the tip, then narrows to a
    // point; at thickness 6 the taper takes up the last 12 units.
    shaft.lineTo(tip - d * thickness * 2 + n * thickness / 2);
    shaft.lineTo(tip);
    shaft.lineTo(tip - d * thickness * 2 - n * thickness / 2);
    shaft.lineTo(head - n * thickness / 2);
    shaft.closeSubpath();
    QLinearGradient g(head + n * thickness / 2, head - n * thickness / 2);
    g.setColorAt(0, QColor(230, 230, 235));
    g.setColorAt(0.4, QColor(150, 150, 160));
    g.setColorAt(1, QColor(70, 70, 80));
    p.setPen(QPen(QColor(60, 60, 65), 0.8));
    p.setBrush(g);
    p.drawPath(shaft);
    // flat head seen from the side
    QPainterPath cap;
    cap.addRoundedRect(QRectF(-thickness * 0.6, -thickness * 1.6, thickness * 1.2, thickness * 3.2), 1.5, 1.5);
    QTransform t;
    t.translate(head.x(), head.y());
    t.rotate(qRadiansToDegrees(std::atan2(d.y(), d.x())));
    // The cap is built around the origin along the x axis, then turned and moved to the head.
    // Mapping the path instead of transforming the painter leaves the gradient where it was set up
    // for the shaft.
    p.drawPath(t.map(cap));
}

} // namespace

QImage drawScoreboard()
{
    const int W = 272, H = 217;
    QImage img = canvas(W, H, Qt::white);
    QPainter p(&img);
    setupPainter(p);

    // a light wooden board, held by the two nails
    const QRectF board(4, 42, 264, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 35));
    p.drawRoundedRect(board.translated(3, 3), 8, 8);
    QLinearGradient wood(board.topLeft(), board.bottomRight());
    wood.setColorAt(0, QColor(246, 228, 196));
    wood.setColorAt(1, QColor(222, 196, 150));
    p.setBrush(wood);
    p.setPen(QPen(QColor(150, 110, 60), 1.5));
    p.drawRoundedRect(board, 8, 8);
    Rng rng(141);
    p.setPen(QPen(QColor(190, 150, 100, 120), 1));
    for (int i = 0; i < 22; ++i) {
        // Unshifted, the lines run from y 47 to 183.5, so the small random offsets still fit
        // between the board's edges at 42 and 192.
        const double y = board.top() + 5 + i * 6.5 + rng.range(-1, 1);
        QPainterPath grain;
        grain.moveTo(board.left() + 6, y);
        grain.cubicTo(90, y + rng.range(-4, 4), 180, y + rng.range(-4, 4), board.right() - 6, y + rng.range(-2, 2));
        // The wood brush is still set, so the area each curve encloses is filled with the board's
        // own gradient and blends in with it.
        p.drawPath(grain);
    }

    // the heading sits left of where the time is written (picture x 123)
    const QFont zf = blackletterFont(26);
    drawText(p, "Zeit:", zf, {118 - textWidth("Zeit:", zf), 22}, QColor(20, 20, 20));

    // The shaft covers y 33 to 39 and just misses the board's top at 42, but the cap reaches 9.6
    // either way, to 45.6. The nails therefore have to come after the board.
    paintNail(p, {14, 36}, {258, 36}, 6);
    paintNail(p, {258, 199}, {14, 199}, 6);

    // Frames are in picture coordinates, and the heading's place is derived from the frame, so
    // moving a frame takes its heading along.
    struct Box {
        QString heading;
        QRectF frame;
    };
    // frames drawn around where the counters are written
    const Box boxes[] = {
        {"Getroffen", QRectF(52, 74, 78, 32)},
        {"Nicht getroffen", QRectF(164, 75, 78, 32)},
        {"Verpasst", QRectF(53, 136, 78, 32)},
        {"Punkte", QRectF(165, 135, 78, 32)},
    };
    for (const Box &b : boxes) {
        QFont hf = blackletterFont(19);
        // Each box starts again from size 19, so a long heading doesn't shrink the others. The
        // limit keeps the right-hand column on the board: centre 204 plus 62 gives 266, and the
        // board ends at 268.
        while (textWidth(b.heading, hf) > 124)
            hf.setPixelSize(hf.pixelSize() - 1);
        drawTextCentred(p, b.heading, hf, {b.frame.center().x(), b.frame.top() - 8}, QColor(20, 20, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 30));
        p.drawRoundedRect(b.frame.translated(2, 2), 4, 4);
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(140, 140, 140), 3));
        p.drawRoundedRect(b.frame, 4, 4);
        p.setPen(QPen(QColor(200, 200, 200), 1));
        // The 3 wide outline reaches 1.5 inside the edge and this line starts 2.5 inside, which
        // leaves a white gap of 1.
        p.drawRoundedRect(b.frame.adjusted(3, 3, -3, -3), 2, 2);
    }
    return img;
}

QImage drawGameOver()
{
    const int W = 181, H = 169;
    QImage img = canvas(W, H, Qt::white);
    {
        // the small portrait in a photo border
        QPainter p(&img);
        setupPainter(p);
        const QRectF photo(48, 45, 80, 84);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawRect(photo.translated(3, 3));
        p.setBrush(QColor(250, 250, 248));
        p.setPen(QPen(QColor(170, 170, 170), 1));
        p.drawRect(photo);
        QImage face = drawTargetHead(70, false);
        QPainter fp(&face);
        // Multiplying by white changes nothing, so the blue tint fades out towards y 70. Any
        // transparent pixel would take on the gradient's colour.
        fp.setCompositionMode(QPainter::CompositionMode_Multiply);
        QLinearGradient g(0, 0, 0, 70);
        g.setColorAt(0, QColor(200, 225, 250));
        g.setColorAt(1, QColor(255, 255, 255));
        fp.fillRect(face.rect(), g);
        fp.end();
        p.drawImage(QPointF(53, 50), face);

        // the hammer, raised over the portrait, its head well inside the top edge
        p.save();
        // This point becomes the hammer's origin, near the top of the handle. After turning and
        // scaling, the head's highest corner lands at about y 18.
        p.translate(131, 52);
        p.rotate(-38);
        p.scale(0.92, 0.92);
        QLinearGradient handle(-4, 0, 4, 0);
        handle.setColorAt(0, QColor(240, 60, 50));
        handle.setColorAt(0.5, QColor(200, 20, 20));
        handle.setColorAt(1, QColor(120, 5, 5));
        p.setPen(QPen(QColor(90, 0, 0), 1));
        p.setBrush(handle);
        p.drawRoundedRect(QRectF(-4.5, -6, 9, 74), 4, 4);
        QLinearGradient head(0, -24, 0, -4);
        head.setColorAt(0, QColor(210, 210, 215));
        head.setColorAt(0.5, QColor(150, 150, 160));
        head.setColorAt(1, QColor(80, 80, 90));
        p.setBrush(head);
        p.setPen(QPen(QColor(40, 40, 45), 1));
        p.drawRoundedRect(QRectF(-26, -26, 52, 22), 3, 3);
        p.drawRect(QRectF(-30, -24, 5, 18));
        p.drawRect(QRectF(25, -24, 5, 18));
        p.restore();
        // motion lines
        p.setPen(QPen(QColor(120, 120, 120), 1.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this one runs from 30 to 90 degrees.
        p.drawArc(QRectF(92, 8, 78, 58), 30 * 16, 60 * 16);
        p.drawArc(QRectF(98, 15, 68, 48), 35 * 16, 50 * 16);

        QFont f = blackletterFont(22);
        // At most 172 of the 181 wide picture is used, leaving 4.5 on each side.
        while (textWidth("Zoz ize Zoridizuzore", f) > 172)
            f.setPixelSize(f.pixelSize() - 1);
        drawTextCentred(p, "Zoz ize Zoridizuzore", f, {W / 2.0, 155}, QColor(20, 20, 20));
    }
    return img;
}

QImage drawStartButton()
{
    QImage img = canvas(104, 21, Qt::white);
    QPainter p(&img);
    setupPainter(p);
    QFont f = blackletterFont(19);
    // Shrinks the label until at least 3 remain free on each side of the 104 wide button.
    while (textWidth("Spiel starten", f) > 98)
        f.setPixelSize(f.pixelSize() - 1);
    drawTextCentred(p, "Spiel starten", f, {52, 16}, QColor(150, 10, 10));
    return img;
}
