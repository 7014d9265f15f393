// The program's start: what a visitor types after the program's name changes
// nothing but the platform, which is Qt's X11 one first unless the user chose
// one, a window that cannot be made ends the program with the error box
// and a failure status instead of a crash, and the windows' design faces are
// the desktop's where it has them, looked up ahead or on the spot.

#include "support/ErrorBoxCatcher.h"

#include "platform/AheadWorker.h"
#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Form.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <future>

namespace {

// The arguments the program is started with: Qt's own options, each of which
// would change the windows if Qt were handed them.
QTemporaryFile styleSheet;
QByteArray styleSheetPath;

// The faces fontconfig lists under a family, each as its first family name and
// its file, between them a tab.
QStringList listedFaces(const char *family)
{
    QStringList faces;
    FcPattern *pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *first = nullptr;
        FcChar8 *file = nullptr;
        FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &first);
        FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file);
        faces << QStringLiteral("%1\t%2").arg(QString::fromUtf8(reinterpret_cast<const char *>(first)),
                                             QString::fromUtf8(reinterpret_cast<const char *>(file)));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return faces;
}

// A process of its own for each lookup, as fontconfig loads its configuration
// once per process: the face used for Arial, looked up ahead on the worker (as
// main() starts it) or on the spot, then what fontconfig lists as Arial and as
// Liberation Sans, printed for the test.
const char designFaceLookup[] = "--design-face";

int lookUpDesignFace(const char *how)
{
    std::unique_ptr<AheadWorker> worker;
    if (std::strcmp(how, "ahead") == 0) {
        worker = std::make_unique<AheadWorker>();
        if (!worker->hasThread())
            return 2;
        loadFontConfigurationAhead();
        // Jobs run in turn: once this one is done, the worker has done the lookup.
        std::promise<void> behind;
        AheadWorker::post([&behind] { behind.set_value(); });
        if (behind.get_future().wait_for(std::chrono::seconds(30)) != std::future_status::ready)
            return 3;
    }
    const QString used = installedFamily(QStringLiteral("Arial"));
    for (const QString &face : listedFaces("Arial") + listedFaces("Liberation Sans"))
        std::printf("listed: %s\n", qPrintable(face));
    std::printf("used: %s\n", qPrintable(used));
    return 0;
}

// The folder of the desktop's Liberation Sans, which the test's configuration lists alone.
QString liberationFolder()
{
    const QStringList faces = listedFaces("Liberation Sans");
    return faces.isEmpty() ? QString() : QFileInfo(faces.first().section(QLatin1Char('\t'), 1)).absolutePath();
}

// A process of its own for each start, as Qt chooses its platform once per
// process: the application is made with the arguments given after the option,
// then tells the platform Qt runs on and what QT_QPA_PLATFORM holds from then on.
const char platformProbe[] = "--platform-probe";

int probePlatform(int argc, char **argv)
{
    Application app(argc, argv);
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("QT_QPA_PLATFORM: %s\n", qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
                                              ? qgetenv("QT_QPA_PLATFORM").constData() : "(unset)");
    return 0;
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void commandLineOptionsChangeNothing();
    void platformIsTheUsersChoiceElseX11First_data();
    void platformIsTheUsersChoiceElseX11First();
    void failedWindowEndsTheProgramWithErrorBox();
    void designFacesWhenInstalled_data();
    void designFacesWhenInstalled();
    void designFaceFromFontconfig_data();
    void designFaceFromFontconfig();
};

void StartupTest::commandLineOptionsChangeNothing()
{
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    QVERIFY(qApp->styleSheet().isEmpty());
    QCOMPARE(QApplication::arguments().size(), 1);
    Form window;
    window.setWindowTitle(QStringLiteral("Kirmesrechner"));
    window.showModeless();
    QCOMPARE(window.windowTitle(), QStringLiteral("Kirmesrechner"));
}

