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
        double px = w * 0.27;
        while (px > 6 && textPath("klicken", heavyFont(px, true), {0, 0}).boundingRect().width() > room)
            px -= 0.5;
        drawTextCentred(p, "hier", heavyFont(px, true), {cx, label.top() + h * 0.152}, QColor(200, 20, 20));
        drawTextCentred(p, "klicken", heavyFont(px, true), {cx, label.top() + h * 0.226}, QColor(200, 20, 20));
    }
    // highlight streak
    p.setPen(Qt::NoPen);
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
    p.setClipPath(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(252, 250, 240));
    p.drawRect(QRectF(box.left(), box.top(), box.width(), box.height() * 0.16));
    Rng rng(quint32(box.left() * 13 + box.top()));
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
    p.save();
    QPainterPath barrel;
    const double bulge = box.width() * 0.08;
    barrel.moveTo(box.left() + bulge, box.top());
    barrel.lineTo(box.right() - bulge, box.top());
    barrel.quadTo(box.right() + bulge, box.center().y(), box.right() - bulge, box.bottom());
    barrel.lineTo(box.left() + bulge, box.bottom());
    barrel.quadTo(box.left() - bulge, box.center().y(), box.left() + bulge, box.top());
    QLinearGradient g(box.topLeft(), box.topRight());
    g.setColorAt(0, QColor(90, 55, 25));
    g.setColorAt(0.35, QColor(190, 130, 70));
    g.setColorAt(1, QColor(70, 40, 15));
    p.setPen(QPen(QColor(50, 30, 10), 1));
    p.setBrush(g);
    p.drawPath(barrel);
    p.setClipPath(barrel);
    p.setPen(QPen(QColor(60, 35, 15, 150), 1));
    for (int i = 1; i < 8; ++i) {
        const double x = box.left() + box.width() * i / 8.0;
        p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    }
    p.setPen(QPen(QColor(60, 60, 65), box.height() * 0.05));
    for (double f : {0.15, 0.38, 0.62, 0.85})
        p.drawLine(QPointF(box.left() - 5, box.top() + box.height() * f), QPointF(box.right() + 5, box.top() + box.height() * f));
    p.restore();
}

void paintSausage(QPainter &p, QPointF a, QPointF b, double t)
{
    p.save();
    QPainterPath path;
    const QPointF mid = (a + b) / 2 + QPointF(0, -t * 0.8);
    path.moveTo(a);
    path.quadTo(mid, b);
    p.setPen(QPen(QColor(110, 50, 25), t + 2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(QColor(180, 90, 45), t, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(QColor(230, 150, 90, 160), t * 0.25, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path.translated(0, -t * 0.2));
    // grill marks
    p.setPen(QPen(QColor(70, 30, 10), 2));
    for (int i = 1; i < 6; ++i) {
        const QPointF c = path.pointAtPercent(i / 6.0);
        p.drawLine(c + QPointF(-t * 0.2, -t * 0.35), c + QPointF(t * 0.2, t * 0.35));
    }
    p.restore();
}

void paintCrate(QPainter &p, QRectF box, int bottles)
{
    p.save();
    // small liqueur bottles standing in a crate
    const double bw = box.width() / bottles;
    for (int i = 0; i < bottles; ++i) {
        const double x = box.left() + bw * (i + 0.5);
        const QRectF body(x - bw * 0.35, box.top() + box.height() * 0.2, bw * 0.7, box.height() * 0.6);
        QLinearGradient g(body.topLeft(), body.topRight());
        g.setColorAt(0, QColor(40, 90, 40));
        g.setColorAt(0.4, QColor(110, 170, 100));
        g.setColorAt(1, QColor(20, 60, 25));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(body, 2, 2);
        p.drawRect(QRectF(x - bw * 0.12, box.top(), bw * 0.24, box.height() * 0.25));
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(x - bw * 0.14, box.top() - 2, bw * 0.28, 3));
        p.setBrush(QColor(240, 230, 200));
        p.drawRect(QRectF(body.left() + 1, body.top() + body.height() * 0.35, body.width() - 2, body.height() * 0.3));
    }
    const QRectF front(box.left() - 3, box.top() + box.height() * 0.55, box.width() + 6, box.height() * 0.45);
    QLinearGradient cg(front.topLeft(), front.bottomLeft());
    cg.setColorAt(0, QColor(230, 60, 50));
    cg.setColorAt(1, QColor(140, 25, 20));
    p.setBrush(cg);
    p.setPen(QPen(QColor(90, 15, 10), 1));
    p.drawRoundedRect(front, 2, 2);
    p.setBrush(QColor(90, 15, 10));
    p.drawRoundedRect(QRectF(front.center().x() - front.width() * 0.15, front.top() + 3, front.width() * 0.3, 4), 2, 2);
    p.restore();
}
