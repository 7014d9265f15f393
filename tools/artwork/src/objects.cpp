/*
 * Paints single props for pictures with the caller's QPainter, each built in layers from back to
 * front, so the order of the draw calls decides what hides what. Sizes are mostly fractions of the
 * box or thickness passed in, while pen widths and a few insets are fixed units. Every function
 * saves the painter on entry and restores it on exit, so pens, brushes and clips do not leak to
 * the caller. None of them sets render hints, so antialiasing is whatever the caller chose. Some
 * details reach slightly beyond the box, such as shadows, the tap and the crate's front.
 */
#include "objects.h"

#include "paint.h"

#include <QLinearGradient>

void paintBeerBottle(QPainter &p, QRectF box, bool withLabelText)
{
    // A brown half-litre bottle standing upright, lit from the left.
    p.save();
    const double cx = box.center().x();
    const double w = box.width();
    const double top = box.top();
    const double h = box.height();
    QPainterPath b;
    // Half the neck's width, like the 0.46 used for the body: the neck is 0.4 w across and the
    // body 0.92 w, centred on cx.
    const double neckW = w * 0.2;
    b.moveTo(cx - neckW, top + h * 0.03);
    b.lineTo(cx - neckW, top + h * 0.22);
    b.cubicTo(cx - neckW, top + h * 0.32, cx - w * 0.46, top + h * 0.34, cx - w * 0.46, top + h * 0.44);
    b.lineTo(cx - w * 0.46, top + h * 0.97);
    b.quadTo(cx - w * 0.46, top + h, cx - w * 0.4, top + h);
    b.lineTo(cx + w * 0.4, top + h);
    b.quadTo(cx + w * 0.46, top + h, cx + w * 0.46, top + h * 0.97);
    b.lineTo(cx + w * 0.46, top + h * 0.44);
    b.cubicTo(cx + w * 0.46, top + h * 0.34, cx + neckW, top + h * 0.32, cx + neckW, top + h * 0.22);
    b.lineTo(cx + neckW, top + h * 0.03);
    b.closeSubpath();

    // shadow on the table
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    // Drawn before the bottle so that the glass covers most of it. It is shifted right, away from
    // the light, and reaches 2 units below the box.
    p.drawEllipse(QPointF(cx + w * 0.15, top + h - 2), w * 0.5, 4);

    QLinearGradient g(cx - w / 2, 0, cx + w / 2, 0);
    g.setColorAt(0, QColor(70, 35, 10));
    g.setColorAt(0.22, QColor(160, 90, 30));
    g.setColorAt(0.32, QColor(120, 60, 15));
    g.setColorAt(0.8, QColor(60, 28, 8));
    g.setColorAt(1, QColor(30, 14, 4));
    p.setBrush(g);
    p.setPen(QPen(QColor(30, 15, 5), 1));
    p.drawPath(b);
    // crown cap
    p.setBrush(QColor(200, 170, 40));
    // Overhangs the neck by 1.5 on each side and, being 0.035 h tall, hides the neck's top edge at
    // 0.03 h.
    p.drawRoundedRect(QRectF(cx - neckW - 1.5, top, neckW * 2 + 3, h * 0.035), 1.5, 1.5);
    // neck label
    p.setBrush(QColor(230, 210, 150));
    p.drawRect(QRectF(cx - neckW, top + h * 0.12, neckW * 2, h * 0.07));
    // body label
    const QRectF label(cx - w * 0.46, top + h * 0.5, w * 0.92, h * 0.3);
    QLinearGradient lg(label.topLeft(), label.topRight());
    lg.setColorAt(0, QColor(220, 205, 160));
    lg.setColorAt(0.3, QColor(250, 240, 210));
    lg.setColorAt(1, QColor(180, 160, 120));
    p.setBrush(lg);
    p.setPen(QPen(QColor(150, 30, 30), 1));
    p.drawRect(label);
    p.setPen(QPen(QColor(150, 30, 30), 0.8));
    p.drawRect(label.adjusted(3, 3, -3, -3));
    if (withLabelText) {
        drawTextCentred(p, "Tinkelner", serifFont(w * 0.15, true, true), {cx, label.top() + h * 0.06}, QColor(120, 20, 20));
        // "hier klicken" as large as the inner frame allows, with room to spare on both sides
        const double room = label.width() - 6 - 2 * 3.5;
        // Starts large and shrinks until the longer word fits; "hier" then reuses the size so both
        // lines match. With w = 100 the label is 92 wide, the frame takes 6 and the clearance 7,
        // which leaves 79 for "klicken", tried from 27 px down. The loop gives up at 6 px even if
        // the word is still too wide.
        double px = w * 0.27;
        while (px > 6 && textPath("klicken", heavyFont(px, true), {0, 0}).boundingRect().width() > room)
            px -= 0.5;
        // Baselines follow the height but font sizes follow the width, so the lines only stay
        // apart in a box much taller than it is wide.
        drawTextCentred(p, "hier", heavyFont(px, true), {cx, label.top() + h * 0.152}, QColor(200, 20, 20));
        drawTextCentred(p, "klicken", heavyFont(px, true), {cx, label.top() + h * 0.226}, QColor(200, 20, 20));
    }
    // highlight streak
    p.setPen(Qt::NoPen);
    // One gradient over the whole height serves both streaks. The neck streak, from 0.05 h to 0.27
    // h, therefore fades in from an alpha of about 14 to 74, while the body streak starts near the
    // peak of 110 and fades downwards.
    QLinearGradient hl(0, top, 0, top + h);
    hl.setColorAt(0, QColor(255, 255, 255, 0));
    hl.setColorAt(0.4, QColor(255, 255, 255, 110));
    hl.setColorAt(1, QColor(255, 255, 255, 30));
    p.setBrush(hl);
    p.drawRoundedRect(QRectF(cx - w * 0.33, top + h * 0.38, w * 0.06, h * 0.58), 2, 2);
    p.drawRoundedRect(QRectF(cx - neckW * 0.6, top + h * 0.05, neckW * 0.25, h * 0.22), 1, 1);
    p.restore();
}

