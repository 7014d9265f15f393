// The gilded gallery frame and the ten snapshots it shows.

#include "paint.h"
#include "scenes.h"

#include <QtMath>
#include <cmath>

namespace {

// The one source of the frame's metal tones. Callers keep t between 0 and 1, so a lighting factor
// multiplied into it should not exceed 1.
QColor gold(double t) // 0 dark .. 1 bright
{
    return mix(QColor(110, 70, 15), QColor(255, 225, 120), t);
}

// One side of a mitred moulding, lit according to which way it faces.
void mouldingSide(QPainter &p, const QPolygonF &quad, QPointF from, QPointF to, double light)
{
    // The stops run from the outer edge (0) to the opening (1) and form two bright ridges, at 0.3
    // and 0.75, with a groove between them. At light 1.0 the first ridge reaches gold(1.0), at
    // 0.65 only gold(0.685). The 0.1 added there keeps a little shine on the sides turned away
    // from the light.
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

// The last step of each snapshot. It works on its own copy of the image, and each caller closes
// its painter first, by end() or by leaving a block, so that all the drawing is finished. The
// grain argument scales both the coarse grain and the fine noise but leaves the vignette alone:
// 0.4 gives strengths of 4 and 3.6 instead of 10 and 9.
QImage finishPhoto(QImage img, quint32 seed, double vignetteStrength = 0.45, double grain = 1.0)
{
    addGrain(img, 10 * grain, seed, 3);
    addNoise(img, 9 * grain, seed + 1);
    vignette(img, vignetteStrength);
    return img;
}

// Fills in the looks that vary at random and leaves pose, legs and costume to the caller. Each
// call takes three picks from the generator, so adding or removing a person, or a pick, changes
// the people drawn after it in the same picture.
Person person(QPointF head, double r, QColor shirt, Rng &rng)
{
    static const QColor hairs[] = {{40, 28, 20}, {90, 60, 30}, {150, 110, 60}, {200, 170, 110}, {20, 20, 20}};
    static const QColor skins[] = {{236, 196, 168}, {226, 180, 150}, {240, 206, 180}, {215, 168, 138}};
    Person m;
    m.head = head;
    m.r = r;
    m.shirt = shirt;
    // The numbers given to pick are the lengths of the two tables above and must change with them.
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
    // Courses of stone with staggered joints. y / 16 counts the courses, so the one at y = 8
    // starts at x = 0 and the one at y = 24 starts half a stone further in, at x = 20.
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
        // Five steps of 24 pixels fill the picture from 120 down to its lower edge at 240. Each is
        // a little darker than the one above, and a thin darker strip along the top marks it off
        // from its neighbour.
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
        // The rows hold 7, 6 and 5 people, and the divisor 6 - row is the number of gaps between
        // them. The back row is spaced 45 pixels from x = 30 to 300, the middle one 48 from 48 to
        // 288, the front one 52.5 from 66 to 276. Each row thus stands inside the one behind it,
        // before the random shift of up to 5 pixels.
        for (int i = 0; i < 7 - row; ++i) {
            const double x = 30 + row * 18 + i * (270.0 - row * 30) / (6 - row) + rng.range(-5, 5);
            Person m = person({x, y}, r, dress[rng.pick(4)], rng);
            // Only the front row has nobody standing before it, so only there are legs asked for.
            m.legs = row == 2;
            if (rng.chance(0.5)) {
                m.costume = 1;
                m.hairStyle = 4;
            } else {
                m.costume = 2;
                // This replaces the dress colour that person() was given. The colour is still
                // picked for everybody, so the choice of costume does not shift the random
                // sequence.
                m.shirt = QColor(245, 245, 240);
            }
            paintPerson(p, m);
        }
    }
    p.end();
    return finishPhoto(img, 103);
}

// Painted from back to front: sky, roofs, bush, then the tree over all of them. The vignette is
// weaker than the default, 0.3 instead of 0.45.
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
    // The outline starts and ends on the picture's lower edge, so the fill closes along the
    // bottom. Its two peaks are at x = 40 and 260, with a flat ridge between 110 and 230 behind
    // the tree.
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

// A man seen from the side, walking to the right with a trunk on his near
// shoulder. The back layer is everything behind the trunk: legs, the far arm
// swinging back, body and head; the front layer is the near arm, bent up so
// the hand holds the trunk in front of the shoulder.
void paintCarrier(QPainter &p, const Person &m, bool leftFootForward, int layer)
{
    const double r = m.r;
    const QPointF h = m.head;
    // All positions in this figure are given in head radii from the centre of the head, x to the
    // right and y downwards. With r = 10 and the head at (28, 106), at(1, 10) is the point (38,
    // 206). Changing r therefore scales the whole man.
    auto at = [&](double x, double y) { return h + QPointF(x * r, y * r); };
    // Draws a thick round-ended line and then switches the pen off again. The filled shapes that
    // follow a limb rely on that to come out without an outline.
    auto limb = [&](QPointF a, QPointF b, double width, QColor c) {
        p.setPen(QPen(c, width * r, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(a, b);
        p.setPen(Qt::NoPen);
    };
    auto shoe = [&](QPointF foot) {
        p.setBrush(QColor(30, 25, 22));
        p.drawEllipse(foot + QPointF(0.3 * r, 0.2 * r), 0.68 * r, 0.32 * r);
    };
    p.save();
    p.setPen(Qt::NoPen);
    // The layer is tested as a set of bits, so each half can be painted by its own call and
    // something else put between the two.
    if (layer & Person::Back) {
        // The sign swaps the feet: with 1 the far foot is one radius behind the head and the near
        // one a radius in front, with -1 the other way round. Only the legs change; the arms keep
        // their pose.
        const double step = leftFootForward ? 1 : -1;
        // far leg, far arm swinging back, body, near leg
        const QPointF farFoot = at(-1.0 * step, 10.0), nearFoot = at(1.0 * step, 10.0);
        limb(at(-0.1, 5.5), farFoot, 1.1, m.trousers.darker(125));
        shoe(farFoot);
        limb(at(-0.3, 1.9), at(-0.9, 4.6), 0.8, m.shirt.darker(135));
        // The torso in profile: from the throat down the chest on the right, across at 5.8 radii,
        // and up the back on the left. It is painted over the far leg and far arm, and the near
        // leg then goes over it.
        QPainterPath body;
        body.moveTo(at(0.3, 0.9));
        body.cubicTo(at(0.8, 1.3), at(0.85, 2.2), at(0.8, 3.2));
        body.lineTo(at(0.75, 5.8));
        body.lineTo(at(-0.85, 5.8));
        body.lineTo(at(-0.95, 2.4));
        body.cubicTo(at(-1.0, 1.4), at(-0.6, 1.0), at(-0.25, 0.9));
        body.closeSubpath();
        QLinearGradient bg(at(-1, 0), at(1, 0));
        bg.setColorAt(0, m.shirt.darker(130));
        bg.setColorAt(0.6, m.shirt);
        bg.setColorAt(1, m.shirt.lighter(112));
        p.setBrush(bg);
        p.drawPath(body);
        limb(at(0.15, 5.5), nearFoot, 1.1, m.trousers);
        shoe(nearFoot);
        // neck and head in profile: nose to the right, ear, eye, a smile, hair over crown and back
        p.setBrush(m.skin.darker(125));
        p.drawRect(QRectF(at(-0.3, 0.6), QSizeF(0.6 * r, 0.6 * r)));
        QRadialGradient sg(at(0.2, -0.3), 1.3 * r);
        sg.setColorAt(0, m.skin.lighter(108));
        sg.setColorAt(1, m.skin.darker(120));
        p.setBrush(sg);
        p.drawEllipse(at(0.05, 0), 0.86 * r, r);
        p.drawEllipse(at(0.86, 0.08), 0.2 * r, 0.17 * r);
        QPainterPath hair; // from the brow over the crown to the nape, then up in front of the ear
        hair.moveTo(at(0.74, -0.48));
        hair.cubicTo(at(0.55, -1.2), at(-0.6, -1.25), at(-0.86, -0.35));
        hair.cubicTo(at(-0.95, 0.15), at(-0.85, 0.5), at(-0.6, 0.58));
        hair.cubicTo(at(-0.5, 0.2), at(-0.42, -0.15), at(-0.2, -0.32));
        hair.cubicTo(at(0.15, -0.5), at(0.5, -0.42), at(0.74, -0.48));
        p.setBrush(m.hair);
        p.drawPath(hair);
        p.setBrush(m.skin.darker(125));
        p.drawEllipse(at(-0.12, 0.08), 0.16 * r, 0.26 * r);
        p.setBrush(m.skin.darker(260));
        p.drawEllipse(at(0.5, -0.1), 0.09 * r, 0.11 * r);
        // The smile's line has a lower limit of 0.7 pixels, which applies to heads of radius below
        // 7; at radius 10 it is 1 pixel wide.
        p.setPen(QPen(m.skin.darker(260), qMax(0.7, 0.1 * r), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. The arc from
        // 200 to 320 degrees passes through the bottom of the ellipse, so the mouth curves upwards
        // at its ends.
        p.drawArc(QRectF(at(0.4, 0.15), QSizeF(0.42 * r, 0.36 * r)), 200 * 16, 120 * 16);
        p.setPen(Qt::NoPen);
    }
    if (layer & Person::Front) {
        // the near arm: upper arm down and forward, forearm up, the fist on the trunk
        const QPointF shoulder = at(-0.1, 2.0), elbow = at(0.85, 3.4), wrist = at(1.1, 2.2);
        limb(shoulder, elbow, 0.85, m.shirt);
        limb(elbow, wrist, 0.72, m.shirt);
        p.setBrush(m.skin);
        p.drawEllipse(at(1.12, 1.72), 0.34 * r, 0.38 * r);
        p.setPen(QPen(m.skin.darker(140), 0.05 * r, Qt::SolidLine, Qt::RoundCap));
        for (double y : {1.57, 1.75})
            p.drawLine(at(0.9, y), at(1.3, y));
        p.setPen(Qt::NoPen);
    }
    p.restore();
}

QImage beamCarriers()
{
    QImage img = canvas(320, 240, Qt::white);
    Rng rng(106);
    QPainter p(&img);
    setupPainter(p);
    paintSky(p, QRectF(0, 0, 320, 110), QColor(120, 160, 210), QColor(220, 225, 230), rng, 3);
    p.fillRect(QRectF(0, 90, 320, 30), QColor(80, 120, 70)); // hedge line
    QLinearGradient field(0, 110, 0, 160);
    field.setColorAt(0, QColor(120, 165, 80));
    field.setColorAt(1, QColor(100, 150, 65));
    p.fillRect(QRectF(0, 110, 320, 50), field);
    // the road behind, with its white edge line, and the grass verge in front
    p.fillRect(QRectF(0, 158, 320, 26), QColor(118, 118, 122));
    p.fillRect(QRectF(0, 179, 320, 2), QColor(235, 235, 235));
    QLinearGradient verge(0, 184, 0, 240);
    verge.setColorAt(0, QColor(105, 155, 60));
    verge.setColorAt(1, QColor(70, 125, 40));
    p.fillRect(QRectF(0, 184, 320, 56), verge);
    p.setPen(QPen(QColor(55, 100, 35), 1));
    // Each blade is rooted at a random point and drawn upwards, as y grows downwards, with a
    // slight lean to either side.
    for (int i = 0; i < 260; ++i) {
        const QPointF a(rng.range(0, 320), rng.range(186, 240));
        p.drawLine(a, a + QPointF(rng.range(-1.5, 1.5), -rng.range(2, 5)));
    }
    p.setPen(QPen(QColor(125, 175, 70), 1.4, Qt::SolidLine, Qt::RoundCap));
    for (double x = 0; x < 320; x += rng.range(2, 5)) // the verge's ragged edge against the road
        p.drawLine(QPointF(x, 185), QPointF(x + rng.range(-1, 1), 185 - rng.range(1, 4)));
    // flatbed trailer on the road, stacked with more trunks
    p.setPen(QPen(QColor(50, 50, 55), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(240, 154), QPointF(224, 160)); // drawbar
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(236, 150, 90, 9));
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(262, 168), 11, 11);
    p.drawEllipse(QPointF(306, 168), 11, 11);
    p.setBrush(QColor(120, 120, 125));
    p.drawEllipse(QPointF(262, 168), 4, 4);
    p.drawEllipse(QPointF(306, 168), 4, 4);
    // The lowest log lies at 144 to 150, right on the trailer bed, and each further one 6 pixels
    // higher and a little darker. They run to x = 330, past the picture's edge, so only the sawn
    // ends on the left are seen.
    for (int i = 0; i < 4; ++i) {
        const QRectF log(230, 144 - i * 6, 100, 6);
        QLinearGradient wood(0, log.top(), 0, log.bottom());
        wood.setColorAt(0, QColor(215 - i * 8, 175 - i * 6, 115));
        wood.setColorAt(1, QColor(150 - i * 8, 108 - i * 6, 62));
        p.setBrush(wood);
        p.drawRect(log);
        p.setBrush(QColor(225, 195, 140));
        p.drawEllipse(QPointF(log.left(), log.center().y()), 1.6, 3);
    }

    // four men on the verge walking in file with a peeled trunk on their shoulders
    const double r = 10;
    const double headY = 106;
    const QColor shirts[] = {{200, 40, 40}, {40, 70, 150}, {230, 230, 230}, {60, 120, 60}};
    QVector<Person> carriers;
    // The men are made once and kept, because both painting passes below need the same ones.
    // Calling person() again for the second pass would pick other hair and skin. They stand 52
    // pixels apart, at x = 28, 80, 132 and 184, every second one 1.5 pixels lower.
    for (int i = 0; i < 4; ++i) {
        Person m = person({28 + i * 52.0, headY + (i % 2) * 1.5}, r, shirts[i], rng);
        m.trousers = QColor(60, 70, 100);
        carriers.append(m);
    }
    // The order is what puts the trunk on the shoulders: first everything behind it for all four
    // men, then the trunk, then the near arms and fists of all four. Finishing one man at a time
    // would leave the trunk wholly in front of the arms or wholly behind them. Even and odd men
    // step with opposite feet.
    for (int i = 0; i < 4; ++i)
        paintCarrier(p, carriers[i], i % 2 == 0, Person::Back);
    // the trunk, thicker at its sawn end in front, running on out of the picture behind them
    const double axis = headY + 1.6 * r;
    const double endX = 212;
    QPainterPath trunk;
    trunk.moveTo(-10, axis - 0.42 * r);
    trunk.lineTo(endX, axis - 0.5 * r);
    trunk.lineTo(endX, axis + 0.5 * r);
    trunk.lineTo(-10, axis + 0.42 * r);
    trunk.closeSubpath();
    QLinearGradient wood(0, axis - 0.5 * r, 0, axis + 0.5 * r);
    wood.setColorAt(0, QColor(240, 215, 165));
    wood.setColorAt(0.45, QColor(215, 180, 125));
    wood.setColorAt(1, QColor(140, 100, 55));
    p.setPen(QPen(QColor(105, 75, 40), 0.8));
    p.setBrush(wood);
    p.drawPath(trunk);
    p.setPen(QPen(QColor(160, 120, 70), 0.7));
    for (double x = 6; x < endX - 10; x += rng.range(18, 30)) // knots where branches were cut off
        p.drawEllipse(QPointF(x, axis + rng.range(-0.2, 0.2) * r), 1.4, 1.0);
    p.setBrush(QColor(225, 190, 135));
    p.setPen(QPen(QColor(105, 75, 40), 0.8));
    // The cut face is an ellipse whose half height of 0.5 r matches the trunk's at this end; the
    // narrow width shows it almost edge on.
    p.drawEllipse(QPointF(endX, axis), 2.4, 0.5 * r);
    for (int i = 0; i < 4; ++i)
        paintCarrier(p, carriers[i], i % 2 == 0, Person::Front);
    p.end();
    return finishPhoto(img, 107);
}

QImage tentCrowd()
{
    QImage img = canvas(320, 240, QColor(60, 45, 40));
    Rng rng(108);
    {
        // The block ends this painter before the image itself is handed on for the lights. They go
        // on after the crowd and so lie over it, and before finishPhoto, so grain and vignette
        // cover them too.
        QPainter p(&img);
        setupPainter(p);
        paintTentRoof(p, QRectF(0, 0, 320, 110), QColor(250, 250, 245), QColor(40, 90, 170), QColor(255, 240, 200), rng);
        CrowdStyle s;
        s.haze = QColor(120, 90, 70);
        s.armsUp = 0.3;
        s.minR = 4;
        s.maxR = 16;
        s.glasses = 0.35;
        s.armsWithOwners = true;
        // The area reaches beyond the picture on the left, the right and below, so the crowd is
        // not confined to the picture's own edges.
        paintCrowd(p, QRectF(-10, 60, 340, 190), rng, s, 8);
    }
    paintLightBulbs(img, {0, 40}, {320, 30}, 20, 14, QColor(255, 220, 150));
    paintLightBulbs(img, {0, 15}, {320, 70}, 15, 14, QColor(255, 220, 150));
    return finishPhoto(img, 109);
}

QImage tentFromAbove()
{
    // From the gallery at the back of the tent: the striped canvas wall and its
    // poles at the top, long tables in rows below, each with beer mugs and
    // people on both benches, the far side facing up at the camera.
    QImage img = canvas(320, 240, QColor(120, 95, 70));
    Rng rng(110);
    {
        QPainter p(&img);
        setupPainter(p);
        QLinearGradient floor(0, 30, 0, 240);
        floor.setColorAt(0, QColor(95, 80, 60));
        floor.setColorAt(1, QColor(150, 120, 85));
        p.fillRect(img.rect(), floor);
        // the canvas wall: white and blue panels, lit from the lamps
        for (int i = 0; i < 12; ++i) {
            QLinearGradient panel(0, 0, 0, 40);
            const QColor c = i % 2 ? QColor(245, 240, 225) : QColor(50, 90, 170);
            panel.setColorAt(0, c.darker(150));
            panel.setColorAt(1, c);
            p.fillRect(QRectF(i * 28 - 6, 0, 28, 40), panel);
        }
        p.fillRect(QRectF(0, 38, 320, 4), QColor(70, 55, 40));
        p.setPen(QPen(QColor(240, 235, 225), 5));
        for (double x : {64.0, 250.0})
            p.drawLine(QPointF(x, 0), QPointF(x, 60));
        p.setPen(Qt::NoPen);

        // Each row has the y of its table and the head radius of its people. Both grow together,
        // from 54 and 3.6 at the back to 232 and 14 in front, which makes the perspective. The
        // entries must stay in order from back to front, because nearer rows are painted over
        // farther ones.
        struct Row { double table, r; };
        const Row rows[] = {{54, 3.6}, {76, 4.8}, {103, 6.3}, {136, 8.2}, {178, 10.8}, {232, 14}};
        const QColor mugs(235, 170, 40);
        // the aisle between the two blocks of tables narrows towards the back
        auto inAisle = [](double x, double r) { return std::abs(x - (150 + r * 1.5)) < r * 2.2; };
        for (const Row &row : rows) {
            const double r = row.r;
            auto shirt = [&]() {
                return rng.chance(0.62) ? QColor(190 + rng.pick(50), 25, 30)
                                        : QColor::fromHsv(rng.pick(360), 60 + rng.pick(120), 90 + rng.pick(150));
            };
            auto bench = [&](double y, bool facing) {
                // The random start and the uneven spacing keep the benches from lining up in
                // columns. Somebody who would sit in the aisle is left out, and about one seat in
                // twelve stays empty.
                for (double x = rng.range(0, 2 * r); x < 330; x += r * rng.range(2.2, 3.0)) {
                    if (inAisle(x, r) || rng.chance(0.08))
                        continue;
                    Person m = person({x + rng.range(-0.3, 0.3) * r, y + rng.range(-0.25, 0.25) * r}, r, shirt(), rng);
                    m.face = facing;
                    // Only people facing the camera may raise an arm. For the others the chance is
                    // not even drawn.
                    m.arms = facing && rng.chance(0.12) ? 1 : 0;
                    paintPerson(p, m);
                }
            };
            // the far bench, facing the camera
            bench(row.table - 1.6 * r, true);
            // the table tops, seen from above, either side of the aisle
            for (const QRectF &top : {QRectF(-5, row.table - 0.2 * r, 150 + r * 1.5 - 2.2 * r + 5, 1.7 * r),
                                      QRectF(150 + r * 3.7, row.table - 0.2 * r, 330, 1.7 * r)}) {
                QLinearGradient wood(0, top.top(), 0, top.bottom());
                wood.setColorAt(0, QColor(175, 125, 75));
                wood.setColorAt(1, QColor(135, 95, 55));
                p.setBrush(wood);
                p.drawRect(top);
                // A dark strip below the top gives the table its front edge and some thickness.
                p.fillRect(QRectF(top.left(), top.bottom(), top.width(), 0.35 * r), QColor(80, 55, 35));
                // Mugs are set at least 1.4 r apart and are 0.65 r wide, so two never overlap, and
                // stopping a radius before the end keeps the last one on the table.
                for (double x = top.left() + rng.range(0.5, 2) * r; x < top.right() - r; x += r * rng.range(1.4, 2.8)) {
                    const QRectF mug(x, top.top() + 0.1 * r, 0.65 * r, 1.0 * r);
                    p.setBrush(mugs);
                    p.drawRect(mug);
                    p.setBrush(QColor(252, 250, 240));
                    // The upper 0.28 r of the mug is painted over in off-white as foam.
                    p.drawRect(QRectF(mug.topLeft(), QSizeF(mug.width(), 0.28 * r)));
                }
            }
            // the near bench, backs to the camera
            bench(row.table + 1.6 * r, false);
        }
        // a waitress in the aisle with a tray of mugs
        Person w = person({152 + 8.2 * 1.5, 150}, 8.2, QColor(220, 30, 40), rng);
        w.face = false;
        w.hairStyle = 1;
        w.arms = 1;
        paintPerson(p, w);
        // warm haze that thickens towards the back of the tent
        QLinearGradient haze(0, 0, 0, 150);
        // The haze is see-through everywhere, with alpha 80 at the top falling to 0 at y = 150.
        // Below that the gradient keeps its last colour, so filling the whole image leaves the
        // nearer rows unchanged.
        haze.setColorAt(0, QColor(255, 220, 170, 80));
        haze.setColorAt(1, QColor(255, 220, 170, 0));
        p.fillRect(img.rect(), haze);
    }
    paintLightBulbs(img, {0, 22}, {320, 18}, 10, 16, QColor(255, 220, 150));
    // Grain and noise are cut to 0.4 of the usual strength here, where the farthest heads have a
    // radius of only 3.6 pixels.
    return finishPhoto(img, 111, 0.45, 0.4);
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
    // The upper edge climbs 12 pixels over a length of 320, about 0.037 per pixel. The bark
    // strokes below use that figure to follow the trunk: at x = 300 they are placed around y = 161
    // instead of 172.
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
        // The two sit 60 pixels apart with their heads at the same height. The second, with i = 1,
        // is the one who holds the glass.
        Person m = person({90 + i * 60.0, 120}, 10, i ? QColor(40, 60, 130) : QColor(200, 60, 40), rng);
        m.arms = i ? 3 : 0;
        paintPerson(p, m);
        if (i) {
            // his arm drawn again with an edge, so that it stands out from the
            // shirt of the same colour and carries the glass to his chest
            const double r = m.r;
            const QPointF shoulder = m.head + QPointF(-1.6 * r, 1.9 * r);
            const QPointF elbow = m.head + QPointF(-2.0 * r, 4.1 * r);
            const QPointF wrist = m.head + QPointF(-1.1 * r, 3.5 * r);
            // The dark line is drawn as one path, so the elbow has no seam, and 2.2 pixels wider
            // than the upper arm. The lighter strokes on top then leave a rim of about 1 pixel
            // along the upper arm and slightly more along the thinner forearm.
            QPainterPath arm;
            arm.moveTo(shoulder);
            arm.lineTo(elbow);
            arm.lineTo(wrist);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(m.shirt.darker(220), 0.9 * r + 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(arm);
            p.setPen(QPen(m.shirt.lighter(115), 0.9 * r, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(shoulder, elbow);
            p.setPen(QPen(m.shirt.lighter(115), 0.8 * r, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(elbow, wrist);
            // the glass of beer, then the hand round it
            const QRectF glass(m.head + QPointF(-1.3 * r, 1.9 * r), QSizeF(0.9 * r, 1.5 * r));
            p.setPen(QPen(QColor(150, 100, 30), 0.6));
            p.setBrush(QColor(230, 160, 40));
            p.drawRect(glass);
            p.setBrush(QColor(250, 250, 240));
            p.drawRect(QRectF(glass.topLeft() - QPointF(0, 0.3 * r), QSizeF(glass.width(), 0.35 * r)));
            p.setPen(QPen(m.skin.darker(160), 0.7));
            p.setBrush(m.skin);
            p.drawRoundedRect(QRectF(wrist + QPointF(-0.3 * r, -0.55 * r), QSizeF(0.75 * r, 0.7 * r)), 0.3 * r, 0.3 * r);
        }
        // The lower legs are painted after the trunk and the body, so they hang down in front of
        // the bark. The second pair starts 2 pixels higher because the trunk has risen by about
        // that much over the 60 pixels between the two.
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
        // spaced so neighbouring raised arms stay apart, all within the 303 columns the gallery shows
        Person m = person({40 + i * 74.0, 74.0 + (i % 2) * 5}, 12.5, QColor(50, 60, 90), rng);
        // The shared pose and clothes are set after person(), which only chose hair, skin and hair
        // style. The third man's style is then replaced, and the block below relies on that same
        // index.
        m.legs = true;
        m.vest = true;
        m.arms = 2;
        m.trousers = QColor(40, 50, 80);
        m.hairStyle = i == 2 ? 2 : m.hairStyle;
        paintPerson(p, m);
        if (i == 2) {
            // his cap pushed up off his brow, so that his eyes show under its
            // peak at the photo's size
            const double r = m.r;
            const QPointF h = m.head;
            QPainterPath face;
            face.addEllipse(h, 0.82 * r, r);
            // The clip keeps the new patch of skin, from 0.42 r above the head's centre to 0.18 r
            // below it, inside the face. It has to be lifted again before the peak is drawn, since
            // that reaches 0.94 r to each side and the face only 0.82 r.
            p.save();
            p.setClipPath(face);
            p.setPen(Qt::NoPen);
            QRadialGradient skin(h + QPointF(-0.3 * r, -0.3 * r), 1.3 * r);
            skin.setColorAt(0, m.skin.lighter(108));
            skin.setColorAt(1, m.skin.darker(125));
            p.setBrush(skin);
            p.drawRect(QRectF(h + QPointF(-r, -0.42 * r), QSizeF(2 * r, 0.6 * r)));
            p.restore();
            QPainterPath peak;
            // The lower curve bends down to 0.46 r above the centre, so the peak stops just short
            // of the repainted skin. The eyes, at 0.04 r above the centre, are clear of its shadow
            // line.
            peak.moveTo(h + QPointF(-0.94 * r, -0.62 * r));
            peak.quadTo(h + QPointF(0, -0.78 * r), h + QPointF(0.94 * r, -0.62 * r));
            peak.quadTo(h + QPointF(0, -0.3 * r), h + QPointF(-0.94 * r, -0.62 * r));
            p.setBrush(mix(m.hair, Qt::black, 0.45));
            p.drawPath(peak);
            p.setBrush(QColor(30, 20, 15));
            for (const double side : {-1.0, 1.0})
                p.drawEllipse(h + QPointF(side * 0.32 * r, -0.04 * r), 0.12 * r, 0.14 * r);
        }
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
    // The middle one comes last so that he overlaps the two beside him; he is also larger, radius
    // 42 against 36, and his head is 12 pixels higher. The index still runs from left to right in
    // the picture, so the shirts and x positions stay in reading order.
    for (int i : {0, 2, 1}) {
        Person m = person({xs[i], i == 1 ? 98.0 : 110.0}, i == 1 ? 42 : 36, shirts[i], rng);
        m.sunglasses = true;
        // This overrides the style person() picked, so the hair in this picture depends only on
        // the place in the row.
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
    // The ceiling lamps shrink with distance but stay centred on x = 160: the first is 100 wide
    // from x = 110, the fifth 36 wide from x = 142.
    for (int i = 0; i < 5; ++i)
        p.drawRoundedRect(QRectF(150 - 40.0 / (i + 1), 10 + i * 10, 80.0 / (i + 1) + 20, 4), 2, 2);
    QPolygonF leftWin;
    leftWin << QPointF(0, 20) << QPointF(130, 60) << QPointF(130, 100) << QPointF(0, 130);
    QPolygonF rightWin;
    // The right window mirrors the left one about x = 160, the middle of the aisle, so a change to
    // one corner needs its counterpart changed too.
    rightWin << QPointF(320, 20) << QPointF(190, 60) << QPointF(190, 100) << QPointF(320, 130);
    p.setBrush(QColor(170, 210, 240));
    p.drawPolygon(leftWin);
    p.drawPolygon(rightWin);
    p.fillRect(QRectF(0, 120, 320, 120), QColor(70, 60, 90));
    // cheering passengers in pairs of seats either side of the aisle, the
    // rows getting nearer; an arm goes up only where it hides no face behind
    // it and meets no other raised arm, so each arm is seen leaving its body
    QVector<QRectF> faces;
    QVector<QRectF> raised;
    // The box a raised arm is taken to fill: one radius wide, centred 2.5 radii to the side, from
    // 3.5 above the head's centre to 1.9 below. For a head at (100, 100) with r = 10 the right one
    // covers x 120 to 130 and y 65 to 119.
    auto armSpace = [](QPointF head, double r, double side) {
        return QRectF(head.x() + side * 2.5 * r - 0.5 * r, head.y() - 3.5 * r, r, 5.4 * r);
    };
    // Tests against both lists as they stand at the moment of the call, so the outcome depends on
    // the order in which people are placed.
    auto clear = [&](const QRectF &arm) {
        for (const QRectF &f : faces)
            if (arm.intersects(f))
                return false;
        for (const QRectF &a : raised)
            if (arm.intersects(a))
                return false;
        return true;
    };
    for (int row = 0; row < 4; ++row) {
        // The four rows have radii 6, 9.8, 13.6 and 17.4 and heads at y = 78, 105, 132 and 159.
        // The farthest row has one person on each side of the aisle, the others two.
        const double r = 6 + row * 3.8;
        const double y = 78 + row * 27;
        const int perSide = row == 0 ? 1 : 2;
        QVector<Person> seated;
        for (double side : {-1.0, 1.0}) {
            for (int k = 0; k < perSide; ++k) {
                // The distance from the aisle's middle grows with the radius and the row: 17.6
                // pixels in the farthest row, about 54 and 132 in the nearest. Neighbours on one
                // side sit 4.5 radii apart.
                const double x = 160 + side * (r * (1.6 + 4.5 * k) + 8 + row * 6);
                Person m = person({x, y}, r, QColor::fromHsv(rng.pick(360), 150, 200), rng);
                const bool leftFirst = rng.chance(0.5);
                const QRectF left = armSpace(m.head, r, -1), right = armSpace(m.head, r, 1);
                // If both sides are free, both arms go up. If just one is free that arm is raised,
                // and if neither is, the arms stay as person() left them. The value 6 stands for
                // the left arm and 1 for the right, as the two lists below show.
                if (clear(left) && clear(right))
                    m.arms = 2;
                else if (leftFirst ? clear(left) : !clear(right) && clear(left))
                    m.arms = 6;
                else if (clear(right))
                    m.arms = 1;
                // Recorded at once, so the next person in the same row already keeps clear of this
                // arm.
                if (m.arms == 2 || m.arms == 6)
                    raised.append(left);
                if (m.arms == 2 || m.arms == 1)
                    raised.append(right);
                seated.append(m);
            }
        }
        // A row is painted only after all its people are placed, and its faces enter the list only
        // now. Arms are thus checked against the faces of the rows behind, which they could cover,
        // and not against those of their own row.
        for (const Person &m : seated) {
            faces.append(QRectF(m.head - QPointF(0.9 * r, 1.1 * r), QSizeF(1.8 * r, 2.2 * r)));
            paintPerson(p, m);
            const double x = m.head.x();
            p.setBrush(QColor(40, 60, 140));
            // the seat back in front hides the lap and the hands resting there
            p.drawRoundedRect(QRectF(x - r * 2.55, y + r * 2.8, r * 5.1, r * 3.5), r * 0.5, r * 0.5);
            p.setBrush(QColor(200, 200, 210));
            p.drawRect(QRectF(x - r * 2.3, y + r * 2.9, r * 4.6, r * 0.6));
        }
    }
    p.end();
    // The strongest vignette of the ten pictures, 0.6, darkens the corners of the coach.
    return finishPhoto(img, 119, 0.6);
}

// A grinning young man, close up, his face blackened with soot: soft grey
// wipes over forehead, nose and cheeks, where his hand rubbed it in, with the
// eyes and teeth white out of it and the chin and jaw left clean, so the soot
// never reads as a beard.
void paintSootHead(QImage &img, QPointF h, double r, QColor hair, QColor jacket, bool tousled, quint32 seed)
{
    QPainter p(&img);
    setupPainter(p);
    p.setPen(Qt::NoPen);
    const QColor skin(232, 188, 158);
    // jacket, collar and neck
    QPainterPath body;
    // All measures are in head radii from h. The jacket runs down to 4 radii, which for both heads
    // drawn here lies below the picture's edge, so its straight lower end is never seen.
    body.moveTo(h + QPointF(-0.45 * r, 0.8 * r));
    body.cubicTo(h + QPointF(-1.6 * r, 1.1 * r), h + QPointF(-2.1 * r, 1.4 * r), h + QPointF(-2.2 * r, 2.6 * r));
    body.lineTo(h + QPointF(-2.3 * r, 4 * r));
    body.lineTo(h + QPointF(2.3 * r, 4 * r));
    body.lineTo(h + QPointF(2.2 * r, 2.6 * r));
    body.cubicTo(h + QPointF(2.1 * r, 1.4 * r), h + QPointF(1.6 * r, 1.1 * r), h + QPointF(0.45 * r, 0.8 * r));
    body.closeSubpath();
    QLinearGradient jg(h + QPointF(-2 * r, 0), h + QPointF(2 * r, 0));
    jg.setColorAt(0, jacket.lighter(125));
    jg.setColorAt(1, jacket.darker(140));
    p.setBrush(jg);
    p.drawPath(body);
    p.setBrush(skin.darker(118));
    p.drawRect(QRectF(h + QPointF(-0.36 * r, 0.55 * r), QSizeF(0.72 * r, 0.5 * r)));
    p.setBrush(jacket.darker(170));
    // Two mirrored flaps that meet at the throat; the second has the same points with x negated.
    p.drawPolygon(QPolygonF({h + QPointF(-0.5 * r, 0.95 * r), h + QPointF(0, 1.35 * r), h + QPointF(-0.15 * r, 1.7 * r),
                             h + QPointF(-0.8 * r, 1.15 * r)}));
    p.drawPolygon(QPolygonF({h + QPointF(0.5 * r, 0.95 * r), h + QPointF(0, 1.35 * r), h + QPointF(0.15 * r, 1.7 * r),
                             h + QPointF(0.8 * r, 1.15 * r)}));
    // ears and face
    p.setBrush(skin.darker(112));
    // The ears go on before the face, which covers their inner part: they reach from 0.67 to 1.01
    // r, the face to 0.82 r.
    p.drawEllipse(h + QPointF(-0.84 * r, 0.05 * r), 0.17 * r, 0.27 * r);
    p.drawEllipse(h + QPointF(0.84 * r, 0.05 * r), 0.17 * r, 0.27 * r);
    QPainterPath face;
    // This outline is needed twice, for filling the face now and for clipping the soot later.
    face.addEllipse(h, 0.82 * r, r);
    QRadialGradient sg(h + QPointF(-0.3 * r, -0.3 * r), 1.3 * r);
    sg.setColorAt(0, skin.lighter(106));
    sg.setColorAt(1, skin.darker(122));
    p.setBrush(sg);
    p.drawPath(face);
    p.end();

    // the soot: soft wipes on a layer of their own, kept above the mouth
    QImage soot = layerFor(img);
    {
        QPainter sp(&soot);
        setupPainter(sp);
        Rng rng(seed);
        // a thin grey film over the whole face, then streaky wipes, each
        // drawn as the marks of three or four fingers
        sp.setPen(Qt::NoPen);
        sp.setBrush(QColor(40, 36, 32, 70));
        sp.drawEllipse(h + QPointF(0, -0.1 * r), 0.8 * r, 0.7 * r);
        // The end points are in head radii, and must differ because their distance is a divisor.
        // The width is shared out evenly across the stroke: 0.3 over four fingers puts them at
        // -0.1125, -0.0375, 0.0375 and 0.1125 from the middle line. Each mark is 0.9 of its share
        // wide, which leaves narrow gaps, and has its own opacity. One finger falls exactly on the
        // line.
        auto wipe = [&](QPointF a, QPointF b, double width, int fingers) {
            const QPointF d = b - a;
            const QPointF n = QPointF(-d.y(), d.x()) / std::hypot(d.x(), d.y());
            for (int i = 0; i < fingers; ++i) {
                const double off = (i - (fingers - 1) / 2.0) * width / fingers;
                sp.setPen(QPen(QColor(25, 22, 20, 120 + rng.pick(100)), width / fingers * 0.9 * r,
                               Qt::SolidLine, Qt::RoundCap));
                sp.drawLine(h + (a + n * off) * r + QPointF(rng.range(-0.04, 0.04) * r, 0), h + (b + n * off) * r);
            }
        };
        wipe({-0.6, -0.42}, {0.5, -0.58}, 0.3, 4);  // across the forehead
        wipe({-0.7, -0.02}, {-0.3, 0.34}, 0.3, 3);  // down the left cheek
        wipe({0.72, -0.02}, {0.32, 0.34}, 0.3, 3);  // down the right cheek
        wipe({0.0, 0.02}, {0.02, 0.2}, 0.2, 1);     // the nose
    }
    // Blurring softens the finger marks but also spreads them, so the layer is clipped to the face
    // when it is laid on. Eyes, mouth and hair follow later and so stay sharp and free of soot.
    soot = blurred(soot, 2);
    // A painter that is begun again starts with default settings, so setupPainter has to be
    // repeated.
    p.begin(&img);
    setupPainter(p);
    p.setClipPath(face);
    p.drawImage(0, 0, soot);
    // The clip must go before the hair, which extends beyond the face.
    p.setClipping(false);
    p.setPen(Qt::NoPen);

    // white eyes and a wide grin flashing out of the soot
    for (double side : {-1.0, 1.0}) {
        const QPointF eye = h + QPointF(side * 0.32 * r, -0.08 * r);
        p.setBrush(QColor(250, 250, 245));
        p.drawEllipse(eye, 0.17 * r, 0.11 * r);
        p.setBrush(QColor(70, 50, 35));
        p.drawEllipse(eye, 0.08 * r, 0.09 * r);
        p.setBrush(QColor(10, 10, 10));
        p.drawEllipse(eye, 0.04 * r, 0.045 * r);
        p.setPen(QPen(hair.darker(150), 0.07 * r, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(eye + QPointF(-0.16 * r, -0.17 * r), eye + QPointF(0.16 * r, -0.2 * r));
        p.setPen(Qt::NoPen);
    }
    QPainterPath mouth;
    mouth.moveTo(h + QPointF(-0.38 * r, 0.42 * r));
    mouth.quadTo(h + QPointF(0, 0.5 * r), h + QPointF(0.38 * r, 0.42 * r));
    mouth.quadTo(h + QPointF(0, 0.86 * r), h + QPointF(-0.38 * r, 0.42 * r));
    p.setBrush(QColor(120, 40, 40));
    p.drawPath(mouth);
    p.save();
    // The teeth are a plain white bar cut to the shape of the mouth. It ends 0.56 r below the
    // centre while the mouth reaches 0.64 r in the middle, so a dark red strip remains under them.
    p.setClipPath(mouth);
    p.setBrush(QColor(252, 252, 248));
    p.drawRect(QRectF(h + QPointF(-0.4 * r, 0.4 * r), QSizeF(0.8 * r, 0.16 * r)));
    p.restore();

    // hair that covers the whole crown down to the ears: short and dark, or blond and tousled
    QPainterPath hp;
    // The outline goes from the left ear over the crown to the right ear and then back along the
    // hairline, so the two variants differ only in the way back.
    hp.moveTo(h + QPointF(-0.86 * r, 0.05 * r));
    hp.cubicTo(h + QPointF(-1.0 * r, -1.35 * r), h + QPointF(1.0 * r, -1.35 * r), h + QPointF(0.86 * r, 0.05 * r));
    hp.lineTo(h + QPointF(0.74 * r, -0.4 * r));
    if (tousled) {
        for (int i = 0; i < 5; ++i) { // a fringe of pointed tufts across the forehead
            // Each tuft runs to a low tip and back up to a notch further left. For i = 0 the tip
            // is at (0.5, -0.6) and the notch at (0.38, -0.84); every second tip hangs 0.06 r
            // lower.
            const double x0 = 0.6 - i * 0.25;
            hp.lineTo(h + QPointF((x0 - 0.1) * r, (-0.6 - 0.06 * (i % 2)) * r));
            hp.lineTo(h + QPointF((x0 - 0.22) * r, -0.84 * r));
        }
        hp.lineTo(h + QPointF(-0.74 * r, -0.4 * r));
    } else {
        hp.cubicTo(h + QPointF(0.5 * r, -0.95 * r), h + QPointF(-0.4 * r, -1.0 * r), h + QPointF(-0.74 * r, -0.25 * r));
    }
    hp.closeSubpath();
    QLinearGradient hg(h + QPointF(0, -1.1 * r), h + QPointF(0, -0.2 * r));
    hg.setColorAt(0, hair.lighter(125));
    hg.setColorAt(1, hair.darker(125));
    p.setBrush(hg);
    p.drawPath(hp);
}

QImage sootFaces()
{
    QImage img = canvas(320, 240, QColor(90, 80, 70));
    {
        // The block closes this painter because paintSootHead opens one of its own on the same
        // image, and an image can have only one at a time.
        QPainter p(&img);
        setupPainter(p);
        QRadialGradient bg(QPointF(160, 60), 260);
        bg.setColorAt(0, QColor(170, 150, 120));
        bg.setColorAt(1, QColor(60, 50, 45));
        p.fillRect(img.rect(), bg);
    }
    paintSootHead(img, {98, 100}, 48, QColor(60, 38, 22), QColor(95, 45, 35), false, 120);
    // Painted second, this man's jacket overlaps the other's where the two meet. The seeds differ
    // so that the wipes do not come out alike.
    paintSootHead(img, {222, 108}, 46, QColor(215, 180, 100), QColor(45, 50, 60), true, 121);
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
        // The inner corners lie 2 pixels outside the opening, where the lip line is drawn later.
        // Corner i0 belongs to o0, i1 to o1 and so on, and neighbouring sides share such a pair,
        // so they meet in a clean diagonal.
        const QPointF i0 = inner.topLeft() - QPointF(2, 2), i1 = inner.topRight() + QPointF(2, -2),
                      i2 = inner.bottomRight() + QPointF(2, 2), i3 = inner.bottomLeft() + QPointF(-2, 2);
        // The light falls from the upper left: the top gets 1.0, the left 0.9, the right 0.7 and
        // the bottom 0.65. The gradient runs from the outer edge inwards; its other coordinate can
        // be 0 because the colour does not change along a side.
        mouldingSide(p, QPolygonF({o0, o1, i1, i0}), {0, o0.y()}, {0, i0.y()}, 1.0);
        mouldingSide(p, QPolygonF({o3, o2, i2, i3}), {0, o3.y()}, {0, i3.y()}, 0.65);
        mouldingSide(p, QPolygonF({o0, o3, i3, i0}), {o0.x(), 0}, {i0.x(), 0}, 0.9);
        mouldingSide(p, QPolygonF({o1, o2, i2, i1}), {o1.x(), 0}, {i1.x(), 0}, 0.7);
        // bead row around the middle of the moulding
        p.setBrush(gold(0.95));
        const QRectF beads = outer.adjusted(14, 14, -14, -14);
        auto beadLine = [&](QPointF a, QPointF b) {
            const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
            // The count is rounded down and the beads are then spread over the full length, so one
            // sits on each end. The long sides of 344 pixels get 57 gaps of about 6.04, the short
            // ones of 283 get 47 of about 6.02. Beads doubled at the corners disappear under the
            // rosettes.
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
            // Leaves start at 1 and stop before n, which leaves the corners to the rosettes. A
            // side of 332 pixels has n = 15 and so 14 leaves, about 22 pixels apart and 18 long.
            for (int k = 1; k < n; ++k) {
                // The inward direction is a unit vector across the side, so the 7 is in pixels,
                // and d below is the unit vector along it. With these two the same leaf shape
                // serves all four sides.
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
            // Eight petals at 45 degrees, 7 pixels from the centre with a radius of 5, so
            // neighbours overlap into a closed ring. The disc of radius 6 painted last covers the
            // middle.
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
        // The line is 2 pixels wide and centred 2 outside the opening, so on the left it covers x
        // 41 to 43 and stays off the first column of the opening at 44.
        p.drawRect(inner.adjusted(-2, -2, 2, 2));
    }
    // The grain covers the whole image, so the opening has to be filled with white after it, not
    // before.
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

// The place in the list is a picture's only identity here, so the order matters to whoever indexes
// it. Each function builds its own generator from a fixed seed, so moving, adding or dropping one
// does not alter the others. Each call paints all ten afresh at 320 by 240.
QVector<QImage> drawGalleryPhotos()
{
    return {costumeGroup(), treePhoto(),   beamCarriers(),   tentCrowd(),  tentFromAbove(),
            trunkAndTractor(), workCrew(), sunglassesTrio(), coachParty(), sootFaces()};
}
