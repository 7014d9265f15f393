#pragma once

#include "printing/PrintSystem.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QRect>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QPainter;

// One line of the printed handout; y is the top of the line in printer pixels.
struct MapPrintText
{
    int y;
    QString text;
};

// Every text of the handout starts this far from the printable area's left edge.
inline constexpr int MapPrintLeft = 100;

// Where the map is stretched to, in printer pixels; its proportions are not kept.
// The map drawn for print (2233x1323) has more than 300 pixels an inch there on
// a sheet of 300 dots per inch.
inline constexpr QRect MapPrintMapRect{100, 900, 2100, 1200};

// The handout's texts in the order they are put on the page (the rule under the
// title comes before the title, and the homepage line before the directions).
const std::vector<MapPrintText> &MapPrintLayout();

// Draws the handout with the painter's origin at the printable area's top-left
// corner: the texts in layout order in the printer's default font (8 points at the
// device's resolution), black on an opaque white ground whatever colours the
// desktop's scheme gives its windows, then the map. Nothing is drawn outside the
// device's area.
void drawMapPrintLayout(QPainter &painter, const QImage &map);

// The toolkit's system-error text: the code and the system's words for it.
QString systemErrorMessage(int code, const QString &text);
// The system-error text of a handout whose job may still print: the scheduler
// may hold the whole document, and cancelling the job was not confirmed.
QString mayStillPrintMessage(int code, const QString &text, int job, const QString &printer);
// Why no password was sent: the scheduler (its host as the user reads it)
// asked for one over a connection that is not encrypted.
QString unprotectedSignInMessage(const QString &scheduler);

// The handout's way to the printer, owned by the map window for the whole run.
// The printing module is loaded, the map decoded, the scheduler asked and the
// page drawn and handed over on a print thread of its own while the windows
// keep answering; the thread is joined before the next print and when the
// printer is destroyed. When the application is about to quit, or the printer
// is destroyed, the handout is given up within a second: a job that may
// already hold the whole page is cancelled where the scheduler answers within a
// few tenths of a second, and nothing is shown. Each print takes the same way with the same bounds;
// only the printer's name is kept from the first.
class MapPrinter
{
public:
    // owner: the window the sign-in question is modal to.
    explicit MapPrinter(QWidget *owner);
    ~MapPrinter();
    MapPrinter(const MapPrinter &) = delete;
    MapPrinter &operator=(const MapPrinter &) = delete;

    // Starts the handout with the map that map makes (called on the print
    // thread) on the program's printer, which is the system's default printer
    // as it was at the first print of the run, at 300 dots per inch, with no
    // dialog and an empty document name, and returns at once. Raises
    // "Druckvorgang läuft" while a handout of this printer is on its way, and the
    // system-error message when the print thread cannot start.
    //
    // begun and ended run later on the user-interface thread, inside the error
    // boundary: begun once the document has begun, ended when the handout has
    // been handed over or has failed. After ended, a failure raises the loader's
    // words when the printing module cannot be loaded, the picture's error when
    // the map cannot be decoded, "Zur Zeit ist kein Standard-Drucker gewählt"
    // when there is no default printer, "Ausgewählter Drucker ist ungültig" when
    // the printer is unknown or takes no jobs, and the system-error message when
    // the scheduler cannot be reached, closes the connection, answers with an
    // error, stays busy, refuses the sign-in (EACCES) or takes longer than
    // stepWaitMs for a step; that message says the handout may still print,
    // with the job's number and printer, where the scheduler may hold the whole
    // document and its job could not be cancelled. The box comes within one
    // step's bound of the step that failed.
    //
    // When the scheduler asks for a sign-in where the password cannot be
    // overheard (a local socket, a loopback address, TLS), a dialog modal to
    // the owner names the scheduler's host and the printer and asks for the
    // user name (the login name filled in) and the password, and the request is
    // tried once more with them; they are forgotten with the handout, the
    // dialog keeps nothing of them. A scheduler elsewhere that asks over plain
    // HTTP gets no password: the message names it instead.
    void print(std::function<QImage()> map, std::function<void()> begun, std::function<void()> ended);

    bool inProgress() const;

    // The longest each step with the scheduler may take.
    static constexpr int stepWaitMs = Handout::defaultStepWaitMs;

private:
    struct SignInQuestion;
    void finish(const HandoutResult &result, const QString &failure, const std::function<void()> &ended);
    std::optional<SignIn> askSignIn(const QString &user, const QString &printer, const QString &scheduler);
    void showSignIn(const std::shared_ptr<SignInQuestion> &question, const QString &user, const QString &printer,
                    const QString &scheduler);

    QWidget *owner;
    std::thread thread;
    // Set to end the print thread's waits.
    std::atomic<bool> stop = false;
    // A handout of this printer is on its way; user-interface thread only.
    bool handoutInProgress = false;
    // The printer bound at the first print that named one; user-interface thread only.
    QString boundPrinter;
    // The sign-in dialog while it is up.
    QPointer<QWidget> signInDialog;
    // The queued calls from the print thread are delivered through it; they are
    // dropped with it.
    QObject context;
};
