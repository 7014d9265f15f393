// Drinks calculator background, farewell dialog pictures and the road map.

#include "objects.h"
#include "paint.h"
#include "scenes.h"

#include <QPainterPathStroker>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// White under a result label, feathered outward so it sits softly on the picture.
void whitePatch(QImage &img, QRectF core, double feather)
{
    const double s = img.devicePixelRatio();
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const double dx = std::max({core.left() - x / s, 0.0, x / s - core.right()});
            const double dy = std::max({core.top() - y / s, 0.0, y / s - core.bottom()});
            const double d = std::hypot(dx, dy);
            if (d >= feather)
                continue;
            double t = 1 - d / feather;
            t = t * t * (3 - 2 * t);
            const QRgb c = line[x];
            line[x] = qRgb(int(qRed(c) + (255 - qRed(c)) * t), int(qGreen(c) + (255 - qGreen(c)) * t),
                           int(qBlue(c) + (255 - qBlue(c)) * t));
        }
    }
}

// A hand from below holding up a load: the palm under the load's lower edge,
// which runs through `edge`, the fingers bent up over its front along `up`.
void paintCarryingHand(QPainter &p, QPointF edge, QPointF up, double r, QColor skin)
{
    p.save();
    p.translate(edge);
    p.rotate(qRadiansToDegrees(std::atan2(up.x(), -up.y())));
    QPainterPath hand;
    hand.addRoundedRect(QRectF(-0.36 * r, -0.1 * r, 0.72 * r, 0.62 * r), 0.2 * r, 0.2 * r);
    // four fingertips side by side, just over the edge
    for (const double x : {-0.26, -0.087, 0.087, 0.26}) {
        QPainterPath finger;
        finger.addRoundedRect(QRectF((x - 0.085) * r, -0.34 * r, 0.17 * r, 0.4 * r), 0.085 * r, 0.085 * r);
        hand = hand.united(finger);
    }
    p.setPen(QPen(skin.darker(150), 0.6));
    p.setBrush(skin);
    p.drawPath(hand);
    p.setPen(QPen(skin.darker(135), 0.45));
    for (const double x : {-0.173, 0.0, 0.173})
        p.drawLine(QPointF(x * r, -0.2 * r), QPointF(x * r, 0.02 * r));
    p.restore();
}

