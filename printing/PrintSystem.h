#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <utility>

class QPainter;

// Qt's drawing into PDF and libcups bring some twenty libraries with them (TLS,
// Kerberos, service discovery), which cost a start-up of the program time and
// memory for a print that most runs never make. They live in a module of their
// own, which is loaded when the program first needs the printing system.
//
// The module is called from the print thread only (MapPrint.h), never from the
// user-interface thread: a scheduler may take its time or not answer at all.

// What the user typed when the scheduler asked for a sign-in. It is moved, never
// copied, and its password is overwritten when it is forgotten or goes.
struct SignIn
{
    SignIn(QString user, QString password) : user(std::move(user)), password(std::move(password)) {}
    SignIn(SignIn &&) = default;
    SignIn &operator=(SignIn &&) = default;
    SignIn(const SignIn &) = delete;
    SignIn &operator=(const SignIn &) = delete;
    ~SignIn() { forget(); }

    // Overwrites the password where it lies (it has no other owner) and drops it.
    void forget()
    {
        if (!password.isEmpty())
            password.fill(QLatin1Char('\0'));
        password.clear();
    }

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
    // The longest each step with the scheduler may take: reading the user's
    // settings with the name lookup, the connection, each question and creating
    // the job each have this much of their own; sending the document and
    // cancelling its job when that fails share one.
    static constexpr int defaultStepWaitMs = 5000;
    int stepWaitMs = defaultStepWaitMs;
    // Set by another thread when the handout is no longer wanted (the program
    // ends); every wait sees it within about a tenth of a second.
    const std::atomic<bool> *stop = nullptr;
    // Runs on the calling thread once the document has begun.
    std::function<void()> begun;
    // Draws the page; the painter's origin is the printable area's top-left corner.
    std::function<void(QPainter &)> draw;
    // Asks the user to sign in for the printer (empty while the scheduler's
    // default is not known yet) at the scheduler (its host as the user reads
    // it), the user name filled in; returns nothing when the user declined or
    // the handout was stopped meanwhile. The time it takes counts toward no
    // step. Without it a sign-in is declined. It is asked only where the
    // password cannot be overheard.
    std::function<std::optional<SignIn>(const QString &user, const QString &printer, const QString &scheduler)> askSignIn;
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
        // an error: systemError says which. Where it may hold the whole document
        // and its job could not be cancelled, mayStillPrint says so.
        SystemError,
        // A scheduler elsewhere asked for a password over a connection that is
        // not encrypted; none was asked for or sent.
        SignInUnprotected,
        // Given up because stop was set; nothing is shown. A job that may hold
        // the whole document was cancelled, where the scheduler answered within
        // a few tenths of a second.
        Stopped,
    };
    Outcome outcome = Outcome::SystemError;
    int systemError = 0;
    // The handout may still come out: the job with this number on printer was
    // not confirmed cancelled.
    bool mayStillPrint = false;
    int job = 0;
    // The scheduler as the user reads it: its host, and its port where it is
    // not IPP's own.
    QString scheduler;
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
    // at once, and cancels a job it had already created within the document's
    // step; a job that may hold the whole document and is not confirmed
    // cancelled is reported (mayStillPrint). Nothing of one handout is kept
    // for the next.
    virtual HandoutResult print(const Handout &handout) = 0;
};

// The module's one entry point, looked up by this name.
extern "C" PrintSystem *kirmesPrintSystem();
