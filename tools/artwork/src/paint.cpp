#include "paint.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

namespace {
QString blackletterFamily = "Blankenburg_UNZ1A";
QString scriptFamily = "Dancing Script";
QString sansFamily = "Liberation Sans";
QString serifFamily = "Liberation Serif";

QString addFont(const QString &path, const QString &fallback)
{
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0)
        return fallback;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? fallback : families.first();
}

QFont pixelFont(const QString &family, double px, bool bold, bool italic)
{
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(px)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}
} // namespace

void loadFonts()
{
    blackletterFamily = addFont("/usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf",
                                blackletterFamily);
    scriptFamily = addFont("/usr/share/fonts/opentype/dancingscript/DancingScript-Regular.otf",
                           scriptFamily);
    addFont("/usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf", scriptFamily);
}

QFont blackletterFont(double px) { return pixelFont(blackletterFamily, px, false, false); }
QFont scriptFont(double px, bool bold) { return pixelFont(scriptFamily, px, bold, false); }
QFont sansFont(double px, bool bold, bool italic) { return pixelFont(sansFamily, px, bold, italic); }
QFont heavyFont(double px, bool italic)
{
    QFont f = pixelFont(sansFamily, px, true, italic);
    f.setWeight(QFont::Black);
    return f;
}
QFont serifFont(double px, bool bold, bool italic) { return pixelFont(serifFamily, px, bold, italic); }

namespace {
double currentScale = 1.0;
}

void setDrawingScale(double scale) { currentScale = scale; }
double drawingScale() { return currentScale; }

QImage canvas(int w, int h, QColor fill)
{
    QImage img(qRound(w * currentScale), qRound(h * currentScale), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(currentScale);
    img.fill(fill);
    return img;
}

QSizeF layoutSize(const QImage &img) { return img.deviceIndependentSize(); }

QImage layerFor(const QImage &img)
{
    QImage layer(img.size(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(img.devicePixelRatio());
    layer.fill(Qt::transparent);
    return layer;
}

QRect imagePixels(const QRect &r, double scale)
{
    return QRect(qRound(r.x() * scale), qRound(r.y() * scale), qRound(r.width() * scale),
                 qRound(r.height() * scale));
}

void setupPainter(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QColor mix(QColor a, QColor b, double t)
{
    t = qBound(0.0, t, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

void addNoise(QImage &img, double amount, quint32 seed)
{
    Rng rng(seed);
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int d = int((rng.uni() - 0.5) * 2 * amount);
            const QRgb c = line[x];
            line[x] = qRgba(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255),
                            qBound(0, qBlue(c) + d, 255), qAlpha(c));
        }
    }
}

namespace {
// Smooth value noise on a lattice, used for paper, cloth and skin blotches.
double valueNoise(double x, double y, quint32 seed)
{
    auto h = [seed](int ix, int iy) {
        quint32 v = quint32(ix) * 374761393u + quint32(iy) * 668265263u + seed * 2246822519u;
        v = (v ^ (v >> 13)) * 1274126177u;
        return ((v ^ (v >> 16)) & 0xFFFF) / 65535.0;
    };
    const int ix = int(std::floor(x));
    const int iy = int(std::floor(y));
    const double fx = x - ix;
    const double fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double a = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * sx;
    const double b = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * sx;
    return a + (b - a) * sy;
}
} // namespace

void addGrain(QImage &img, double amount, quint32 seed, double layoutScale)
{
    // the blotches keep their size in layout pixels
    const double scale = layoutScale * img.devicePixelRatio();
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const double n = valueNoise(x / scale, y / scale, seed) * 0.65
                             + valueNoise(x / scale * 2.7, y / scale * 2.7, seed + 7) * 0.35;
            const int d = int((n - 0.5) * 2 * amount);
            const QRgb c = line[x];
            line[x] = qRgba(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255),
                            qBound(0, qBlue(c) + d, 255), qAlpha(c));
        }
    }
}

void vignette(QImage &img, double strength, QColor edge)
{
    const double cx = img.width() / 2.0;
    const double cy = img.height() / 2.0;
    const double rmax = std::hypot(cx, cy);
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            double d = std::hypot(x - cx, y - cy) / rmax;
            double t = qBound(0.0, (d - 0.45) / 0.55, 1.0);
            t = t * t * strength;
            const QRgb c = line[x];
            line[x] = qRgb(int(qRed(c) + (edge.red() - qRed(c)) * t),
                           int(qGreen(c) + (edge.green() - qGreen(c)) * t),
                           int(qBlue(c) + (edge.blue() - qBlue(c)) * t));
        }
    }
}

void fadeEdgesToWhite(QImage &img, int layoutLeft, int layoutTop, int layoutRight, int layoutBottom)
{
    const int w = img.width();
    const int h = img.height();
    const double s = img.devicePixelRatio();
    const double left = layoutLeft * s, top = layoutTop * s, right = layoutRight * s, bottom = layoutBottom * s;
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double t = 1.0;
            auto ramp = [](double d, double m) { return m <= 0 ? 1.0 : qBound(0.0, d / m, 1.0); };
            t = std::min({ramp(x, left), ramp(y, top), ramp(w - 1 - x, right), ramp(h - 1 - y, bottom)});
            t = t * t * (3 - 2 * t);
            const QRgb c = line[x];
            line[x] = qRgb(int(255 + (qRed(c) - 255) * t), int(255 + (qGreen(c) - 255) * t),
                           int(255 + (qBlue(c) - 255) * t));
        }
    }
}

QImage greyscale(const QImage &src, double contrast)
{
    QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            double g = 0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c);
            g = qBound(0.0, 128 + (g - 128) * contrast, 255.0);
            line[x] = qRgb(int(g), int(g), int(g));
        }
    }
    return img;
}

QImage blurred(const QImage &src, int layoutRadius)
{
    QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int radius = qRound(layoutRadius * img.devicePixelRatio());
    if (radius < 1)
        return img;
    const int w = img.width();
    const int h = img.height();
    QImage tmp = img;
    // Two box passes each way approximate a gaussian well enough here.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            const QRgb *in = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            QRgb *out = reinterpret_cast<QRgb *>(tmp.scanLine(y));
            for (int x = 0; x < w; ++x) {
                int a = 0, r = 0, g = 0, b = 0, n = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const QRgb c = in[qBound(0, x + k, w - 1)];
                    a += qAlpha(c); r += qRed(c); g += qGreen(c); b += qBlue(c); ++n;
                }
                out[x] = qRgba(r / n, g / n, b / n, a / n);
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                int a = 0, r = 0, g = 0, b = 0, n = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const QRgb c = reinterpret_cast<const QRgb *>(tmp.constScanLine(qBound(0, y + k, h - 1)))[x];
                    a += qAlpha(c); r += qRed(c); g += qGreen(c); b += qBlue(c); ++n;
                }
                reinterpret_cast<QRgb *>(img.scanLine(y))[x] = qRgba(r / n, g / n, b / n, a / n);
            }
        }
    }
    return img;
}

void tint(QImage &img, QColor colour, double amount)
{
    for (int y = 0; y < img.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            const double l = (0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c)) / 255.0;
            const int r = int(colour.red() * l), g = int(colour.green() * l), b = int(colour.blue() * l);
            line[x] = qRgb(int(qRed(c) + (r - qRed(c)) * amount), int(qGreen(c) + (g - qGreen(c)) * amount),
                           int(qBlue(c) + (b - qBlue(c)) * amount));
        }
    }
}

