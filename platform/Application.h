#pragma once

#include <QApplication>
#include <functional>
#include <memory>

#include "platform/AheadWorker.h"

class Form;
class QSessionManager;

// The windows the program makes at start-up, owned by one object of the
// program's composition root: it creates them hidden in a fixed order, the first
// being the main window, and destroys them in reverse order when it goes.
class StartupWindows
{
public:
    virtual ~StartupWindows() = default;
    virtual Form *mainWindow() const = 0;
};

// The desktop session manager's request to end the session (log-off,
// shut-down) as the program answers it: QSessionManager's, or a test's.
class SessionEndRequest
{
public:
    virtual bool allowsInteraction() = 0;
    virtual void release() = 0;
    virtual void cancel() = 0;

protected:
    ~SessionEndRequest() = default;
};

// The application object: keeps the start-up windows and owns the worker of the
// work done ahead, runs the event loop, shows every error that escapes a handler,
// and tells the game window when the whole program is minimized or restored.
class Application : public QApplication
{
    Q_OBJECT

public:
    // Takes over the worker that main() handed the work ahead to, or makes one.
    Application(int &argc, char **argv, std::unique_ptr<AheadWorker> handedOver = nullptr);
    // Ends the worker (what it has not started is dropped, what it has is
    // waited for) while Qt's windowing still stands, then destroys the windows.
    ~Application() override;

    static Application *instance();

    // Keeps the start-up windows, made whole, until destroyForms(); their main
    // window is the program's. Handed over once per run.
    template <class Windows> Windows &adoptWindows(std::unique_ptr<Windows> windows)
    {
        Windows &adopted = *windows;
        startup = std::move(windows);
        return adopted;
    }

    Form *mainForm() const { return startup ? startup->mainWindow() : nullptr; }

    // Shows the main window centred, dispatches events until told to terminate,
    // then destroys the start-up windows, last created first. When the main
    // window cannot build its controls the error is shown, the windows are
    // destroyed and 1 is returned.
    int run();
    // Creates the start-up windows, then runs. When their creation fails the
    // error is shown, the windows made so far are destroyed and 1 is returned.
    int run(const std::function<void()> &createWindows);

    void terminate();
    bool terminated() const { return terminating; }

    // Destroys the start-up windows in reverse order of creation; the program
    // has no main window from then on.
    void destroyForms();

    // The program counts as minimized while its main window or its modal window
    // is minimized; minimized() and restored() tell each change.
    bool isMinimized() const { return minimizedNow; }
    void minimize();
    void restore();

    // Application-wide: hints, the screen cursor on every window shown, and the
    // minimize and restore notifications.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The session manager asks before a log-off or shut-down, and the program
    // answers in the order Qt's session management asks for: first whether it
    // may interact with the user at all; if so, the main window is asked to
    // close (the hub shows the farewell dialog), then the interaction is
    // released. A main window that stays open cancels the session's end.
    // Without leave to interact nothing is shown and the session ends.
    void commitData(QSessionManager &manager);
    void answerSessionEnd(SessionEndRequest &request);

signals:
    void minimized();
    void restored();

private:
    void watchTerminationSignals();
    bool programMinimized() const;
    void noteWindowState();

    std::unique_ptr<AheadWorker> worker;
    std::unique_ptr<StartupWindows> startup;
    bool terminating = false;
    bool minimizedNow = false;
};
