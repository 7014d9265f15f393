// The hub: title artwork, the grey tent photo and the clickable props lying
// on it. The props are drawn over the hub as it looks beneath them, so each
// picture carries the right piece of background and the pile of beer mats
// reads as one table top.

#include "objects.h"
#include "paint.h"
#include "scenes.h"

#include <QtMath>
#include <functional>
#include <cmath>

namespace {

// Paints two base pictures and a stack of props on one shared table top, then cuts the props'
// pictures out of it. drawHub lays the title and then the crowd photo on a white hub and copies
// that as the scene. Its place step paints a prop whole into the scene and copies out one
// rectangle, so a picture shows what was placed up to then and nothing placed later, which makes
// the order of the calls the stacking order. The prop painters here work in hub coordinates, move
// the origin to the prop's middle and restore the painter when done. composeHubPreview goes the
// other way and lays the finished pictures back at their places, found by key.
const QSize hubSize(632, 573);

QImage titleArtwork()
{
    QImage img = canvas(591, 523, Qt::white);
    QPainter p(&img);
    setupPainter(p);

    // black bar down the left edge with a ragged brush edge
    QPainterPath bar;
    // A fixed seed, so that the ragged edge comes out the same on each run.
    Rng rng(11);
    bar.moveTo(0, 0);
    bar.lineTo(92, 0);
    for (int y = 0; y <= 523; y += 6)
        bar.lineTo(92 + rng.range(-2.5, 2.5) + 3 * std::sin(y / 37.0), y);
    bar.lineTo(0, 523);
    bar.closeSubpath();
    p.fillPath(bar, Qt::black);

    const QString word = "KIRMES";
    const QFont f = heavyFont(74);
    for (int i = 0; i < word.size(); ++i) {
        // Letter centres run from y = 44 in steps of 86 to 44 + 5 * 86 = 474, inside the 523 rows.
        // Each glyph is moved by the centre of its own outline, so wide and narrow letters alike
        // stand on x = 46, the middle of the 92 wide bar.
        const double cy = 44 + i * 86.0;
        const QPainterPath g = textPath(word.mid(i, 1), f, {0, 0});
        const QRectF r = g.boundingRect();
        p.save();
        p.translate(46 - r.center().x(), cy - r.center().y());
        p.fillPath(g, Qt::white);
        p.restore();
    }

    // "Tinkeln": big black italics under the homepage label's box
    QFont tf = heavyFont(104, true);
    tf.setLetterSpacing(QFont::AbsoluteSpacing, -2);
    const QPainterPath tink = textPath("Tinkeln", tf, {0, 0});
    const QRectF tr = tink.boundingRect();
    // Only the width is fitted: whatever font is found, the word comes out 430 wide, while its
    // height is always scaled by 0.92. The translation comes before the scaling and so counts in
    // canvas units, which is why the outline's left and top are multiplied by hand to bring its
    // corner to (128, 44).
    const double scale = 430.0 / tr.width();
    p.save();
    p.translate(128 - tr.left() * scale, 44 - tr.top() * 0.92);
    p.scale(scale, 0.92);
    // a grey drop shadow gives the letters some weight
    p.fillPath(tink.translated(5, 4), QColor(185, 185, 185));
    p.fillPath(tink, Qt::black);
    p.restore();

    // black pill banner with the dates
    const QRectF pill(165, 124, 300, 32);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The radius of 16 is half the banner's height of 32, which makes both ends full half circles.
    p.drawRoundedRect(pill, 16, 16);
    drawTextCentred(p, "21. - 23. Oktober", heavyFont(23, true), {pill.center().x(), pill.bottom() - 8}, Qt::white);
    // thin rules either side of the banner
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(110, pill.center().y()), QPointF(pill.left() - 8, pill.center().y()));
    p.drawLine(QPointF(pill.right() + 8, pill.center().y()), QPointF(575, pill.center().y()));
    return img;
}

