#pragma once

#include <QColor>

class QPainter;
class QRect;

// How far two colours stand apart for the eye, as the accessibility guidelines
// (WCAG 2) measure it: the relative luminance of a colour, 0 for black to 1 for
// white, and the contrast ratio of two colours, 1:1 to 21:1. Texts need 4.5:1.
double relativeLuminance(const QColor &colour);
double contrastRatio(const QColor &a, const QColor &b);

// The keyboard focus mark of a control: a band of four pixels along its box, the
// focus colour in its middle, edged on both sides in black or white, whichever
// stands further from it, so that the mark stands out at least 4.5:1 whatever
// the control shows beneath it.
void drawFocusMark(QPainter &painter, const QRect &box, const QColor &focus);
