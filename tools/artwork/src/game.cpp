#include "draft.h"
#include "scenes.h"

QImage drawScoreboard()
{
    return sketch(272, 217, Qt::white, {"Zeit:", "Getroffen   Nicht getroffen", "Verpasst   Punkte"});
}
QImage drawGameOver()
{
    return sketch(181, 169, Qt::white, {"", "Zoz ize Zoridizuzore"});
}
QImage drawStartButton()
{
    return sketch(104, 21, Qt::white, {"Spiel starten"});
}