QImage crowdPhoto()
{
    QImage img = canvas(476, 371, QColor(60, 50, 45));
    {
        // The painter lives only inside these braces: it has to be finished before the steps below
        // work on the image itself and replace it with its grey version.
        QPainter p(&img);
        setupPainter(p);
        Rng rng(25);
        paintTentRoof(p, QRectF(0, 0, 476, 150), QColor(250, 250, 245), QColor(210, 60, 50),
                      QColor(255, 230, 180), rng);
        CrowdStyle style;
        style.haze = QColor(90, 80, 70);
        style.hazeAmount = 0.55;
        style.armsUp = 0.35;
        style.minR = 5;
        style.maxR = 26;
        paintCrowd(p, QRectF(-10, 70, 500, 320), rng, style, 8);
    }
    paintLightBulbs(img, {0, 30}, {476, 22}, 22, 18, QColor(255, 220, 150));
    paintLightBulbs(img, {0, 70}, {476, 80}, 18, 16, QColor(255, 220, 150));
    img = greyscale(img, 1.15);
    addGrain(img, 18, 5, 3);
    addNoise(img, 10, 6);
    vignette(img, 0.35, QColor(40, 40, 40));
    {
        // The caption goes on after the grain, noise and vignette, so its white and black stay
        // plain, but ahead of the two fades.
        QPainter p(&img);
        setupPainter(p);
        p.translate(18, 78);
        p.rotate(-14);
        const QFont f = heavyFont(44, true);
        drawText(p, "25 Jahre", f, {0, 0}, Qt::white, QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // soft edges; the lower part fades early so the countdown stands on white
    fadeEdgesToWhite(img, 46, 24, 34, 60);
    // Rows are counted in device pixels and divided by s to get back to drawing units, so the fade
    // covers the same part of the photo at every drawing scale.
    const double s = img.devicePixelRatio();
    for (int y = qRound(190 * s); y < img.height(); ++y) {
        // The fade runs from row 190 to row 295 and is white from there on. With s = 1, row 216.25
        // would give t = 0.25, smoothed to about 0.156, and a grey of 100 would become 124. The
        // smoothing flattens both ends, so no line shows where the fade starts or stops.
        double t = qBound(0.0, (y / s - 190) / 105.0, 1.0);
        t = t * t * (3 - 2 * t);
        // The cast needs an image of 32 bits a pixel. Red alone serves as the grey level, as the
        // photo has been through greyscale by now.
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int g = qRed(line[x]);
            const int v = int(g + (255 - g) * t);
            line[x] = qRgb(v, v, v);
        }
    }
    return img;
}

// One square-ish beer mat in hub coordinates: the Friday mat.
void paintFridayMat(QPainter &p)
{
    p.save();
    // With the origin in the mat's middle, the tilt turns it about its own centre and everything
    // below is measured from there.
    p.translate(354, 266);
    p.rotate(-3);
    const QRectF mat(-68, -50, 136, 100);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(mat.translated(3, 3), 9, 9);
    QLinearGradient g(mat.topLeft(), mat.bottomRight());
    g.setColorAt(0, QColor(250, 242, 215));
    g.setColorAt(1, QColor(232, 218, 180));
    p.setBrush(g);
    p.drawRoundedRect(mat, 9, 9);
    // cross-hatched border band
    QPainterPath band;
    band.addRoundedRect(mat.adjusted(3, 3, -3, -3), 7, 7);
    QPainterPath inner;
    inner.addRoundedRect(mat.adjusted(12, 12, -12, -12), 4, 4);
    band = band.subtracted(inner);
    // The hatching's clip is confined to this inner save and restore. The outlines that follow run
    // along the band's edges, and under the clip they would lose half their width.
    p.save();
    p.setClipPath(band);
    p.setPen(QPen(QColor(150, 40, 35), 1.1));
    // The strokes run at 45 degrees well past the mat on both sides. A stroke through a point (x,
    // y) of the mat starts between d = -178 and d = 58, so the range from -250 to 250 leaves no
    // bare corner.
    for (double d = -250; d < 250; d += 4.5) {
        p.drawLine(QPointF(d, -60), QPointF(d + 120, 60));
        p.drawLine(QPointF(d, 60), QPointF(d + 120, -60));
    }
    p.restore();
    p.setPen(QPen(QColor(150, 40, 35), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(mat.adjusted(3, 3, -3, -3), 7, 7);
    p.drawRoundedRect(mat.adjusted(12, 12, -12, -12), 4, 4);

    drawTextCentred(p, "hier klicken", sansFont(12, true, true), {0, -23}, QColor(190, 30, 30));
    drawTextCentred(p, "Freitag", blackletterFont(34), {2, 10}, QColor(25, 20, 20));
    // brewery lettering at the foot, on the right where it stays in view,
    // a few pixels clear of the border band
    const QFont bf = serifFont(9, true, true);
    // Subtracting the width makes the line end at x = 48 whatever the font, 8 short of the band's
    // inner edge at 68 - 12 = 56. Its baseline lies near hub y = 266 + 32 = 298, below the end of
    // Image3's picture at 283, so Image4, which starts at x = 340, is the one to show it.
    drawText(p, "Tinkelner Bräu", bf, {48 - textWidth("Tinkelner Bräu", bf), 32}, QColor(150, 40, 35));
    p.restore();
}

void paintRoundMat(QPainter &p, QPointF c, double r, QColor base, QColor ink, QColor accent,
                   const QString &day, double angle, quint32 seed)
{
    // Emblem and lettering scale with r, but the rim's distances (4, 6, 8 and 12.5) are fixed, so
    // r has to be well above 12.5. The calls use 56 and 72.
    p.save();
    p.translate(c);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(QPointF(3, 4), r, r);
    QRadialGradient g(QPointF(-r * 0.3, -r * 0.3), r * 1.5);
    g.setColorAt(0, base.lighter(106));
    g.setColorAt(1, base.darker(112));
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), r, r);
    // scalloped print edge
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), r - 4, r - 4);
    p.setPen(QPen(ink, 1));
    p.drawEllipse(QPointF(0, 0), r - 8, r - 8);
    Rng rng(seed);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    // 36 dots, 10 degrees apart, on the circle r - 6, midway between the two printed rings at r -
    // 4 and r - 8.
    for (int i = 0; i < 36; ++i) {
        const double a = i * M_PI / 18;
        p.drawEllipse(QPointF(std::cos(a) * (r - 6), std::sin(a) * (r - 6)), 1.4, 1.4);
    }
    // emblem: a shield with a barrel and two hop cones
    const double e = r * 0.34;
    const double ey = r * 0.555; // the emblem sits high, leaving the lower half to the lettering
    QPainterPath shield;
    shield.moveTo(-e * 0.7, -e * 0.2 - ey);
    shield.lineTo(e * 0.7, -e * 0.2 - ey);
    shield.lineTo(e * 0.7, e * 0.35 - ey);
    shield.quadTo(e * 0.6, e * 0.95 - ey, 0, e * 1.1 - ey);
    shield.quadTo(-e * 0.6, e * 0.95 - ey, -e * 0.7, e * 0.35 - ey);
    shield.closeSubpath();
    p.setBrush(accent);
    p.setPen(QPen(ink, 1.2));
    p.drawPath(shield);
    p.setBrush(QColor(240, 200, 80));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0, e * 0.35 - ey), e * 0.32, e * 0.42);
    p.setPen(QPen(ink, 0.9));
    p.drawLine(QPointF(-e * 0.3, e * 0.2 - ey), QPointF(e * 0.3, e * 0.2 - ey));
    p.drawLine(QPointF(-e * 0.3, e * 0.5 - ey), QPointF(e * 0.3, e * 0.5 - ey));

    drawTextCentred(p, "hier klicken", sansFont(r * 0.17, true, true), {0, r * 0.025}, QColor(200, 30, 30));
    drawTextCentred(p, day, blackletterFont(r * 0.40), {0, r * 0.345}, ink);
    // brewery lettering along the lower rim, on a short arc below the day's
    // descenders and clear of them
    const QString brewery = "BRAUEREI TINKELN";
    // The lower bound keeps the small mat's rim readable: r = 56 would give 5.6 and gets 6, while
    // r = 72 gets 7.2.
    const QFont bf = sansFont(qMax(6.0, r * 0.1), true);
    // the letters' feet stand on a circle well inside the inner print ring
    // (r - 8), their middles on rr
    const double feet = r - 12.5;
    // Widths are turned into angles on rr, the circle through the letters' middles. On the outer
    // circle of the feet they would yield smaller angles and the letters' tops would crowd
    // together. For r = 72, feet is 59.5 and rr about 57.
    const double rr = feet - r * 0.035;
    // each letter takes its own width; the gap between the words a letter's width
    auto letterWidth = [&](QChar ch) {
        return (ch == QLatin1Char(' ') ? textWidth("E", bf) : textWidth(QString(ch), bf)) + r * 0.012;
    };
    double total = 0;
    for (const QChar ch : brewery)
        total += letterWidth(ch);
    // With y pointing down, the angle pi / 2 is the bottom of the mat and larger angles lie to its
    // left. Starting half the arc to the left and counting down makes the text read from left to
    // right. If total were 100 at rr = 57, the arc would span about 100.5 degrees, from about 140
    // down to 40.
    double a0 = M_PI / 2 + total / rr / 2;
    for (const QChar ch : brewery) {
        const double wch = letterWidth(ch);
        // The letter is centred in its own share of the arc, so half its width is taken off here
        // and the whole of it at the end of the pass. Both passes must measure with letterWidth,
        // or the text would no longer sit centred at the bottom.
        const double a = a0 - wch / rr / 2;
        p.save();
        p.translate(std::cos(a) * feet, std::sin(a) * feet);
        // At the bottom the turn is 0 and the letter stands upright; further left it leans
        // clockwise, so the feet keep pointing to the rim.
        p.rotate(qRadiansToDegrees(a) - 90);
        drawTextCentred(p, QString(ch), bf, {0, 0}, ink);
        p.restore();
        a0 -= wch / rr;
    }
    p.restore();
}

