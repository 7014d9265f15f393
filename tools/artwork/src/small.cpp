// The application icon, the two hammer cursors and the game's target bitmaps.

#include "formats.h"
#include "paint.h"
#include "scenes.h"

#include <QPainterPath>
#include <QSet>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

namespace {

QImage enlarge(const QImage &img, int factor)
{
    return img.scaled(img.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

int nearestIndex(QRgb c, const QVector<QRgb> &palette, const QVector<int> &allowed)
{
    int best = allowed.first();
    long bestD = LONG_MAX;
    for (int i : allowed) {
        const QRgb p = palette[i];
        const long dr = qRed(c) - qRed(p), dg = qGreen(c) - qGreen(p), db = qBlue(c) - qBlue(p);
        const long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// A cursor drawn on a grid of `cells` x `cells` pixels, where one unit of the
// 32-unit design is `cells / 32` pixels: the mallet is a set of rectangles
// (heads with rounded corners), a pixel belongs to it when its centre does,
// and its outline, black, is one unit wide around a white inside.
struct CursorDesign {
    struct Part {
        QRectF rect;
        double radius; // corner radius in units
    };
    QVector<Part> solid;
    QVector<QRectF> black; // marks inside: iron bands, grain, grip
};

bool insidePart(const CursorDesign::Part &part, QPointF c)
{
    const QRectF &r = part.rect;
    if (!r.contains(c) || c.x() >= r.right() || c.y() >= r.bottom())
        return false;
    const double rad = part.radius;
    const double cx = qBound(r.left() + rad, c.x(), r.right() - rad);
    const double cy = qBound(r.top() + rad, c.y(), r.bottom() - rad);
    return std::hypot(c.x() - cx, c.y() - cy) <= rad;
}

QImage drawCursor(const CursorDesign &design, int cells)
{
    const double unit = cells / 32.0;
    QVector<bool> solid(cells * cells, false), mark(cells * cells, false);
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            const QPointF c((x + 0.5) / unit, (y + 0.5) / unit);
            for (const CursorDesign::Part &part : design.solid)
                solid[y * cells + x] = solid[y * cells + x] || insidePart(part, c);
            for (const QRectF &r : design.black)
                mark[y * cells + x] = mark[y * cells + x] || insidePart({r, 0}, c);
        }
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < cells && y < cells && solid[y * cells + x]; };
    // the outline: pixels with a pixel outside the mallet within one unit, counted along the grid
    const int reach = qMax(1, qRound(unit));
    QImage shape(cells, cells, QImage::Format_Indexed8);
    shape.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            int v = 0;
            if (in(x, y)) {
                bool edge = false;
                for (int dy = -reach; dy <= reach && !edge; ++dy)
                    for (int dx = -reach; dx <= reach && !edge; ++dx)
                        edge = std::abs(dx) + std::abs(dy) <= reach && !in(x + dx, y + dy);
                v = (edge || mark[y * cells + x]) ? 1 : 2;
            }
            shape.setPixel(x, y, uint(v));
        }
    return shape;
}

QImage cursorPreview(const QImage &shape, QPoint hot)
{
    // checker background shows what is transparent; the hotspot gets a red dot
    const int n = shape.width();
    const int zoom = 128 / n;
    const int check = n / 8;
    QImage img(n, n, QImage::Format_RGB32);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int v = shape.pixelIndex(x, y);
            QRgb c = ((x / check + y / check) % 2) ? qRgb(170, 200, 230) : qRgb(200, 220, 240);
            if (v == 1) c = qRgb(0, 0, 0);
            if (v == 2) c = qRgb(255, 255, 255);
            img.setPixel(x, y, c);
        }
    QImage big = enlarge(img, zoom);
    QPainter p(&big);
    p.setPen(QPen(Qt::red, 1));
    p.drawRect(hot.x() * zoom, hot.y() * zoom, zoom - 1, zoom - 1);
    return big;
}

SmallAsset makeCursor(const CursorDesign &design, QPoint hotUnits, int cells, const char *name)
{
    const QImage shape = drawCursor(design, cells);
    const QPoint hot = hotUnits * (cells / 32);
    if (shape.pixelIndex(hot.x(), hot.y()) == 0)
        throw std::runtime_error(std::string(name) + " hotspot transparent");
    return {encodeCursor(shape, hot), cursorPreview(shape, hot)};
}

// Rectangles in units: columns x0 to x1 and rows y0 to y1, both ends included.
QRectF cells(double x0, double y0, double x1, double y1)
{
    return QRectF(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

} // namespace

SmallAsset makeAppIcon()
{
    // Drawn eight times larger, then reduced to the sixteen VGA colours.
    const int s = 8;
    QImage big = canvas(32 * s, 32 * s, Qt::transparent);
    {
        QPainter p(&big);
        setupPainter(p);
        p.translate(16 * s, 16 * s);
        p.rotate(-28);
        QRadialGradient g(QPointF(-4 * s, -4 * s), 18 * s);
        g.setColorAt(0, QColor(40, 40, 190));
        g.setColorAt(0.5, QColor(0, 0, 128));
        g.setColorAt(1, QColor(0, 0, 100));
        p.setPen(QPen(QColor(0, 0, 60), 1.0 * s));
        p.setBrush(g);
        p.drawEllipse(QPointF(0, 0), 15.2 * s, 10.6 * s);
        p.resetTransform();
        QFont f = serifFont(27 * s, true, true);
        const QPainterPath k = textPath("K", f, {0, 0});
        const QRectF r = k.boundingRect();
        p.translate(16 * s - r.center().x(), 16.3 * s - r.center().y());
        p.fillPath(k, Qt::white);
    }
    const QImage small = big.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QVector<QRgb> vga = vgaPalette();
    const QVector<int> allowed{0, 4, 12, 8, 7, 15};
    QImage indices(32, 32, QImage::Format_Indexed8);
    indices.setColorTable(vga);
    QImage mask(32, 32, QImage::Format_Indexed8);
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    QImage preview(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb c = small.pixel(x, y);
            const bool opaque = qAlpha(c) >= 128;
            const QRgb straight = qAlpha(c) ? qRgb(qRed(c) * 255 / qAlpha(c), qGreen(c) * 255 / qAlpha(c),
                                                   qBlue(c) * 255 / qAlpha(c))
                                            : 0;
            const int idx = opaque ? nearestIndex(straight, vga, allowed) : 0;
            indices.setPixel(x, y, uint(idx));
            mask.setPixel(x, y, opaque ? 1 : 0);
            preview.setPixel(x, y, opaque ? vga[idx] : qRgba(0, 0, 0, 0));
        }
    for (int y : {0, 31})
        for (int x : {0, 31})
            if (mask.pixelIndex(x, y))
                throw std::runtime_error("icon corner not transparent");
    QImage shown = canvas(128, 128, QColor(200, 220, 240));
    {
        QPainter p(&shown);
        p.drawImage(0, 0, enlarge(preview, 4));
    }
    return {encodeIcon(indices, mask), shown};
}

namespace {

// The hammers for screens of twice the density, drawn on their own 64-pixel
// grid rather than from the 32-unit rectangles, in the 1x cursors' shapes: a
// one-pixel outline that follows the head's rounded corners pixel by pixel,
// iron rings of two lines each, a straight-sided handle whose outline runs
// without a step, a ferrule band where it enters the head, the grain as
// unbroken lines and the grip's wrapping. `body` is the mallet's silhouette,
// `marks` the black lines drawn into its white inside; nothing lies outside it.
struct FineHammer {
    QPainterPath body;
    QPainterPath marks; // stroked one pixel wide
};

QImage drawFineCursor(const FineHammer &hammer)
{
    const int n = 64;
    QImage solid(n, n, QImage::Format_ARGB32);
    solid.fill(Qt::transparent);
    QImage ink = solid;
    {
        // a pixel belongs to the mallet when its centre does: drawn without smoothing
        QPainter p(&solid);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(hammer.body, Qt::black);
    }
    {
        QPainter p(&ink);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPath(hammer.marks);
    }
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < n && y < n && qAlpha(solid.pixel(x, y)) > 0; };
    QImage shape(n, n, QImage::Format_Indexed8);
    shape.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int v = 0;
            if (in(x, y)) {
                // the outline one pixel wide: every pixel of the mallet beside an outside one
                const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
                v = edge || qAlpha(ink.pixel(x, y)) ? 1 : 2;
            }
            shape.setPixel(x, y, uint(v));
        }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (shape.pixelIndex(x, y) && (x < 2 || y < 2 || x >= n - 2 || y >= n - 2))
                throw std::runtime_error("fine hammer reaches the cursor's margin");
    return shape;
}

SmallAsset makeFineCursor(const FineHammer &hammer, QPoint hot, const char *name)
{
    const QImage shape = drawFineCursor(hammer);
    if (shape.pixelIndex(hot.x(), hot.y()) == 0)
        throw std::runtime_error(std::string(name) + " hotspot transparent");
    return {encodeCursor(shape, hot), cursorPreview(shape, hot)};
}

// A mallet's head lying across between x0 and x1 and y0 and y1 (pixel edges),
// its striking faces flat and its corners rounded off a little, as on the
// 1x cursors; drawn upright when turned by 90 degrees.
QPainterPath malletHead(double x0, double y0, double x1, double y1)
{
    QPainterPath head;
    head.addRoundedRect(QRectF(x0, y0, x1 - x0, y1 - y0), 3, 3);
    return head;
}

// An iron ring round the head: two lines across it, at pixel columns a and
// a + 2, the rivets of the ring between them.
void addRing(QPainterPath &marks, double a, double y0, double y1)
{
    marks.moveTo(a + 0.5, y0);
    marks.lineTo(a + 0.5, y1);
    marks.moveTo(a + 2.5, y0);
    marks.lineTo(a + 2.5, y1);
    for (double y = y0 + 3; y < y1 - 2; y += 4) {
        marks.moveTo(a + 1, y + 0.5);
        marks.lineTo(a + 2, y + 0.5);
    }
}

// Marks on whole pixels, so that every stroke comes out unbroken on the
// 64-pixel grid: columns x0 to x1 of row y, and rows y0 to y1 of column x.
void markRow(QPainterPath &marks, int x0, int x1, int y)
{
    marks.moveTo(x0, y + 0.5);
    marks.lineTo(x1 + 1, y + 0.5);
}
void markColumn(QPainterPath &marks, int x, int y0, int y1)
{
    marks.moveTo(x + 0.5, y0);
    marks.lineTo(x + 0.5, y1 + 1);
}

FineHammer fineMalet()
{
    FineHammer h;
    // the head across the top: columns 14 to 47, rows 4 to 19 (1x: 7 to 23, 2 to 9)
    h.body = malletHead(14, 4, 48, 20);
    // the handle down the middle: columns 26 to 35 to row 59, its foot cut
    // square as on the 1x cursor
    QPainterPath handle;
    handle.addRect(QRectF(26, 19, 10, 41));
    h.body = h.body.united(handle);
    addRing(h.marks, 19, 5, 19);
    addRing(h.marks, 40, 5, 19);
    // the ferrule where the handle enters the head: a band of two lines
    markRow(h.marks, 27, 34, 22);
    markRow(h.marks, 27, 34, 25);
    // the grain down the handle: long unbroken lines, one of them with a kink
    markColumn(h.marks, 29, 28, 47);
    markColumn(h.marks, 32, 28, 36);
    markColumn(h.marks, 33, 37, 44);
    // the grip: a cord wound round the foot, each turn slanting up to the right
    for (int y : {49, 52, 55}) {
        markRow(h.marks, 27, 30, y + 1);
        markRow(h.marks, 31, 34, y);
    }
    return h;
}

FineHammer fineMaletDown()
{
    FineHammer h;
    // the head upright at the left: columns 4 to 19, rows 4 to 37 (1x: 2 to 9, 2 to 18)
    const QTransform upright = QTransform().translate(24, 0).rotate(90);
    h.body = upright.map(malletHead(4, 4, 38, 20));
    // the handle reaching right: rows 16 to 25 to column 59, its end cut
    // square as on the 1x cursor
    QPainterPath handle;
    handle.addRect(QRectF(19, 16, 41, 10));
    h.body = h.body.united(handle);
    QPainterPath rings;
    addRing(rings, 9, 5, 19);
    addRing(rings, 30, 5, 19);
    h.marks = upright.map(rings);
    // the ferrule beside the head, the grain along the handle and the cord
    // wound round its end, as on the standing hammer
    markColumn(h.marks, 22, 17, 24);
    markColumn(h.marks, 25, 17, 24);
    markRow(h.marks, 28, 47, 19);
    markRow(h.marks, 28, 36, 22);
    markRow(h.marks, 37, 44, 23);
    for (int x : {49, 52, 55}) {
        markColumn(h.marks, x + 1, 17, 20);
        markColumn(h.marks, x, 21, 24);
    }
    return h;
}

} // namespace