namespace {

QPolygonF quad(QPointF a, QPointF b, QPointF c, QPointF d)
{
    return QPolygonF({a, b, c, d, a});
}

// Blankenburg's F reads as a long f, its V as a D and its Z and z as a 3.
// These four are drawn instead: broad-nib strokes of the font's weight, in
// the forms a German reader knows at once. Units of the font's pixel size,
// origin on the baseline at the left, y upwards negative.
QPainterPath blackletterGlyph(QChar c, double px, double *advance)
{
    QPainterPath g;
    g.setFillRule(Qt::WindingFill);
    auto add = [&](const QPolygonF &poly) {
        QPainterPath part;
        part.addPolygon(poly);
        g = g.united(part);
    };
    auto pt = [px](double x, double y) { return QPointF(x * px, -y * px); };
    const double cap = 0.70;
    if (c == QLatin1Char('V')) {
        // heavy stroke down to the point, hairline back up, a flag on the left top
        add(quad(pt(0.04, cap), pt(0.22, cap), pt(0.40, 0.0), pt(0.29, 0.0)));
        add(quad(pt(0.56, cap - 0.02), pt(0.63, cap - 0.02), pt(0.40, 0.0), pt(0.35, 0.05)));
        add(quad(pt(-0.02, cap - 0.08), pt(0.04, cap + 0.01), pt(0.22, cap), pt(0.15, cap - 0.07)));
        add(quad(pt(0.595, cap + 0.05), pt(0.65, cap - 0.01), pt(0.595, cap - 0.07), pt(0.54, cap - 0.01)));
        *advance = 0.66 * px;
    } else if (c == QLatin1Char('F')) {
        // a straight stem with a broad arm across the top and a shorter bar
        // at the middle: a capital that no reader takes for the long f
        add(quad(pt(0.07, cap - 0.05), pt(0.21, cap), pt(0.21, 0.03), pt(0.07, 0.0)));
        // the arm, its right end turned down in a flag
        add(quad(pt(0.07, cap - 0.09), pt(0.11, cap + 0.01), pt(0.60, cap + 0.02), pt(0.56, cap - 0.08)));
        add(quad(pt(0.49, cap - 0.03), pt(0.60, cap + 0.02), pt(0.61, cap - 0.17), pt(0.55, cap - 0.15)));
        // the middle bar with a small flag
        add(quad(pt(0.18, 0.33), pt(0.18, 0.42), pt(0.45, 0.43), pt(0.43, 0.34)));
        add(quad(pt(0.38, 0.36), pt(0.45, 0.43), pt(0.47, 0.30), pt(0.42, 0.28)));
        // a foot that turns out to the left
        add(quad(pt(-0.02, 0.07), pt(0.07, 0.0), pt(0.17, 0.02), pt(0.10, 0.08)));
        *advance = 0.56 * px;
    } else if (c == QLatin1Char('Z') || c == QLatin1Char('z')) {
        const bool capital = c == QLatin1Char('Z');
        const double h = capital ? cap : 0.47;
        const double w = capital ? 0.56 : 0.42;
        const double bar = capital ? 0.11 : 0.10;
        // top bar with a downturned flag at its left end
        add(quad(pt(0.06, h - bar + 0.02), pt(0.10, h), pt(w, h), pt(w - 0.03, h - bar)));
        add(quad(pt(0.03, h - 0.15), pt(0.06, h - 0.02), pt(0.14, h - 0.02), pt(0.10, h - 0.12)));
        // the diagonal, broad, from the right end of the top bar to the left foot
        add(quad(pt(w - 0.15, h - bar + 0.01), pt(w, h - 0.02), pt(0.19, bar - 0.01), pt(0.04, 0.02)));
        // the foot bar with an upturned flag at its right end
        add(quad(pt(0.04, 0.0), pt(0.07, bar), pt(w + 0.02, bar - 0.02), pt(w + 0.04, 0.0)));
        add(quad(pt(w - 0.06, 0.02), pt(w + 0.04, 0.0), pt(w + 0.07, 0.12), pt(w + 0.02, 0.13)));
        *advance = (w + 0.12) * px;
    }
    return g;
}

bool drawnByHand(QChar c)
{
    return c == QLatin1Char('F') || c == QLatin1Char('V') || c == QLatin1Char('Z') || c == QLatin1Char('z');
}

} // namespace

QPainterPath textPath(const QString &text, const QFont &font, QPointF baseline)
{
    QPainterPath path;
    // Script fonts draw a letter from overlapping strokes; with the even-odd
    // rule their overlaps would come out as holes.
    path.setFillRule(Qt::WindingFill);
    if (font.family() != blackletterFamily) {
        path.addText(baseline, font, text);
        return path;
    }
    // Runs of the font's own letters keep their ligatures and kerning; the
    // letters drawn by hand sit between them.
    const QFontMetricsF metrics(font);
    const double px = font.pixelSize();
    QPointF pen = baseline;
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !drawnByHand(text[i]))
            continue;
        const QString run = text.mid(start, i - start);
        if (!run.isEmpty()) {
            path.addText(pen, font, run);
            pen.rx() += metrics.horizontalAdvance(run);
        }
        if (i < text.size()) {
            double advance = 0;
            path.addPath(blackletterGlyph(text[i], px, &advance).translated(pen));
            pen.rx() += advance;
        }
        start = i + 1;
    }
    return path;
}

double textWidth(const QString &text, const QFont &font)
{
    return textPath(text, font, {0, 0}).boundingRect().right();
}

void drawText(QPainter &p, const QString &text, const QFont &font, QPointF baseline,
              const QBrush &fill, const QPen &outline)
{
    const QPainterPath path = textPath(text, font, baseline);
    if (outline.style() != Qt::NoPen) {
        p.strokePath(path, outline);
    }
    p.fillPath(path, fill);
}

void drawTextCentred(QPainter &p, const QString &text, const QFont &font, QPointF c,
                     const QBrush &fill, const QPen &outline)
{
    const QRectF r = textPath(text, font, {0, 0}).boundingRect();
    drawText(p, text, font, {c.x() - r.center().x(), c.y()}, fill, outline);
}

QImage softShadow(const QImage &img, const QPainterPath &shape, QPointF offset, int blur, double alpha)
{
    QImage layer = layerFor(img);
    {
        QPainter p(&layer);
        setupPainter(p);
        p.translate(offset);
        p.fillPath(shape, QColor(0, 0, 0, int(255 * alpha)));
    }
    return blurred(layer, blur);
}

void drawSoftShadow(QImage &img, const QPainterPath &shape, QPointF offset, int blur, double alpha)
{
    const QImage layer = softShadow(img, shape, offset, blur, alpha);
    QPainter p(&img);
    p.drawImage(0, 0, layer);
}

void drawSoftShadow(QPainter &p, const QImage &img, const QPainterPath &shape, QPointF offset, int blur,
                    double alpha)
{
    const QImage layer = softShadow(img, shape, offset, blur, alpha);
    p.save();
    p.resetTransform();
    p.drawImage(0, 0, layer);
    p.restore();
}

