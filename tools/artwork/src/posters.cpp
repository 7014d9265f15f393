// The three day posters.

#include "objects.h"
#include "paint.h"
#include "scenes.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QtMath>
#include <cmath>
#include <stdexcept>

namespace {

// Coloured beams from the lighting rig, added onto the picture.
void stageBeams(QImage &img, QVector<QPointF> sources, QVector<QColor> colours, double spread, Rng &rng)
{
    // The beams go onto a transparent layer of their own so that they can be blurred without
    // softening the picture beneath. There must be at least one colour, since the colour index is
    // taken modulo the list's size.
    QImage layer = layerFor(img);
    {
        // This painter is closed by the end of the block, before the layer is handed to the blur.
        QPainter p(&layer);
        setupPainter(p);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < sources.size(); ++i) {
            const QPointF s = sources[i];
            // Angles are in degrees with y pointing down, so 90 is straight down, 60 leans right
            // and 120 leans left. One number is drawn per source, so adding a source changes what
            // a shared generator yields to later callers.
            const double ang = qDegreesToRadians(rng.range(60, 120));
            // The length of 1.2 picture heights lets even the most slanted beam leave through the
            // bottom: at 60 degrees it drops 1.2 * 0.866, about 1.04 heights.
            const QPointF end = s + QPointF(std::cos(ang), std::sin(ang)) * layoutSize(img).height() * 1.2;
            // A vector at right angles to the beam, `spread` long. It is added on one side and
            // subtracted on the other, so a spread of 40 gives a triangle 80 pixels wide at its
            // far end.
            const QPointF perp(-std::sin(ang) * spread, std::cos(ang) * spread);
            QPainterPath beam;
            beam.moveTo(s);
            beam.lineTo(end + perp);
            beam.lineTo(end - perp);
            beam.closeSubpath();
            QLinearGradient g(s, end);
            // Colours repeat when there are more sources than colours: with five sources and three
            // colours, the fourth and fifth beams take the first and second colour again.
            QColor c = colours[i % colours.size()];
            c.setAlpha(120);
            g.setColorAt(0, c);
            c.setAlpha(0);
            g.setColorAt(1, c);
            p.setBrush(g);
            p.drawPath(beam);
        }
    }
    layer = blurred(layer, 3);
    QPainter p(&img);
    // Plus adds the colour values, so beams only brighten the picture and crossing beams build up
    // towards white instead of covering each other.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.drawImage(0, 0, layer);
}

// A photo print with a white border, tilted, with a soft shadow. Returns the
// print's outline on the picture.
QPainterPath pasteInset(QImage &img, const QImage &photo, QPointF centre, double angle, const QString &caption = {})
{
    // a caption is written on a broader bottom margin of the white frame
    const int captionHeight = caption.isEmpty() ? 0 : 24;
    const QSizeF photoSize = layoutSize(photo);
    // The frame adds 6 pixels on each side, plus the caption's margin at the bottom. A captioned
    // photo of 150 x 104 gives a print of 162 x 140.
    QImage framed = canvas(qRound(photoSize.width()) + 12, qRound(photoSize.height()) + 12 + captionHeight,
                           QColor(250, 250, 248));
    const QSizeF framedSize = layoutSize(framed);
    {
        // The block ends this painter before the framed print is itself drawn onto the picture.
        QPainter p(&framed);
        p.drawImage(6, 6, photo);
        if (captionHeight) {
            setupPainter(p);
            QFont f = heavyFont(19, true);
            const double room = photoSize.width() - 8;
            // Text width grows about in step with the font size, so one proportional step is
            // enough to fit the caption. For a room of 142 and a caption 160 wide, 19 * 142 / 160
            // is 16.9, which int() cuts to 16, erring on the narrow side.
            if (textWidth(caption, f) > room)
                f.setPixelSize(int(19 * room / textWidth(caption, f)));
            // The baseline lies 20 pixels under the photo's lower edge, which leaves 10 pixels of
            // white below it.
            drawTextCentred(p, caption, f, {framedSize.width() / 2, photoSize.height() + 6 + 20},
                            QColor(80, 20, 120));
        }
    }
    // The transform steps act on the print in reverse order of the calls: its centre is moved to
    // the origin, then it is turned, then carried to `centre`. It therefore tilts about its own
    // middle, clockwise for a positive angle.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    t.translate(-framedSize.width() / 2.0, -framedSize.height() / 2.0);
    QPainterPath outline;
    outline.addRect(QRectF(QPointF(0, 0), framedSize));
    // This overload works on the image itself, so it runs before a painter is opened on img.
    // Callers must not have one open on img either.
    drawSoftShadow(img, t.map(outline), {5, 6}, 4, 0.55);
    QPainter p(&img);
    setupPainter(p);
    p.setTransform(t);
    p.drawImage(0, 0, framed);
    // The outline is in the picture's layout coordinates and includes the tilt, so a caller can
    // test other shapes against the real edges of the print and not just its bounding box.
    return t.map(outline);
}