void paintPocketComputer(QPainter &p)
{
    // a PDA lying slightly askew, its screen showing a road map
    p.save();
    p.translate(195, 476);
    p.rotate(6);
    const QRectF body(-30, -46, 60, 92);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(body.translated(3, 3), 9, 9);
    QLinearGradient g(body.topLeft(), body.topRight());
    g.setColorAt(0, QColor(200, 205, 215));
    g.setColorAt(0.5, QColor(160, 168, 180));
    g.setColorAt(1, QColor(110, 115, 125));
    p.setBrush(g);
    p.setPen(QPen(QColor(60, 60, 70), 1));
    p.drawRoundedRect(body, 9, 9);
    const QRectF screen(-24, -38, 48, 58);
    p.setBrush(QColor(236, 240, 225));
    p.drawRect(screen);
    p.save();
    // The roads are drawn to x = -30 and 30, past the screen's edges at -24 and 24, and the clip
    // trims them. It is undone before the labels and buttons.
    p.setClipRect(screen);
    p.setPen(QPen(QColor(250, 220, 120), 3));
    p.drawLine(QPointF(-30, 10), QPointF(30, -30));
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.drawLine(QPointF(-30, -20), QPointF(30, 0));
    p.setPen(QPen(QColor(120, 180, 110), 6));
    p.drawLine(QPointF(10, -40), QPointF(20, 25));
    p.setPen(QPen(QColor(200, 30, 30), 1.6));
    p.drawLine(QPointF(-22, 4), QPointF(0, -10));
    p.drawLine(QPointF(0, -10), QPointF(14, -22));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(14, -24), 5, 5);
    p.restore();
    // The white outline keeps the dark letters legible across the map's coloured lines.
    drawTextCentred(p, "hier", sansFont(11, true, true), {0, 8}, QColor(20, 20, 120), QPen(Qt::white, 3));
    drawTextCentred(p, "klicken", sansFont(11, true, true), {0, 18}, QColor(20, 20, 120), QPen(Qt::white, 3));
    // buttons
    p.setPen(QPen(QColor(60, 60, 70), 0.8));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor(90, 100, 140));
        p.drawEllipse(QPointF(-19 + i * 12.7, 33), 4, 4);
    }
    // Drawn after the round buttons on purpose: the pad spans x from -7 to 7 and covers the inner
    // parts of the middle two, centred at -6.3 and 6.4.
    p.setBrush(QColor(180, 185, 195));
    p.drawRoundedRect(QRectF(-7, 28, 14, 12), 3, 3);
    p.restore();
}

