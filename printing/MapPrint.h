#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QPainter;
struct HandoutResult;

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

// The handout's way to the printer, owned by the map window for the whole run.
// The scheduler is asked and the page is drawn and handed over on a print thread
// of its own while the windows keep answering; the thread is joined before the
// next print and when the printer is destroyed. When the application is about
// to quit, or the printer is destroyed, the handout is given up within a few
// tenths of a second and nothing of it is printed.
class MapPrinter
{
public:
    MapPrinter();
    ~MapPrinter();
    MapPrinter(const MapPrinter &) = delete;
    MapPrinter &operator=(const MapPrinter &) = delete;

    // Starts the handout with the map on the program's printer, which is the
    // system's default printer as it was at the first print of the run, at 300
    // dots per inch, with no dialog and an empty document name, and returns at
    // once. Raises "Druckvorgang läuft" while a handout of this program is on its
    // way, and the system-error message when the print thread cannot start.
    //
    // begun and ended run later on the user-interface thread, inside the error
    // boundary: begun once the document has begun, ended when the handout has
    // been handed over or has failed. After ended, a failure raises "Zur Zeit ist
    // kein Standard-Drucker gewählt" when there is no default printer,
    // "Ausgewählter Drucker ist ungültig" when the printer is unknown or takes no
    // jobs, and the system-error message when the scheduler cannot be reached,
    // closes the connection, answers with an error or takes longer than
    // stepWaitMs for a step.
    void print(const QImage &map, std::function<void()> begun, std::function<void()> ended);

    static bool inProgress();

    // The longest each step with the scheduler may take: the name lookup, the
    // connection, the questions, creating the job, sending the document and the
    // answer.
    static constexpr int stepWaitMs = 5000;

private:
    void finish(const HandoutResult &result, const std::function<void()> &ended);

    std::thread thread;
    // Set to end the print thread's waits; an int, as libcups reads it.
    std::atomic<int> stop = 0;
    // The queued calls from the print thread are delivered through it; they are
    // dropped with it.
    QObject context;
};
