#pragma once

#include <QString>

class QPainter;

// Qt's print support and libcups bring some twenty libraries with them (TLS,
// Kerberos, service discovery), which cost a start-up of the program time and
// memory for a print that most runs never make. They live in a module of their
// own, which is loaded when the program first needs the printing system.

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

class PrintSystem
{
public:
    virtual ~PrintSystem() = default;
    // 0 when the print scheduler can be reached, or when the machine has no print
    // system at all (the user named no scheduler and none listens at the local
    // default, so there is no default printer either); else the system's error
    // number for why the scheduler could not be reached.
    virtual int schedulerError() = 0;
    // The default printer with its instance after a slash; empty when there is none.
    virtual QString defaultPrinter() = 0;
    // Whether the named queue takes jobs; false for a queue that does not exist.
    virtual bool acceptsJobs(const QString &printerName) = 0;
    // A 300 dpi document on the named printer without margins of Qt's own, its
    // painter begun; null when the printer is unknown or cannot be opened.
    virtual PrintJob *begin(const QString &printerName) = 0;
};

// The module's one entry point, looked up by this name.
extern "C" PrintSystem *kirmesPrintSystem();
