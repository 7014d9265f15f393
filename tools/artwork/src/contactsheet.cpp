/*
 * Lays the given pictures out in rows on one sheet and captions each one. It makes two passes: the
 * first only assigns positions, because the sheet's height must be known before the canvas exists,
 * and the second paints at the stored positions. An empty list still gives a sheet, 118 pixels
 * high with just the title.
 */
#include "paint.h"
#include "scenes.h"

#include <QLocale>

QImage drawContactSheet(const QVector<SheetEntry> &entries)
{
    // Rows of pictures at their own size (small ones enlarged), each with its
    // key, size, coding and byte count beneath.
    const int width = 1900;
    const int gap = 14;
    const int captionH = 44;
    struct Placed {
        QRect r;
        int idx;
    };
    QVector<Placed> placed;
    int x = gap, y = 60, rowH = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const QSize s = entries[i].image.size();
        const int cellW = qMax(s.width(), 270);
        // A cell is at least 270 wide to leave room for the caption. With cells of that width x
        // runs 14, 298, ... 1434, and the seventh at 1718 would pass 1886, so six fit in a row.
        if (x + cellW > width - gap) {
            x = gap;
            y += rowH + captionH + gap;
            rowH = 0;
        }
        placed.append({QRect(QPoint(x, y), s), i});
        x += cellW + gap;
        rowH = qMax(rowH, s.height());
    }
    const int height = y + rowH + captionH + gap;
    QImage sheet = canvas(width, height, QColor(228, 228, 232));
    QPainter p(&sheet);
    setupPainter(p);
    drawText(p, "Kirmes in Tinkeln 21.-23. Oktober 2005 - alle Bilder, Cursor und Symbole", sansFont(26, true),
             {gap, 38}, Qt::black);
    const QLocale de(QLocale::German);
    for (const Placed &pl : placed) {
        const SheetEntry &e = entries[pl.idx];
        p.fillRect(pl.r.adjusted(-1, -1, 1, 1), QColor(120, 120, 120));
        p.drawImage(pl.r.topLeft(), e.image);
        const QFont f = sansFont(12, true);
        const QFont g = sansFont(11);
        drawText(p, e.key, f, pl.r.bottomLeft() + QPoint(0, 16), Qt::black);
        drawText(p, QString("%1 ~ %2 B").arg(e.coding).arg(de.toString(e.bytes)), g,
                 pl.r.bottomLeft() + QPoint(0, 30), QColor(40, 40, 40));
        drawText(p, QString("shown %1x%2").arg(e.image.width()).arg(e.image.height()), g,
                 pl.r.bottomLeft() + QPoint(0, 43), QColor(90, 90, 90));
    }
    return sheet;
}