QImage barrelCrowd(QSize printed)
{
    // Young men carrying a beer barrel above their heads, in grey: drawn on
    // a 250 x 190 plan and printed at the given size.
    QImage img = canvas(printed.width(), printed.height(), QColor(200, 200, 200));
    Rng rng(51);
    {
        QPainter p(&img);
        setupPainter(p);
        p.scale(printed.width() / 250.0, printed.height() / 190.0);
        paintSky(p, QRectF(0, 0, 250, 190), QColor(150, 150, 160), QColor(225, 225, 225), rng, 4);
        // those behind keep their hands down: no arm reaches behind the barrel
        CrowdStyle back;
        back.hazeAmount = 0.6;
        back.haze = QColor(200, 200, 200);
        back.minR = 6;
        back.maxR = 9;
        back.armsUp = 0;
        paintCrowd(p, QRectF(0, 70, 250, 80), rng, back, 2);
        // the barrel lies on the hands of the three in the middle
        const QTransform onHands = QTransform().translate(124, 54).rotate(-4);
        const QRectF barrelBox(-58, -24, 116, 48);
        p.save();
        p.setTransform(onHands, true);
        paintBarrel(p, barrelBox);
        p.restore();
        // where the barrel's lower edge lies above a point (as paintBarrel draws it)
        const auto underBarrel = [&](double x) {
            const QPointF local = onHands.inverted().map(QPointF(x, 54));
            const double L = barrelBox.left(), R = barrelBox.right() - barrelBox.width() * 0.05;
            const double b = barrelBox.height() * 0.12;
            const double t = std::clamp((local.x() - L) / (R - L), 0.0, 1.0);
            return onHands.map(QPointF(local.x(), barrelBox.bottom() - b + 4 * b * t * (1 - t)));
        };
        const QPointF up = onHands.map(QPointF(0, -1)) - onHands.map(QPointF(0, 0));
        const QColor shirts[] = {QColor(40, 40, 40), QColor(220, 220, 220), QColor(120, 30, 30), QColor(60, 80, 140), QColor(90, 90, 90)};
        struct Hold {
            QPointF edge;
            QColor skin;
            double r;
        };
        QVector<Hold> holds;
        for (int i = 0; i < 5; ++i) {
            Person m;
            m.head = {40 + i * 42.0, 104.0 + (i % 2) * 6};
            m.r = 13;
            m.shirt = shirts[i];
            m.hairStyle = i % 3;
            m.smile = 1;
            const bool carries = i >= 1 && i <= 3;
            // the two at the sides cheer with the arm away from the barrel
            m.arms = carries ? -1 : (i == 0 ? 6 : 1);
            if (carries) {
                // both arms up from the shoulders, past the head, to the barrel's edge
                const double r = m.r;
                const double reach[2] = {i == 3 ? -18.0 : -14.0, i == 3 ? 0.0 : 14.0};
                for (int k = 0; k < 2; ++k) {
                    const double side = k ? 1 : -1;
                    const QPointF shoulder = m.head + QPointF(side * 1.6 * r, 1.9 * r);
                    const QPointF elbow = m.head + QPointF(side * 1.75 * r, 0.3 * r);
                    const QPointF edge = underBarrel(m.head.x() + reach[k]);
                    const QPointF wrist = edge - up * 0.45 * r;
                    p.setPen(QPen(m.shirt, 0.75 * r, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(shoulder, elbow);
                    p.setPen(QPen(m.skin, 0.55 * r, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(elbow, wrist);
                    holds.append({edge, m.skin, r});
                }
                p.setPen(Qt::NoPen);
            }
            paintPerson(p, m);
        }
        // the hands last, their fingers over the barrel's front
        for (const Hold &h : holds)
            paintCarryingHand(p, h.edge, up, h.r, h.skin);
    }
    img = greyscale(img, 1.1);
    addGrain(img, 14, 52, 3);
    addNoise(img, 9, 53);
    fadeEdgesToWhite(img, 22, 18, 22, 26);
    return img;
}

void paintRumLogo(QPainter &p, QPointF c)
{
    // A made-up rum maker's badge: palm, rising sun, "RON TINKELNO".
    p.save();
    p.translate(c);
    p.setPen(QPen(QColor(120, 0, 0), 2));
    QRadialGradient g(QPointF(-10, -10), 60);
    g.setColorAt(0, QColor(255, 250, 230));
    g.setColorAt(1, QColor(235, 215, 170));
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 86, 46);
    p.setPen(QPen(QColor(200, 150, 40), 1.5));
    p.drawEllipse(QPointF(0, 0), 80, 41);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(QPointF(-46, 0), 17, 17);
    p.setBrush(QColor(30, 30, 30));
    p.setPen(QPen(QColor(30, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath trunk;
    trunk.moveTo(-44, 24);
    trunk.quadTo(-50, 2, -42, -16);
    p.setBrush(Qt::NoBrush);
    p.drawPath(trunk);
    p.setPen(QPen(QColor(20, 90, 30), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const double a = qDegreesToRadians(-170.0 + i * 40);
        QPainterPath leaf;
        leaf.moveTo(-42, -16);
        leaf.quadTo(-42 + std::cos(a) * 10, -16 + std::sin(a) * 14 - 6, -42 + std::cos(a) * 18, -16 + std::sin(a) * 10 + 4);
        p.drawPath(leaf);
    }
    // the lettering stays well inside the inner ring
    drawText(p, "RON", serifFont(24, true), {-20, 0}, QColor(150, 0, 0));
    drawText(p, "TINKELNO", sansFont(12, true), {-20, 15}, QColor(30, 30, 30));
    drawText(p, "Carta Blanca", scriptFont(13, true), {-20, 30}, QColor(150, 110, 20));
    p.restore();
}

} // namespace

QImage drawCalculator()
{
    const int W = 614, H = 460;
    // the crowd photo, a little smaller than its 250 x 190 plan, so that the
    // patch under the middle result line keeps clear of its right border
    const QRectF crowdPhoto(8, 104, 232, 176);
    QImage img = canvas(W, H, Qt::white);
    {
        // faint festive wash behind the items
        QPainter p(&img);
        setupPainter(p);
        // a warm festive wash behind the items, strong enough that the white
        // patches under the result lines stand out from it
        QLinearGradient fade(0, 90, 0, 422);
        fade.setColorAt(0, QColor(255, 255, 255));
        fade.setColorAt(0.08, QColor(255, 226, 170));
        fade.setColorAt(0.5, QColor(252, 210, 140));
        fade.setColorAt(0.92, QColor(255, 226, 170));
        fade.setColorAt(1, QColor(255, 255, 255));
        p.fillRect(QRectF(0, 90, W, 332), fade);
    }
    addGrain(img, 6, 61, 5);
    {
        QPainter p(&img);
        setupPainter(p);
        p.drawImage(crowdPhoto.topLeft(), barrelCrowd(crowdPhoto.size().toSize()));

        // crates of small liqueur bottles
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawEllipse(QPointF(350, 246), 90, 8);
        paintCrate(p, QRectF(278, 186, 76, 56), 6);
        paintCrate(p, QRectF(364, 180, 76, 62), 6);

        // bratwurst on a paper plate
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawEllipse(QPointF(536, 258), 70, 10);
        p.setBrush(QColor(250, 250, 245));
        p.setPen(QPen(QColor(200, 200, 195), 1));
        p.drawEllipse(QPointF(534, 248), 70, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 170, 100));
        p.drawRoundedRect(QRectF(476, 232, 112, 18), 9, 9);
        paintSausage(p, {474, 240}, {596, 230}, 17);
        p.setPen(QPen(QColor(230, 190, 30), 3, Qt::SolidLine, Qt::RoundCap));
        QPainterPath mustard;
        mustard.moveTo(492, 230);
        for (int i = 0; i < 8; ++i)
            mustard.lineTo(500 + i * 11, 226 + (i % 2 ? -4 : 3));
        p.drawPath(mustard);

        paintRumLogo(p, {246, 370});
        // wheat beer glasses
        paintBeerGlass(p, QRectF(392, 318, 40, 100), true);
        paintBeerGlass(p, QRectF(440, 308, 44, 110), true);
        paintBeerGlass(p, QRectF(492, 322, 38, 96), true);

        const QFont oder = scriptFont(28, true);
        // between the photo and the crates, and between the crates and the sausage
        drawTextCentred(p, "oder", oder, {312, 160}, QColor(180, 30, 30));
        drawTextCentred(p, "oder", oder, {478, 196}, QColor(180, 30, 30));
        drawTextCentred(p, "oder", oder, {92, 360}, QColor(180, 30, 30));
        drawTextCentred(p, "oder", oder, {360, 345}, QColor(180, 30, 30));
    }

    // White under the five result lines: a soft patch under each of the three
    // across the middle, all three the same height round their line, the same
    // feather and the same margin before the line, and a white band along the
    // bottom for the other two. The beer's patch ends its feather at the
    // photo's right border; the schnapps' patch, whose line starts just right
    // of that border, fades out on the wash between them.
    const double feather = 18, before = 3, above = 3, height = 25;
    const auto resultPatch = [&](QPointF label, double right) {
        whitePatch(img, QRectF(label.x() - before, label.y() - above, right - (label.x() - before), height),
                   feather);
    };
    resultPatch({50, 294}, crowdPhoto.right() - feather);  // beer, under the barrel
    resultPatch({261, 255}, 440);                          // schnapps, under the crates
    resultPatch({470, 278}, W + feather);                  // bratwurst, under the sausage
    whitePatch(img, QRectF(0, 422, W, 40), 8);

    QPainter p(&img);
    setupPainter(p);
    // title and question
    const QFont title = heavyFont(38, true);
    drawText(p, "Kirmes Rechner", title, {14, 46}, QColor(190, 20, 20), QPen(QColor(90, 0, 0), 2));
    const QFont q = sansFont(19, true, true);
    drawText(p, "Wieviel Geld hast du dabei???", q, {W - 10 - textWidth("Wieviel Geld hast du dabei???", q), 32},
             QColor(30, 30, 30));
    // a framed white slot under the question for the entry field, the euro
    // sign and the button (x 430 to 593, y 46 to 74)
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(QRectF(424, 42, 178, 38).translated(2, 2), 7, 7);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(190, 20, 20), 2));
    p.drawRoundedRect(QRectF(424, 42, 178, 38), 7, 7);
    // the subtitle slants up to the right under the title, ending short of the slot
    p.save();
    p.translate(18, 96);
    p.rotate(-4);
    drawText(p, "Dafür bekommst du auf unserer Kirmes", sansFont(20, true, true), {0, 0}, QColor(30, 60, 140));
    p.restore();
    return img;
}

QImage drawBottleCap(const QString &word, quint32 seed)
{
    // Crown cap seen from above: crimped rim, printed top, the word on it.
    const bool yes = word == "Ja";
    QImage img = canvas(94, 98, Qt::white);
    QPainter p(&img);
    setupPainter(p);
    const QPointF c(47, 48);
    QPainterPath rim;
    const int teeth = 21;
    for (int i = 0; i <= teeth * 2; ++i) {
        const double a = M_PI * i / teeth;
        const double r = (i % 2) ? 41.5 : 44.5;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            rim.moveTo(pt);
        else
            rim.lineTo(pt);
    }
    rim.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawPath(rim.translated(2, 3));
    QConicalGradient metal(c, 30);
    const QColor base = yes ? QColor(210, 170, 40) : QColor(200, 30, 30);
    metal.setColorAt(0, base.lighter(150));
    metal.setColorAt(0.25, base.darker(130));
    metal.setColorAt(0.5, base.lighter(130));
    metal.setColorAt(0.75, base.darker(140));
    metal.setColorAt(1, base.lighter(150));
    p.setBrush(metal);
    p.setPen(QPen(base.darker(200), 1));
    p.drawPath(rim);
    QRadialGradient top(c + QPointF(-10, -12), 44);
    top.setColorAt(0, yes ? QColor(255, 235, 140) : QColor(255, 110, 100));
    top.setColorAt(1, yes ? QColor(200, 150, 20) : QColor(170, 15, 15));
    p.setBrush(top);
    p.drawEllipse(c, 35, 35);
    p.setPen(QPen(yes ? QColor(140, 90, 10) : QColor(255, 230, 230), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 30, 30);
    Rng rng(seed);
    // the word, with a small scratch or two on the lacquer
    const QFont f = heavyFont(yes ? 34 : 24, true);
    drawTextCentred(p, word, f, {c.x() + 1, c.y() + (yes ? 12 : 9)}, yes ? QColor(160, 20, 20) : Qt::white,
                    QPen(yes ? QColor(255, 245, 200) : QColor(90, 0, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    for (int i = 0; i < 3; ++i) {
        const QPointF a = c + QPointF(rng.range(-25, 25), rng.range(-25, 25));
        p.drawLine(a, a + QPointF(rng.range(-8, 8), rng.range(-3, 3)));
    }
    p.setBrush(QColor(255, 255, 255, 70));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(-14, -18), 12, 6);
    return img;
}

QImage drawSignature()
{
    QImage img = canvas(252, 47, Qt::white);
    QPainter p(&img);
    setupPainter(p);
    QFont f = scriptFont(34, true);
    const QString name = "Kirmesgesellschaft Tinkeln";
    QPainterPath path = textPath(name, f, {0, 0});
    const QRectF r = path.boundingRect();
    const double s = 240 / r.width();
    QTransform t;
    t.translate(6 - r.left() * s, 31);
    t.rotate(-2);
    t.scale(s, s * 1.15);
    path = t.map(path);
    const QColor ink(20, 40, 120);
    p.fillPath(path, ink);
    // a sweeping underline as a signature ends
    QPainterPath swash;
    swash.moveTo(12, 41);
    swash.cubicTo(80, 36, 170, 44, 246, 33);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(swash);
    return img;
}

QImage drawFacePuller()
{
    // Close-up snapshot: a young man with glasses, eyes crossed, tongue out.
    const int W = 97, H = 71;
    QImage img = canvas(W, H, QColor(190, 180, 160));
    {
        QPainter p(&img);
        setupPainter(p);
        QLinearGradient wall(0, 0, W, H);
        wall.setColorAt(0, QColor(210, 200, 170));
        wall.setColorAt(1, QColor(140, 120, 100));
        p.fillRect(img.rect(), wall);
        p.fillRect(QRectF(0, 0, 16, H), QColor(110, 90, 70));
        // shoulders
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 70, 120));
        p.drawEllipse(QPointF(50, 82), 44, 20);
        const QPointF h(50, 34);
        QRadialGradient skin(h + QPointF(-6, -8), 34);
        skin.setColorAt(0, QColor(245, 205, 175));
        skin.setColorAt(1, QColor(200, 145, 110));
        p.setBrush(skin);
        p.drawEllipse(h + QPointF(-24, 2), 4, 7);
        p.drawEllipse(h + QPointF(24, 2), 4, 7);
        p.drawEllipse(h, 23, 29);
        // spiky hair
        p.setBrush(QColor(60, 40, 25));
        QPainterPath hair;
        hair.moveTo(h + QPointF(-24, -6));
        for (int i = 0; i <= 10; ++i) {
            const double a = M_PI + M_PI * i / 10;
            hair.lineTo(h + QPointF(std::cos(a) * 27, std::sin(a) * 32 - 2));
            hair.lineTo(h + QPointF(std::cos(a + 0.15) * 22, std::sin(a + 0.15) * 25));
        }
        hair.lineTo(h + QPointF(22, -10));
        hair.cubicTo(h + QPointF(10, -18), h + QPointF(-10, -18), h + QPointF(-24, -6));
        p.drawPath(hair);
        // crossed eyes behind glasses
        p.setBrush(Qt::white);
        p.drawEllipse(h + QPointF(-9, -2), 6, 5);
        p.drawEllipse(h + QPointF(9, -2), 6, 5);
        p.setBrush(QColor(40, 60, 40));
        p.drawEllipse(h + QPointF(-5.5, -1), 2.6, 2.8);
        p.drawEllipse(h + QPointF(5.5, -1), 2.6, 2.8);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(20, 20, 20), 1.6));
        p.drawRoundedRect(QRectF(h + QPointF(-18, -8), QSizeF(16, 12)), 3, 3);
        p.drawRoundedRect(QRectF(h + QPointF(2, -8), QSizeF(16, 12)), 3, 3);
        p.drawLine(h + QPointF(-2, -4), h + QPointF(2, -4));
        p.drawLine(h + QPointF(-18, -4), h + QPointF(-23, -2));
        p.drawLine(h + QPointF(18, -4), h + QPointF(23, -2));
        // raised brows, wrinkled nose
        p.setPen(QPen(QColor(60, 40, 25), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(h + QPointF(-16, -13), h + QPointF(-4, -11));
        p.drawLine(h + QPointF(4, -11), h + QPointF(16, -15));
        p.setPen(QPen(QColor(170, 110, 80), 1.2));
        p.drawArc(QRectF(h + QPointF(-4, 2), QSizeF(8, 8)), 200 * 16, 140 * 16);
        // wide open mouth with the tongue out
        p.setPen(QPen(QColor(120, 40, 40), 1));
        p.setBrush(QColor(90, 20, 20));
        p.drawEllipse(h + QPointF(0, 16), 9, 6);
        p.setBrush(QColor(230, 90, 100));
        p.drawRoundedRect(QRectF(h + QPointF(-5, 15), QSizeF(10, 14)), 5, 5);
        p.setPen(QPen(QColor(190, 60, 70), 1));
        p.drawLine(h + QPointF(0, 18), h + QPointF(0, 26));
    }
    addNoise(img, 10, 71);
    vignette(img, 0.35);
    return img;
}

namespace {

// Where the fair ground lies on the road map; a red circle goes round it.
constexpr QPointF fairGround(572, 106);

// A name on the road map.
struct MapName {
    QString text;
    QFont font;
    QPointF baseline;
    QColor colour;
    QColor halo = Qt::transparent; // a pale rim round the letters where they stand on colour
};

// The names on the map, placed clear of the roads, the brook, the houses
// and the red circle around the fair ground.
QVector<MapName> mapNames()
{
    const QFont place = sansFont(15, true);
    const QFont street = sansFont(10, false, true);
    const QFont siteName = sansFont(12, true);
    return {
        {"Tinkeln", place, {114, 240}, QColor(60, 60, 60)},
        {"Mühlbacher Straße", street, {170, 180}, QColor(80, 60, 20)},
        {"Autobahn", street, {343, 138}, QColor(130, 60, 20)},
        {"Ortsschild", street, {228, 215}, QColor(80, 80, 80)},
        {"Bushaltestelle", street, {500, 226}, QColor(20, 120, 60)},
        // left of the circle, which holds the tent and its name
        {"Kuhlanger", siteName, {fairGround.x() - 64 - textWidth("Kuhlanger", siteName), 100},
         QColor(40, 90, 40)},
        // on the meadow's green: nearly black, with a pale rim, so that it
        // reads on screen and in print
        {"Festzelt", street, {572, 110}, QColor(15, 40, 15), QColor(236, 246, 226)},
        {"Mühlbach", place, {494, 330}, QColor(60, 60, 60)},
    };
}

// Whether a point lies under one of the names, or within `margin` of it.
bool underName(const QVector<MapName> &names, QPointF c, double margin)
{
    for (const MapName &n : names) {
        if (textPath(n.text, n.font, n.baseline)
                .boundingRect()
                .adjusted(-margin, -margin, margin, margin)
                .contains(c))
            return true;
    }
    return false;
}

// Woods and meadows on the paper, and the brook across the bottom.
void paintMapGround(QPainter &p, Rng &rng, int W, int H)
{
    // no wood or meadow reaches into the red circle or out of it: the only
    // green there is the fair ground's
    QPainterPath open;
    open.addRect(QRectF(0, 0, W, H));
    QPainterPath circle;
    circle.addEllipse(fairGround, 70, 52);
    p.save();
    p.setClipPath(open.subtracted(circle));
    for (int i = 0; i < 14; ++i) {
        QPainterPath wood;
        const QPointF c(rng.range(0, W), rng.range(60, H));
        wood.moveTo(c + QPointF(rng.range(30, 60), 0));
        for (int k = 1; k < 12; ++k) {
            const double a = 2 * M_PI * k / 12;
            const double r = rng.range(25, 60);
            wood.lineTo(c + QPointF(std::cos(a) * r, std::sin(a) * r * 0.7));
        }
        wood.closeSubpath();
        p.fillPath(wood, i % 3 ? QColor(200, 225, 180) : QColor(225, 235, 200));
    }
    p.restore();
    // a brook
    QPainterPath brook;
    brook.moveTo(0, 330);
    brook.cubicTo(120, 300, 200, 350, 300, 310);
    brook.cubicTo(380, 280, 420, 330, 638, 300);
    p.strokePath(brook, QPen(QColor(140, 180, 230), 4));
}

// The roads of the map, each with its width: the motorway running north to
// south, the side roads, Mühlbacher Straße from the village street at the
// map's left edge through the village centre east over the motorway and on off
// the right edge, and the last stretch north to the Kuhlanger, a field track as
// wide as the village street.  The roads running north go on under the title
// band.
struct MapRoads {
    QPainterPath autobahn, minor1, minor2, minor3, minor4, main, kuhlanger;
};

// The red route, narrower than every road it follows so that their edges show
// on both sides.
constexpr double routeWidth = 4;

MapRoads mapRoads()
{
    MapRoads r;
    r.autobahn.moveTo(331.5, 45);
    r.autobahn.lineTo(330, 60);
    r.autobahn.cubicTo(320, 160, 350, 250, 340, 378);
    r.minor1.moveTo(110, 190);
    r.minor1.cubicTo(100, 250, 60, 300, 20, 378);
    r.minor2.moveTo(110, 190);
    r.minor2.cubicTo(140, 140, 160, 100, 200, 60);
    r.minor2.lineTo(215, 45);
    r.minor3.moveTo(480, 196);
    r.minor3.cubicTo(500, 260, 470, 320, 480, 378);
    r.minor4.moveTo(395, 45);
    r.minor4.lineTo(400, 60);
    r.minor4.cubicTo(420, 120, 450, 150, 480, 196);
    r.main.moveTo(-6, 190);
    r.main.lineTo(110, 190);
    r.main.cubicTo(200, 200, 260, 180, 335, 190);
    r.main.cubicTo(400, 198, 440, 200, 480, 196);
    r.main.lineTo(650, 186.4);
    r.kuhlanger.moveTo(540, 192.57);
    r.kuhlanger.cubicTo(544, 165, 547, 138, 550, 116);
    return r;
}

// Whether a point lies on a road or within `margin` of its edge.
bool nearRoad(QPointF c, double margin)
{
    const MapRoads r = mapRoads();
    const struct {
        const QPainterPath *path;
        double width;
    } roads[] = {{&r.autobahn, 11.5}, {&r.minor1, 6.5}, {&r.minor2, 6.5}, {&r.minor3, 6.5},
                 {&r.minor4, 6.5},    {&r.main, 8.5},   {&r.kuhlanger, 8.5}};
    for (const auto &road : roads) {
        QPainterPathStroker stroker;
        stroker.setWidth(road.width + 2 * margin);
        stroker.setCapStyle(Qt::RoundCap);
        if (stroker.createStroke(*road.path).contains(c))
            return true;
    }
    return false;
}

// Tinkeln: houses around the village centre on the left, apart from each other.
void paintVillage(QPainter &p, Rng &rng, const QVector<MapName> &names)
{
    QPainterPath built;
    for (int i = 0; i < 60; ++i) {
        const QPointF c(rng.range(20, 200), rng.range(90, 300));
        if (std::hypot(c.x() - 110, (c.y() - 190) * 1.3) > 100)
            continue;
        const double turn = rng.range(-20, 20);
        const QSizeF size(rng.range(8, 14), rng.range(6, 10));
        // none under a name, a road or the car
        if (underName(names, c, 10) || nearRoad(c, 9) || QRectF(6, 152, 76, 52).contains(c))
            continue;
        const QTransform place = QTransform().translate(c.x(), c.y()).rotate(turn);
        QPainterPath house;
        house.addRect(QRectF(QPointF(-6, -4), size));
        house = place.map(house);
        QPainterPath yard;
        yard.addRect(QRectF(QPointF(-8, -6), size + QSizeF(4, 4)));
        if (built.intersects(place.map(yard)))
            continue;
        built.addPath(house);
        p.save();
        p.translate(c);
        p.rotate(turn);
        p.fillRect(QRectF(QPointF(-6, -4), size), QColor(215, 190, 185));
        p.restore();
    }
}

// A road: its fill between two edge lines.
void paintRoad(QPainter &p, const QPainterPath &path, double width, QColor fill, QColor edge)
{
    p.strokePath(path, QPen(edge, width + 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(path, QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// The field track to the Kuhlanger: a white road between grey edges.
void paintTrack(QPainter &p, const QPainterPath &track)
{
    paintRoad(p, track, 6, Qt::white, QColor(150, 150, 150));
}

// The roads, the motorway with its bridge and its sign.
void paintRoads(QPainter &p)
{
    const MapRoads r = mapRoads();
    paintRoad(p, r.minor1, 4, Qt::white, QColor(150, 150, 150));
    paintRoad(p, r.minor2, 4, Qt::white, QColor(150, 150, 150));
    paintRoad(p, r.minor3, 4, Qt::white, QColor(150, 150, 150));
    paintRoad(p, r.minor4, 4, Qt::white, QColor(150, 150, 150));
    // the track first, so that the main road runs on over its mouth
    paintTrack(p, r.kuhlanger);
    paintRoad(p, r.main, 6, QColor(250, 220, 100), QColor(160, 120, 40));
    const QPainterPath &autobahn = r.autobahn;
    paintRoad(p, autobahn, 9, QColor(240, 150, 60), QColor(130, 60, 20));
    p.strokePath(autobahn, QPen(QColor(130, 60, 20), 1));
    // the bridge: the main road itself carried over the motorway on a deck
    // whose dark rails run along both its edges
    p.save();
    p.setClipRect(QRectF(321, 150, 28, 80));
    p.strokePath(r.main, QPen(QColor(40, 40, 40), 14, Qt::SolidLine, Qt::FlatCap));
    p.strokePath(r.main, QPen(QColor(235, 230, 215), 10.5, Qt::SolidLine, Qt::FlatCap));
    paintRoad(p, r.main, 6, QColor(250, 220, 100), QColor(160, 120, 40));
    p.restore();
    // motorway sign
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 170));
    p.drawRoundedRect(QRectF(350, 268, 30, 18), 4, 4);
    drawTextCentred(p, "A 4", sansFont(11, true), {365, 281}, Qt::white);
}

// The fair ground and its tent; the tent stands left of the middle so that
// its name fits beside it inside the red circle. Then the bus stop.
void paintFairGround(QPainter &p)
{
    p.setBrush(QColor(180, 215, 150));
    p.drawEllipse(fairGround, 46, 30);
    // the track goes on across the meadow up to the tent
    {
        QPainterPath meadow;
        meadow.addEllipse(fairGround, 46, 30);
        p.save();
        p.setClipPath(meadow);
        paintTrack(p, mapRoads().kuhlanger);
        p.restore();
    }
    p.setBrush(QColor(250, 250, 250));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    QPainterPath tent;
    tent.moveTo(535, 113);
    tent.lineTo(550, 95);
    tent.lineTo(565, 113);
    tent.closeSubpath();
    p.drawPath(tent);
    // bus stop
    p.setBrush(QColor(250, 220, 30));
    p.setPen(QPen(QColor(20, 120, 60), 1.5));
    p.drawEllipse(QPointF(540, 206), 7, 7);
    drawTextCentred(p, "H", sansFont(10, true), {540, 210}, QColor(20, 120, 60));
}

// The names, and the town sign by the road.
void paintLabels(QPainter &p, const QVector<MapName> &names)
{
    for (const MapName &n : names) {
        if (n.halo.alpha())
            p.strokePath(textPath(n.text, n.font, n.baseline),
                         QPen(n.halo, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        drawText(p, n.text, n.font, n.baseline, n.colour);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(250, 210, 0));
    p.drawRect(QRectF(252, 194, 14, 8));
}

// The route in red, from the car to the circled fair ground.
void paintRoute(QPainter &p)
{
    // along the middle of the roads from the car's front: the same curves as
    // the roads, the main road left where the track to the Kuhlanger leaves it
    QPainterPath route;
    route.moveTo(70, 190);
    route.lineTo(110, 190);
    route.cubicTo(200, 200, 260, 180, 335, 190);
    route.cubicTo(400, 198, 440, 200, 480, 196);
    route.lineTo(540, 192.57);
    route.cubicTo(544, 165, 547, 138, 550, 116);
    p.strokePath(route, QPen(QColor(220, 20, 20), routeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setPen(QPen(QColor(220, 20, 20), 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(fairGround, 54, 38);
}

// The red cartoon car where the route starts.
void paintCar(QPainter &p)
{
    p.save();
    p.translate(42, 182);
    p.setPen(QPen(QColor(90, 0, 0), 1.5));
    p.setBrush(QColor(220, 30, 30));
    QPainterPath car;
    car.moveTo(-26, 8);
    car.lineTo(-26, -2);
    car.quadTo(-24, -6, -16, -7);
    car.lineTo(-10, -17);
    car.quadTo(0, -21, 10, -17);
    car.lineTo(16, -7);
    car.quadTo(26, -6, 28, 0);
    car.lineTo(28, 8);
    car.closeSubpath();
    p.drawPath(car);
    p.setBrush(QColor(190, 230, 250));
    p.drawRect(QRectF(-8, -15, 8, 7));
    p.drawRect(QRectF(2, -15, 8, 7));
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(-15, 9), 6, 6);
    p.drawEllipse(QPointF(17, 9), 6, 6);
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPointF(-15, 9), 2.5, 2.5);
    p.drawEllipse(QPointF(17, 9), 2.5, 2.5);
    p.setBrush(QColor(255, 240, 120));
    p.drawEllipse(QPointF(26, 1), 2.5, 2);
    p.restore();
}

// The title band across the top, the north arrow in its corner.
void paintTitleBand(QPainter &p, int W)
{
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(0, 0, W, 50), Qt::white);
    p.fillRect(QRectF(0, 50, W, 2), QColor(60, 60, 60));
    drawText(p, "Karte zur Tinkelner Kirmes", serifFont(32, true, true), {18, 38}, Qt::black);
    p.setBrush(Qt::black);
    QPainterPath north;
    north.moveTo(610, 12);
    north.lineTo(617, 36);
    north.lineTo(610, 31);
    north.lineTo(603, 36);
    north.closeSubpath();
    p.drawPath(north);
    drawTextCentred(p, "N", sansFont(10, true), {610, 47}, Qt::black);
}

} // namespace

QImage drawMap()
{
    const int W = 638, H = 378;
    QImage img = canvas(W, H, QColor(244, 240, 228));
    addGrain(img, 6, 81, 8);
    Rng rng(82);
    QPainter p(&img);
    setupPainter(p);
    p.setPen(Qt::NoPen);

    const QVector<MapName> names = mapNames();
    paintMapGround(p, rng, W, H);
    paintVillage(p, rng, names);
    paintRoads(p);
    paintFairGround(p);
    paintLabels(p, names);
    paintRoute(p);
    paintCar(p);
    paintTitleBand(p, W);
    return img;
}