namespace {

enum class Hand { Open, Relaxed, Grip };

// A hand whose wrist lies at `wrist`, its fingers pointing along `along`, the
// thumb on the side towards `thumbTowards`. Open: the palm with spread
// fingers, as in a wave or a cheer; relaxed: hanging at the side, fingers
// together; grip: a fist closed round a bar, a glass or a guitar's neck.
void paintHand(QPainter &p, QPointF wrist, QPointF along, QPointF thumbTowards, double r, QColor skin, Hand kind)
{
    const double len = std::hypot(along.x(), along.y());
    if (len <= 0)
        return;
    const QPointF d = along / len;
    // in the hand's own frame +y runs along the fingers and +x across them
    const double angle = qRadiansToDegrees(std::atan2(-d.x(), d.y()));
    const QPointF toThumb = thumbTowards - wrist;
    const double side = d.y() * toThumb.x() - d.x() * toThumb.y() >= 0 ? 1.0 : -1.0;

    QPainterPathStroker stroker;
    stroker.setCapStyle(Qt::RoundCap);
    auto stroke = [&](QPointF a, QPointF b, double width) {
        QPainterPath line;
        line.moveTo(a * r);
        line.lineTo(b * r);
        stroker.setWidth(width * r);
        return stroker.createStroke(line);
    };
    QPainterPath hand;
    switch (kind) {
    case Hand::Open:
        hand.addRoundedRect(QRectF(-0.3 * r, -0.02 * r, 0.6 * r, 0.6 * r), 0.22 * r, 0.22 * r);
        if (r >= 6) {
            // four fingers fanning out, the index finger beside the thumb
            const double xs[] = {0.2, 0.068, -0.068, -0.2};
            const double lengths[] = {0.4, 0.46, 0.42, 0.32};
            for (int i = 0; i < 4; ++i) {
                const double x = xs[i] * side;
                hand = hand.united(stroke({x, 0.5}, {x * 1.7, 0.5 + lengths[i]}, 0.15));
            }
        } else {
            hand = hand.united(stroke({0, 0.5}, {0, 0.78}, 0.52)); // too small for single fingers
        }
        hand = hand.united(stroke({side * 0.22, 0.2}, {side * 0.5, 0.48}, 0.17));
        break;
    case Hand::Relaxed:
        hand.addRoundedRect(QRectF(-0.26 * r, -0.05 * r, 0.52 * r, 0.8 * r), 0.24 * r, 0.24 * r);
        hand = hand.united(stroke({side * 0.18, 0.1}, {side * 0.32, 0.42}, 0.17));
        break;
    case Hand::Grip:
        hand.addRoundedRect(QRectF(-0.3 * r, -0.05 * r, 0.6 * r, 0.62 * r), 0.24 * r, 0.24 * r);
        hand = hand.united(stroke({side * 0.26, 0.08}, {side * 0.36, 0.34}, 0.18));
        break;
    }
    p.save();
    p.translate(wrist);
    p.rotate(angle);
    // a fine darker edge keeps a hand apart from a sleeve or a pale background;
    // an open hand goes without, so no line shows where it joins the bare forearm
    if (kind == Hand::Open)
        p.setPen(Qt::NoPen);
    else
        p.setPen(QPen(skin.darker(145), qMax(0.5, 0.06 * r)));
    p.setBrush(skin);
    p.drawPath(hand);
    if (kind == Hand::Grip && r >= 7) {
        // the knuckles of the curled fingers
        p.setPen(QPen(skin.darker(140), 0.05 * r, Qt::SolidLine, Qt::RoundCap));
        for (double x : {-0.13, 0.0, 0.13})
            p.drawLine(QPointF(x * r, 0.3 * r), QPointF(x * r, 0.52 * r));
    }
    p.restore();
}

// A guitar slung across the body, its neck rising to the player's left (the
// viewer's right), in a frame where one unit is the head radius.
QTransform guitarFrame(QPointF head, double r)
{
    QTransform g;
    g.translate(head.x() - 0.4 * r, head.y() + 4.25 * r);
    g.rotate(-25);
    g.scale(r, r);
    return g;
}

void paintGuitar(QPainter &p, const QTransform &frame, QColor wood)
{
    p.save();
    p.setTransform(frame, true);
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    shape.addEllipse(QPointF(-0.7, 0), 1.45, 1.32); // lower bout
    shape.addEllipse(QPointF(1.05, 0), 1.08, 1.02);  // upper bout
    shape = shape.simplified();
    QRadialGradient sunburst(QPointF(0.2, 0), 2.3);
    sunburst.setColorAt(0, wood.lighter(150));
    sunburst.setColorAt(0.55, wood);
    sunburst.setColorAt(1, wood.darker(230));
    p.setPen(QPen(wood.darker(320), 0.07));
    p.setBrush(sunburst);
    p.drawPath(shape);
    // neck, frets and head with its pegs
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 42, 22));
    p.drawRect(QRectF(1.9, -0.2, 2.75, 0.4));
    p.drawRoundedRect(QRectF(4.55, -0.3, 0.85, 0.6), 0.15, 0.15);
    p.setBrush(QColor(220, 215, 200));
    for (double x : {4.75, 5.0, 5.24}) {
        p.drawEllipse(QPointF(x, -0.37), 0.09, 0.09);
        p.drawEllipse(QPointF(x, 0.37), 0.09, 0.09);
    }
    p.setPen(QPen(QColor(200, 190, 170), 0.05));
    for (double x = 2.25; x < 4.5; x += 0.4)
        p.drawLine(QPointF(x, -0.2), QPointF(x, 0.2));
    // sound hole with its ring, the bridge, the strings
    p.setPen(QPen(wood.lighter(170), 0.06));
    p.setBrush(QColor(25, 15, 10));
    p.drawEllipse(QPointF(0.45, 0), 0.42, 0.42);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(-1.35, -0.5, 0.22, 1.0), 0.08, 0.08);
    p.setPen(QPen(QColor(240, 235, 215, 200), 0.04));
    for (double y : {-0.13, 0.0, 0.13})
        p.drawLine(QPointF(-1.24, y), QPointF(4.6, y));
    p.restore();
}

// A person's measures, worked out from the head: what the steps of
// paintPerson share.
struct Figure {
    explicit Figure(const Person &person)
        : m(person), r(person.r), h(person.head), shirtDark(person.shirt.darker(150)),
          skinDark(person.skin.darker(125)), waist(h + QPointF(0, 5.0 * r)), shL(h + QPointF(-1.6 * r, 1.9 * r)),
          shR(h + QPointF(1.6 * r, 1.9 * r)), leftUp(person.arms == 2 || person.arms == 6),
          rightUp(person.arms == 1 || person.arms == 2)
    {
    }
    const Person &m;
    double r;  // head radius
    QPointF h; // centre of the head
    QColor shirtDark;
    QColor skinDark;
    QPointF waist;
    QPointF shL, shR; // the shoulders
    bool leftUp, rightUp; // arms raised
};

void limb(QPainter &p, QPointF a, QPointF b, double width, QColor c)
{
    QPen pen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.drawLine(a, b);
    p.setPen(Qt::NoPen);
}