void StartupTest::platformIsTheUsersChoiceElseX11First_data()
{
    QTest::addColumn<QString>("environment"); // QT_QPA_PLATFORM, empty for unset
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("shown"); // lines of the output, in this order
    QTest::newRow("QT_QPA_PLATFORM is kept")
        << "offscreen" << QStringList{} << QStringList{"platform: offscreen", "QT_QPA_PLATFORM: offscreen"};
    QTest::newRow("-platform wins over QT_QPA_PLATFORM")
        << "minimal" << QStringList{"-reverse", "-platform", "offscreen"}
        << QStringList{"platform: offscreen", "QT_QPA_PLATFORM: minimal"};
    QTest::newRow("--platform wins over the program's order, which goes again")
        << "" << QStringList{"--platform", "offscreen"}
        << QStringList{"platform: offscreen", "QT_QPA_PLATFORM: (unset)"};
    // Neither an X server nor a Wayland compositor here: Qt says what it tried,
    // "Could not load" a plugin it has and "Could not find" one not installed.
    QTest::newRow("no choice: X11 first, then Wayland")
        << "" << QStringList{}
        << QStringList{"the Qt platform plugin \"xcb\"", "the Qt platform plugin \"wayland\""};
}

void StartupTest::platformIsTheUsersChoiceElseX11First()
{
    QFETCH(QString, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, shown);
    QProcess start;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        variables.remove(QLatin1String(name));
    if (!environment.isEmpty())
        variables.insert(QStringLiteral("QT_QPA_PLATFORM"), environment);
    // The Wayland plugin looks for a compositor's socket here, and finds none.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    start.setProcessEnvironment(variables);
    start.setProcessChannelMode(QProcess::MergedChannels);
    start.start(QCoreApplication::applicationFilePath(), QStringList{QLatin1String(platformProbe)} + arguments);
    QVERIFY2(start.waitForFinished(60000), "the start did not end within a minute");
    const QString output = QString::fromUtf8(start.readAll());
    qsizetype at = 0;
    for (const QString &line : shown) {
        at = output.indexOf(line, at);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("'%1' not where expected in:\n%2").arg(line, output)));
    }
}

void StartupTest::failedWindowEndsTheProgramWithErrorBox()
{
    ErrorBoxCatcher catcher;
    // A window set of one window, made before the failure.
    struct OneWindow : StartupWindows
    {
        Form *mainWindow() const override { return window.get(); }
        std::unique_ptr<Form> window = std::make_unique<Form>();
    };
    const int status = Application::instance()->run([&] {
        Application::instance()->adoptWindows(std::make_unique<OneWindow>());
        throw AppError(QStringLiteral("Ressource FridayWindow wurde nicht gefunden"));
    });
    QCOMPARE(status, 1);
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, QStringLiteral("Ressource FridayWindow wurde nicht gefunden."));
    QCOMPARE(catcher.boxes[0].icon, QMessageBox::Critical);
    // The window made before the failure is gone again, and none was ever shown.
    QCOMPARE(Application::instance()->mainForm(), nullptr);
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible() || qobject_cast<QMessageBox *>(window), qPrintable(window->windowTitle()));
}

