// The application icon for launchers and the desktop's icon theme: the motif
// of MAINICON (a navy oval tilted up to the right, a white italic K on it)
// drawn as one vector drawing, written as SVG and drawn again at every pixel
// size the theme asks for, so that each size is drawn for its pixels rather
// than enlarged: the rim is one pixel wide up to 32 pixels and grows with the
// size above, the K's top and foot sit on whole pixels, the gloss appears
// only where there are pixels enough to carry it.

#include "paint.h"
#include "scenes.h"

#include <QBuffer>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>
#include <stdexcept>

namespace {

// The drawing on a square of 256 units.
constexpr double design = 256;
constexpr double tilt = -28;                   // degrees, the oval's long axis up to the right
constexpr double ovalRx = 121.6, ovalRy = 84.8; // MAINICON's 15.2 and 10.6 of 32, in units
const QColor deep(0, 0, 100), navy(0, 0, 128), light(40, 40, 190), rimColour(0, 0, 60);

// The oval's inside, within the rim, in units.
QPainterPath ovalInside(double margin)
{
    QPainterPath oval;
    oval.addEllipse(QPointF(0, 0), ovalRx - 8 - margin, ovalRy - 8 - margin);
    return QTransform().translate(design / 2, design / 2).rotate(tilt).map(oval);
}

// The white K, in units, as the bold italic serif sets it (the sans for the
// smallest sizes, whose strokes hold at a few pixels), centred on the oval
// and as large as fits inside the rim with room to spare: its feet and arms
// stay clear of the rim.
QPainterPath letterK(bool small)
{
    const QFont font = small ? sansFont(200, true, true) : serifFont(200, true, true);
    const QPainterPath k = textPath("K", font, {0, 0});
    const QRectF r = k.boundingRect();
    const QPainterPath room = ovalInside(small ? 2 : 5);
    for (double height = 170; height > 60; height -= 1) {
        const double s = height / r.height();
        QTransform t;
        t.translate(design / 2, design / 2);
        t.scale(s, s);
        t.translate(-r.center().x(), -r.center().y());
        const QPainterPath placed = t.map(k);
        if (room.contains(placed))
            return placed;
    }
    throw std::runtime_error("the K does not fit in the icon's oval");
}

// The rim's width in pixels at a size: one pixel up to 32, then growing with
// the size, on whole pixels.
double rimPixels(int size)
{
    return size <= 32 ? 1.0 : std::round(size / 32.0);
}

} // namespace

QImage drawLauncherIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double unit = size / design;
    const double rim = rimPixels(size);

    // the oval: the rim's outer edge on the oval's outline, so that the whole
    // icon keeps the same extent at every size
    p.save();
    p.translate(size / 2.0, size / 2.0);
    p.rotate(tilt);
    QRadialGradient fill(QPointF(-32 * unit, -32 * unit), 144 * unit);
    fill.setColorAt(0, light);
    fill.setColorAt(0.5, navy);
    fill.setColorAt(1, deep);
    p.setPen(Qt::NoPen);
    p.setBrush(rimColour);
    p.drawEllipse(QPointF(0, 0), ovalRx * unit, ovalRy * unit);
    p.setBrush(fill);
    p.drawEllipse(QPointF(0, 0), ovalRx * unit - rim, ovalRy * unit - rim);
    if (size >= 48) {
        // a soft gloss along the upper half, where the light comes from
        QRadialGradient gloss(QPointF(-20 * unit, -46 * unit), 96 * unit);
        gloss.setColorAt(0, QColor(255, 255, 255, 70));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(gloss);
        p.drawEllipse(QPointF(-8 * unit, -30 * unit), 88 * unit, 44 * unit);
    }
    p.restore();

    // the K: its top and foot moved onto whole pixels, so that the serifs'
    // edges are sharp at every size
    QPainterPath k = letterK(size <= 24);
    const QRectF box = k.boundingRect();
    const double top = std::round(box.top() * unit), bottom = std::round(box.bottom() * unit);
    QTransform fit;
    fit.translate(0, top);
    fit.scale(unit, (bottom - top) / box.height());
    fit.translate(0, -box.top());
    k = fit.map(k);
    if (size >= 48) {
        // a faint shadow lifts the letter off the oval
        p.fillPath(k.translated(size / 128.0, size / 96.0), QColor(0, 0, 40, 110));
    }
    p.fillPath(k, Qt::white);
    p.end();

    for (int y : {0, size - 1})
        for (int x : {0, size - 1})
            if (qAlpha(img.pixel(x, y)))
                throw std::runtime_error("launcher icon corner not transparent");
    return img.convertToFormat(QImage::Format_ARGB32);
}

QByteArray launcherIconSvg()
{
    const QPainterPath k = letterK(false);
    QString d;
    for (int i = 0; i < k.elementCount(); ++i) {
        const QPainterPath::Element e = k.elementAt(i);
        const auto xy = [](const QPainterPath::Element &at) {
            return QString("%1 %2").arg(at.x, 0, 'f', 2).arg(at.y, 0, 'f', 2);
        };
        if (e.isMoveTo()) {
            d += (d.isEmpty() ? "M" : "ZM") + xy(e);
        } else if (e.isLineTo()) {
            d += "L" + xy(e);
        } else if (e.isCurveTo()) {
            d += "C" + xy(e) + " " + xy(k.elementAt(i + 1)) + " " + xy(k.elementAt(i + 2));
            i += 2;
        }
    }
    d += "Z";
    const auto colour = [](QColor c) { return c.name(); };
    const QString svg = QString(R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>Kirmes</title>
  <defs>
    <radialGradient id="fill" gradientUnits="userSpaceOnUse" cx="-32" cy="-32" r="144">
      <stop offset="0" stop-color="%1"/>
      <stop offset="0.5" stop-color="%2"/>
      <stop offset="1" stop-color="%3"/>
    </radialGradient>
    <radialGradient id="gloss" gradientUnits="userSpaceOnUse" cx="-20" cy="-46" r="96">
      <stop offset="0" stop-color="#ffffff" stop-opacity="0.275"/>
      <stop offset="1" stop-color="#ffffff" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <g transform="translate(128 128) rotate(%4)">
    <ellipse rx="%5" ry="%6" fill="%7"/>
    <ellipse rx="%8" ry="%9" fill="url(#fill)"/>
    <ellipse cx="-8" cy="-30" rx="88" ry="44" fill="url(#gloss)"/>
  </g>
  <path transform="translate(2 2.67)" fill="#000028" fill-opacity="0.43" d="%10"/>
  <path fill="#ffffff" d="%10"/>
</svg>
)svg")
                            .arg(colour(light), colour(navy), colour(deep))
                            .arg(tilt)
                            .arg(ovalRx)
                            .arg(ovalRy)
                            .arg(colour(rimColour))
                            .arg(ovalRx - 8)
                            .arg(ovalRy - 8)
                            .arg(d);
    return svg.toUtf8();
}