// Legs and shoes; in costume bare knees and white knee socks, and the leather
// shorts of the lederhosen.
void paintLegs(QPainter &p, const Figure &f)
{
    const Person &m = f.m;
    const double r = f.r;
    const QPointF h = f.h;
    const QColor legColour = m.costume ? m.skin.darker(105) : m.trousers;
    limb(p, h + QPointF(-0.7 * r, 5.6 * r), h + QPointF(-0.9 * r, 10.0 * r), 1.2 * r, legColour);
    limb(p, h + QPointF(0.7 * r, 5.6 * r), h + QPointF(0.9 * r, 10.0 * r), 1.2 * r, legColour.darker(115));
    if (m.costume) {
        // white knee socks and black shoes
        limb(p, h + QPointF(-0.85 * r, 8.4 * r), h + QPointF(-0.9 * r, 9.8 * r), 1.15 * r, QColor(245, 245, 240));
        limb(p, h + QPointF(0.85 * r, 8.4 * r), h + QPointF(0.9 * r, 9.8 * r), 1.15 * r, QColor(235, 235, 230));
    }
    p.setBrush(QColor(25, 20, 20));
    p.drawEllipse(h + QPointF(-1.0 * r, 10.2 * r), 0.8 * r, 0.35 * r);
    p.drawEllipse(h + QPointF(1.0 * r, 10.2 * r), 0.8 * r, 0.35 * r);
    if (m.costume == 2) {
        QPainterPath shorts;
        shorts.addRoundedRect(QRectF(h + QPointF(-1.65 * r, 5.2 * r), QSizeF(3.3 * r, 2.6 * r)), 0.3 * r, 0.3 * r);
        p.fillPath(shorts, QColor(110, 75, 40));
    }
}

// A raised arm (side -1 left, 1 right): the sleeve up to the elbow, the bare
// forearm, an open hand.
void paintRaisedArm(QPainter &p, const Figure &f, double side)
{
    const double r = f.r;
    const QPointF h = f.h;
    const QPointF elbow = h + QPointF(side * 2.6 * r, -0.4 * r);
    const QPointF wrist = h + QPointF(side * 2.42 * r, -2.45 * r);
    limb(p, side < 0 ? f.shL : f.shR, elbow, 0.75 * r, f.m.shirt);
    limb(p, elbow, wrist, 0.55 * r, f.m.skin);
    paintHand(p, wrist, wrist - elbow, h, r, f.m.skin, Hand::Open);
}

// The torso in its shirt, lit from the left.
void paintTorso(QPainter &p, const Figure &f)
{
    const double r = f.r;
    const QPointF h = f.h;
    QPainterPath body;
    body.moveTo(h + QPointF(-0.5 * r, 0.9 * r));
    body.cubicTo(h + QPointF(-1.4 * r, 1.2 * r), h + QPointF(-2.0 * r, 1.4 * r), h + QPointF(-2.0 * r, 2.4 * r));
    body.lineTo(h + QPointF(-1.6 * r, 6.0 * r));
    body.lineTo(h + QPointF(1.6 * r, 6.0 * r));
    body.lineTo(h + QPointF(2.0 * r, 2.4 * r));
    body.cubicTo(h + QPointF(2.0 * r, 1.4 * r), h + QPointF(1.4 * r, 1.2 * r), h + QPointF(0.5 * r, 0.9 * r));
    body.closeSubpath();
    QLinearGradient bg(h + QPointF(-2 * r, 0), h + QPointF(2 * r, 0));
    bg.setColorAt(0, f.m.shirt.lighter(115));
    bg.setColorAt(0.6, f.m.shirt);
    bg.setColorAt(1, f.shirtDark);
    p.setBrush(bg);
    p.drawPath(body);
}

// What is worn over the shirt: the dirndl or the braces of the lederhosen, and
// the high-visibility vest.
void paintClothes(QPainter &p, const Figure &f)
{
    const Person &m = f.m;
    const double r = f.r;
    const QPointF h = f.h;
    if (m.costume == 1) {
        // dirndl: bodice over the blouse, wide skirt and apron
        QPainterPath skirt;
        skirt.moveTo(h + QPointF(-1.5 * r, 4.6 * r));
        skirt.lineTo(h + QPointF(1.5 * r, 4.6 * r));
        skirt.lineTo(h + QPointF(2.6 * r, 8.6 * r));
        skirt.lineTo(h + QPointF(-2.6 * r, 8.6 * r));
        skirt.closeSubpath();
        p.fillPath(skirt, m.shirt.darker(130));
        QPainterPath apron;
        apron.moveTo(h + QPointF(-0.8 * r, 4.6 * r));
        apron.lineTo(h + QPointF(0.8 * r, 4.6 * r));
        apron.lineTo(h + QPointF(1.1 * r, 8.2 * r));
        apron.lineTo(h + QPointF(-1.1 * r, 8.2 * r));
        apron.closeSubpath();
        p.fillPath(apron, QColor(250, 245, 235));
        p.fillRect(QRectF(h + QPointF(-1.7 * r, 1.3 * r), QSizeF(3.4 * r, 1.1 * r)), QColor(250, 250, 250));
    } else if (m.costume == 2) {
        // white shirt with braces
        p.setPen(QPen(QColor(90, 60, 30), 0.35 * r));
        p.drawLine(h + QPointF(-0.9 * r, 1.3 * r), h + QPointF(-0.9 * r, 5.6 * r));
        p.drawLine(h + QPointF(0.9 * r, 1.3 * r), h + QPointF(0.9 * r, 5.6 * r));
        p.drawLine(h + QPointF(-0.9 * r, 3.0 * r), h + QPointF(0.9 * r, 3.0 * r));
        p.setPen(Qt::NoPen);
    }
    if (m.vest) {
        QPainterPath vest;
        vest.moveTo(h + QPointF(-1.9 * r, 1.8 * r));
        vest.lineTo(h + QPointF(-0.5 * r, 1.4 * r));
        vest.lineTo(h + QPointF(0, 3.2 * r));
        vest.lineTo(h + QPointF(0.5 * r, 1.4 * r));
        vest.lineTo(h + QPointF(1.9 * r, 1.8 * r));
        vest.lineTo(h + QPointF(1.6 * r, 6.0 * r));
        vest.lineTo(h + QPointF(-1.6 * r, 6.0 * r));
        vest.closeSubpath();
        p.fillPath(vest, QColor(230, 255, 40));
        p.fillRect(QRectF(h + QPointF(-1.75 * r, 4.2 * r), QSizeF(3.5 * r, 0.45 * r)), QColor(200, 200, 205));
        p.fillRect(QRectF(h + QPointF(-1.7 * r, 5.1 * r), QSizeF(3.4 * r, 0.45 * r)), QColor(200, 200, 205));
    }
}

// An arm hanging at the side, the hand below the cuff.
void paintLoweredArm(QPainter &p, const Figure &f, QPointF shoulder, double side, QColor sleeve)
{
    const double r = f.r;
    const QPointF cuff = f.h + QPointF(side * 2.1 * r, 5.0 * r);
    const QPointF along = cuff - shoulder;
    paintHand(p, cuff + along / std::hypot(along.x(), along.y()) * 0.25 * r, along, f.waist, r, f.m.skin,
              Hand::Relaxed);
    limb(p, shoulder, cuff, 0.9 * r, sleeve);
}

