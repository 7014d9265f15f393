#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <optional>

class QPainter;

// Qt's drawing into PDF and libcups bring some twenty libraries with them (TLS,
// Kerberos, service discovery), which cost a start-up of the program time and
// memory for a print that most runs never make. They live in a module of their
// own, which is loaded when the program first needs the printing system.
//
// The module is called from the print thread only (MapPrint.h), never from the
// user-interface thread: a scheduler may take its time or not answer at all.

// What the user typed when the scheduler asked for a sign-in.
struct SignIn
{
    QString user;
    QString password;
};

// One handout for the print system: what it draws and when it gives up.
struct Handout
{
    // The printer to print on (a CUPS name, an instance after a slash), or empty
    // for the default printer: the user's own choice (LPDEST, PRINTER,
    // lpoptions) where there is one, else the scheduler's.
    QString printer;
    // The longest each step with the scheduler may take: the name lookup, the
    // connection, each question, creating the job, sending the document and
    // cancelling a failed job each have this much of their own.
    static constexpr int defaultStepWaitMs = 5000;
    int stepWaitMs = defaultStepWaitMs;
    // Set by another thread when the handout is no longer wanted (the program
    // ends); every wait sees it within about a tenth of a second.
    const std::atomic<bool> *stop = nullptr;
    // Runs on the calling thread once the document has begun.
    std::function<void()> begun;
    // Draws the page; the painter's origin is the printable area's top-left corner.
    std::function<void(QPainter &)> draw;
    // Asks the user to sign in for the printer, the user name filled in; returns
    // nothing when the user declined or the handout was stopped meanwhile. The
    // time it takes counts toward no step. Without it a sign-in is declined.
    std::function<std::optional<SignIn>(const QString &user, const QString &printer)> askSignIn;
};

// What became of a handout.
struct HandoutResult
{
    enum class Outcome {
        Printed,
        // The print system has no default printer, or there is no print system.
        NoDefaultPrinter,
        // The printer is unknown or its queue takes no jobs.
        InvalidPrinter,
        // The scheduler could not be reached, did not answer in time, closed the
        // connection, stayed busy, refused the sign-in (EACCES) or answered with
        // an error: systemError says which.
        SystemError,
        // Given up because stop was set; nothing was printed.
        Stopped,
    };
    Outcome outcome = Outcome::SystemError;
    int systemError = 0;
    // The printer the scheduler named (with its instance after a slash); empty
    // when it named none.
    QString printer;
};

class PrintSystem
{
public:
    virtual ~PrintSystem() = default;
    // Asks the scheduler for the printer, its default page size and printable
    // area, draws the page at 300 dots per inch into a PDF and hands it to the
    // scheduler, every request built here and sent on connections of the
    // module's own. A step that fails or runs out of time closes its connection
    // at once, so the scheduler never receives a complete job, and cancels a job
    // it had already created. Nothing of one handout is kept for the next.
    virtual HandoutResult print(const Handout &handout) = 0;
};

// The module's one entry point, looked up by this name.
extern "C" PrintSystem *kirmesPrintSystem();
