#include "platform/Fonts.h"

#include <QFontDatabase>
#include <fontconfig/fontconfig.h>

#include "platform/AheadWorker.h"

namespace {

const char *const designFamilies[] = {"Arial", "Arial Black", "MS Sans Serif"};

// The design faces the desktop has, asked of fontconfig rather than of Qt's font
// database, so that the answer needs no application object and can be had on the
// worker. A face counts under the first family name it gives, as Qt lists it.
QStringList listInstalledDesignFamilies()
{
    QStringList installed;
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    for (const char *design : designFamilies) {
        FcPattern *pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, design, nullptr);
        FcFontSet *fonts = objects && pattern ? FcFontList(nullptr, pattern, objects) : nullptr;
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8 *family = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch
                && QString::fromUtf8(reinterpret_cast<const char *>(family))
                           .compare(QLatin1String(design), Qt::CaseInsensitive) == 0) {
                installed << QLatin1String(design);
                break;
            }
        }
        if (fonts)
            FcFontSetDestroy(fonts);
        if (pattern)
            FcPatternDestroy(pattern);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    return installed;
}

// Set once the configuration and the design faces are handed to the worker.
AheadValue<QStringList> &installedAhead()
{
    static AheadValue<QStringList> installed;
    return installed;
}

} // namespace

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
    // The installed faces are looked up once; the list does not change during a run.
    static const QStringList installed =
        installedAhead().valid() ? installedAhead().get() : listInstalledDesignFamilies();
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

void loadFontConfigurationAhead()
{
    if (installedAhead().valid())
        return;
    // FcInit loads the configuration once per process; Qt's later call finds it.
    installedAhead() = AheadWorker::compute<QStringList>([] {
        FcInit();
        return listInstalledDesignFamilies();
    });
}

void awaitFontConfiguration()
{
    if (installedAhead().valid())
        installedAhead().get();
}

void listFontsAhead()
{
    if (!installedAhead().valid())
        return;
    // Qt lists every installed face once, when the first font is loaded; the
    // database is shared by all threads and guarded, so the worker does it.
    AheadWorker::postNext([] { QFontDatabase::families(); });
}
