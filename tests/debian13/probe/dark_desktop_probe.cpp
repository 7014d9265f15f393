// Proves that a Qt program started like the project's offscreen tests sees the
// desktop a KDE Plasma user with a dark colour scheme has:
//  - Qt 6.8 on the offscreen platform,
//  - the KDE platform theme plugin (KDEPlasmaPlatformTheme6.so) loaded into the
//    process, not only named in QT_QPA_PLATFORMTHEME,
//  - the application palette taken from the colour groups of
//    $XDG_CONFIG_HOME/kdeglobals, also after the program's own style (Fusion)
//    is set, and dark: a dark window behind light text,
//  - Qt's colour scheme reported as dark.
// Each failed condition prints "FAIL:" with what was found; any makes the exit
// status 1.

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QHash>
#include <QPalette>
#include <QStyleFactory>
#include <QStyleHints>
#include <QTextStream>
#include <cstdio>

namespace {

int failures = 0;

void check(bool ok, const QString &what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", qPrintable(what));
    if (!ok)
        ++failures;
}

QString rgb(const QColor &c)
{
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

// "group/key" -> value, for the groups of a KDE configuration file.
QHash<QString, QString> readKdeConfig(const QString &path)
{
    QHash<QString, QString> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    QTextStream in(&file);
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            group = line.mid(1, line.indexOf(u']') - 1);
        } else if (const qsizetype eq = line.indexOf(u'='); eq > 0) {
            entries.insert(group + u'/' + line.left(eq), line.mid(eq + 1));
        }
    }
    return entries;
}

bool pluginMapped(const QString &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name.toUtf8());
}

// The palette roles that KDE's colour scheme sets from each colour group.
struct Role
{
    QPalette::ColorRole role;
    const char *roleName;
    const char *key;
};
const Role roles[] = {
    {QPalette::Window, "Window", "Colors:Window/BackgroundNormal"},
    {QPalette::WindowText, "WindowText", "Colors:Window/ForegroundNormal"},
    {QPalette::Base, "Base", "Colors:View/BackgroundNormal"},
    {QPalette::AlternateBase, "AlternateBase", "Colors:View/BackgroundAlternate"},
    {QPalette::Text, "Text", "Colors:View/ForegroundNormal"},
    {QPalette::Button, "Button", "Colors:Button/BackgroundNormal"},
    {QPalette::ButtonText, "ButtonText", "Colors:Button/ForegroundNormal"},
    {QPalette::Highlight, "Highlight", "Colors:Selection/BackgroundNormal"},
    {QPalette::HighlightedText, "HighlightedText", "Colors:Selection/ForegroundNormal"},
    {QPalette::ToolTipBase, "ToolTipBase", "Colors:Tooltip/BackgroundNormal"},
    {QPalette::ToolTipText, "ToolTipText", "Colors:Tooltip/ForegroundNormal"},
};

void checkPalette(const QString &when, const QHash<QString, QString> &scheme)
{
    const QPalette palette = QApplication::palette();
    for (const Role &r : roles) {
        const QString wanted = scheme.value(QString::fromLatin1(r.key));
        const QString found = rgb(palette.color(QPalette::Active, r.role));
        check(!wanted.isEmpty() && found == wanted,
              QStringLiteral("%1: palette %2 is %3, kdeglobals %4 says %5")
                  .arg(when, QLatin1String(r.roleName), found, QLatin1String(r.key),
                       wanted.isEmpty() ? QStringLiteral("nothing") : wanted));
    }
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    check(window.lightnessF() < 0.3 && text.lightnessF() > 0.7,
          QStringLiteral("%1: dark window (lightness %2) behind light text (lightness %3)")
              .arg(when)
              .arg(window.lightnessF(), 0, 'f', 2)
              .arg(text.lightnessF(), 0, 'f', 2));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    check(QLatin1String(qVersion()).startsWith(QLatin1String("6.8.")),
          QStringLiteral("Qt at run time is %1 (wanted 6.8)").arg(QLatin1String(qVersion())));
    check(QGuiApplication::platformName() == QLatin1String("offscreen"),
          QStringLiteral("platform is '%1' (wanted offscreen)").arg(QGuiApplication::platformName()));
    check(qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == QLatin1String("kde"),
          QStringLiteral("QT_QPA_PLATFORMTHEME is '%1' (wanted kde)").arg(qEnvironmentVariable("QT_QPA_PLATFORMTHEME")));
    check(pluginMapped(QStringLiteral("KDEPlasmaPlatformTheme6.so")),
          QStringLiteral("KDEPlasmaPlatformTheme6.so is loaded into the process"));

    const QString kdeglobals = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/kdeglobals");
    const QHash<QString, QString> scheme = readKdeConfig(kdeglobals);
    check(scheme.value(QStringLiteral("General/ColorScheme")) == QLatin1String("BreezeDark"),
          QStringLiteral("%1 selects ColorScheme=%2 (wanted BreezeDark)")
              .arg(kdeglobals, scheme.value(QStringLiteral("General/ColorScheme"))));

    checkPalette(QStringLiteral("desktop style"), scheme);
    // The program sets Fusion itself (platform/Application.cpp); the desktop's
    // palette must survive that.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    checkPalette(QStringLiteral("Fusion"), scheme);

    const Qt::ColorScheme colorScheme = QGuiApplication::styleHints()->colorScheme();
    check(colorScheme == Qt::ColorScheme::Dark,
          QStringLiteral("Qt's colour scheme is %1 (wanted Dark)")
              .arg(colorScheme == Qt::ColorScheme::Light ? QStringLiteral("Light")
                   : colorScheme == Qt::ColorScheme::Unknown ? QStringLiteral("Unknown")
                                                             : QStringLiteral("Dark")));

    // What was found, as the test world's summary shows it.
    const QPalette palette = QApplication::palette();
    std::printf("dark desktop probe found: Qt %s on %s, platform theme %s (KDEPlasmaPlatformTheme6.so %s), "
                "palette under Fusion window %s text %s, kdeglobals ColorScheme=%s, Qt's colour scheme %s\n",
                qVersion(), qPrintable(QGuiApplication::platformName()), qPrintable(qEnvironmentVariable("QT_QPA_PLATFORMTHEME")),
                pluginMapped(QStringLiteral("KDEPlasmaPlatformTheme6.so")) ? "loaded" : "not loaded",
                qPrintable(rgb(palette.color(QPalette::Window))), qPrintable(rgb(palette.color(QPalette::WindowText))),
                qPrintable(scheme.value(QStringLiteral("General/ColorScheme"))),
                colorScheme == Qt::ColorScheme::Dark ? "Dark" : colorScheme == Qt::ColorScheme::Light ? "Light" : "Unknown");
    std::printf("dark desktop probe: %s\n", failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
