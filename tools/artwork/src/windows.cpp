#include "draft.h"
#include "scenes.h"

QImage drawCalculator()
{
    return sketch(614, 460, Qt::white, {"Kirmes Rechner   Wieviel Geld hast du dabei???", "Dafür bekommst du auf unserer Kirmes", "oder", "", ""});
}
QImage drawBottleCap(const QString &word, quint32)
{
    return sketch(94, 98, Qt::white, {word});
}
QImage drawSignature()
{
    return sketch(252, 47, Qt::white, {"Kirmesgesellschaft Tinkeln"});
}
QImage drawFacePuller()
{
    return sketch(97, 71, QColor(220, 200, 180), {":-P"});
}
QImage drawMap()
{
    return sketch(638, 378, QColor(240, 235, 220), {"Karte zur Tinkelner Kirmes", "", ""});
}
