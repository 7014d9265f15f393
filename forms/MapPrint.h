#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class PrintJob;

// One line of the printed handout; y is the top of the line in printer pixels.
struct MapPrintText
{
    int y;
    QString text;
};

// Every text of the handout starts this far from the printable area's left edge.
inline constexpr int MapPrintLeft = 100;

// Where the map is stretched to, in printer pixels; its proportions are not kept.
inline constexpr QRect MapPrintMapRect{100, 900, 2100, 1200};

// The handout's texts in the order they are put on the page (the rule under the
// title comes before the title, and the homepage line before the directions).
const std::vector<MapPrintText> &MapPrintLayout();

// Draws the handout with the painter's origin at the printable area's top-left
// corner: the texts in layout order in the printer's default font (8 points at the
// device's resolution) on an opaque white ground, then the map. Nothing is drawn
// outside the device's area. afterStep runs after every text and after the map.
void drawMapPrintLayout(QPainter &painter, const QImage &map, const std::function<void()> &afterStep = {});

// Whether the named print queue takes jobs. A queue that refuses them would
// swallow the handout without a word, since the printer layer reports nothing.
bool printerAcceptsJobs(const QString &printerName);

// The toolkit's system-error text: the code and the system's words for it.
QString systemErrorMessage(int code, const QString &text);

// The name of the system's default printer (with its instance after a slash).
// Raises "Zur Zeit ist kein Standard-Drucker gewählt" when there is none, and
// the system-error message when the printing system cannot be asked.
QString defaultPrinterName();

// One document on the program's printer, which is the system's default printer
// as it was at the first document of the run, at 300 dots per inch, with no
// dialog and an empty document name. It begins on construction, which raises
// "Druckvorgang läuft" while another document of this program is in progress,
// "Zur Zeit ist kein Standard-Drucker gewählt" when there is no default printer,
// and "Ausgewählter Drucker ist ungültig" when the printer cannot be opened or
// takes no jobs. end() closes the page and hands the job to the printer; a
// document destroyed before end() is abandoned and nothing is printed.
class PrintDocument
{
public:
    PrintDocument();
    ~PrintDocument();
    PrintDocument(const PrintDocument &) = delete;
    PrintDocument &operator=(const PrintDocument &) = delete;

    QPainter &canvas();
    void end();

    static bool inProgress();

private:
    std::unique_ptr<PrintJob> job;
};
