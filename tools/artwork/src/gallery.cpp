// The gilded gallery frame and the ten snapshots it shows.

#include "paint.h"
#include "scenes.h"

#include <QtMath>
#include <cmath>

namespace {

QColor gold(double t) // 0 dark .. 1 bright
{
    return mix(QColor(110, 70, 15), QColor(255, 225, 120), t);
}

// One side of a mitred moulding, lit according to which way it faces.
void mouldingSide(QPainter &p, const QPolygonF &quad, QPointF from, QPointF to, double light)
{
    QLinearGradient g(from, to);
    g.setColorAt(0.0, gold(0.25 * light));
    g.setColorAt(0.3, gold(0.9 * light + 0.1));
    g.setColorAt(0.55, gold(0.5 * light));
    g.setColorAt(0.75, gold(1.0 * light));
    g.setColorAt(1.0, gold(0.2 * light));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawPolygon(quad);
}

QImage finishPhoto(QImage img, quint32 seed, double vignetteStrength = 0.45)
{
    addGrain(img, 10, seed, 3);
    addNoise(img, 9, seed + 1);
    vignette(img, vignetteStrength);
    return img;
}

Person person(QPointF head, double r, QColor shirt, Rng &rng)
{
    static const QColor hairs[] = {{40, 28, 20}, {90, 60, 30}, {150, 110, 60}, {200, 170, 110}, {20, 20, 20}};
    static const QColor skins[] = {{236, 196, 168}, {226, 180, 150}, {240, 206, 180}, {215, 168, 138}};
    Person m;
    m.head = head;
    m.r = r;
    m.shirt = shirt;
    m.hair = hairs[rng.pick(5)];
    m.skin = skins[rng.pick(4)];
    m.hairStyle = rng.pick(2) ? 0 : 3;
    return m;
}

QImage costumeGroup()
{
    QImage img = canvas(320, 240, QColor(200, 190, 170));
    Rng rng(102);
    QPainter p(&img);
    setupPainter(p);
    // sandstone facade with an arched door
    QLinearGradient wall(0, 0, 0, 240);
    wall.setColorAt(0, QColor(220, 205, 175));
    wall.setColorAt(1, QColor(185, 165, 135));
    p.fillRect(img.rect(), wall);
    p.setPen(QPen(QColor(160, 140, 110), 1));
    for (int y = 8; y < 150; y += 16)
        for (int x = (y / 16) % 2 * 20; x < 320; x += 40)
            p.drawRect(QRectF(x, y, 40, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 55, 30));
    QPainterPath door;
    door.addRoundedRect(QRectF(130, 30, 60, 120), 30, 30);
    p.drawPath(door);
    p.setBrush(QColor(70, 90, 110));
    p.drawRect(QRectF(30, 30, 40, 50));
    p.drawRect(QRectF(250, 30, 40, 50));
    // steps
    for (int i = 0; i < 5; ++i) {
        const double y = 120 + i * 24;
        p.setBrush(QColor(205 - i * 6, 195 - i * 6, 180 - i * 6));
        p.drawRect(QRectF(0, y, 320, 24));
        p.setBrush(QColor(150, 140, 125));
        p.drawRect(QRectF(0, y, 320, 3));
    }
    // three rows on the steps, back row first
    const QColor dress[] = {{30, 80, 150}, {160, 30, 40}, {40, 110, 60}, {110, 30, 90}};
    for (int row = 0; row < 3; ++row) {
        const double y = 70 + row * 34;
        const double r = 9 + row * 1.2;
        for (int i = 0; i < 7 - row; ++i) {
            const double x = 30 + row * 18 + i * (270.0 - row * 30) / (6 - row) + rng.range(-5, 5);
            Person m = person({x, y}, r, dress[rng.pick(4)], rng);
            m.legs = row == 2;
            if (rng.chance(0.5)) {
                m.costume = 1;
                m.hairStyle = 4;
            } else {
                m.costume = 2;
                m.shirt = QColor(245, 245, 240);
            }
            paintPerson(p, m);
        }
    }
    p.end();
    return finishPhoto(img, 103);
}

QImage treePhoto()
{
    QImage img = canvas(320, 240, Qt::white);
    Rng rng(104);
    QPainter p(&img);
    setupPainter(p);
    paintSky(p, QRectF(0, 0, 320, 240), QColor(40, 100, 210), QColor(160, 200, 245), rng, 5);
    // roofs at the bottom
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 50, 40));
    QPolygonF roofs;
    roofs << QPointF(0, 240) << QPointF(0, 205) << QPointF(40, 180) << QPointF(90, 205) << QPointF(110, 195)
          << QPointF(230, 195) << QPointF(260, 175) << QPointF(320, 200) << QPointF(320, 240);
    p.drawPolygon(roofs);
    p.setBrush(QColor(60, 110, 50));
    p.drawEllipse(QPointF(300, 225), 40, 30);
    paintFairTree(p, {150, 260}, 255, rng);
    p.end();
    return finishPhoto(img, 105, 0.3);
}

