#pragma once

#include <QString>

class QPainter;

// Qt's print support and libcups bring some twenty libraries with them (TLS,
// Kerberos, service discovery), which cost a start-up of the program time and
// memory for a print that most runs never make. They live in a module of their
// own, which is loaded when the program first needs the printing system.
//
// The module is called from the print thread only (MapPrint.h), never from the
// user-interface thread: a scheduler may take its time or not answer at all.

// One page being drawn on a printer; destroying it before end() abandons it and
// nothing is printed.
class PrintJob
{
public:
    virtual ~PrintJob() = default;
    virtual QPainter &canvas() = 0;
    // Closes the page and hands the job to the printer.
    virtual void end() = 0;
};

// What the scheduler said of a printer.
struct SchedulerAnswer
{
    // 0, or the system's error number for why the scheduler could not be asked
    // (refused, timed out, no such socket).
    int error = 0;
    // The printer asked about, or the default printer with its instance after a
    // slash; empty when there is none.
    QString printer;
    // Whether that printer's queue takes jobs.
    bool acceptsJobs = false;
};

class PrintSystem
{
public:
    virtual ~PrintSystem() = default;
    // Asks the scheduler about the named printer, or about the default printer
    // when the name is empty, waiting at most waitMs for it in all. A machine
    // without a print system (the user named no scheduler and none listens at the
    // local default) has no default printer: no error, no printer.
    virtual SchedulerAnswer ask(const QString &printerName, int waitMs) = 0;
    // A 300 dpi document on the named printer without margins of Qt's own, its
    // painter begun; null when the printer is unknown or cannot be opened.
    virtual PrintJob *begin(const QString &printerName) = 0;
};

// The module's one entry point, looked up by this name.
extern "C" PrintSystem *kirmesPrintSystem();