void paintBeerGlass(QPainter &p, QRectF box, bool wheat)
{
    p.save();
    QPainterPath glass;
    if (wheat) {
        // tall wheat-beer glass, narrow at the waist
        const double l = box.left(), r = box.right(), t = box.top(), b = box.bottom(), w = box.width();
        glass.moveTo(l + w * 0.1, t);
        // The right side below mirrors this curve but runs upwards, so its two control points come
        // in the opposite order. Change both together to keep the glass symmetrical.
        glass.cubicTo(l, t + box.height() * 0.35, l + w * 0.3, t + box.height() * 0.6, l + w * 0.22, b);
        glass.lineTo(r - w * 0.22, b);
        glass.cubicTo(r - w * 0.3, t + box.height() * 0.6, r, t + box.height() * 0.35, r - w * 0.1, t);
        glass.closeSubpath();
    } else {
        glass.addRoundedRect(box, 3, 3);
    }
    QLinearGradient beer(box.topLeft(), box.topRight());
    beer.setColorAt(0, QColor(200, 120, 20));
    beer.setColorAt(0.3, QColor(250, 190, 60));
    beer.setColorAt(1, QColor(170, 90, 10));
    p.setPen(QPen(QColor(120, 80, 30), 1));
    p.setBrush(beer);
    p.drawPath(glass);
    // foam head
    p.save();
    // Foam, bubbles and reflection are plain shapes that would spill past the curved sides without
    // this clip.
    p.setClipPath(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(252, 250, 240));
    p.drawRect(QRectF(box.left(), box.top(), box.width(), box.height() * 0.16));
    // Seeding from the position gives a glass at the same place the same foam and bubbles on each
    // run, while glasses elsewhere can differ.
    Rng rng(quint32(box.left() * 13 + box.top()));
    // Centred on the foam's lower edge, these turn its straight border into an uneven one.
    for (int i = 0; i < 14; ++i)
        p.drawEllipse(QPointF(box.left() + rng.uni() * box.width(), box.top() + box.height() * 0.16),
                      box.width() * 0.08, box.width() * 0.06);
    p.setBrush(QColor(255, 255, 255, 120));
    for (int i = 0; i < 10; ++i)
        p.drawEllipse(QPointF(box.left() + rng.range(0.2, 0.8) * box.width(), box.top() + rng.range(0.3, 0.95) * box.height()), 0.8, 0.8);
    p.setBrush(QColor(255, 255, 255, 80));
    p.drawRect(QRectF(box.left() + box.width() * 0.18, box.top(), box.width() * 0.1, box.height()));
    p.restore();
    p.restore();
}