// An arm bent up so the hand grips a load lying on the shoulders.
void paintHoldingArm(QPainter &p, const Figure &f, QPointF shoulder, double side, QColor sleeve)
{
    const double r = f.r;
    const QPointF h = f.h;
    const QPointF elbow = h + QPointF(side * 2.6 * r, 3.0 * r);
    const QPointF wrist = h + QPointF(side * 2.3 * r, 1.75 * r);
    limb(p, shoulder, elbow, 0.9 * r, sleeve);
    limb(p, elbow, wrist, 0.72 * r, sleeve);
    paintHand(p, wrist, wrist - elbow, h + QPointF(0, 1.5 * r), r, f.m.skin, Hand::Grip);
}

// The strap over the left shoulder, the guitar, then the arms in front of it:
// the strumming hand over the sound hole, the other round the neck.
void paintGuitarInArms(QPainter &p, const Figure &f)
{
    const Person &m = f.m;
    const double r = f.r;
    const QPointF h = f.h;
    const QTransform g = guitarFrame(h, r);
    limb(p, g.map(QPointF(1.7, -0.95)), h + QPointF(0.95 * r, 1.15 * r), 0.28 * r, QColor(45, 32, 25));
    paintGuitar(p, g, m.guitar);
    const QPointF elbowL = h + QPointF(-2.4 * r, 3.7 * r);
    const QPointF strum = g.map(QPointF(-0.1, -0.35));
    limb(p, f.shL, elbowL, 0.9 * r, m.shirt.darker(110));
    limb(p, elbowL, strum, 0.8 * r, m.shirt.darker(110));
    paintHand(p, strum + (strum - elbowL) * 0.12, strum - elbowL, h, r, m.skin, Hand::Grip);
    const QPointF elbowR = h + QPointF(2.8 * r, 4.5 * r);
    const QPointF fret = g.map(QPointF(3.0, 0.5));
    limb(p, f.shR, elbowR, 0.9 * r, f.shirtDark);
    limb(p, elbowR, fret, 0.8 * r, f.shirtDark);
    paintHand(p, fret, g.map(QPointF(3.0, -1.0)) - fret, g.map(QPointF(2.0, 0)), r, m.skin, Hand::Grip);
}

// The left arm bent, a glass of beer in the fist.
void paintArmWithGlass(QPainter &p, const Figure &f)
{
    const Person &m = f.m;
    const double r = f.r;
    const QPointF h = f.h;
    const QPointF elbow = h + QPointF(-1.9 * r, 4.2 * r);
    const QPointF wrist = h + QPointF(-1.2 * r, 3.5 * r);
    limb(p, f.shL, elbow, 0.9 * r, m.shirt.darker(110));
    limb(p, elbow, wrist, 0.8 * r, m.skin);
    QRectF g(h + QPointF(-1.4 * r, 1.9 * r), QSizeF(0.9 * r, 1.5 * r));
    p.setBrush(QColor(230, 160, 40));
    p.drawRect(g);
    p.setBrush(QColor(250, 250, 240));
    p.drawRect(QRectF(g.topLeft() - QPointF(0, 0.3 * r), QSizeF(g.width(), 0.35 * r)));
    paintHand(p, wrist, {0.25, -1}, h + QPointF(0, 4 * r), r, m.skin, Hand::Grip);
}

// The left hand raising a glass of beer beside the head, as in a toast: the
// fist round the glass's foot, the forearm down to the elbow.
void paintRaisedGlass(QPainter &p, const Figure &f)
{
    const Person &m = f.m;
    const double r = f.r;
    const QPointF h = f.h;
    const QPointF elbow = h + QPointF(-2.6 * r, 1.8 * r);
    const QPointF wrist = h + QPointF(-2.0 * r, 0.55 * r);
    limb(p, f.shL, elbow, 0.9 * r, m.shirt.darker(110));
    limb(p, elbow, wrist, 0.7 * r, m.skin);
    const QRectF g(h + QPointF(-2.45 * r, -0.95 * r), QSizeF(0.9 * r, 1.5 * r));
    p.setBrush(QColor(230, 160, 40));
    p.drawRect(g);
    p.setBrush(QColor(250, 250, 240));
    p.drawRect(QRectF(g.topLeft() - QPointF(0, 0.3 * r), QSizeF(g.width(), 0.35 * r)));
    paintHand(p, wrist, {0, -1}, h, r, m.skin, Hand::Grip);
}

// The arms in front of the body, as `Person::arms` says; raised ones are
// drawn behind.
void paintArmsInFront(QPainter &p, const Figure &f)
{
    const Person &m = f.m;
    if (m.arms == 5) {
        paintGuitarInArms(p, f);
    } else if (m.arms == 4) {
        paintHoldingArm(p, f, f.shL, -1, m.shirt.darker(110));
        paintHoldingArm(p, f, f.shR, 1, f.shirtDark);
    } else if (m.arms >= 0) {
        if (!f.leftUp) {
            if (m.arms == 3)
                paintArmWithGlass(p, f);
            else if (m.arms == 7)
                paintRaisedGlass(p, f);
            else
                paintLoweredArm(p, f, f.shL, -1, m.shirt.darker(110));
        }
        if (!f.rightUp)
            paintLoweredArm(p, f, f.shR, 1, f.shirtDark);
    }
}

// The head's skin, lit from the top left.
QRadialGradient skinShading(const Figure &f)
{
    const double r = f.r;
    const QPointF h = f.h;
    QRadialGradient sg(h + QPointF(-0.3 * r, -0.3 * r), 1.3 * r);
    sg.setColorAt(0, f.m.skin.lighter(108));
    sg.setColorAt(1, f.skinDark);
    return sg;
}

