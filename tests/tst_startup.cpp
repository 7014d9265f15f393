// The program's start: what a visitor types after the program's name changes
// nothing, and a window that cannot be made ends the program with the error box
// and a failure status instead of a crash.

#include "ErrorBoxCatcher.h"

#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Form.h"

#include <QFontDatabase>
#include <QtTest>

namespace {

// The arguments the program is started with: Qt's own options, each of which
// would change the windows if Qt were handed them.
QTemporaryFile styleSheet;
QByteArray styleSheetPath;

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void commandLineOptionsChangeNothing();
    void failedWindowEndsTheProgramWithErrorBox();
    void designFacesWhenInstalled_data();
    void designFacesWhenInstalled();
    void installedDesignFacesAsQtListsThem();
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

void StartupTest::failedWindowEndsTheProgramWithErrorBox()
{
    ErrorBoxCatcher catcher;
    Form *made = nullptr;
    const int status = Application::instance()->run([&] {
        Application::instance()->createForm(made);
        throw AppError(QStringLiteral("Ressource TForm2 wurde nicht gefunden"));
    });
    QCOMPARE(status, 1);
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, QStringLiteral("Ressource TForm2 wurde nicht gefunden."));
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

void StartupTest::installedDesignFacesAsQtListsThem()
{
    // The windows learn which design faces the desktop has from fontconfig, before
    // Qt's font database exists; the answer is the one that database gives.
    const QStringList families = QFontDatabase::families();
    QVERIFY(families.contains(QStringLiteral("Liberation Sans")));
    QVERIFY(families.contains(QStringLiteral("DejaVu Sans")));
    for (const QString &design : {QStringLiteral("Arial"), QStringLiteral("Arial Black"), QStringLiteral("MS Sans Serif"),
                                 QStringLiteral("arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Garamond")})
        QCOMPARE(installedFamily(design), installedFamily(design, families));
}

int main(int argc, char **argv)
{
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
