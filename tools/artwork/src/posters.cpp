#include "draft.h"
#include "scenes.h"

QImage drawFridayPoster()
{
    return sketch(445, 334, QColor(150, 20, 20), {"Freitag, 21.10.05", "ab 21.00 Uhr", "Partytime mit", "KNALLFROSCH", "am Kuhlanger"}, Qt::white);
}
QImage drawSaturdayPoster()
{
    return sketch(457, 342, QColor(90, 30, 120), {"Samstag, 22.10.05", "ab 21.00 Uhr", "Kirmesparty mit den", "Klangkumpels", "am Kuhlanger"}, QColor(255, 150, 30));
}
QImage drawSundayPoster()
{
    return sketch(584, 397, Qt::white, {"Sonntag, 23.10.05", "09.30 Uhr  13.30 Uhr  16.00 Uhr", "ab 18.00 Uhr", "Leberkäs   Haxe", "und der FBT Musiktruppe"});
}
