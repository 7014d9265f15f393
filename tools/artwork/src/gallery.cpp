#include "draft.h"
#include "scenes.h"

QImage drawGalleryFrame()
{
    QImage img = canvas(384, 323, Qt::white);
    QPainter p(&img);
    p.fillRect(QRect(10, 10, 364, 303), QColor(200, 160, 60));
    p.fillRect(QRect(44, 45, 296, 234), Qt::white);
    return img;
}
QVector<QImage> drawGalleryPhotos()
{
    QVector<QImage> v;
    for (int i = 0; i < 10; ++i)
        v.append(sketch(320, 240, QColor::fromHsv(i * 36, 80, 200), {QString("Foto %1").arg(i + 1)}));
    return v;
}