SmallAsset makeMalet(int size)
{
    if (size == 64)
        return makeFineCursor(fineMalet(), {30, 34}, "Malet");

    CursorDesign d;
    d.solid = {{cells(7, 2, 23, 9), 2},     // head, its corners rounded off
               {cells(13, 10, 17, 29), 0}}; // handle
    // two iron bands round the head, grain lines along the handle, a grip at the end
    d.black = {cells(10, 3, 10, 8), cells(20, 3, 20, 8), cells(15, 12, 15, 12), cells(15, 18, 15, 18),
               cells(15, 24, 15, 24), cells(14, 26, 16, 26)};
    return makeCursor(d, {15, 17}, size, "Malet");
}

SmallAsset makeMaletDown(int size)
{
    if (size == 64)
        return makeFineCursor(fineMaletDown(), {34, 20}, "MaletDown");
    CursorDesign d;
    d.solid = {{cells(2, 2, 9, 18), 2},    // head, upright at the left
               {cells(9, 8, 29, 12), 0}};  // handle, reaching right
    // two iron bands round the head and a grip at the end; the handle is left
    // plain, as loose dots along its three white rows read as specks, not
    // grain. Strike lines are left out on purpose: every pixel stays on the mallet
    d.black = {cells(3, 5, 8, 5), cells(3, 15, 8, 15), cells(27, 9, 27, 11)};
    return makeCursor(d, {17, 10}, size, "MaletDown");
}

