#include "platform/Fonts.h"

#include <QFontDatabase>
#include <fontconfig/fontconfig.h>
#include <future>

#include "platform/AheadWorker.h"

namespace {

// Set while a configuration load is under way on the worker.
std::future<void> &configurationLoaded()
{
    static std::future<void> loaded;
    return loaded;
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

void loadFontConfigurationAhead()
{
    if (configurationLoaded().valid())
        return;
    auto done = std::make_shared<std::promise<void>>();
    configurationLoaded() = done->get_future();
    // FcInit loads the configuration once per process; Qt's later call finds it.
    AheadWorker::post([done] {
        FcInit();
        done->set_value();
    });
}

void awaitFontConfiguration()
{
    if (configurationLoaded().valid())
        configurationLoaded().get();
}
