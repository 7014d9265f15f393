#include "platform/Fonts.h"

#include <QFontDatabase>

QString installedFamily(const QString &designFamily, const QStringList &installed)
{
    if (installed.contains(designFamily, Qt::CaseInsensitive))
        return designFamily;
    if (designFamily == QLatin1String("Arial") || designFamily == QLatin1String("MS Sans Serif"))
        return QStringLiteral("Liberation Sans");
    if (designFamily == QLatin1String("Arial Black"))
        return QStringLiteral("DejaVu Sans");
    return designFamily;
}

QString installedFamily(const QString &designFamily)
{
    // The font database lists the families once; the list does not change during a run.
    static const QStringList installed = QFontDatabase::families();
    return installedFamily(designFamily, installed);
}

QFont designFont(const QString &designFamily, int pixels, int weight, bool italic)
{
    QFont font(installedFamily(designFamily));
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    return font;
}
