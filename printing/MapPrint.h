#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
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

// The handout's way to the printer, owned by the map window for the whole run.
// The scheduler is asked and the page is drawn and handed over on a print thread
// of its own, while the windows keep answering; the thread is joined before the
// next print and when the printer is destroyed.
class MapPrinter
{
public:
    MapPrinter();
    ~MapPrinter();
    MapPrinter(const MapPrinter &) = delete;
    MapPrinter &operator=(const MapPrinter &) = delete;

    // Prints the handout with the map on the program's printer, which is the
    // system's default printer as it was at the first print of the run, at 300
    // dots per inch, with no dialog and an empty document name, and waits until
    // it is handed over. begun runs once the document has begun. Raises
    // "Druckvorgang läuft" while a handout of this program is on its way, "Zur
    // Zeit ist kein Standard-Drucker gewählt" when there is no default printer,
    // "Ausgewählter Drucker ist ungültig" when the printer cannot be opened or
    // takes no jobs, and the system-error message when the scheduler cannot be
    // reached or does not answer within schedulerWaitMs. A handout that does not
    // reach the printer is abandoned whole.
    void print(const QImage &map, const std::function<void()> &begun);

    static bool inProgress();

    // The longest the scheduler may take to answer.
    static constexpr int schedulerWaitMs = 5000;
    // The longest the program waits for a handout in all, once the scheduler has
    // answered (Qt's print support asks it again and hands the job over).
    static constexpr int handoutWaitMs = 60000;

private:
    struct Run;
    std::shared_ptr<Run> run;
    std::thread thread;
    QObject context;
};