void paintConsole(QPainter &p)
{
    p.save();
    p.translate(468, 268);
    p.rotate(-5);
    const QRectF body(-35, -48, 70, 100);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(body.translated(3, 3), 8, 8);
    QPainterPath shape;
    shape.addRoundedRect(body, 6, 6);
    // Gives the bottom right corner a radius of 16 where the other three have 6. A circle around
    // the corner point is bitten out first, then one centred 16 further in on both axes is added,
    // which fills the bite up to a clean quarter round.
    QPainterPath corner;
    corner.addEllipse(QPointF(body.right(), body.bottom()), 16, 16);
    shape = shape.subtracted(corner);
    QPainterPath cornerFill;
    cornerFill.addEllipse(QPointF(body.right() - 16, body.bottom() - 16), 16, 16);
    shape = shape.united(cornerFill.intersected([&] { QPainterPath b; b.addRect(QRectF(body.right() - 32, body.bottom() - 32, 32, 32)); return b; }()));
    QLinearGradient g(body.topLeft(), body.bottomRight());
    g.setColorAt(0, QColor(215, 212, 220));
    g.setColorAt(1, QColor(150, 145, 160));
    p.setBrush(g);
    p.setPen(QPen(QColor(70, 70, 80), 1));
    // Body and corner are one path by now, so the outline runs around the whole without a seam at
    // the joined corner.
    p.drawPath(shape);
    const QRectF bezel(-29, -42, 58, 48);
    p.setBrush(QColor(80, 80, 95));
    p.drawRoundedRect(bezel, 4, 4);
    const QRectF screen(-21, -37, 42, 36);
    p.setBrush(QColor(160, 180, 80));
    p.setPen(Qt::NoPen);
    p.drawRect(screen);
    drawTextCentred(p, "hier", sansFont(11, true, true), {0, -21}, QColor(30, 50, 20));
    drawTextCentred(p, "klicken", sansFont(11, true, true), {0, -8}, QColor(30, 50, 20));
    p.setBrush(QColor(220, 40, 40));
    p.drawEllipse(QPointF(-25, -28), 1.5, 1.5);
    // cross pad and buttons
    p.setBrush(QColor(40, 40, 45));
    p.drawRect(QRectF(-25, 18, 16, 5));
    // Both bars share the centre (-17, 20.5), which makes the cross symmetrical; move them
    // together.
    p.drawRect(QRectF(-19.5, 12.5, 5, 16));
    p.setBrush(QColor(160, 20, 60));
    p.drawEllipse(QPointF(14, 22), 4.5, 4.5);
    p.drawEllipse(QPointF(24, 16), 4.5, 4.5);
    p.setPen(QPen(QColor(90, 90, 100), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-8, 38), QPointF(-2, 35));
    p.drawLine(QPointF(2, 38), QPointF(8, 35));
    p.restore();
}

