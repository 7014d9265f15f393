// The layer over Qt where it can fail: start-up windows that go with their set,
// windows whose controls cannot be built, modal displays that end by an error,
// and the answer to the session's end.

#include "support/ErrorBoxCatcher.h"

#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/Form.h"

#include <QMenuBar>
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
// a menu, sized from within the build. Its first builds may fail, after making
// their controls or while fitting them to their texts.
class ControlsWindow : public Form
{
public:
    explicit ControlsWindow(QWidget *owner = nullptr) : Form(owner)
    {
        // The window's own state, made before its controls.
        new QTimer(this);
    }
    int builds = 0;
    int failingBuilds = 0;
    bool failWhileFitting = false;

protected:
    void createControls() override
    {
        ++builds;
        setCentralWidget(new QWidget(this));
        new QPushButton(QStringLiteral("OK"), centralWidget());
        menuBar()->addMenu(QStringLiteral("Datei"));
        setClientSize(120, 90);
        if (!failWhileFitting)
            failIfDue();
    }
    void fitControlsToText() override
    {
        if (failWhileFitting)
            failIfDue();
    }

private:
    void failIfDue()
    {
        if (failingBuilds > 0) {
            --failingBuilds;
            throw AppError(QStringLiteral("Steuerelemente fehlen"));
        }
    }
};

// A dialog whose close notification fails once.
class FailingClose : public Dialog
{
public:
    FailingClose() { setProperty("centred", true); }
    bool failing = true;
    int notifications = 0;

protected:
    void createControls() override
    {
        applyDesign();
        setClientSize(100, 80);
    }
    void formClose(CloseAction &) override
    {
        ++notifications;
        if (std::exchange(failing, false))
            throw AppError(QStringLiteral("Schließen fehlgeschlagen"));
    }
};

// Two start-up windows as the program's window set holds them, the first the
// main window; they go with the set, last made first.
struct TwoWindows : StartupWindows
{
    explicit TwoWindows(bool failingMain) { first->failingBuilds = failingMain ? 1 : 0; }
    Form *mainWindow() const override { return first.get(); }
    std::unique_ptr<ControlsWindow> first = std::make_unique<ControlsWindow>();
    std::unique_ptr<Window> second = std::make_unique<Window>();
};

// A session manager's request to end the session that notes what the program
// asks of it, in order, in the shared log.
struct NotingRequest : SessionEndRequest
{
    NotingRequest(QStringList &log, bool allowed) : log(log), allowed(allowed) {}
    bool allowsInteraction() override
    {
        log << QStringLiteral("allowsInteraction");
        return allowed;
    }
    void release() override { log << QStringLiteral("release"); }
    void cancel() override { log << QStringLiteral("cancel"); }
    QStringList &log;
    const bool allowed;
};

// A main window whose close query notes itself in the log and agrees or not,
// as the hub's does after its farewell dialog.
class AskedMainWindow : public Form
{
public:
    AskedMainWindow(QStringList &log, bool agrees) : log(log), agrees(agrees) { setCentralWidget(new QWidget(this)); }

protected:
    bool formCloseQuery() override
    {
        log << QStringLiteral("close query");
        return agrees;
    }

private:
    QStringList &log;
    const bool agrees;
};

struct AskedWindows : StartupWindows
{
    AskedWindows(QStringList &log, bool agrees) : main(std::make_unique<AskedMainWindow>(log, agrees)) {}
    Form *mainWindow() const override { return main.get(); }
    std::unique_ptr<AskedMainWindow> main;
};

} // namespace

class PlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void startupWindowsLeaveNoReferenceBehind_data();
    void startupWindowsLeaveNoReferenceBehind();
    void lookingAtTheClientAreaBuildsNothing();
    void failedBuildLeavesNothingAndIsTriedAgain_data();
    void failedBuildLeavesNothingAndIsTriedAgain();
    void failedCloseNotificationEndsTheModality();
    // Last: its final case ends the application.
    void sessionEndIsAnsweredInQtsOrder_data();
    void sessionEndIsAnsweredInQtsOrder();
};

void PlatformTest::startupWindowsLeaveNoReferenceBehind_data()
{
    // How the start ends, and the error it shows.
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("error");
    QTest::newRow("destroyed at the end") << "end" << QString();
    QTest::newRow("creation fails") << "creation" << "Fenster fehlt.";
    QTest::newRow("main window cannot build its controls") << "main window" << "Steuerelemente fehlen.";
}

void PlatformTest::startupWindowsLeaveNoReferenceBehind()
{
    QFETCH(QString, ending);
    QFETCH(QString, error);
    Application *app = Application::instance();
    QPointer<Form> firstWindow;
    QPointer<Form> secondWindow;
    const auto createWindows = [&] {
        TwoWindows &made = app->adoptWindows(std::make_unique<TwoWindows>(ending == QLatin1String("main window")));
        firstWindow = made.first.get();
        secondWindow = made.second.get();
        if (ending == QLatin1String("creation"))
            throw AppError(QStringLiteral("Fenster fehlt"));
    };
    ErrorBoxCatcher catcher;
    if (ending == QLatin1String("end")) {
        createWindows();
        QCOMPARE(app->mainForm(), firstWindow.data());
        app->destroyForms();
    } else {
        // Should the program go on after all, it is ended rather than left waiting.
        QTimer ended;
        ended.setSingleShot(true);
        connect(&ended, &QTimer::timeout, app, [app] { app->exit(0); });
        ended.start(5000);
        QCOMPARE(app->run(createWindows), 1);
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].text, error);
    }
    // The windows are gone, and so is the main window.
    QVERIFY(!firstWindow && !secondWindow);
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