QImage beamCarriers()
{
    QImage img = canvas(320, 240, Qt::white);
    Rng rng(106);
    QPainter p(&img);
    setupPainter(p);
    paintSky(p, QRectF(0, 0, 320, 110), QColor(120, 160, 210), QColor(220, 225, 230), rng, 3);
    p.fillRect(QRectF(0, 90, 320, 30), QColor(80, 120, 70)); // hedge line
    QLinearGradient grass(0, 110, 0, 240);
    grass.setColorAt(0, QColor(110, 160, 70));
    grass.setColorAt(1, QColor(70, 120, 40));
    p.fillRect(QRectF(0, 110, 320, 130), grass);
    p.fillRect(QRectF(0, 196, 320, 44), QColor(120, 120, 125)); // road
    p.fillRect(QRectF(0, 214, 320, 2), QColor(240, 240, 240));
    // flatbed trailer with beams
    p.setBrush(QColor(60, 60, 70));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(170, 150, 140, 10));
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(210, 166), 12, 12);
    p.drawEllipse(QPointF(270, 166), 12, 12);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor(190 - i * 10, 140 - i * 8, 80));
        p.drawRect(QRectF(160, 138 - i * 6, 160, 6));
    }
    // four people carrying a long beam on their shoulders
    const double beamY = 128;
    QColor shirts[] = {{200, 40, 40}, {40, 70, 150}, {230, 230, 230}, {60, 120, 60}};
    for (int i = 0; i < 4; ++i) {
        Person m = person({30 + i * 45.0, 112.0 + (i % 2) * 2}, 9, shirts[i], rng);
        m.legs = true;
        m.trousers = QColor(60, 70, 100);
        paintPerson(p, m);
    }
    QLinearGradient beam(0, beamY - 4, 0, beamY + 5);
    beam.setColorAt(0, QColor(220, 180, 120));
    beam.setColorAt(1, QColor(140, 100, 55));
    p.setBrush(beam);
    p.drawRect(QRectF(-10, beamY - 4, 200, 9));
    p.setBrush(QColor(120, 85, 45));
    p.drawEllipse(QPointF(190, beamY + 0.5), 3, 4.5);
    p.end();
    return finishPhoto(img, 107);
}

QImage tentCrowd()
{
    QImage img = canvas(320, 240, QColor(60, 45, 40));
    Rng rng(108);
    {
        QPainter p(&img);
        setupPainter(p);
        paintTentRoof(p, QRectF(0, 0, 320, 110), QColor(250, 250, 245), QColor(40, 90, 170), QColor(255, 240, 200), rng);
        CrowdStyle s;
        s.haze = QColor(120, 90, 70);
        s.armsUp = 0.3;
        s.minR = 4;
        s.maxR = 16;
        paintCrowd(p, QRectF(-10, 60, 340, 190), rng, s, 8);
    }
    paintLightBulbs(img, {0, 40}, {320, 30}, 20, 14, QColor(255, 220, 150));
    paintLightBulbs(img, {0, 15}, {320, 70}, 15, 14, QColor(255, 220, 150));
    return finishPhoto(img, 109);
}