// The hair seen from the front in its style; a cap's crown and its peak.
void paintHair(QPainter &p, const Figure &f)
{
    const Person &m = f.m;
    const double r = f.r;
    const QPointF h = f.h;
    p.setBrush(m.hair);
    QPainterPath hp;
    hp.setFillRule(Qt::WindingFill); // overlapping parts (braids, crown) stay filled
    switch (m.hairStyle) {
    case 1: // long
        hp.moveTo(h + QPointF(-0.95 * r, 1.3 * r));
        hp.cubicTo(h + QPointF(-1.2 * r, -1.4 * r), h + QPointF(1.2 * r, -1.4 * r), h + QPointF(0.95 * r, 1.3 * r));
        hp.lineTo(h + QPointF(0.6 * r, 1.2 * r));
        hp.cubicTo(h + QPointF(0.8 * r, -0.3 * r), h + QPointF(0.2 * r, -0.5 * r), h + QPointF(-0.1 * r, -0.6 * r));
        hp.cubicTo(h + QPointF(-0.5 * r, -0.3 * r), h + QPointF(-0.8 * r, -0.2 * r), h + QPointF(-0.6 * r, 1.2 * r));
        hp.closeSubpath();
        break;
    case 2: // cap: the crown here, the peak below
        hp.addEllipse(h + QPointF(0, -0.55 * r), 0.9 * r, 0.55 * r);
        break;
    case 3:
        hp.moveTo(h + QPointF(-0.8 * r, -0.2 * r));
        hp.cubicTo(h + QPointF(-0.7 * r, -0.9 * r), h + QPointF(0.7 * r, -0.9 * r), h + QPointF(0.8 * r, -0.2 * r));
        hp.lineTo(h + QPointF(0.75 * r, -0.1 * r));
        hp.cubicTo(h + QPointF(0.5 * r, -0.6 * r), h + QPointF(-0.5 * r, -0.6 * r), h + QPointF(-0.75 * r, -0.1 * r));
        hp.closeSubpath();
        break;
    case 4: // braids
        hp.moveTo(h + QPointF(-0.9 * r, 0.2 * r));
        hp.cubicTo(h + QPointF(-1.0 * r, -1.3 * r), h + QPointF(1.0 * r, -1.3 * r), h + QPointF(0.9 * r, 0.2 * r));
        hp.cubicTo(h + QPointF(0.6 * r, -0.4 * r), h + QPointF(-0.6 * r, -0.4 * r), h + QPointF(-0.9 * r, 0.2 * r));
        hp.addEllipse(h + QPointF(-0.95 * r, 0.9 * r), 0.22 * r, 0.6 * r);
        hp.addEllipse(h + QPointF(0.95 * r, 0.9 * r), 0.22 * r, 0.6 * r);
        break;
    default:
        hp.moveTo(h + QPointF(-0.86 * r, 0.0));
        hp.cubicTo(h + QPointF(-1.0 * r, -1.25 * r), h + QPointF(1.0 * r, -1.25 * r), h + QPointF(0.86 * r, 0.0));
        hp.cubicTo(h + QPointF(0.6 * r, -0.45 * r), h + QPointF(-0.2 * r, -0.55 * r), h + QPointF(-0.86 * r, 0.0));
        break;
    }
    p.drawPath(hp);
    if (m.hairStyle == 2) {
        // the peak of the cap, curving over the brow
        QPainterPath peak;
        peak.moveTo(h + QPointF(-0.94 * r, -0.5 * r));
        peak.quadTo(h + QPointF(0, -0.66 * r), h + QPointF(0.94 * r, -0.5 * r));
        peak.quadTo(h + QPointF(0, -0.26 * r), h + QPointF(-0.94 * r, -0.5 * r));
        p.setBrush(mix(m.hair, Qt::black, 0.45));
        p.drawPath(peak);
    }
}

// Black smears, kept to the face.
void paintSoot(QPainter &p, const Figure &f)
{
    const double r = f.r;
    const QPointF h = f.h;
    QPainterPath face;
    face.addEllipse(h, 0.82 * r, r);
    p.save();
    p.setClipPath(face);
    Rng rng(quint32(h.x() * 7 + h.y() * 13));
    for (int i = 0; i < 9; ++i) {
        p.setBrush(QColor(20, 20, 20, int(140 * f.m.soot)));
        p.drawEllipse(h + QPointF(rng.range(-0.8, 0.8) * r, rng.range(-0.3, 1.0) * r),
                      rng.range(0.15, 0.45) * r, rng.range(0.1, 0.3) * r);
    }
    p.restore();
}

// Eyes behind sunglasses, or eyes (white in a sooty face) with or without
// glasses; then the mouth, smiling or straight.
void paintFace(QPainter &p, const Figure &f)
{
    const Person &m = f.m;
    const double r = f.r;
    const QPointF h = f.h;
    const QColor feature = m.skin.darker(260);
    p.setBrush(feature);
    if (m.sunglasses) {
        p.setBrush(QColor(20, 20, 25));
        p.drawRoundedRect(QRectF(h + QPointF(-0.7 * r, -0.2 * r), QSizeF(0.62 * r, 0.38 * r)), 0.12 * r, 0.12 * r);
        p.drawRoundedRect(QRectF(h + QPointF(0.08 * r, -0.2 * r), QSizeF(0.62 * r, 0.38 * r)), 0.12 * r, 0.12 * r);
        p.setPen(QPen(QColor(20, 20, 25), 0.08 * r));
        p.drawLine(h + QPointF(-0.1 * r, -0.1 * r), h + QPointF(0.1 * r, -0.1 * r));
        p.setPen(Qt::NoPen);
    } else {
        if (m.soot > 0) {
            // white eyes and teeth flash out of a blackened face
            p.setBrush(QColor(250, 250, 245));
            p.drawEllipse(h + QPointF(-0.32 * r, -0.05 * r), 0.2 * r, 0.14 * r);
            p.drawEllipse(h + QPointF(0.32 * r, -0.05 * r), 0.2 * r, 0.14 * r);
            p.drawChord(QRectF(h + QPointF(-0.36 * r, 0.15 * r), QSizeF(0.72 * r, 0.5 * r)), 180 * 16, 180 * 16);
            p.setBrush(feature);
        }
        p.drawEllipse(h + QPointF(-0.32 * r, -0.05 * r), 0.1 * r, 0.12 * r);
        p.drawEllipse(h + QPointF(0.32 * r, -0.05 * r), 0.1 * r, 0.12 * r);
        if (m.glasses) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(30, 30, 30), 0.09 * r));
            p.drawEllipse(h + QPointF(-0.33 * r, -0.05 * r), 0.27 * r, 0.22 * r);
            p.drawEllipse(h + QPointF(0.33 * r, -0.05 * r), 0.27 * r, 0.22 * r);
            p.drawLine(h + QPointF(-0.06 * r, -0.07 * r), h + QPointF(0.06 * r, -0.07 * r));
            p.setPen(Qt::NoPen);
        }
    }
    p.setPen(QPen(feature, qMax(0.7, 0.1 * r), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (m.smile > 0.5) {
        p.drawArc(QRectF(h + QPointF(-0.38 * r, 0.05 * r), QSizeF(0.76 * r, 0.6 * r)), 200 * 16, 140 * 16);
    } else {
        p.drawLine(h + QPointF(-0.25 * r, 0.5 * r), h + QPointF(0.25 * r, 0.5 * r));
    }
    p.setPen(Qt::NoPen);
}

// The head seen from the front: skin and ears, hair, soot; the face where the
// head is large enough to show one.
void paintHeadFromFront(QPainter &p, const Figure &f)
{
    const double r = f.r;
    const QPointF h = f.h;
    p.setBrush(skinShading(f));
    p.drawEllipse(h, 0.82 * r, r);
    // ears
    p.setBrush(f.skinDark);
    p.drawEllipse(h + QPointF(-0.85 * r, 0.05 * r), 0.18 * r, 0.28 * r);
    p.drawEllipse(h + QPointF(0.85 * r, 0.05 * r), 0.18 * r, 0.28 * r);
    paintHair(p, f);
    if (f.m.soot > 0)
        paintSoot(p, f);
    if (r >= 5)
        paintFace(p, f);
}

// The head seen from behind: mostly hair.
void paintHeadFromBehind(QPainter &p, const Figure &f)
{
    const double r = f.r;
    const QPointF h = f.h;
    p.setBrush(skinShading(f));
    p.drawEllipse(h, 0.82 * r, r);
    p.setBrush(f.m.hair);
    if (f.m.hairStyle == 2) {
        p.drawEllipse(h + QPointF(0, -0.3 * r), 0.88 * r, 0.75 * r);
    } else if (f.m.hairStyle == 1 || f.m.hairStyle == 4) {
        QPainterPath hp;
        hp.addRoundedRect(QRectF(h + QPointF(-0.9 * r, -1.0 * r), QSizeF(1.8 * r, 2.4 * r)), 0.8 * r, 0.8 * r);
        p.drawPath(hp);
    } else {
        p.drawEllipse(h + QPointF(0, -0.15 * r), 0.84 * r, 0.9 * r);
    }
}

} // namespace

