#include "platform/Application.h"

#include "platform/Guard.h"
#include "platform/Hints.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/Screen.h"

#include <QFont>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QToolTip>
#include <QWindowStateChangeEvent>
#include <csignal>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Hints come up after 500 ms at rest.
class HintStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 500;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A termination signal (log-off, shut-down, kill) only writes a byte here; the
// event loop reads it and tells the application to terminate.
int signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// On a Wayland desktop the windows run through XWayland: there the window
// manager places them where they ask, shows only the title-bar buttons they ask
// for and tells them when they are minimized. Natively on Wayland the compositor
// decides all three. Qt tries the platforms of QT_QPA_PLATFORM in their order,
// so a system without X still starts on Wayland. A platform the user names
// (QT_QPA_PLATFORM, or -platform, which Qt prefers to it) is kept. The order is
// set where Qt documents it, in QT_QPA_PLATFORM, and taken away again once Qt
// has read it, so that the programs this one starts (the browser) choose their own.
bool platformOrderSet = false;

void choosePlatformOrder()
{
    platformOrderSet = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (platformOrderSet)
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

// The program takes no command-line arguments, and Qt's own options (-stylesheet,
// -reverse, -qwindowtitle ...) do not change its windows: Qt is handed the
// program's name and, where the user gave one, the choice of platform alone.
int qtArgc = 1;
char *qtArgv[4] = {nullptr, nullptr, nullptr, nullptr};

int &qtArguments(int argc, char **argv)
{
    static char fallbackName[] = "Kirmes";
    choosePlatformOrder();
    qtArgv[0] = argc > 0 && argv[0] ? argv[0] : fallbackName;
    qtArgc = 1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            qtArgv[1] = argv[i];
            qtArgv[2] = argv[i + 1];
            qtArgc = 3;
        }
    }
    qtArgv[qtArgc] = nullptr;
    return qtArgc;
}

} // namespace

Application::Application(int &argc, char **argv, std::unique_ptr<AheadWorker> handedOver)
    : QApplication(qtArguments(argc, argv), qtArgv),
      worker(handedOver ? std::move(handedOver) : std::make_unique<AheadWorker>())
{
    if (std::exchange(platformOrderSet, false))
        qunsetenv("QT_QPA_PLATFORM");
    installEventFilter(this);
    setQuitOnLastWindowClosed(false);
    setStyle(new HintStyle(QStyleFactory::create(QStringLiteral("Fusion"))));

    // The windows ask for the installed faces (platform/Fonts.h); these substitutions
    // catch any design name asked for directly.
    awaitFontConfiguration();
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitutions(QStringLiteral("Arial Black"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    setFont(designFont(QStringLiteral("MS Sans Serif"), 11));
    listFontsAhead();

    // The desktop matches the windows to the installed entry by this name.
    setDesktopFileName(QStringLiteral(KIRMES_APP_ID));
    connect(this, &QGuiApplication::commitDataRequest, this, &Application::commitData);
    watchTerminationSignals();
}

void Application::watchTerminationSignals()
{
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        guard([this] {
            char byte;
            while (::read(signalPipe[0], &byte, 1) > 0) {
            }
            terminate();
        });
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

Application::~Application()
{
    worker.reset();
    destroyForms();
}

Application *Application::instance()
{
    return static_cast<Application *>(QCoreApplication::instance());
}

int Application::run(const std::function<void()> &createWindows)
{
    // An error while the start-up windows are created ends the program with the
    // error box and a failure status; no window is shown.
    if (!guard(createWindows)) {
        destroyForms();
        return 1;
    }
    return run();
}

int Application::run()
{
    if (Form *main = mainForm()) {
        // A main window that cannot build its controls ends the program as a
        // failed start does: no window would be shown and nothing could end it.
        if (!guard([main] { main->ensureControls(); })) {
            destroyForms();
            return 1;
        }
        main->showModeless();
    }
    if (!terminating)
        exec();
    destroyForms();
    return 0;
}

void Application::terminate()
{
    terminating = true;
    // exit() ends every running event loop at once; quit() would ask the windows
    // to close first.
    exit(0);
}

void Application::destroyForms()
{
    // The set is let go of before its windows go, so that nothing reaches a
    // window under destruction, or one destroyed, as the main window.
    startup.reset();
}

void Application::commitData(QSessionManager &manager)
{
    struct Request : SessionEndRequest
    {
        explicit Request(QSessionManager &manager) : manager(manager) {}
        bool allowsInteraction() override { return manager.allowsInteraction(); }
        void release() override { manager.release(); }
        void cancel() override { manager.cancel(); }
        QSessionManager &manager;
    } request(manager);
    answerSessionEnd(request);
}

void Application::answerSessionEnd(SessionEndRequest &request)
{
    guard([&] {
        Form *main = mainForm();
        if (!main || !request.allowsInteraction())
            return;
        // The main window's close request decides (the hub asks the farewell dialog).
        main->close();
        request.release();
        if (!terminating)
            request.cancel();
    });
}

void Application::minimize()
{
    if (Form *main = mainForm())
        main->showMinimized();
}

void Application::restore()
{
    if (Form *main = mainForm())
        main->showNormal();
}

bool Application::programMinimized() const
{
    // The program is put away when its main window is minimized, or the window
    // it shows modally (the game window), which takes all its input. Another
    // window minimized on its own (the gallery) does not count.
    const auto windows = topLevelWidgets();
    for (QWidget *window : windows) {
        const bool standsForProgram = window == mainForm() || (window->isModal() && window->isVisible());
        if (standsForProgram && window->isMinimized())
            return true;
    }
    return false;
}

void Application::noteWindowState()
{
    const bool now = programMinimized();
    if (now == minimizedNow)
        return;
    minimizedNow = now;
    // Restore follows minimize, so restoring always resumes what minimizing paused.
    if (minimizedNow)
        emit minimized();
    else
        emit restored();
}

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!watched->isWidgetType())
        return QApplication::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    bool handled = false;
    guard([&] {
        // Hints stay up for their own time, not for the length of their text as Qt has it.
        if (type == QEvent::ToolTip && !widget->toolTip().isEmpty()) {
            auto *help = static_cast<QHelpEvent *>(event);
            QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), hintShowMs);
            handled = true;
            return;
        }
        if (!widget->isWindow())
            return;
        if (type == QEvent::Show)
            Screen::instance().dressWindow(widget);
        if (type == QEvent::WindowStateChange || type == QEvent::Show || type == QEvent::Hide)
            noteWindowState();
    });
    return handled || QApplication::eventFilter(watched, event);
}