QImage tentFromAbove()
{
    QImage img = canvas(320, 240, QColor(140, 120, 90));
    Rng rng(110);
    QPainter p(&img);
    setupPainter(p);
    // wooden floor, long tables seen from the gallery, people on the benches
    for (int y = 0; y < 240; y += 6)
        p.fillRect(QRectF(0, y, 320, 5), QColor(150 + rng.pick(20), 125 + rng.pick(15), 90));
    for (int row = 0; row < 3; ++row) {
        const double y = 40 + row * 80;
        p.setBrush(QColor(190, 150, 100));
        p.setPen(QPen(QColor(100, 70, 40), 1));
        p.drawRect(QRectF(-5, y - 11, 330, 22));
        for (double x = 8; x < 320; x += rng.range(15, 19)) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(250, 240, 200));
            p.drawEllipse(QPointF(x + rng.range(-3, 3), y + rng.range(-5, 5)), 3, 3); // beer glasses
            for (int side : {-1, 1}) {
                if (rng.chance(0.1))
                    continue;
                const QPointF c(x + rng.range(-2, 2), y + side * 24 + rng.range(-2, 2));
                const QColor shirt = rng.chance(0.6) ? QColor(200 + rng.pick(40), 20, 30)
                                                     : QColor::fromHsv(rng.pick(360), 80 + rng.pick(120), 120 + rng.pick(120));
                QRadialGradient sg(c + QPointF(-2, -2), 11);
                sg.setColorAt(0, shirt.lighter(120));
                sg.setColorAt(1, shirt.darker(140));
                p.setBrush(sg);
                p.drawEllipse(c, 10, 7);
                const QColor hair(40 + rng.pick(150), 30 + rng.pick(100), 20 + rng.pick(60));
                QRadialGradient hg(c + QPointF(-1.5, -side * 3), 6);
                hg.setColorAt(0, hair.lighter(140));
                hg.setColorAt(1, hair.darker(130));
                p.setBrush(hg);
                p.drawEllipse(c + QPointF(0, -side * 2), 5, 5);
                if (rng.chance(0.3)) {
                    // an arm reaching for the table
                    p.setPen(QPen(shirt, 3.5, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(c + QPointF(6, 0), c + QPointF(8, -side * 12));
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(230, 180, 150));
                    p.drawEllipse(c + QPointF(8, -side * 13), 2, 2);
                }
            }
        }
    }
    p.end();
    return finishPhoto(img, 111, 0.55);
}

QImage trunkAndTractor()
{
    QImage img = canvas(320, 240, Qt::white);
    Rng rng(112);
    QPainter p(&img);
    setupPainter(p);
    paintSky(p, QRectF(0, 0, 320, 120), QColor(90, 140, 210), QColor(220, 230, 240), rng, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 110, 60));
    p.drawEllipse(QPointF(60, 120), 90, 30);
    p.drawEllipse(QPointF(260, 118), 110, 26);
    QLinearGradient meadow(0, 110, 0, 240);
    meadow.setColorAt(0, QColor(130, 180, 80));
    meadow.setColorAt(1, QColor(80, 140, 50));
    p.fillRect(QRectF(0, 115, 320, 125), meadow);
    p.setPen(QPen(QColor(60, 110, 40), 1));
    for (int i = 0; i < 500; ++i) {
        const QPointF a(rng.range(0, 320), rng.range(120, 240));
        p.drawLine(a, a + QPointF(rng.range(-1, 1), -rng.range(2, 5)));
    }
    // tractor behind
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 130, 50));
    p.drawRect(QRectF(190, 90, 80, 40));
    p.drawRect(QRectF(240, 60, 40, 40));
    p.setBrush(QColor(180, 210, 230));
    p.drawRect(QRectF(246, 66, 28, 22));
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QPointF(260, 130), 24, 24);
    p.drawEllipse(QPointF(200, 138), 14, 14);
    p.setBrush(QColor(230, 200, 40));
    p.drawEllipse(QPointF(260, 130), 10, 10);
    p.drawEllipse(QPointF(200, 138), 6, 6);
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(200, 74, 5, 18));
    // the long trunk across the meadow
    QLinearGradient bark(0, 160, 0, 190);
    bark.setColorAt(0, QColor(150, 115, 80));
    bark.setColorAt(0.5, QColor(110, 80, 50));
    bark.setColorAt(1, QColor(70, 50, 30));
    QPainterPath trunk;
    trunk.moveTo(-10, 172);
    trunk.lineTo(310, 160);
    trunk.lineTo(312, 182);
    trunk.lineTo(-10, 198);
    trunk.closeSubpath();
    p.fillPath(trunk, bark);
    p.setBrush(QColor(220, 190, 140));
    p.drawEllipse(QPointF(311, 171), 5, 11);
    p.setPen(QPen(QColor(60, 40, 25), 1));
    for (int i = 0; i < 40; ++i) {
        const double x = rng.range(0, 300);
        p.drawLine(QPointF(x, 172 - x * 0.037 + rng.range(-4, 8)), QPointF(x + rng.range(6, 16), 172 - x * 0.037 + rng.range(-4, 8)));
    }
    // two people sitting on it
    for (int i = 0; i < 2; ++i) {
        Person m = person({90 + i * 60.0, 120}, 10, i ? QColor(40, 60, 130) : QColor(200, 60, 40), rng);
        m.arms = i ? 3 : 0;
        paintPerson(p, m);
        p.setPen(QPen(QColor(50, 60, 90), 11, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(82 + i * 60, 176 - i * 2), QPointF(80 + i * 60, 205));
        p.drawLine(QPointF(98 + i * 60, 176 - i * 2), QPointF(100 + i * 60, 205));
        p.setPen(Qt::NoPen);
    }
    p.end();
    return finishPhoto(img, 113);
}