void paintCamera(QPainter &p)
{
    p.save();
    p.translate(545, 514);
    p.rotate(-4);
    const QRectF body(-30, -18, 60, 38);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(body.translated(2, 3), 5, 5);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, QColor(90, 90, 95));
    g.setColorAt(1, QColor(30, 30, 35));
    p.setBrush(g);
    p.setPen(QPen(QColor(15, 15, 15), 1));
    p.drawRoundedRect(body, 5, 5);
    p.setBrush(QColor(55, 55, 60));
    p.drawRoundedRect(QRectF(-24, -24, 16, 7), 2, 2);
    p.setBrush(QColor(190, 190, 195));
    p.drawRoundedRect(QRectF(14, -22, 10, 5), 2, 2);
    p.setBrush(QColor(230, 230, 220));
    p.drawRect(QRectF(-25, -12, 10, 7)); // flash
    // lens
    QRadialGradient lg(QPointF(-3, -2), 16);
    lg.setColorAt(0, QColor(90, 110, 160));
    lg.setColorAt(0.5, QColor(20, 25, 40));
    lg.setColorAt(1, QColor(5, 5, 8));
    p.setBrush(QColor(170, 170, 175));
    // The light disc of radius 15 goes under the glass of radius 11, leaving a ring 4 wide.
    p.drawEllipse(QPointF(2, 2), 15, 15);
    p.setBrush(lg);
    p.drawEllipse(QPointF(2, 2), 11, 11);
    p.setBrush(QColor(255, 255, 255, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(-2, -2), 2.5, 2);
    p.restore();
}

struct Layer {
    QString key;
    QRect picture;  // where the picture's top-left lands and its size
    QSize control;  // the part of it that is shown
};

} // namespace

