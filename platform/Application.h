#pragma once

#include <QApplication>
#include <functional>
#include <memory>
#include <vector>

#include "platform/AheadWorker.h"

class Form;
class QSessionManager;

// The application object: owns the start-up windows and the worker of the work
// done ahead, runs the event loop, shows every error that escapes a handler, and
// tells the game window when the whole program is minimized or restored.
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

    // Creates a start-up window hidden and sets its registry reference. The first
    // window created becomes the main window. The reference must outlive the
    // window: it is set back to null when the window is destroyed.
    template <class T> void createForm(T *&reference)
    {
        std::unique_ptr<T> form(new T(nullptr));
        adopt(form.get(), [&reference] { reference = nullptr; });
        reference = form.release();
    }

    Form *mainForm() const { return forms.empty() ? nullptr : forms.front().form; }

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

    // Destroys the start-up windows in reverse order of creation; their registry
    // references are null from then on.
    void destroyForms();

    // The program counts as minimized while its main window or its modal window
    // is minimized; minimized() and restored() tell each change.
    bool isMinimized() const { return minimizedNow; }
    void minimize();
    void restore();

    bool notify(QObject *receiver, QEvent *event) override;

    // The session manager asks before a log-off or shut-down: the hub is asked
    // whether it may close, which shows the farewell dialog.
    void commitData(QSessionManager &manager);

signals:
    void minimized();
    void restored();
    // A start-up window about to be destroyed at the program's end.
    void formDestroyed(Form *form);

private:
    // A start-up window and what sets its registry reference back to null.
    struct StartupForm
    {
        Form *form;
        std::function<void()> forget;
    };

    void adopt(Form *form, std::function<void()> forget);
    void watchTerminationSignals();
    bool programMinimized() const;
    void noteWindowState();

    std::unique_ptr<AheadWorker> worker;
    std::vector<StartupForm> forms;
    bool terminating = false;
    bool minimizedNow = false;
};