namespace {

// Median cut over the non-white pixels; white keeps an entry of its own so
// the background and the corners stay pure white.
QImage quantise(const QImage &src, int colours)
{
    struct Box {
        QVector<int> pixels;
    };
    const int w = src.width(), h = src.height();
    QVector<QRgb> px(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[y * w + x] = src.pixel(x, y) | 0xFF000000;
    auto isWhite = [](QRgb c) { return qRed(c) >= 250 && qGreen(c) >= 250 && qBlue(c) >= 250; };
    QVector<Box> boxes(1);
    for (int i = 0; i < px.size(); ++i)
        if (!isWhite(px[i]))
            boxes[0].pixels.append(i);
    auto channel = [&](QRgb c, int ch) { return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c); };
    auto extent = [&](const Box &b, int &bestCh) {
        int best = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 255, hi = 0;
            for (int i : b.pixels) {
                lo = std::min(lo, channel(px[i], ch));
                hi = std::max(hi, channel(px[i], ch));
            }
            if (hi - lo > best) {
                best = hi - lo;
                bestCh = ch;
            }
        }
        return best * std::sqrt(double(b.pixels.size()));
    };
    while (boxes.size() < colours - 1) {
        int pick = -1, pickCh = 0;
        double bestScore = 0;
        for (int b = 0; b < boxes.size(); ++b) {
            int ch = 0;
            const double sc = extent(boxes[b], ch);
            if (sc > bestScore && boxes[b].pixels.size() > 1) {
                bestScore = sc;
                pick = b;
                pickCh = ch;
            }
        }
        if (pick < 0)
            throw std::runtime_error("too few colours to quantise");
        Box &b = boxes[pick];
        std::sort(b.pixels.begin(), b.pixels.end(),
                  [&](int a, int c) { return channel(px[a], pickCh) < channel(px[c], pickCh); });
        Box other;
        other.pixels = b.pixels.mid(b.pixels.size() / 2);
        b.pixels.resize(b.pixels.size() / 2);
        boxes.append(other);
    }
    QImage out(w, h, QImage::Format_Indexed8);
    QVector<QRgb> table(256, qRgb(0, 0, 0));
    table[0] = qRgb(255, 255, 255);
    out.setColorTable(table);
    out.fill(0);
    for (int b = 0; b < boxes.size(); ++b) {
        long r = 0, g = 0, bl = 0;
        for (int i : boxes[b].pixels) {
            r += qRed(px[i]);
            g += qGreen(px[i]);
            bl += qBlue(px[i]);
        }
        const int n = boxes[b].pixels.size();
        QRgb c = qRgb(int(r / n), int(g / n), int(bl / n));
        // keep every entry distinct, and none of them the background white
        while (table.mid(0, b + 1).contains(c))
            c = qRgb(qMax(0, qRed(c) - 1), qGreen(c), qBlue(c));
        table[b + 1] = c;
        out.setColor(b + 1, c);
        for (int i : boxes[b].pixels)
            out.setPixel(i % w, i / w, uint(b + 1));
    }
    out.setColorTable(table);
    return out;
}

} // namespace

