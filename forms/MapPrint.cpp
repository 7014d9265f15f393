/*
 * Lays out the handout and runs it as a single print job at a time. A caller constructs a
 * PrintDocument, draws on its canvas(), for which drawMapPrintLayout() supplies the content, and
 * calls end() before destroying it. Construction finds the printer and opens the job; failures on
 * the way surface as AppError. The bound printer name and the in-progress flag are shared by all
 * documents of the run.
 */
#include "forms/MapPrint.h"

#include "forms/PrintModule.h"
#include "forms/PrintSystem.h"
#include "platform/AppError.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <cerrno>
#include <cstring>

const std::vector<MapPrintText> &MapPrintLayout()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<MapPrintText> layout{
        {130, QStringLiteral("__________________________________________")},
        {110, QStringLiteral("25 Jahre Kirmes in Tinkeln vom 21.-23.10.2005")},
        {210, QStringLiteral("Freitag, 21.10.:")},
        {260, QStringLiteral("ab 21 Uhr Partytime mit \"KNALLFROSCH\"")},
        {340, QStringLiteral("Samstag, 22.10.:")},
        {390, QStringLiteral("ab 21 Uhr Kirmesparty mit den \"Klangkumpels\"")},
        {470, QStringLiteral("Sonntag, 23.10.:")},
        {520, QStringLiteral("09.30 Uhr Festgottesdienst, anschl. Frühschoppen")},
        {570, QStringLiteral("13.30 Uhr Feierliche Andacht anschl. Dreireihentanz am SPZ anschl. Umzug zum Kuhlanger")},
        {620, QStringLiteral("16.00 Uhr Zünftiger Kaffeeklatsch im Festzelt am Kuhlanger mit dem MV Frohsinn")},
        {670, QStringLiteral("18.00 Uhr Musik von der Musiktruppe des FBT Tinkeln und Spezialitäten wie Haxe, "
                             "Leberkäs --- Wumpelessen, Baumversteigerung")},
        {2400, QStringLiteral("Mehr unter ") + QStringLiteral(KIRMES_HOMEPAGE_HOST)},
        {2200, QStringLiteral("Wenn Du am Dorfsmittelpunkt in Tinkeln angekommen bist, folge einfach der Mühlbacher "
                              "Straße. Nach dem Ortsschild einfach über die Autobahnbrücke ")},
        {2250, QStringLiteral("weiter geradeaus. An der Bushaltestelle einfach links abbiegen, und schon bist Du da.")},
    };
    return layout;
}

void drawMapPrintLayout(QPainter &painter, const QImage &map, const std::function<void()> &afterStep)
{
    const QPaintDevice *device = painter.device();
    // What lies beyond the printable area is cut off, as on the sheet itself.
    painter.setClipRect(QRect(0, 0, device->width(), device->height()));

    // The printer's default font: the desktop's plain face at 8 points of the device.
    QFont font(installedFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSize(8);
    // Tying the font to the device resolves its points at that device's resolution: at 300 dots
    // per inch, 8 points are about 33 pixels.
    painter.setFont(QFont(font, device));
    painter.setPen(QApplication::palette().color(QPalette::WindowText));
    // The opaque ground makes the drawing order matter: the rule at 130, drawn after the title at
    // 110, would paint white over the title's lower part.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);

    // Each text has its top at y; the painter wants the baseline.
    const int ascent = painter.fontMetrics().ascent();
    // With an ascent of 30, for example, the line at y 210 gets its baseline at 240.
    for (const MapPrintText &line : MapPrintLayout()) {
        painter.drawText(MapPrintLeft, line.y + ascent, line.text);
        if (afterStep)
            afterStep();
    }
    // The map fills y 900 to 2100, between the last programme line at 670 and the directions from
    // 2200.
    painter.drawImage(MapPrintMapRect, map);
    if (afterStep)
        afterStep();
}

namespace {

[[noreturn]] void raiseSystemError(int code)
{
    throw AppError(systemErrorMessage(code, QString::fromLocal8Bit(std::strerror(code))));
}

} // namespace

bool printerAcceptsJobs(const QString &printerName)
{
    return loadedPrintSystem().acceptsJobs(printerName);
}

QString systemErrorMessage(int code, const QString &text)
{
    // The text is filled in last, so a percent sign in it is not taken for a place marker.
    return QStringLiteral("Systemfehler.  Code: %1.\n%2").arg(code).arg(text);
}

QString defaultPrinterName()
{
    PrintSystem &system = loadedPrintSystem();
    // Asked before the default printer, so that an unreachable scheduler is reported with its own
    // reason instead of as a missing printer.
    if (const int reason = system.schedulerError())
        raiseSystemError(reason);
    QString name = system.defaultPrinter();
    if (name.isEmpty())
        throw AppError(QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt"));
    return name;
}

namespace {

// Set only by a fully constructed document and cleared by its destructor.
bool documentInProgress = false;

// The program's printer binds to the default printer on its first use and keeps
// that binding for the run; a default chosen later does not move it.
QString &boundPrinter()
{
    static QString name;
    return name;
}

} // namespace

PrintDocument::PrintDocument()
{
    // Tested first: a constructor that throws runs no destructor, so a refused second document
    // leaves the flag of the running one set.
    if (documentInProgress)
        throw AppError(QStringLiteral("Druckvorgang läuft"));
    // If the look-up throws, the name stays empty and the next document asks again.
    if (boundPrinter().isEmpty())
        boundPrinter() = defaultPrinterName();
    // Asked for each document, since a bound queue may have stopped taking jobs since the last
    // one.
    if (!printerAcceptsJobs(boundPrinter()))
        throw AppError(QStringLiteral("Ausgewählter Drucker ist ungültig"));
    job.reset(loadedPrintSystem().begin(boundPrinter()));
    if (!job)
        throw AppError(QStringLiteral("Ausgewählter Drucker ist ungültig"));
    documentInProgress = true;
}

PrintDocument::~PrintDocument()
{
    // A job not ended yet is abandoned with it.
    job.reset();
    // Cleared only after the job is gone, so no new document can begin while the old job is being
    // torn down.
    documentInProgress = false;
}

QPainter &PrintDocument::canvas()
{
    return job->canvas();
}

void PrintDocument::end()
{
    // The flag stays set here: another document can begin only once this one is destroyed, not
    // just ended.
    job->end();
}

bool PrintDocument::inProgress()
{
    return documentInProgress;
}