QImage workCrew()
{
    QImage img = canvas(320, 240, Qt::white);
    Rng rng(114);
    QPainter p(&img);
    setupPainter(p);
    paintSky(p, QRectF(0, 0, 320, 150), QColor(100, 150, 210), QColor(210, 220, 230), rng, 4);
    p.fillRect(QRectF(0, 150, 320, 90), QColor(120, 150, 80));
    p.fillRect(QRectF(0, 140, 320, 14), QColor(90, 110, 70));
    for (int i = 0; i < 4; ++i) {
        Person m = person({52 + i * 72.0, 64.0 + (i % 2) * 6}, 14, QColor(50, 60, 90), rng);
        m.legs = true;
        m.vest = true;
        m.arms = 2;
        m.trousers = QColor(40, 50, 80);
        m.hairStyle = i == 2 ? 2 : m.hairStyle;
        paintPerson(p, m);
    }
    p.end();
    return finishPhoto(img, 115);
}

QImage sunglassesTrio()
{
    QImage img = canvas(320, 240, QColor(120, 160, 200));
    Rng rng(116);
    QPainter p(&img);
    setupPainter(p);
    paintSky(p, QRectF(0, 0, 320, 240), QColor(80, 140, 210), QColor(200, 220, 235), rng, 3);
    p.fillRect(QRectF(0, 170, 320, 70), QColor(90, 120, 70));
    const QColor shirts[] = {{30, 30, 30}, {200, 50, 40}, {240, 240, 240}};
    const double xs[] = {60, 160, 262};
    for (int i : {0, 2, 1}) {
        Person m = person({xs[i], i == 1 ? 98.0 : 110.0}, i == 1 ? 42 : 36, shirts[i], rng);
        m.sunglasses = true;
        m.hairStyle = i == 2 ? 2 : 0;
        paintPerson(p, m);
    }
    p.end();
    return finishPhoto(img, 117, 0.35);
}

