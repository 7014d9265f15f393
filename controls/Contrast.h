#pragma once

#include <QColor>

// How far two colours stand apart for the eye, as the accessibility guidelines
// (WCAG 2) measure it: the relative luminance of a colour, 0 for black to 1 for
// white, and the contrast ratio of two colours, 1:1 to 21:1. Texts need 4.5:1.
double relativeLuminance(const QColor &colour);
double contrastRatio(const QColor &a, const QColor &b);
