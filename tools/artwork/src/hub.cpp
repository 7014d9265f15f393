#include "draft.h"
#include "scenes.h"

QMap<QString, QImage> drawHub()
{
    QMap<QString, QImage> m;
    m["Form1.Image1"] = sketch(591, 523, Qt::white, {"Tinkeln", "21. - 23. Oktober", "KIRMES"});
    m["Form1.Image2"] = sketch(476, 371, QColor(200, 200, 200), {"25 Jahre"});
    m["Form1.Image3"] = sketch(142, 70, QColor(240, 230, 200), {"hier klicken", "Freitag"});
    m["Form1.Image4"] = sketch(87, 126, QColor(240, 230, 200), {"Brauerei"});
    m["Form1.Image5"] = sketch(130, 140, QColor(240, 230, 200), {"hier klicken", "Samstag"});
    m["Form1.Image6"] = sketch(78, 255, QColor(120, 70, 20), {"hier", "klicken"}, Qt::white);
    m["Form1.Image7"] = sketch(162, 157, QColor(240, 230, 200), {"hier klicken", "Sonntag"});
    m["Form1.Image8"] = sketch(78, 105, QColor(180, 180, 190), {"hier", "klicken"});
    m["Form1.Image9"] = sketch(81, 108, QColor(160, 160, 200), {"hier", "klicken"});
    m["Form1.Image10"] = sketch(67, 56, QColor(60, 60, 60), {"Kamera"}, Qt::white);
    return m;
}