QImage coachParty()
{
    QImage img = canvas(320, 240, QColor(60, 60, 70));
    Rng rng(118);
    QPainter p(&img);
    setupPainter(p);
    // aisle perspective: ceiling, windows at both sides, seat backs
    QLinearGradient ceil(0, 0, 0, 80);
    ceil.setColorAt(0, QColor(200, 200, 205));
    ceil.setColorAt(1, QColor(120, 120, 130));
    p.fillRect(QRectF(0, 0, 320, 80), ceil);
    p.setBrush(QColor(255, 250, 220));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i)
        p.drawRoundedRect(QRectF(150 - 40.0 / (i + 1), 10 + i * 10, 80.0 / (i + 1) + 20, 4), 2, 2);
    QPolygonF leftWin;
    leftWin << QPointF(0, 20) << QPointF(130, 60) << QPointF(130, 100) << QPointF(0, 130);
    QPolygonF rightWin;
    rightWin << QPointF(320, 20) << QPointF(190, 60) << QPointF(190, 100) << QPointF(320, 130);
    p.setBrush(QColor(170, 210, 240));
    p.drawPolygon(leftWin);
    p.drawPolygon(rightWin);
    p.fillRect(QRectF(0, 120, 320, 120), QColor(70, 60, 90));
    // cheering passengers between the seat rows
    for (int row = 0; row < 4; ++row) {
        const double r = 6 + row * 3.5;
        const double y = 78 + row * 26;
        const int n = 2 + row;
        for (int i = 0; i < n; ++i) {
            const double side = (i < n / 2) ? -1 : 1;
            const double x = 160 + side * (22 + row * 14 + (i % (n / 2 + 1)) * r * 2.6);
            Person m = person({x, y}, r, QColor::fromHsv(rng.pick(360), 150, 200), rng);
            m.arms = rng.chance(0.8) ? 2 : 1;
            paintPerson(p, m);
            p.setBrush(QColor(40, 60, 140));
            p.drawRoundedRect(QRectF(x - r * 2.2, y + r * 2.8, r * 4.4, r * 3), r * 0.5, r * 0.5);
            p.setBrush(QColor(200, 200, 210));
            p.drawRect(QRectF(x - r * 2.0, y + r * 2.9, r * 4.0, r * 0.6));
        }
    }
    p.end();
    return finishPhoto(img, 119, 0.6);
}

QImage sootFaces()
{
    QImage img = canvas(320, 240, QColor(90, 80, 70));
    Rng rng(120);
    QPainter p(&img);
    setupPainter(p);
    QRadialGradient bg(QPointF(160, 60), 260);
    bg.setColorAt(0, QColor(170, 150, 120));
    bg.setColorAt(1, QColor(60, 50, 45));
    p.fillRect(img.rect(), bg);
    for (int i = 0; i < 2; ++i) {
        Person m = person({100 + i * 122.0, 96.0 + i * 8}, 44, i ? QColor(30, 30, 30) : QColor(90, 40, 30), rng);
        m.soot = 1.0;
        m.hairStyle = i ? 2 : 0;
        paintPerson(p, m);
    }
    p.end();
    return finishPhoto(img, 121, 0.5);
}

} // namespace