void PlatformTest::failedBuildLeavesNothingAndIsTriedAgain_data()
{
    QTest::addColumn<QString>("reachedBy");
    QTest::addColumn<bool>("failWhileFitting");
    QTest::newRow("built on request") << "ensureControls" << false;
    QTest::newRow("client area asked for") << "client" << false;
    QTest::newRow("shown") << "show" << false;
    QTest::newRow("shown modally") << "showModal" << false;
    QTest::newRow("fitting to the texts fails") << "ensureControls" << true;
}

void PlatformTest::failedBuildLeavesNothingAndIsTriedAgain()
{
    QFETCH(QString, reachedBy);
    QFETCH(bool, failWhileFitting);
    ControlsWindow window;
    window.failingBuilds = 1;
    window.failWhileFitting = failWhileFitting;
    const bool byQt = reachedBy == QLatin1String("show");
    ErrorBoxCatcher catcher;
    bool shownModally = false;
    // Whether the error went to the caller.
    const auto reach = [&] {
        try {
            if (reachedBy == QLatin1String("ensureControls")) {
                window.ensureControls();
            } else if (reachedBy == QLatin1String("client")) {
                window.client();
            } else if (byQt) {
                window.show();
            } else {
                // The first build's timer too comes only once the window is up.
                QTimer::singleShot(0, &window, [&window, &shownModally] {
                    if (!window.isVisible())
                        return;
                    shownModally = QApplication::activeModalWidget() == &window;
                    window.close();
                });
                window.showModal();
            }
        } catch (const AppError &) {
            return true;
        }
        return false;
    };

    // Shown by Qt, the window shows the error in the box; otherwise it goes to the caller.
    QCOMPARE(reach(), !byQt);
    QCOMPARE(catcher.boxes.size(), byQt ? 1 : 0);
    QCOMPARE(window.builds, 1);
    // Nothing the build made is left, what the window held before is, and no
    // window comes up without its controls.
    QVERIFY(!window.hasControls());
    QCOMPARE(window.centralWidget(), nullptr);
    QCOMPARE(window.menuWidget(), nullptr);
    QVERIFY(window.findChildren<QPushButton *>().isEmpty());
    QCOMPARE(window.findChildren<QTimer *>().size(), 1);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.windowModality(), Qt::NonModal);
    QVERIFY(!shownModally);

    // The next time the controls are built anew, once and whole.
    QCOMPARE(reach(), false);
    QCOMPARE(window.builds, 2);
    QVERIFY(window.hasControls());
    QCOMPARE(window.findChildren<QPushButton *>().size(), 1);
    QCOMPARE(window.findChildren<QMenuBar *>().size(), 1);
    QCOMPARE(window.clientSize(), QSize(120, 90));
    QCOMPARE(window.isVisible(), byQt);
    QCOMPARE(catcher.boxes.size(), byQt ? 1 : 0);
    QCOMPARE(shownModally, reachedBy == QLatin1String("showModal"));
    QCOMPARE(window.windowModality(), Qt::NonModal);
}

void PlatformTest::failedCloseNotificationEndsTheModality()
{
    // Another window of the program, with a button to press.
    ControlsWindow other;
    other.showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    auto *button = other.findChild<QPushButton *>();
    int pressed = 0;
    connect(button, &QPushButton::clicked, [&pressed] { ++pressed; });
    const auto press = [&] {
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {},
                          button->mapTo(&other, button->rect().center()));
    };

    ErrorBoxCatcher catcher;
    FailingClose dialog;
    int pressedWhileModal = -1;
    QTimer::singleShot(0, &dialog, [&] {
        press();
        pressedWhileModal = pressed;
        dialog.close();
    });
    QCOMPARE(dialog.showModal(), int(mrCancel));
    QCOMPARE(pressedWhileModal, 0);
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, QStringLiteral("Schließen fehlgeschlagen."));

    // The display has ended with the dialog's close, and the other windows take
    // input again.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    press();
    QCOMPARE(pressed, 1);
    QCOMPARE(dialog.notifications, 1);
}

void PlatformTest::sessionEndIsAnsweredInQtsOrder_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("agrees");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("ends");
    QTest::newRow("no leave to interact: nothing shown, the session ends")
        << false << true << QStringList{"allowsInteraction"} << false;
    QTest::newRow("the main window stays open: the session goes on")
        << true << false << QStringList{"allowsInteraction", "close query", "release", "cancel"} << false;
    QTest::newRow("the main window closes: the program and the session end")
        << true << true << QStringList{"allowsInteraction", "close query", "release"} << true;
}

void PlatformTest::sessionEndIsAnsweredInQtsOrder()
{
    QFETCH(bool, allowed);
    QFETCH(bool, agrees);
    QFETCH(QStringList, asked);
    QFETCH(bool, ends);
    Application *app = Application::instance();
    QVERIFY(!app->terminated());
    QStringList log;
    AskedWindows &windows = app->adoptWindows(std::make_unique<AskedWindows>(log, agrees));
    windows.main->showModeless();
    NotingRequest request(log, allowed);
    app->answerSessionEnd(request);
    QCOMPARE(log, asked);
    QCOMPARE(app->terminated(), ends);
    QCOMPARE(windows.main->isVisible(), !ends);
    app->destroyForms();
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    PlatformTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform.moc"