// Draws the text twice, first as a translucent black copy without an outline, shifted 2 pixels
// right and down, then as the outlined lettering on top. `at` is the left end of the baseline.
void shadowedText(QPainter &p, const QString &text, const QFont &font, QPointF at, QColor fill,
                  QColor outline, double width)
{
    drawText(p, text, font, at + QPointF(2, 2), QColor(0, 0, 0, 150));
    drawText(p, text, font, at, fill, QPen(outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Paints back to front: backdrop, player, keyboard, then hands and sleeves over the keys. The
// beams and noise work on the finished image and so come after the painter's block. The fixed
// seeds give the same picture on each run.
QImage keyboardPlayer()
{
    // The performer behind his keyboard on a blue-lit stage.
    QImage img = canvas(150, 112, QColor(20, 20, 60));
    {
        QPainter p(&img);
        setupPainter(p);
        QRadialGradient bg(QPointF(90, 20), 120);
        bg.setColorAt(0, QColor(80, 90, 200));
        bg.setColorAt(1, QColor(10, 10, 40));
        p.fillRect(img.rect(), bg);
        Person m;
        m.head = {78, 36};
        m.r = 13;
        m.shirt = QColor(30, 120, 60);
        m.hair = QColor(60, 40, 25);
        m.hairStyle = 0;
        m.arms = -1; // his arms reach forward to the keys, drawn below
        m.glasses = true;
        paintPerson(p, m);
        // keyboard on its stand
        QPainterPath kb;
        kb.moveTo(8, 80);
        kb.lineTo(142, 74);
        kb.lineTo(146, 88);
        kb.lineTo(6, 96);
        kb.closeSubpath();
        p.fillPath(kb, QColor(30, 30, 35));
        p.setPen(Qt::NoPen);
        // The keys follow the slope of the keyboard's back edge, which rises 6 pixels over 134, or
        // about 0.2 for each step of 4.4. The thirtieth key ends at x = 143.2, just inside the
        // case.
        for (int k = 0; k < 30; ++k) {
            const double x = 12 + k * 4.4;
            p.setBrush(QColor(245, 245, 240));
            p.drawRect(QRectF(x, 84 - k * 0.2, 3.6, 9));
        }
        p.setBrush(QColor(10, 10, 10));
        // Leaving out positions 2 and 6 of each seven gives the piano's pattern of two and three
        // black keys. Each one straddles a gap: the first covers 14.5 to 16.7, between white keys
        // ending at 15.6 and starting at 16.4.
        for (int k = 0; k < 30; ++k)
            if (k % 7 != 2 && k % 7 != 6)
                p.drawRect(QRectF(14.5 + k * 4.4, 84 - k * 0.2, 2.2, 5));
        p.setPen(QPen(QColor(60, 60, 70), 3));
        p.drawLine(QPointF(40, 95), QPointF(30, 112));
        p.drawLine(QPointF(110, 92), QPointF(120, 112));
        // hands on the keys
        p.setPen(Qt::NoPen);
        // Hands and sleeves take their colours from the Person, so changing its skin or shirt
        // keeps the separately drawn arms matching. The sleeves come after the hands and overlap
        // them at the wrist.
        p.setBrush(m.skin);
        p.drawEllipse(QPointF(62, 84), 5, 3);
        p.drawEllipse(QPointF(95, 83), 5, 3);
        p.setPen(QPen(m.shirt.darker(135), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(57, 62), QPointF(62, 80));
        p.drawLine(QPointF(99, 62), QPointF(95, 79));
    }
    // stageBeams takes its generator by non-const reference, which a plain temporary cannot bind
    // to. Dereferencing the unique_ptr gives an lvalue, and the object lives until the end of this
    // statement, after the call has returned.
    stageBeams(img, {{20, 0}, {130, 0}}, {QColor(255, 255, 255), QColor(120, 200, 255)}, 25, *std::make_unique<Rng>(9));
    addNoise(img, 10, 19);
    return img;
}

// Figures are painted left to right, so where two overlap, the right one is in front. The vignette
// and noise follow once the painter is closed and cover wall and people alike.
QImage bandGroupPhoto()
{
    // The band posing in front of a brick wall.
    QImage img = canvas(150, 104, QColor(150, 80, 60));
    {
        QPainter p(&img);
        setupPainter(p);
        // Odd rows start at x = -8, half a brick to the left, which gives the staggered bond. The
        // part outside the canvas is clipped.
        for (int y = 0; y < 104; y += 7)
            for (int x = (y / 7) % 2 * -8; x < 150; x += 16) {
                // Each brick fills 14 x 5 of its 16 x 7 cell, and the canvas colour shows through
                // as mortar. The shade is computed from the position, not drawn at random.
                // Negative x stays in range: at x = -8, y = 7 the remainder is -19 and the red
                // value 151.
                p.fillRect(QRectF(x + 1, y + 1, 14, 5), QColor(170 + (x * 7 + y) % 30, 85 + (x + y) % 20, 60));
            }
        Rng rng(31);
        const QColor shirts[] = {QColor(20, 20, 20), QColor(220, 120, 30), QColor(40, 60, 140), QColor(200, 200, 200), QColor(130, 30, 30)};
        for (int i = 0; i < 5; ++i) {
            Person m;
            // Heads are 28.5 pixels apart, from x = 18 to 132, and every second one is 6 pixels
            // lower so that the row does not look ruled.
            m.head = {18 + i * 28.5, 34.0 + (i % 2) * 6};
            m.r = 10.5;
            m.shirt = shirts[i];
            m.hair = i == 3 ? QColor(210, 180, 120) : QColor(50, 35, 20);
            m.hairStyle = i == 1 ? 2 : (i == 4 ? 1 : 0);
            // arms down, so that no one's arm hides a neighbour's face
            m.arms = 0;
            m.sunglasses = i == 0;
            m.legs = true;
            paintPerson(p, m);
        }
    }
    vignette(img, 0.4);
    addNoise(img, 10, 17);
    return img;
}

} // namespace

// Builds the picture in layers: tent and crowd, then light and texture, then the inset, then
// lettering. Grain, noise and vignette come before the inset and text, so those stay crisp and
// evenly lit.
QImage drawFridayPoster()
{
    const int W = 445, H = 334;
    QImage img = canvas(W, H, QColor(30, 0, 0));
    // One generator is passed through roof, crowd and beams in turn. Reordering these calls, or
    // changing how many numbers one of them draws, alters the later ones.
    Rng rng(21);
    {
        QPainter p(&img);
        setupPainter(p);
        paintTentRoof(p, QRectF(0, 0, W, 150), QColor(120, 20, 20), QColor(70, 5, 10), QColor(255, 60, 40), rng);
        CrowdStyle style;
        style.haze = QColor(90, 0, 10);
        style.hazeAmount = 0.7;
        style.armsUp = 0.55;
        style.facing = 0.3;
        style.minR = 5;
        style.maxR = 19;
        // The area reaches 10 pixels past the left, right and bottom edges, so that the crowd is
        // cut off by the frame and does not end at it.
        paintCrowd(p, QRectF(-10, 120, W + 20, H - 110), rng, style, 7);
    }
    // The red tint comes before the beams and bulbs, so that those keep their own colours over the
    // reddened scene.
    tint(img, QColor(255, 70, 50), 0.55);
    stageBeams(img, {{40, 0}, {150, 0}, {300, 0}, {410, 0}, {220, 0}},
               {QColor(255, 60, 40), QColor(255, 200, 120), QColor(255, 40, 90)}, 40, rng);
    paintLightBulbs(img, {0, 60}, {W, 50}, 25, 16, QColor(255, 200, 120));
    addGrain(img, 14, 21, 4);
    addNoise(img, 8, 22);
    vignette(img, 0.55);

    // pasteInset opens painters of its own on img, so it has to run before the long-lived painter
    // below is created.
    pasteInset(img, keyboardPlayer(), {330, 212}, 8);

    QPainter p(&img);
    setupPainter(p);
    shadowedText(p, "Freitag, 21.10.05", heavyFont(27, true), {14, 36}, Qt::white, Qt::black, 4);
    // Right-aligned with a margin of 12 by subtracting the measured width. The font measured must
    // be the same as the font drawn.
    shadowedText(p, "ab 21.00 Uhr", heavyFont(23, true), {W - 12 - textWidth("ab 21.00 Uhr", heavyFont(23, true)), 34},
                 QColor(255, 230, 80), Qt::black, 4);
    shadowedText(p, "Partytime mit", scriptFont(32, true), {24, 76}, Qt::white, QColor(120, 0, 0), 4);

    // KNALLFROSCH in big outlined letters, frog green with a white rim
    QFont big = heavyFont(60, true);
    big.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    // The word is built at the origin so that it can be measured first and then stretched and
    // placed by one transform.
    const QPainterPath word = textPath("KNALLFROSCH", big, {0, 0});
    const QRectF wr = word.boundingRect();
    // Stretches or squeezes the word to 421 pixels, a margin of 12 on either side, whatever width
    // the font gives it. Only x is scaled, so the letter height stays that of the font.
    const double sx = (W - 24) / wr.width();
    QTransform t;
    // Subtracting the scaled left bearing puts the first letter's edge, not its origin, at x = 12.
    // The scaling acts first, then the turn of 3 degrees anticlockwise, which lifts the far end by
    // about 421 * sin 3, or 22 pixels.
    t.translate(12 - wr.left() * sx, 150);
    t.rotate(-3);
    t.scale(sx, 1.0);
    const QPainterPath placed = t.map(word);
    // A painter is open on img here, so the overload that draws through it is needed.
    drawSoftShadow(p, img, placed, {4, 5}, 3, 0.7);
    // Strokes are centred on the outline, so the order makes the rims: white reaches 4.5 pixels
    // outward, black covers the inner 2.25 of that, and the fill then hides the halves lying
    // inside the letters.
    p.strokePath(placed, QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(placed, QPen(Qt::black, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The path was mapped and not the painter, so the gradient is given in picture coordinates,
    // from the top of the tilted word to its bottom.
    QLinearGradient fg(0, placed.boundingRect().top(), 0, placed.boundingRect().bottom());
    fg.setColorAt(0, QColor(190, 255, 80));
    fg.setColorAt(1, QColor(40, 150, 30));
    p.fillPath(placed, fg);

    shadowedText(p, "am Kuhlanger", heavyFont(30, true), {24, 300}, QColor(255, 230, 80), Qt::black, 4);
    return img;
}

// Follows the same order as the Friday poster, with a stage in place of the tent. Throws
// std::runtime_error if the band's name would come too close to the inset photo, so no picture is
// returned in that case.
QImage drawSaturdayPoster()
{
    const int W = 457, H = 342;
    QImage img = canvas(W, H, QColor(25, 0, 40));
    Rng rng(22);
    {
        QPainter p(&img);
        setupPainter(p);
        QRadialGradient back(QPointF(230, 120), 300);
        back.setColorAt(0, QColor(150, 60, 200));
        back.setColorAt(1, QColor(20, 0, 40));
        p.fillRect(img.rect(), back);
        // stage truss
        p.setPen(QPen(QColor(190, 190, 200), 2));
        // Each 12 pixel bay gets a crossed pair of struts. The last bay starts at 456 and runs off
        // the right edge.
        for (int x = 0; x < W; x += 12) {
            p.drawLine(QPointF(x, 12), QPointF(x + 12, 24));
            p.drawLine(QPointF(x + 12, 12), QPointF(x, 24));
        }
        p.drawLine(QPointF(0, 12), QPointF(W, 12));
        p.drawLine(QPointF(0, 24), QPointF(W, 24));
        // the band, lower on the stage so the lettering stays clear
        p.translate(0, 88);
        // Until resetTransform, y values are 88 pixels higher up than where they land: a head
        // given at 108 appears at 196.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 35));
        p.drawRect(QRectF(380, 140, 60, 80));
        p.setBrush(QColor(60, 60, 70));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(410, 160 + i * 22), 9, 9);
        const QColor shirts[] = {QColor(20, 20, 20), QColor(230, 120, 30), QColor(40, 60, 140), QColor(200, 200, 200)};
        const double xs[] = {70, 200, 300, 140};
        // drummer behind his kit
        {
            // The drummer comes before his kit so that the drums cover his lower body, and before
            // the other three so that they stand in front of him.
            Person m;
            m.head = {xs[1], 118};
            m.r = 11;
            m.shirt = shirts[1];
            m.arms = 2;
            paintPerson(p, m);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 200, 210));
            p.drawEllipse(QPointF(200, 175), 30, 18);
            p.setBrush(QColor(150, 20, 40));
            p.drawRect(QRectF(170, 175, 60, 24));
            p.setBrush(QColor(230, 200, 60));
            p.drawEllipse(QPointF(160, 140), 18, 4);
            p.drawEllipse(QPointF(242, 136), 18, 4);
        }
        // Index 1 is the drummer, already painted above. The indices pick matching entries from
        // `shirts` and `xs`, so both arrays must keep the same order.
        for (int i : {0, 2, 3}) {
            Person m;
            m.head = {xs[i], 108};
            m.r = 13;
            m.shirt = shirts[i];
            m.legs = true;
            // the singer waves; the two guitarists play
            m.arms = i == 0 ? 1 : 5;
            m.guitar = i == 2 ? QColor(180, 40, 40) : QColor(215, 140, 50);
            m.hairStyle = i == 2 ? 1 : 0;
            paintPerson(p, m);
        }
        // microphone stand for the singer
        p.setPen(QPen(QColor(180, 180, 190), 2));
        p.drawLine(QPointF(86, 122), QPointF(82, 230));
        // The crowd below is placed in whole-picture coordinates again. Without the reset it would
        // land 88 pixels too low, beyond the bottom edge of 342.
        p.resetTransform();
        CrowdStyle style;
        style.haze = QColor(60, 0, 80);
        style.hazeAmount = 0.3;
        style.armsUp = 0.5;
        style.facing = 0.0;
        style.minR = 12;
        style.maxR = 20;
        paintCrowd(p, QRectF(-10, 282, W + 20, 80), rng, style, 2);
    }
    tint(img, QColor(200, 110, 255), 0.3);
    // The sources sit at y = 18, midway between the truss rails at 12 and 24.
    stageBeams(img, {{60, 18}, {170, 18}, {290, 18}, {400, 18}},
               {QColor(200, 80, 255), QColor(255, 120, 220), QColor(120, 80, 255)}, 36, rng);
    addGrain(img, 12, 22, 4);
    addNoise(img, 8, 23);
    vignette(img, 0.5);

    // the place written on the inset's white frame, at the poster's bottom right
    const QPainterPath inset = pasteInset(img, bandGroupPhoto(), {336, 247}, -6, "am Kuhlanger");

    QPainter p(&img);
    setupPainter(p);
    shadowedText(p, "Samstag, 22.10.05", heavyFont(27, true), {14, 56}, Qt::white, Qt::black, 4);
    shadowedText(p, "ab 21.00 Uhr", heavyFont(23, true), {300, 56}, QColor(255, 230, 120), Qt::black, 4);
    shadowedText(p, "Kirmesparty mit den", scriptFont(30, true), {20, 98}, Qt::white, QColor(60, 0, 80), 4);

    QFont big = heavyFont(58, true);
    const QPainterPath word = textPath("Klangkumpels", big, {0, 0});
    const QRectF wr = word.boundingRect();
    // Fits the name to a width of 420 from x = 16 to 436, again in x only, so a different font
    // changes its height and the reach of its descender but not its width.
    const double sx = 420 / wr.width();
    QTransform t;
    t.translate(16 - wr.left() * sx, 158);
    t.scale(sx, 1.0);
    const QPainterPath placed = t.map(word);
    // the descender of the p stays clear of the inset's frame: its dark rim and
    // two pixels more
    QPainterPathStroker clearance;
    // A stroke reaches half its width to either side, so 9 gives 4.5 pixels: 2.5 for the rim
    // painted below with a 5 pixel pen, plus the 2 spare. Change this together with that pen.
    clearance.setWidth(5 + 2 * 2);
    // The stroke alone is just a band along the outline, so it is joined with the letters to cover
    // their insides as well. The shadow is not part of the test.
    if (clearance.createStroke(placed).united(placed).intersects(inset))
        throw std::runtime_error("Klangkumpels touches the inset photo");
    drawSoftShadow(p, img, placed, {4, 5}, 3, 0.8);
    p.strokePath(placed, QPen(QColor(60, 10, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient og(0, placed.boundingRect().top(), 0, placed.boundingRect().bottom());
    og.setColorAt(0, QColor(255, 200, 60));
    og.setColorAt(0.5, QColor(255, 140, 0));
    og.setColorAt(1, QColor(220, 80, 0));
    p.fillPath(placed, og);
    return img;
}

namespace {

// Gives one of two dishes on the same table and plate: the knuckle if `haxe` is true, the meat
// loaf otherwise.
QImage foodPhoto(bool haxe)
{
    // drawn on a 100 x 72 plan, printed a little smaller so the labels below have room
    QImage img = canvas(86, 62, QColor(240, 235, 225));
    {
        QPainter p(&img);
        setupPainter(p);
        // Maps the 100 x 72 plan onto 86 x 62. The factors, 0.86 and about 0.861, are so close
        // that round shapes stay round.
        p.scale(0.86, 62.0 / 72.0);
        QLinearGradient table(0, 0, 0, 72);
        table.setColorAt(0, QColor(170, 120, 70));
        table.setColorAt(1, QColor(110, 70, 40));
        p.fillRect(QRectF(0, 0, 100, 72), table);
        p.setPen(QPen(QColor(200, 200, 200), 1));
        p.setBrush(QColor(250, 250, 250));
        p.drawEllipse(QPointF(50, 42), 46, 24);
        p.setPen(Qt::NoPen);
        if (haxe) {
            // pork knuckle with crackling and the bone sticking out
            QRadialGradient g(QPointF(44, 34), 26);
            // The gradient's centre lies up and to the left of the ellipse's centre, which makes
            // the meat look lit from that side.
            g.setColorAt(0, QColor(220, 140, 60));
            g.setColorAt(0.7, QColor(160, 80, 25));
            g.setColorAt(1, QColor(100, 45, 15));
            p.setBrush(g);
            p.drawEllipse(QPointF(48, 38), 24, 19);
            p.setBrush(QColor(240, 230, 210));
            p.drawRoundedRect(QRectF(66, 26, 20, 8), 4, 4);
            p.setPen(QPen(QColor(120, 60, 20), 1));
            for (int i = 0; i < 6; ++i)
                p.drawLine(QPointF(32 + i * 6, 24), QPointF(28 + i * 6, 52));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(250, 240, 200));
            p.drawEllipse(QPointF(22, 48), 9, 5);
        } else {
            // a slab of Leberkäs with its brown crust, and mustard
            p.setBrush(QColor(150, 80, 40));
            p.drawRoundedRect(QRectF(22, 24, 56, 26), 4, 4);
            p.setBrush(QColor(235, 170, 160));
            // The pink inside is smaller than the brown block beneath, leaving a crust of 4 pixels
            // at the sides, 6 on top and 2 below.
            p.drawRect(QRectF(26, 30, 48, 18));
            p.setBrush(QColor(220, 190, 40));
            p.drawEllipse(QPointF(80, 52), 9, 5);
            p.setBrush(QColor(210, 160, 110));
            p.drawEllipse(QPointF(20, 52), 12, 7);
        }
    }
    // Different seeds keep the two photos, which hang side by side, from showing the same speckle.
    addNoise(img, 8, haxe ? 3 : 4);
    return img;
}

void paintCouple(QPainter &p, QPointF at, double s)
{
    // Line drawing of a couple in traditional dress turning in a dance, feet
    // on the ground at `at`: he lifts a knee and holds her hand high, she
    // spins under it with her skirt flying out.
    p.save();
    p.translate(at);
    // From here y = 0 is the ground and heights are negative. Pen widths scale too. At 0.86 from
    // (518, 122), the raised hands at -117.5 reach about y = 21 and the skirt tip at 64 reaches x
    // = 573, inside the 584 wide poster.
    p.scale(s, s);
    const QPen ink(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QColor skin(250, 225, 195);
    // Draws the line in black, then again in the fill colour 4.4 narrower, which leaves a 2.2
    // pixel edge like the ink pen's. It needs at least one point. It leaves the ink pen set and
    // the brush empty, so a filled shape drawn next must set its own brush.
    auto limb = [&](QVector<QPointF> pts, double width, QColor fill) {
        QPainterPath path;
        path.moveTo(pts[0]);
        for (int i = 1; i < pts.size(); ++i)
            path.lineTo(pts[i]);
        // drawPath would otherwise fill the area enclosed by a bent limb with whatever brush was
        // set last.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, width + 4.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.setPen(ink);
    };
    // The sign of `dir` says which way the toe points: the shoe runs from 2 behind the heel to 10
    // in front of it. The brush stays black afterwards.
    auto shoe = [&](QPointF heel, double dir) {
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(dir > 0 ? heel.x() - 2 : heel.x() - 10, heel.y() - 3, 12, 5), 2, 2);
    };
    p.setPen(ink);

    // man: standing leg, lifted knee, knee socks and shoes
    limb({{-26, -44}, {-27, -24}}, 6, skin);
    limb({{-27, -22}, {-28, -3}}, 6.5, QColor(250, 250, 250));
    shoe({-28, -2}, -1);
    limb({{-15, -44}, {-3, -30}}, 6, skin);
    limb({{-3, -30}, {-9, -12}}, 6.5, QColor(250, 250, 250));
    shoe({-10, -11}, 1);
    // lederhosen with braces, shirt, red waistcoat
    p.setBrush(QColor(110, 75, 40));
    p.drawPath([] {
        QPainterPath h;
        h.moveTo(-31, -58);
        h.lineTo(-10, -58);
        h.lineTo(-8, -40);
        // These three points cut a notch into the lower edge, which separates the two trouser
        // legs.
        h.lineTo(-18, -38);
        h.lineTo(-20, -44);
        h.lineTo(-22, -38);
        h.lineTo(-32, -40);
        h.closeSubpath();
        return h;
    }());
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(-31, -80, 20, 23));
    p.setBrush(QColor(160, 25, 25));
    // The two red strips leave the shirt showing between x = -25 and -17, so the waistcoat looks
    // open.
    p.drawRect(QRectF(-31, -78, 6, 20));
    p.drawRect(QRectF(-17, -78, 6, 20));
    // his left hand on his hip, his right holding hers high above
    limb({{-30, -76}, {-38, -65}, {-31, -56}}, 5, QColor(250, 250, 250));
    limb({{-13, -77}, {-5, -96}, {5, -112}}, 5, QColor(250, 250, 250));
    // head with hat and feather
    p.setBrush(skin);
    p.drawEllipse(QPointF(-21, -90), 8.5, 9.5);
    p.setBrush(QColor(40, 70, 40));
    p.drawEllipse(QPointF(-21, -98), 13, 3.5);
    p.drawRoundedRect(QRectF(-28, -110, 14, 12), 4, 4);
    // the hat band
    p.setBrush(QColor(160, 25, 25));
    p.drawRect(QRectF(-28, -103, 14, 3));

    // woman: legs under the flying skirt
    limb({{22, -30}, {20, -3}}, 5.5, QColor(250, 250, 250));
    shoe({20, -2}, -1);
    limb({{31, -30}, {38, -6}}, 5.5, QColor(250, 250, 250));
    shoe({38, -5}, 1);
    // blue skirt swinging out to the right, white apron
    p.setBrush(QColor(30, 70, 150));
    p.drawPath([] {
        QPainterPath k;
        k.moveTo(17, -60);
        k.lineTo(33, -60);
        // The hem reaches 31 pixels beyond the waist on the right but only 11 on the left, and
        // this imbalance makes the skirt seem to swing.
        k.cubicTo(44, -48, 58, -38, 64, -24);
        k.cubicTo(50, -20, 40, -30, 34, -22);
        k.cubicTo(26, -26, 16, -20, 6, -24);
        k.cubicTo(8, -38, 12, -50, 17, -60);
        return k;
    }());
    p.setBrush(QColor(245, 245, 235));
    p.drawPath([] {
        QPainterPath a;
        a.moveTo(19, -58);
        a.lineTo(30, -58);
        a.lineTo(38, -28);
        a.cubicTo(30, -25, 22, -26, 14, -27);
        a.closeSubpath();
        return a;
    }());
    // bodice over the blouse
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(17, -80, 16, 10));
    p.setBrush(QColor(30, 30, 40));
    p.drawRect(QRectF(18, -72, 14, 13));
    // arms: one up in his hand, one holding the skirt out
    limb({{19, -77}, {12, -96}, {7, -111}}, 4.5, skin);
    limb({{32, -76}, {44, -64}, {52, -52}}, 4.5, skin);
    p.setBrush(skin);
    // Drawn after both arms, this circle covers their ends at (5, -112) and (7, -111) and so joins
    // the two hands.
    p.drawEllipse(QPointF(6, -113), 4.5, 4.5);
    // head turned to him, hair in a bun
    p.drawEllipse(QPointF(25, -88), 8, 9);
    p.setBrush(QColor(205, 160, 60));
    // Qt counts these angles in sixteenths of a degree, anticlockwise from the right, so this is
    // the upper half of the ellipse, flat side down.
    p.drawChord(QRectF(16, -98, 18, 14), 0, 180 * 16);
    p.drawEllipse(QPointF(33, -95), 5, 5);
    // two smiling faces turned to each other
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The eyes sit off the middle of each head, his about 5.5 pixels to the right and hers 2.5 to
    // the left, which turns the faces towards each other.
    for (const QPointF eye : {QPointF(-18, -91), QPointF(-13, -91), QPointF(20, -89), QPointF(25, -89)})
        p.drawEllipse(eye, 1.1, 1.3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1.3, Qt::SolidLine, Qt::RoundCap));
    // The arc runs from 200 to 340 degrees, the lower part of the ellipse, and so curves upward at
    // both ends as a smile.
    p.drawArc(QRectF(-19, -89, 8, 6), 200 * 16, 140 * 16);
    p.drawArc(QRectF(19, -87, 7, 5), 200 * 16, 140 * 16);
    p.restore();
}

// `at` is the middle of the lower shell near its rim: the chick rises above it and the shell
// bulges about 14.5 units below it, before scaling by `s`.
void paintChick(QPainter &p, QPointF at, double s)
{
    p.save();
    p.translate(at);
    p.scale(s, s);
    p.setPen(QPen(QColor(120, 100, 60), 1.2));
    // lower shell half
    QPainterPath shell;
    shell.moveTo(-22, -2);
    shell.lineTo(-14, -10);
    shell.lineTo(-7, -2);
    shell.lineTo(0, -11);
    shell.lineTo(8, -2);
    shell.lineTo(15, -10);
    shell.lineTo(22, -2);
    shell.cubicTo(22, 20, -22, 20, -22, -2);
    // chick
    QRadialGradient g(QPointF(-4, -24), 20);
    g.setColorAt(0, QColor(255, 245, 120));
    g.setColorAt(1, QColor(240, 190, 20));
    p.setBrush(g);
    p.drawEllipse(QPointF(0, -16), 15, 16);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(-5, -22), 2, 2.4);
    p.drawEllipse(QPointF(5, -22), 2, 2.4);
    p.setBrush(QColor(240, 120, 20));
    QPainterPath beak;
    beak.moveTo(-4, -17);
    beak.lineTo(4, -17);
    beak.lineTo(0, -11);
    beak.closeSubpath();
    p.drawPath(beak);
    p.setBrush(QColor(250, 245, 230));
    // The shell was laid out first but is painted after the body, so its jagged rim hides the
    // chick's lower part. The cap below reuses the same brush.
    p.drawPath(shell);
    // top shell half sitting on its head like a hat
    QPainterPath cap;
    cap.moveTo(-13, -28);
    cap.lineTo(-7, -33);
    cap.lineTo(-1, -27);
    cap.lineTo(5, -34);
    cap.lineTo(12, -28);
    cap.cubicTo(12, -44, -13, -44, -13, -28);
    p.drawPath(cap);
    p.restore();
}

} // namespace

// Unlike the other two posters, this one draws straight onto light paper, with one painter kept
// open except while the food photos are pasted in.
QImage drawSundayPoster()
{
    const int W = 584, H = 397;
    QImage img = canvas(W, H, QColor(252, 250, 244));
    // The grain is applied before anything is drawn, so it textures the paper but not the
    // lettering or figures.
    addGrain(img, 8, 23, 6);
    Rng rng(23);
    QPainter p(&img);
    setupPainter(p);

    // decorated fair tree along the left edge, over a strip of sky
    {
        QPainterPath strip;
        strip.addRoundedRect(QRectF(-10, -10, 92, H + 20), 10, 10);
        p.save();
        // The clip holds sky, grass and tree inside the strip, which ends at x = 82. The restore
        // below lifts it, or the rest of the poster would be cut off too.
        p.setClipPath(strip);
        paintSky(p, QRectF(0, 0, 82, H), QColor(90, 150, 230), QColor(210, 230, 250), rng, 3);
        p.fillRect(QRectF(0, H - 30, 82, 30), QColor(90, 150, 60));
        // its tip well clear of the top edge
        paintFairTree(p, {40, double(H - 12)}, H - 26, rng);
        p.restore();
    }

    // grey brush-stroke banner with the date
    {
        QPainterPath stroke;
        // The outline runs along the top from left to right, around the right end, back along the
        // bottom and around the left end. Shifts of up to 3 pixels around y = 14 and y = 66 make
        // the edges ragged.
        stroke.moveTo(98, 22);
        for (int x = 98; x <= 470; x += 8)
            stroke.lineTo(x, 14 + rng.range(-3, 3));
        stroke.cubicTo(486, 18, 490, 56, 472, 66);
        for (int x = 470; x >= 98; x -= 8)
            stroke.lineTo(x, 66 + rng.range(-3, 3));
        stroke.cubicTo(86, 62, 84, 26, 98, 22);
        p.fillPath(stroke, QColor(120, 120, 125));
        p.setPen(QPen(QColor(150, 150, 155), 1.4));
        for (int i = 0; i < 9; ++i) {
            const double y = 20 + i * 5.4;
            p.drawLine(QPointF(100 + rng.range(0, 20), y), QPointF(460 - rng.range(0, 30), y + rng.range(-1, 1)));
        }
        drawText(p, "Sonntag, 23.10.05", heavyFont(34, true), {124, 55}, Qt::white,
                 QPen(QColor(60, 60, 60), 2));
    }

    // programme
    struct Line {
        QString time;
        QString text;
        QString more;
    };
    const Line lines[] = {
        {"09.30 Uhr", "Festgottesdienst,", "anschl. Frühschoppen"},
        {"13.30 Uhr", "Feierliche Andacht, anschl. Dreireihentanz", "am SPZ, anschl. Umzug zum Kuhlanger"},
        {"16.00 Uhr", "Zünftiger Kaffeeklatsch im Festzelt", "am Kuhlanger mit dem MV Frohsinn"},
        {"ab 18.00 Uhr", "Spezialitäten wie Haxe, Leberkäs ---", "Wumpelessen, Baumversteigerung"},
    };
    double y = 98;
    for (const Line &l : lines) {
        drawText(p, l.time, heavyFont(17, true), {100, y}, QColor(170, 20, 20));
        drawText(p, l.text, sansFont(15, true, true), {212, y}, QColor(30, 30, 30));
        drawText(p, l.more, sansFont(15, true, true), {212, y + 18}, QColor(30, 30, 30));
        y += 44;
    }
    drawText(p, "und der FBT Musiktruppe", scriptFont(27, true), {232, y + 6}, QColor(20, 60, 140));

    // dancing couple, head to foot, at the right of the banner, her skirt
    // clear of the window's edge
    paintCouple(p, {518, 122}, 0.86);

    // photos of the food, each with its label in the clear below it
    p.end();
    // pasteInset paints on img itself, and Qt allows only one active painter on an image, so p is
    // ended around these two calls.
    pasteInset(img, foodPhoto(false), {160, 324}, -5);
    pasteInset(img, foodPhoto(true), {298, 326}, 4);
    p.begin(&img);
    // begin() resets the painter's settings, so they have to be applied again.
    setupPainter(p);
    // The tilted prints reach down to about y = 366, which leaves some 22 pixels above the labels'
    // common baseline.
    drawTextCentred(p, "Leberkäs", heavyFont(18, true), {160, 388}, QColor(30, 30, 30));
    drawTextCentred(p, "Haxe", heavyFont(18, true), {298, 388}, QColor(30, 30, 30));
    paintChick(p, {520, 356}, 1.4);
    return img;
}