QMap<QString, QImage> drawHub()
{
    QMap<QString, QImage> out;
    QImage hub = canvas(hubSize.width(), hubSize.height(), Qt::white);
    const QImage title = titleArtwork();
    const QImage crowd = crowdPhoto();
    out["Form1.Image1"] = title;
    out["Form1.Image2"] = crowd;
    {
        QPainter p(&hub);
        p.drawImage(17, 18, title);
        // The clip drops the photo's last two rows: it is 371 high and 369 are shown.
        p.setClipRect(QRect(138, 178, 477, 369));
        p.drawImage(138, 178, crowd);
    }

    // Each prop is drawn whole onto the table top, then its picture is cut
    // out; a prop that slides under a later one thus continues beneath it.
    QImage scene = hub;
    auto place = [&](const QString &key, QRect pic, QSize control, const std::function<void(QPainter &)> &draw) {
        // Without a draw function nothing is painted and the picture is cut from the scene as it
        // stands.
        if (draw) {
            QPainter p(&scene);
            setupPainter(p);
            draw(p);
        }
        // pic is in hub units and has to become device pixels here, since copy counts those; main
        // checks that the pictures at double scale have exactly twice the listed size. Keep the
        // rectangle inside the hub, because copy fills whatever lies outside with zero pixels.
        const QImage picture = scene.copy(imagePixels(pic, scene.devicePixelRatio()));
        out[key] = picture;
        QPainter h(&hub);
        h.setClipRect(QRect(pic.topLeft(), control));
        h.drawImage(pic.topLeft(), picture);
    };

    place("Form1.Image6", QRect(512, 221, 78, 255), {85, 256},
          [](QPainter &p) { paintBeerBottle(p, QRectF(520, 225, 58, 248), true); });
    // one Friday mat, cut into two pictures
    place("Form1.Image3", QRect(283, 213, 142, 70), {105, 73}, paintFridayMat);
    // Must follow Image3, whose call painted the whole mat. Painting it again would lay its half
    // transparent shadow down twice and darken it.
    place("Form1.Image4", QRect(340, 214, 87, 126), {85, 105}, nullptr);
    place("Form1.Image5", QRect(220, 274, 130, 140), {121, 146}, [](QPainter &p) {
        paintRoundMat(p, {280, 342}, 56, QColor(245, 245, 240), QColor(20, 60, 130), QColor(60, 120, 200), "Samstag", 8, 3);
    });
    // This mat's top is at y = 397 - 72 = 325, while Image4, cut earlier, reaches down to 340 and
    // shows the table without it. Image7 therefore has to lie above Image4 wherever the pictures
    // are put together.
    place("Form1.Image7", QRect(317, 319, 162, 157), {161, 166}, [](QPainter &p) {
        paintRoundMat(p, {396, 397}, 72, QColor(250, 236, 205), QColor(120, 20, 20), QColor(200, 50, 40), "Sonntag", -6, 4);
    });
    place("Form1.Image8", QRect(156, 424, 78, 105), {82, 105}, paintPocketComputer);
    place("Form1.Image9", QRect(428, 216, 81, 108), {81, 105}, paintConsole);
    place("Form1.Image10", QRect(512, 486, 67, 56), {71, 59}, paintCamera);
    return out;
}

// Preview of the whole hub for checking the composition by eye.
QImage composeHubPreview(const QMap<QString, QImage> &pics)
{
    QImage hub = canvas(hubSize.width(), hubSize.height(), Qt::white);
    QPainter p(&hub);
    struct At { const char *key; QRect control; };
    // Listed from back to front, in the order drawHub places them. Positions and shown sizes
    // repeat the numbers given there, so a change to one needs the same change in the other.
    const At order[] = {{"Form1.Image1", {17, 18, 600, 529}}, {"Form1.Image2", {138, 178, 477, 369}},
                        {"Form1.Image6", {512, 221, 85, 256}}, {"Form1.Image3", {283, 213, 105, 73}},
                        {"Form1.Image4", {340, 214, 85, 105}}, {"Form1.Image5", {220, 274, 121, 146}},
                        {"Form1.Image7", {317, 319, 161, 166}}, {"Form1.Image8", {156, 424, 82, 105}},
                        {"Form1.Image9", {428, 216, 81, 105}}, {"Form1.Image10", {512, 486, 71, 59}}};
    // Each clip is undone before the next picture; left in place, the last one would confine the
    // labels below to the camera's rectangle. A key absent from pics yields a null image, which
    // draws nothing.
    for (const At &a : order) {
        p.save();
        p.setClipRect(a.control);
        p.drawImage(a.control.topLeft(), pics.value(a.key));
        p.restore();
    }
    // the labels as they stand over the pictures
    p.fillRect(QRect(229, 25, 290, 30), Qt::white);
    drawText(p, "www.kirmes-tinkeln.de ", heavyFont(21, true), {229, 48}, Qt::black);
    // This box begins at row 486 - 178 = 308 of the crowd photo, below row 295 where its fade has
    // reached white, so the box leaves no visible edge.
    p.fillRect(QRect(309, 486, 146, 30), Qt::white);
    drawText(p, "Countdown ", heavyFont(21, true), {309, 509}, Qt::black);
    p.fillRect(QRect(273, 518, 185, 19), Qt::white);
    drawText(p, "noch 3 Tage 04:12:55 Std", sansFont(17, true, true), {273, 533}, Qt::black);
    return hub;
}
