// The layer over Qt where it can fail: start-up windows and the references the
// registry keeps to them, windows whose controls cannot be built, and modal
// displays that end by an error.

#include "ErrorBoxCatcher.h"

#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/Form.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

class Window : public Form
{
public:
    explicit Window(QWidget *owner = nullptr) : Form(owner) {}
};

// Builds its controls as the program's windows do: a client area with a button,
// sized from within the build.
class ControlsWindow : public Form
{
public:
    explicit ControlsWindow(QWidget *owner = nullptr) : Form(owner) {}
    int builds = 0;

protected:
    void createControls() override
    {
        ++builds;
        setCentralWidget(new QWidget(this));
        auto *ok = new QPushButton(QStringLiteral("OK"), centralWidget());
        ok->setObjectName(QStringLiteral("OK"));
        setDefaultButton(ok);
        setClientSize(120, 90);
    }
};

} // namespace

class PlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void startupWindowsLeaveNoReferenceBehind_data();
    void startupWindowsLeaveNoReferenceBehind();
    void lookingAtTheClientAreaBuildsNothing();
};

void PlatformTest::startupWindowsLeaveNoReferenceBehind_data()
{
    QTest::addColumn<bool>("creationFails");
    QTest::newRow("destroyed at the end") << false;
    QTest::newRow("creation fails") << true;
}

void PlatformTest::startupWindowsLeaveNoReferenceBehind()
{
    QFETCH(bool, creationFails);
    Application *app = Application::instance();
    Window *first = nullptr;
    Window *second = nullptr;
    QPointer<Form> firstWindow;
    QPointer<Form> secondWindow;
    const auto createWindows = [&] {
        app->createForm(first);
        firstWindow = first;
        app->createForm(second);
        secondWindow = second;
        if (creationFails)
            throw AppError(QStringLiteral("Fenster fehlt"));
    };
    ErrorBoxCatcher catcher;
    if (creationFails) {
        QCOMPARE(app->run(createWindows), 1);
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].text, QStringLiteral("Fenster fehlt."));
    } else {
        createWindows();
        QCOMPARE(app->mainForm(), first);
        app->destroyForms();
    }
    // The windows are gone, and so are the references to them.
    QVERIFY(!firstWindow && !secondWindow);
    QVERIFY2(!first && !second, "a reference still points to a destroyed window");
    QCOMPARE(app->mainForm(), nullptr);
}

void PlatformTest::lookingAtTheClientAreaBuildsNothing()
{
    ControlsWindow window;
    const Form &seen = window;
    QCOMPARE(seen.client(), nullptr);
    QVERIFY(!window.hasControls());
    // Asked for to be worked on, the client area is built, once.
    QCOMPARE(window.clientSize(), QSize(120, 90));
    QVERIFY(window.hasControls());
    QCOMPARE(seen.client(), window.client());
    QCOMPARE(window.builds, 1);
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    PlatformTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform.moc"