void paintPerson(QPainter &p, const Person &m)
{
    const Figure f(m);
    p.save();
    p.setPen(Qt::NoPen);
    if (m.layers & Person::Back) {
        if (m.legs)
            paintLegs(p, f);
        // raised arms go behind the head, lowered ones in front of the body
        if (f.leftUp)
            paintRaisedArm(p, f, -1);
        if (f.rightUp)
            paintRaisedArm(p, f, 1);
        paintTorso(p, f);
        paintClothes(p, f);
    }
    if (m.layers & Person::Front) {
        // neck
        p.setBrush(f.skinDark);
        p.drawRect(QRectF(f.h + QPointF(-0.35 * f.r, 0.6 * f.r), QSizeF(0.7 * f.r, 0.5 * f.r)));
        paintArmsInFront(p, f);
        if (m.face)
            paintHeadFromFront(p, f);
        else
            paintHeadFromBehind(p, f);
    }
    p.restore();
}

namespace {

// Those who raise an arm or a glass come last in their row, so no neighbour's
// shoulder hides where the arm leaves the body.
bool raisesArm(const Person &m)
{
    return m.arms == 1 || m.arms == 2 || m.arms == 6 || m.arms == 7;
}

// What a person in a crowd covers of those drawn before: head, body and arms.
QPainterPath crowdCover(const Person &m)
{
    const double r = m.r;
    const QPointF h = m.head;
    QPainterPath c;
    c.setFillRule(Qt::WindingFill);
    c.addEllipse(h, 1.15 * r, 1.15 * r);
    c.addRect(QRectF(h + QPointF(-2.6 * r, 0.9 * r), QSizeF(5.2 * r, 6 * r)));
    if (m.arms == 2 || m.arms == 6)
        c.addRect(QRectF(h + QPointF(-3.2 * r, -3.8 * r), QSizeF(1.4 * r, 5 * r)));
    if (m.arms == 1 || m.arms == 2)
        c.addRect(QRectF(h + QPointF(1.8 * r, -3.8 * r), QSizeF(1.4 * r, 5 * r)));
    if (m.arms == 7)
        c.addRect(QRectF(h + QPointF(-2.8 * r, -1.4 * r), QSizeF(1.4 * r, 3.4 * r)));
    return c;
}

// What must stay in sight of one who raises an arm or a glass for it to read
// as theirs: the head, and the raised arm or the glass in its fist beside it.
QPainterPath ownerInSight(const Person &m)
{
    const double r = m.r;
    const QPointF h = m.head;
    QPainterPath c;
    c.setFillRule(Qt::WindingFill);
    c.addEllipse(h, r, r);
    if (m.arms == 2 || m.arms == 6)
        c.addRect(QRectF(h + QPointF(-3.0 * r, -3.5 * r), QSizeF(0.9 * r, 4.5 * r)));
    if (m.arms == 1 || m.arms == 2)
        c.addRect(QRectF(h + QPointF(2.1 * r, -3.5 * r), QSizeF(0.9 * r, 4.5 * r)));
    if (m.arms == 7) {
        c.addRect(QRectF(h + QPointF(-2.5 * r, -1.3 * r), QSizeF(1.1 * r, 2.0 * r)));
        c.addRect(QRectF(h + QPointF(-2.9 * r, 0.5 * r), QSizeF(1.2 * r, 1.2 * r))); // the forearm
    }
    return c;
}

// Lowers every raised arm and glass whose owner would be hidden: the head
// or the arm beside it cut by the picture's edge or covered by those drawn
// later. Goes from the last drawn to the first, so that everyone is
// judged against the final pose of those in front.
void keepArmsWithOwners(QVector<QVector<Person>> &lines, QRectF picture)
{
    QVector<Person *> drawn;
    for (QVector<Person> &line : lines) {
        for (Person &m : line)
            if (!raisesArm(m))
                drawn.append(&m);
        for (Person &m : line)
            if (raisesArm(m))
                drawn.append(&m);
    }
    QPainterPath later;
    later.setFillRule(Qt::WindingFill);
    for (qsizetype i = drawn.size() - 1; i >= 0; --i) {
        Person &m = *drawn[i];
        if (raisesArm(m)) {
            const QPainterPath owner = ownerInSight(m);
            if (!picture.contains(owner.boundingRect()) || later.intersects(owner))
                m.arms = 0;
        }
        later.addPath(crowdCover(m));
    }
}

} // namespace

void paintCrowd(QPainter &p, QRectF area, Rng &rng, const CrowdStyle &style, int rows)
{
    const QVector<QColor> shirts = style.shirts.isEmpty()
        ? QVector<QColor>{{200, 40, 40}, {40, 70, 160}, {240, 240, 235}, {30, 30, 35}, {60, 130, 70},
                          {230, 190, 60}, {120, 120, 130}, {150, 60, 140}, {90, 60, 40}}
        : style.shirts;
    const QVector<QColor> hairs{{40, 28, 20}, {90, 60, 30}, {150, 110, 60}, {200, 170, 110}, {20, 20, 20}, {120, 80, 50}};
    const QVector<QColor> skins{{236, 196, 168}, {226, 180, 150}, {210, 160, 130}, {240, 206, 180}, {200, 150, 120}};
    QVector<QVector<Person>> lines;
    for (int row = 0; row < rows; ++row) {
        const double t = rows == 1 ? 1.0 : row / double(rows - 1);
        const double r = style.minR + (style.maxR - style.minR) * t * t;
        const double y = area.top() + area.height() * (0.08 + 0.82 * std::pow(t, 1.3));
        const double haze = style.hazeAmount * (1 - t);
        double x = area.left() - r * rng.range(0.5, 2.5);
        QVector<Person> line;
        while (x < area.right() + 2 * r) {
            Person m;
            m.r = r * rng.range(0.9, 1.1);
            const double dy = rng.range(-0.6, 0.6) * r;
            m.shirt = mix(shirts[rng.pick(shirts.size())], style.haze, haze);
            m.hair = mix(hairs[rng.pick(hairs.size())], style.haze, haze);
            m.skin = mix(skins[rng.pick(skins.size())], style.haze, haze * 0.8);
            m.hairStyle = rng.pick(5);
            m.face = rng.chance(style.facing);
            m.arms = rng.chance(style.armsUp) ? (rng.chance(0.5) ? 2 : 1) : (rng.chance(style.glasses) ? 3 : 0);
            if (style.armsWithOwners && m.arms == 3)
                m.arms = 7;
            m.smile = rng.uni() < 0.8 ? 1 : 0;
            m.glasses = rng.chance(0.12);
            // a raised arm or glass takes a little room beside its owner
            if (m.arms == 2 || m.arms == 6 || m.arms == 7)
                x += 0.6 * r;
            m.head = {x, y + dy};
            line.append(m);
            x += r * rng.range(2.6, 3.6) + (m.arms == 1 || m.arms == 2 ? 0.6 * r : 0.0);
        }
        lines.append(line);
    }
    if (style.armsWithOwners) {
        const QPaintDevice *d = p.device();
        keepArmsWithOwners(lines, p.transform().inverted().mapRect(
                                      QRectF(0, 0, d->width() / d->devicePixelRatioF(),
                                             d->height() / d->devicePixelRatioF())));
    }
    p.save();
    // the crowd keeps to its area, but hands raised in the back row may reach above it
    p.setClipRect(area.adjusted(0, -4 * style.maxR, 0, 0));
    for (const QVector<Person> &line : lines) {
        for (const Person &m : line)
            if (!raisesArm(m))
                paintPerson(p, m);
        for (const Person &m : line)
            if (raisesArm(m))
                paintPerson(p, m);
    }
    p.restore();
}

