/*
 * Builds the QFont for a font of the design; a family without a substitute keeps its own name.
 */
#include "app/Fonts.h"

QString installedFamily(const QString &designFamily)
{
    if (designFamily == QLatin1String("Arial") || designFamily == QLatin1String("MS Sans Serif"))
        return QStringLiteral("Liberation Sans");
    if (designFamily == QLatin1String("Arial Black"))
        return QStringLiteral("DejaVu Sans");
    return designFamily;
}

QFont designFont(const QString &designFamily, int pixels, int weight, bool italic)
{
    QFont font(installedFamily(designFamily));
    // A pixel size, unlike a point size, does not vary with screen dpi.
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    return font;
}