QImage drawGalleryFrame()
{
    const int W = 384, H = 323;
    QImage img = canvas(W, H, Qt::white);
    {
        QPainter p(&img);
        setupPainter(p);
        const QRectF outer(6, 6, 372, 311);
        const QRectF inner(44, 45, 296, 234); // the opening, x 44..339, y 45..278
        // shadow under the frame
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawRoundedRect(outer.translated(3, 4), 4, 4);
        const QPointF o0 = outer.topLeft(), o1 = outer.topRight(), o2 = outer.bottomRight(), o3 = outer.bottomLeft();
        const QPointF i0 = inner.topLeft() - QPointF(2, 2), i1 = inner.topRight() + QPointF(2, -2),
                      i2 = inner.bottomRight() + QPointF(2, 2), i3 = inner.bottomLeft() + QPointF(-2, 2);
        mouldingSide(p, QPolygonF({o0, o1, i1, i0}), {0, o0.y()}, {0, i0.y()}, 1.0);
        mouldingSide(p, QPolygonF({o3, o2, i2, i3}), {0, o3.y()}, {0, i3.y()}, 0.65);
        mouldingSide(p, QPolygonF({o0, o3, i3, i0}), {o0.x(), 0}, {i0.x(), 0}, 0.9);
        mouldingSide(p, QPolygonF({o1, o2, i2, i1}), {o1.x(), 0}, {i1.x(), 0}, 0.7);
        // bead row around the middle of the moulding
        p.setBrush(gold(0.95));
        const QRectF beads = outer.adjusted(14, 14, -14, -14);
        auto beadLine = [&](QPointF a, QPointF b) {
            const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
            const int n = int(len / 6);
            for (int k = 0; k <= n; ++k) {
                const QPointF c = a + (b - a) * (double(k) / n);
                QRadialGradient bg(c + QPointF(-0.8, -0.8), 2.6);
                bg.setColorAt(0, QColor(255, 245, 190));
                bg.setColorAt(1, gold(0.3));
                p.setBrush(bg);
                p.drawEllipse(c, 2.3, 2.3);
            }
        };
        beadLine(beads.topLeft(), beads.topRight());
        beadLine(beads.bottomLeft(), beads.bottomRight());
        beadLine(beads.topLeft(), beads.bottomLeft());
        beadLine(beads.topRight(), beads.bottomRight());
        // leafy scrolls along each side
        p.setPen(QPen(gold(0.2), 1.2));
        auto scrolls = [&](QPointF a, QPointF b, QPointF inward) {
            const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
            const int n = int(len / 22);
            for (int k = 1; k < n; ++k) {
                const QPointF c = a + (b - a) * (double(k) / n) + inward * 7;
                QPainterPath leaf;
                const QPointF d = (b - a) / len;
                leaf.moveTo(c - d * 9);
                leaf.cubicTo(c - d * 4 + inward * 6, c + d * 4 + inward * 6, c + d * 9);
                leaf.cubicTo(c + d * 3 - inward * 2, c - d * 3 - inward * 2, c - d * 9);
                QLinearGradient lg(c - inward * 3, c + inward * 6);
                lg.setColorAt(0, gold(1.0));
                lg.setColorAt(1, gold(0.35));
                p.setBrush(lg);
                p.drawPath(leaf);
                p.drawEllipse(c + d * 9, 1.8, 1.8);
            }
        };
        const QRectF sr = outer.adjusted(20, 20, -20, -20);
        scrolls(sr.topLeft(), sr.topRight(), {0, 1});
        scrolls(sr.bottomLeft(), sr.bottomRight(), {0, -1});
        scrolls(sr.topLeft(), sr.bottomLeft(), {1, 0});
        scrolls(sr.topRight(), sr.bottomRight(), {-1, 0});
        // corner rosettes
        for (QPointF c : {outer.topLeft() + QPointF(17, 17), outer.topRight() + QPointF(-17, 17),
                          outer.bottomLeft() + QPointF(17, -17), outer.bottomRight() + QPointF(-17, -17)}) {
            for (int k = 0; k < 8; ++k) {
                const double a = k * M_PI / 4;
                QRadialGradient rg(c + QPointF(std::cos(a) * 7, std::sin(a) * 7), 6);
                rg.setColorAt(0, gold(1.0));
                rg.setColorAt(1, gold(0.3));
                p.setBrush(rg);
                p.drawEllipse(c + QPointF(std::cos(a) * 7, std::sin(a) * 7), 5, 5);
            }
            QRadialGradient cg(c + QPointF(-2, -2), 8);
            cg.setColorAt(0, QColor(255, 250, 210));
            cg.setColorAt(1, gold(0.4));
            p.setBrush(cg);
            p.drawEllipse(c, 6, 6);
        }
        // dark lines at the outer edge and the inner lip
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(80, 50, 10), 1.5));
        p.drawRect(outer);
        p.setPen(QPen(QColor(70, 40, 5), 2));
        p.drawRect(inner.adjusted(-2, -2, 2, 2));
    }
    addGrain(img, 10, 130, 2);
    // the opening stays pure white, exactly x 44..339 and y 45..278
    {
        QPainter p(&img);
        p.fillRect(QRect(44, 45, 296, 234), Qt::white);
        // the area around the frame is white too
        p.fillRect(QRect(0, 0, 384, 5), Qt::white);
    }
    return img;
}

QVector<QImage> drawGalleryPhotos()
{
    return {costumeGroup(), treePhoto(),   beamCarriers(),   tentCrowd(),  tentFromAbove(),
            trunkAndTractor(), workCrew(), sunglassesTrio(), coachParty(), sootFaces()};
}