void paintTentRoof(QPainter &p, QRectF a, QColor canvasA, QColor canvasB, QColor light, Rng &rng)
{
    p.save();
    p.setClipRect(a);
    // canvas panels converge to a vanishing point above the middle
    const QPointF vp(a.center().x() + rng.range(-20, 20), a.top() - a.height() * 0.8);
    const int panels = 14;
    for (int i = 0; i < panels; ++i) {
        const double x0 = a.left() - a.width() * 0.6 + (a.width() * 2.2) * i / panels;
        const double x1 = a.left() - a.width() * 0.6 + (a.width() * 2.2) * (i + 1) / panels;
        QPainterPath panel;
        panel.moveTo(vp);
        panel.lineTo(x0, a.bottom());
        panel.lineTo(x1, a.bottom());
        panel.closeSubpath();
        QLinearGradient g(vp, QPointF(a.center().x(), a.bottom()));
        const QColor c = (i % 2) ? canvasA : canvasB;
        g.setColorAt(0, c.darker(180));
        g.setColorAt(1, mix(c, light, 0.25));
        p.fillPath(panel, g);
    }
    // a cross beam and poles
    p.setPen(QPen(QColor(60, 50, 45), 3));
    p.drawLine(QPointF(a.left(), a.bottom() - a.height() * 0.25), QPointF(a.right(), a.bottom() - a.height() * 0.28));
    p.restore();
}

void paintLightBulbs(QImage &img, QPointF from, QPointF to, double sag, int count, QColor colour)
{
    QImage glowLayer = layerFor(img);
    QPainter p(&img);
    setupPainter(p);
    QPainter g(&glowLayer);
    setupPainter(g);
    QPainterPath wire;
    wire.moveTo(from);
    wire.quadTo((from + to) / 2 + QPointF(0, sag * 2), to);
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.drawPath(wire);
    for (int i = 1; i < count; ++i) {
        const QPointF pt = wire.pointAtPercent(double(i) / count);
        QRadialGradient rg(pt, 9);
        QColor c = colour;
        c.setAlpha(150);
        rg.setColorAt(0, c);
        c.setAlpha(0);
        rg.setColorAt(1, c);
        g.setPen(Qt::NoPen);
        g.setBrush(rg);
        g.drawEllipse(pt, 9, 9);
        p.setPen(Qt::NoPen);
        p.setBrush(colour.lighter(150));
        p.drawEllipse(pt + QPointF(0, 2), 2, 2.5);
    }
    g.end();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.drawImage(0, 0, glowLayer);
}

void paintFairTree(QPainter &p, QPointF base, double height, Rng &rng)
{
    // The Kirmes tree: a tall stripped trunk with a small green crown and a
    // wreath hung with coloured ribbons. The trunk passes through the wreath:
    // the ring's far half is drawn before the trunk, its near half and the
    // ribbons hanging from it after.
    p.save();
    const double w = height * 0.025;
    const QPointF wreath = base - QPointF(0, height * 0.66);
    const double wr = height * 0.07;
    const QRectF ring(wreath - QPointF(wr * 1.1, wr * 0.3), QSizeF(wr * 2.2, wr * 0.6));
    const QPen ringPen(QColor(30, 90, 40), qMax(2.0, height * 0.018), Qt::SolidLine, Qt::FlatCap);
    const auto arc = [&](double from, double span) {
        QPainterPath half;
        half.arcMoveTo(ring, from);
        half.arcTo(ring, from, span);
        p.strokePath(half, ringPen);
    };
    arc(0, 180); // the far half, above the centre
    QLinearGradient tg(base - QPointF(w, 0), base + QPointF(w, 0));
    tg.setColorAt(0, QColor(200, 180, 150));
    tg.setColorAt(0.5, QColor(245, 235, 215));
    tg.setColorAt(1, QColor(150, 125, 95));
    QPainterPath trunk;
    trunk.moveTo(base + QPointF(-w, 0));
    trunk.lineTo(base + QPointF(-w * 0.35, -height * 0.82));
    trunk.lineTo(base + QPointF(w * 0.35, -height * 0.82));
    trunk.lineTo(base + QPointF(w, 0));
    trunk.closeSubpath();
    p.fillPath(trunk, tg);
    // crown of fir
    const QPointF top = base - QPointF(0, height);
    for (int i = 0; i < 5; ++i) {
        const double y0 = top.y() + height * 0.04 * i;
        const double hw = height * (0.025 + 0.012 * i);
        QPainterPath tri;
        tri.moveTo(top.x(), y0);
        tri.lineTo(top.x() - hw, y0 + height * 0.07);
        tri.lineTo(top.x() + hw, y0 + height * 0.07);
        tri.closeSubpath();
        p.fillPath(tri, QColor(30 + 10 * i, 100 + 8 * i, 40));
    }
    // the wreath's near half and its ribbons
    const QVector<QColor> ribbon{{220, 30, 40}, {250, 250, 250}, {30, 90, 200}, {250, 200, 30}, {40, 150, 60}};
    for (int i = 0; i < 16; ++i) {
        const double ang = M_PI * i / 15.0;
        const QPointF start = wreath + QPointF(std::cos(ang) * wr * 1.1, std::sin(ang) * wr * 0.3);
        QPainterPath rb;
        rb.moveTo(start);
        const double len = height * rng.range(0.08, 0.15);
        rb.cubicTo(start + QPointF(rng.range(-4, 4), len * 0.4), start + QPointF(rng.range(-6, 6), len * 0.7),
                   start + QPointF(rng.range(-3, 3), len));
        p.setPen(QPen(ribbon[i % ribbon.size()], qMax(1.0, height * 0.006), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(rb);
    }
    arc(172, 196); // the near half, a little beyond the sides to cover the outer ribbons' ends
    p.restore();
}

void paintSky(QPainter &p, QRectF a, QColor top, QColor bottom, Rng &rng, int clouds)
{
    QLinearGradient g(a.topLeft(), a.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(a, g);
    p.save();
    p.setPen(Qt::NoPen);
    for (int c = 0; c < clouds; ++c) {
        const QPointF centre(rng.range(a.left(), a.right()), rng.range(a.top(), a.top() + a.height() * 0.6));
        const double s = rng.range(12, 30);
        for (int k = 0; k < 7; ++k) {
            QRadialGradient rg(centre + QPointF(rng.range(-2 * s, 2 * s), rng.range(-s / 2, s / 2)), s);
            rg.setColorAt(0, QColor(255, 255, 255, 170));
            rg.setColorAt(1, QColor(255, 255, 255, 0));
            p.setBrush(rg);
            p.drawEllipse(rg.center(), s, s);
        }
    }
    p.restore();
}
