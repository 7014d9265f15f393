#pragma once

#include <QString>
#include <atomic>
#include <functional>

class QPainter;

// Qt's drawing into PDF and libcups bring some twenty libraries with them (TLS,
// Kerberos, service discovery), which cost a start-up of the program time and
// memory for a print that most runs never make. They live in a module of their
// own, which is loaded when the program first needs the printing system.
//
// The module is called from the print thread only (MapPrint.h), never from the
// user-interface thread: a scheduler may take its time or not answer at all.

// One handout for the print system: what it draws and when it gives up.
struct Handout
{
    // The printer to print on (a CUPS name, an instance after a slash), or empty
    // for the scheduler's default printer.
    QString printer;
    // The longest each step with the scheduler may take: the name lookup, the
    // connection, the questions, creating the job, sending the document and
    // the answer each have this much of their own.
    int stepWaitMs = 5000;
    // Set by another thread when the handout is no longer wanted (the program
    // ends); every wait sees it within about a tenth of a second. An int, as
    // libcups reads its connection's cancel flag as one.
    std::atomic<int> *stop = nullptr;
    // Runs on the calling thread once the document has begun.
    std::function<void()> begun;
    // Draws the page; the painter's origin is the printable area's top-left corner.
    std::function<void(QPainter &)> draw;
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
        // connection or answered with an error: systemError says which.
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
    // scheduler, all on one connection of its own. A step that fails or runs out
    // of time closes that connection at once, so the scheduler never receives
    // a complete job, and cancels a job it had already created.
    virtual HandoutResult print(const Handout &handout) = 0;
};

// The module's one entry point, looked up by this name.
extern "C" PrintSystem *kirmesPrintSystem();