QImage drawTargetHead(int size, bool struck)
{
    // A young man's head and shoulders, drawn on a 100-unit square, four
    // times finer than it comes out.
    const int s = 4;
    QImage img = canvas(size * s, size * s, Qt::white);
    QPainter p(&img);
    setupPainter(p);
    p.scale(size * s / 100.0, size * s / 100.0);

    const QColor skin = struck ? QColor(190, 190, 190) : QColor(236, 190, 155);
    const QColor skinShade = struck ? QColor(128, 128, 128) : QColor(200, 145, 110);
    const QColor hair = struck ? QColor(0, 0, 0) : QColor(110, 70, 35);
    const QColor shirt = struck ? QColor(128, 128, 0) : QColor(40, 110, 190);
    const QColor outline = struck ? QColor(0, 0, 0) : QColor(70, 40, 25);

    // shoulders, kept clear of the bottom corners
    QPainterPath body;
    body.moveTo(14, 100);
    body.cubicTo(14, 84, 24, 78, 40, 75);
    body.lineTo(60, 75);
    body.cubicTo(76, 78, 86, 84, 86, 100);
    body.closeSubpath();
    QLinearGradient bg(14, 0, 86, 0);
    bg.setColorAt(0, shirt.lighter(125));
    bg.setColorAt(1, shirt.darker(140));
    p.setPen(QPen(outline, 1.6));
    p.setBrush(struck ? QBrush(shirt) : QBrush(bg));
    p.drawPath(body);
    // collar
    p.setBrush(struck ? QColor(255, 255, 255) : QColor(245, 245, 245));
    QPainterPath collar;
    collar.moveTo(40, 75);
    collar.lineTo(50, 88);
    collar.lineTo(60, 75);
    collar.lineTo(55, 74);
    collar.lineTo(50, 80);
    collar.lineTo(45, 74);
    collar.closeSubpath();
    p.drawPath(collar);
    // neck
    p.setBrush(skinShade);
    p.drawRect(QRectF(43, 62, 14, 13));

    // ears and face
    QRadialGradient fg(44, 38, 34);
    fg.setColorAt(0, skin.lighter(110));
    fg.setColorAt(1, skinShade);
    p.setBrush(struck ? QBrush(skin) : QBrush(fg));
    // the head's silhouette, ears and hair included, for the struck head's lettering
    QPainterPath head;
    head.setFillRule(Qt::WindingFill);
    for (const auto &[centre, rx, ry] : {std::tuple{QPointF(27, 42), 5.0, 8.0}, std::tuple{QPointF(73, 42), 5.0, 8.0},
                                         std::tuple{QPointF(50, 40), 23.0, 27.0}}) {
        p.drawEllipse(centre, rx, ry);
        head.addEllipse(centre, rx, ry);
    }
    // hair
    p.setBrush(hair);
    QPainterPath hp;
    hp.moveTo(26, 40);
    hp.cubicTo(22, 14, 38, 8, 52, 9);
    hp.cubicTo(68, 9, 80, 18, 74, 40);
    hp.cubicTo(72, 30, 66, 24, 60, 22);
    hp.cubicTo(52, 27, 40, 26, 34, 22);
    hp.cubicTo(30, 28, 28, 32, 26, 40);
    hp.closeSubpath();
    p.drawPath(hp);
    head = head.united(hp);

    if (!struck) {
        // eyes, brows, nose, a broad smile
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(41, 40), 4.5, 3.2);
        p.drawEllipse(QPointF(59, 40), 4.5, 3.2);
        p.setBrush(QColor(60, 100, 60));
        p.drawEllipse(QPointF(41.5, 40), 2.3, 2.5);
        p.drawEllipse(QPointF(59.5, 40), 2.3, 2.5);
        p.setPen(QPen(hair.darker(120), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(36, 33), QPointF(46, 32));
        p.drawLine(QPointF(54, 32), QPointF(64, 33));
        p.setPen(QPen(skinShade.darker(120), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(50, 42), QPointF(48, 50));
        p.drawLine(QPointF(48, 50), QPointF(52, 51));
        QPainterPath mouth;
        mouth.moveTo(38, 54);
        mouth.cubicTo(44, 64, 56, 64, 62, 54);
        mouth.cubicTo(56, 58, 44, 58, 38, 54);
        p.setPen(QPen(QColor(120, 30, 30), 1.4));
        p.setBrush(QColor(250, 250, 250));
        p.drawPath(mouth);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 120, 110, 90));
        p.drawEllipse(QPointF(35, 51), 5, 3);
        p.drawEllipse(QPointF(65, 51), 5, 3);
    } else {
        // crossed-out eyes, a lopsided mouth, AU across the forehead
        const double eyeTop = 41, eyeBottom = 48, eyePen = 2.6;
        p.setPen(QPen(Qt::black, eyePen, Qt::SolidLine, Qt::RoundCap));
        for (double cx : {41.0, 59.0}) {
            p.drawLine(QPointF(cx - 4, eyeTop), QPointF(cx + 4, eyeBottom));
            p.drawLine(QPointF(cx - 4, eyeBottom), QPointF(cx + 4, eyeTop));
        }
        p.setBrush(QColor(128, 128, 128));
        p.drawEllipse(QPointF(51, 58), 6, 4);
        // The letters, white with a black rim, stand on the forehead and reach
        // up into the hair: as large as fits between the eyes below and the
        // head's outline round them, one and a half units clear of both, so
        // that they cover neither the eyes' upper strokes nor the outline.
        const double rim = 3.2, clear = 1.5;
        QPainterPathStroker outlineBand;
        outlineBand.setWidth(1.6 + 2 * clear);
        const QPainterPath keepOff = outlineBand.createStroke(head);
        // the font's heaviest weight, made heavier still so that the letters
        // hold their shape at 72 pixels
        QPainterPathStroker fatten;
        fatten.setWidth(0.8);
        fatten.setJoinStyle(Qt::MiterJoin);
        QPainterPathStroker rimOf;
        rimOf.setWidth(rim);
        rimOf.setJoinStyle(Qt::RoundJoin);
        // The hair sits a little to the left, so the word may move off the
        // middle by a few units where that lets it be larger.
        QPainterPath au;
        for (int px = 36; px >= 16 && au.isEmpty(); --px) {
            QPainterPath word = textPath("AU", heavyFont(px, false), {0, 0});
            word = word.united(fatten.createStroke(word));
            const QPainterPath whole = word.united(rimOf.createStroke(word));
            const QRectF r = whole.boundingRect();
            for (double off : {0.0, -0.5, -1.0, -1.5, -2.0, -2.5, -3.0, 0.5, 1.0}) {
                const QPointF shift(50 + off - r.center().x(), eyeTop - eyePen / 2 - clear - r.bottom());
                const QPainterPath placed = whole.translated(shift);
                if (head.contains(placed) && !keepOff.intersects(placed)) {
                    au = word.translated(shift);
                    break;
                }
            }
        }
        if (au.isEmpty())
            throw std::runtime_error("AU does not fit on the struck head's forehead");
        p.setPen(QPen(Qt::black, rim, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(au);
        p.fillPath(au, Qt::white);
    }
    p.end();
    const int pixels = qRound(size * img.devicePixelRatio());
    return img.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Both bitmaps are drawn at the drawing scale: 70 and 72 layout pixels square.
SmallAsset makeLive()
{
    const QImage rgb = drawTargetHead(70, false);
    const int n = rgb.width();
    QImage indexed = quantise(rgb, 34);
    QSet<int> used;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            used.insert(indexed.pixelIndex(x, y));
    if (used.size() != 34)
        throw std::runtime_error("Live does not use 34 colours");
    for (int y : {0, n - 1})
        for (int x : {0, n - 1})
            if (indexed.pixel(x, y) != qRgb(255, 255, 255))
                throw std::runtime_error("Live corner not white");
    return {encodeDib(indexed, 8), enlarge(indexed.convertToFormat(QImage::Format_RGB32), 140 / n)};
}

SmallAsset makeDead()
{
    const QImage rgb = drawTargetHead(72, true);
    const int n = rgb.width();
    const QVector<QRgb> vga = vgaPalette();
    const QVector<int> allowed{0, 3, 7, 8, 15};
    QImage indexed(n, n, QImage::Format_Indexed8);
    indexed.setColorTable(vga);
    QSet<int> used;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int idx = nearestIndex(rgb.pixel(x, y), vga, allowed);
            indexed.setPixel(x, y, uint(idx));
            used.insert(idx);
        }
    if (used.size() != 5)
        throw std::runtime_error("Dead does not use 5 colours");
    for (int y : {0, n - 1})
        for (int x : {0, n - 1})
            if (indexed.pixelIndex(x, y) != 15)
                throw std::runtime_error("Dead corner not white");
    return {encodeDib(indexed, 4), enlarge(indexed.convertToFormat(QImage::Format_RGB32), 144 / n)};
}