void paintBarrel(QPainter &p, QRectF box)
{
    // A wooden barrel lying on its side, seen from the front and a little from
    // its right: the staves run along it and swell at its belly, iron hoops go
    // round it, its right end shows the head with its tap.
    p.save();
    const double L = box.left(), R = box.right() - box.width() * 0.05, T = box.top(), B = box.bottom();
    const double b = box.height() * 0.12, cx = (L + R) / 2, cy = box.center().y();
    // the top and bottom edges at x: the belly is highest in the middle
    const auto belly = [&](double x) {
        // Rise of the edge above its height at the ends: 0 at L and R, b in the middle. This is
        // exactly the curve quadTo draws below, because cx lies halfway between L and R, so hoops
        // end on the outline. The box must have a width above zero.
        const double t = (x - L) / (R - L);
        return 4 * b * t * (1 - t);
    };
    QPainterPath barrel;
    barrel.moveTo(L, T + b);
    // A quadratic curve reaches only halfway to its control point, so aiming at T - b from ends at
    // T + b makes the belly just touch T.
    barrel.quadTo(cx, T - b, R, T + b);
    barrel.lineTo(R, B - b);
    barrel.quadTo(cx, B + b, L, B - b);
    barrel.closeSubpath();
    QLinearGradient g(0, T, 0, B);
    g.setColorAt(0, QColor(150, 100, 55));
    g.setColorAt(0.3, QColor(215, 165, 105));
    g.setColorAt(0.7, QColor(160, 105, 55));
    g.setColorAt(1, QColor(95, 60, 30));
    p.setPen(QPen(QColor(60, 35, 15), 1.2));
    p.setBrush(g);
    p.drawPath(barrel);
    p.save();
    p.setClipPath(barrel);
    // the joints between the staves, following the belly
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 55, 25, 170), 0.8));
    for (int k = 1; k < 6; ++k) {
        // Each joint sits at the same fraction of the short end and of the full belly. For a
        // height of 100 and k = 1, it starts 24.7 below T and passes 16.7 below T in the middle; k
        // = 3 gives a straight line.
        const double f = k / 6.0;
        const double yEnd = T + b + f * (B - T - 2 * b);
        const double yMid = T + f * (B - T);
        QPainterPath joint;
        joint.moveTo(L, yEnd);
        // The control point 2 * yMid - yEnd makes the curve pass through yMid at cx.
        joint.quadTo(cx, 2 * yMid - yEnd, R, yEnd);
        p.drawPath(joint);
    }
    // the hoops, each round the barrel from its top edge to its bottom edge
    for (double f : {0.1, 0.3, 0.7, 0.9}) {
        const double x = L + f * (R - L);
        // For a height of 100, b is 12, so the hoop at 0.1 starts 7.7 below T and the one at 0.3
        // only 1.9 below.
        const double top = T + b - belly(x), bottom = B - b + belly(x);
        QPainterPath hoop;
        hoop.moveTo(x, top);
        hoop.quadTo(x + box.width() * 0.025, (top + bottom) / 2, x, bottom);
        p.setPen(QPen(QColor(55, 55, 60), box.height() * 0.08));
        p.drawPath(hoop);
        p.setPen(QPen(QColor(150, 150, 155), box.height() * 0.02));
        p.drawPath(hoop.translated(-box.height() * 0.02, 0));
    }
    // the bung on top of the belly
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 35, 15));
    p.drawEllipse(QPointF(cx, T + b * 0.6), box.width() * 0.035, b * 0.45);
    // Drops the barrel clip, which would otherwise cut off the half of the head beyond R and the
    // tap.
    p.restore();
    // the head at the right end, with its tap
    const QRectF head(R - box.width() * 0.06, T + b, box.width() * 0.12, B - T - 2 * b);
    QRadialGradient hg(head.center() + QPointF(-head.width() * 0.2, -head.height() * 0.2), head.height() * 0.7);
    hg.setColorAt(0, QColor(200, 150, 95));
    hg.setColorAt(1, QColor(120, 80, 40));
    p.setPen(QPen(QColor(55, 55, 60), box.height() * 0.06));
    p.setBrush(hg);
    p.drawEllipse(head);
    p.setPen(QPen(QColor(90, 55, 25, 170), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(head.adjusted(head.width() * 0.25, head.height() * 0.2, -head.width() * 0.25, -head.height() * 0.2));
    p.setPen(QPen(QColor(70, 70, 75), box.height() * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(head.center().x(), cy + head.height() * 0.15), QPointF(head.right() + box.width() * 0.04, cy + head.height() * 0.15));
    p.drawLine(QPointF(head.right() + box.width() * 0.04, cy + head.height() * 0.15),
               QPointF(head.right() + box.width() * 0.04, cy + head.height() * 0.3));
    p.restore();
}

void paintSausage(QPainter &p, QPointF a, QPointF b, double t)
{
    p.save();
    QPainterPath path;
    // The control point lies 0.8 t above the middle, so the sausage arches by 0.4 t: 4 units for a
    // thickness of 10.
    const QPointF mid = (a + b) / 2 + QPointF(0, -t * 0.8);
    path.moveTo(a);
    path.quadTo(mid, b);
    // The same path is stroked three times, and the 2 extra units here remain as a dark rim 1
    // wide. The round caps carry the sausage past a and b by half the pen width.
    p.setPen(QPen(QColor(110, 50, 25), t + 2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(QColor(180, 90, 45), t, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(QColor(230, 150, 90, 160), t * 0.25, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path.translated(0, -t * 0.2));
    // grill marks
    p.setPen(QPen(QColor(70, 30, 10), 2));
    // Marks at one to five sixths of the path leave both ends free.
    for (int i = 1; i < 6; ++i) {
        const QPointF c = path.pointAtPercent(i / 6.0);
        p.drawLine(c + QPointF(-t * 0.2, -t * 0.35), c + QPointF(t * 0.2, t * 0.35));
    }
    p.restore();
}

void paintCrate(QPainter &p, QRectF box, int bottles)
{
    // A crate of small liqueur bottles, two rows of them, the back row a
    // little higher: squat little bottles with short necks and red caps, each
    // shorter than the crate, so that only their shoulders and necks stand out
    // over its front.
    p.save();
    const double bw = box.width() / bottles;
    const double bottleH = box.height() * 0.58;
    // The back row goes first, darker and higher, so that the front row overlaps it.
    for (int row = 0; row < 2; ++row) {
        const double shade = row == 0 ? 0.8 : 1.0;
        const double top = box.top() + (row == 0 ? 0 : box.height() * 0.1);
        for (int i = 0; i < bottles; ++i) {
            const double x = box.left() + bw * (i + (row == 0 ? 0.75 : 0.5));
            // Drops the last bottle of the shifted back row, which would stick out at the side.
            // With 6 bottles in a width of 120, its centre would be at 115, past the limit of 114;
            // the front row's last, at 110, stays.
            if (x > box.right() - bw * 0.3)
                continue;
            const double neckH = bottleH * 0.3;
            const QRectF body(x - bw * 0.34, top + neckH, bw * 0.68, bottleH - neckH);
            QLinearGradient g(body.topLeft(), body.topRight());
            g.setColorAt(0, QColor(int(50 * shade), int(100 * shade), int(45 * shade)));
            g.setColorAt(0.35, QColor(int(130 * shade), int(190 * shade), int(115 * shade)));
            g.setColorAt(1, QColor(int(25 * shade), int(65 * shade), int(30 * shade)));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawRoundedRect(body, bw * 0.2, bw * 0.2);
            // Starts 2 below the top, under the cap, and so runs 2 into the body, leaving no gap
            // at the rounded shoulder.
            p.drawRect(QRectF(x - bw * 0.11, top + 2, bw * 0.22, neckH));
            p.setBrush(QColor(int(200 * shade), int(40 * shade), int(40 * shade)));
            p.drawRoundedRect(QRectF(x - bw * 0.14, top, bw * 0.28, 3.5), 1, 1);
            p.setBrush(QColor(int(240 * shade), int(225 * shade), int(190 * shade)));
            p.drawRect(QRectF(body.left() + 1, body.top() + body.height() * 0.3, body.width() - 2, body.height() * 0.3));
        }
    }
    // Painted after both rows to hide their lower parts: it starts at 0.38 of the height, while
    // the bottles reach down to 0.58 and 0.68.
    const QRectF front(box.left() - 3, box.top() + box.height() * 0.38, box.width() + 6, box.height() * 0.62);
    QLinearGradient cg(front.topLeft(), front.bottomLeft());
    cg.setColorAt(0, QColor(230, 60, 50));
    cg.setColorAt(1, QColor(140, 25, 20));
    p.setBrush(cg);
    p.setPen(QPen(QColor(90, 15, 10), 1));
    p.drawRoundedRect(front, 2, 2);
    // the hand hold and the slats of the crate's side
    p.setBrush(QColor(90, 15, 10));
    p.drawRoundedRect(QRectF(front.center().x() - front.width() * 0.15, front.top() + 4, front.width() * 0.3, 5), 2, 2);
    p.setPen(QPen(QColor(170, 35, 25), 1));
    for (double f : {0.45, 0.7})
        p.drawLine(QPointF(front.left() + 3, front.top() + front.height() * f),
                   QPointF(front.right() - 3, front.top() + front.height() * f));
    p.restore();
}
