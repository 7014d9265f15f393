#pragma once
#include "paint.h"

// A quick sketch: a tinted card with its words, used while a picture is drawn.
inline QImage sketch(int w, int h, QColor bg, const QStringList &words, QColor ink = Qt::black)
{
    QImage img = canvas(w, h, bg);
    QPainter p(&img);
    setupPainter(p);
    const double px = qMax(8.0, qMin(h / (words.size() + 1.0) * 0.7, 28.0));
    for (int i = 0; i < words.size(); ++i) {
        QFont f = sansFont(px, true, true);
        while (textWidth(words[i], f) > w - 6 && f.pixelSize() > 6)
            f.setPixelSize(f.pixelSize() - 1);
        drawTextCentred(p, words[i], f, {w / 2.0, h * (i + 1.0) / (words.size() + 1) + px / 3}, ink);
    }
    return img;
}