void StartupTest::designFacesWhenInstalled_data()
{
    QTest::addColumn<QString>("design");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("used");
    const QStringList substitutes{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    const QStringList withDesignFaces = substitutes + QStringList{QStringLiteral("Arial"), QStringLiteral("Arial Black"),
                                                                  QStringLiteral("MS Sans Serif")};
    QTest::newRow("Arial installed") << "Arial" << withDesignFaces << "Arial";
    QTest::newRow("Arial Black installed") << "Arial Black" << withDesignFaces << "Arial Black";
    QTest::newRow("MS Sans Serif installed") << "MS Sans Serif" << withDesignFaces << "MS Sans Serif";
    QTest::newRow("Arial missing") << "Arial" << substitutes << "Liberation Sans";
    QTest::newRow("Arial Black missing") << "Arial Black" << substitutes << "DejaVu Sans";
    QTest::newRow("MS Sans Serif missing") << "MS Sans Serif" << substitutes << "Liberation Sans";
}

void StartupTest::designFacesWhenInstalled()
{
    QFETCH(QString, design);
    QFETCH(QStringList, installed);
    QFETCH(QString, used);
    QCOMPARE(installedFamily(design, installed), used);
}

void StartupTest::designFaceFromFontconfig_data()
{
    QTest::addColumn<bool>("arialInstalled");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("used");
    QTest::newRow("Arial installed, looked up ahead") << true << "ahead" << "Arial";
    QTest::newRow("Arial installed, looked up on the spot") << true << "spot" << "Arial";
    QTest::newRow("Arial missing, looked up ahead") << false << "ahead" << "Liberation Sans";
    QTest::newRow("Arial missing, looked up on the spot") << false << "spot" << "Liberation Sans";
}

void StartupTest::designFaceFromFontconfig()
{
    QFETCH(bool, arialInstalled);
    QFETCH(QString, how);
    QFETCH(QString, used);
    // A desktop with only the Liberation faces; where Arial is installed, the
    // regular Liberation Sans faces are listed as Arial instead.
    const QString folder = liberationFolder();
    QVERIFY2(!folder.isEmpty(), "Liberation Sans is not installed");
    QTemporaryDir fixture;
    QVERIFY(fixture.isValid());
    QFile configuration(fixture.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(configuration.open(QIODevice::WriteOnly));
    QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                  "<fontconfig>\n  <dir>%1</dir>\n  <cachedir>%2</cachedir>\n")
                       .arg(folder.toHtmlEscaped(), fixture.filePath(QStringLiteral("cache")).toHtmlEscaped());
    if (arialInstalled)
        text += QStringLiteral("  <match target=\"scan\">\n"
                               "    <test name=\"family\"><string>Liberation Sans</string></test>\n"
                               "    <edit name=\"family\" mode=\"assign\" binding=\"same\"><string>Arial</string></edit>\n"
                               "  </match>\n");
    text += QStringLiteral("</fontconfig>\n");
    QVERIFY(configuration.write(text.toUtf8()) > 0);
    configuration.close();

    QProcess lookup;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), configuration.fileName());
    lookup.setProcessEnvironment(environment);
    lookup.start(QCoreApplication::applicationFilePath(), {QLatin1String(designFaceLookup), how});
    QVERIFY2(lookup.waitForFinished(60000), "the lookup did not end within a minute");
    const QString output = QString::fromUtf8(lookup.readAllStandardOutput());
    QVERIFY2(lookup.exitStatus() == QProcess::NormalExit && lookup.exitCode() == 0,
             qPrintable(QString::fromUtf8(lookup.readAllStandardError())));
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    // The fixture first: fontconfig lists a face whose first family is Arial
    // exactly when Arial counts as installed, and Liberation Sans in any case.
    const auto listedAs = [&lines](const QString &family) {
        return std::count_if(lines.begin(), lines.end(), [&family](const QString &line) {
            return line.startsWith(QStringLiteral("listed: %1\t").arg(family));
        });
    };
    QVERIFY2((listedAs(QStringLiteral("Arial")) > 0) == arialInstalled, qPrintable(output));
    QVERIFY2(arialInstalled || listedAs(QStringLiteral("Liberation Sans")) > 0, qPrintable(output));
    QCOMPARE(lines.last(), QStringLiteral("used: %1").arg(used));
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], designFaceLookup) == 0)
        return lookUpDesignFace(argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], platformProbe) == 0)
        return probePlatform(argc, argv);
    if (!styleSheet.open())
        return 1;
    styleSheet.write("QWidget { background: red; }");
    styleSheet.flush();
    styleSheetPath = styleSheet.fileName().toLocal8Bit();
    char reverse[] = "-reverse";
    char sheetOption[] = "-stylesheet";
    char titleOption[] = "-qwindowtitle";
    char title[] = "Fremd";
    char *programArguments[] = {argv[0], reverse, sheetOption, styleSheetPath.data(), titleOption, title, nullptr};
    int programCount = 6;
    Application app(programCount, programArguments);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
