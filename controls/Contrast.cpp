/*
 * Measures how strongly two colours contrast and uses that to draw a focus mark edged in black or
 * white.
 */
#include "controls/Contrast.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

double relativeLuminance(const QColor &colour)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void drawFocusMark(QPainter &painter, const QRect &box, const QColor &focus)
{
    // The two ratios multiply to 21, so the larger one is at least the square root of 21, about
    // 4.58.
    const QColor edge = contrastRatio(focus, Qt::white) > contrastRatio(focus, Qt::black) ? Qt::white : Qt::black;
    // Set in by 2, the 4-pixel pen covers 0 to 4 pixels from the box's edge and the 2-pixel pen 1
    // to 3, which leaves one edge pixel on both sides.
    const QRectF band = QRectF(box).adjusted(2, 2, -2, -2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(edge, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(band);
    painter.setPen(QPen(focus, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(band);
}
