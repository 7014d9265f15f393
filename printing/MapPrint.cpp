#include "printing/MapPrint.h"

#include "printing/PrintModule.h"
#include "printing/PrintSystem.h"
#include "platform/AppError.h"
#include "platform/Fonts.h"
#include "platform/Guard.h"

#include <QCoreApplication>
#include <QPainter>
#include <cstring>
#include <system_error>

const std::vector<MapPrintText> &MapPrintLayout()
{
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

void drawMapPrintLayout(QPainter &painter, const QImage &map)
{
    const QPaintDevice *device = painter.device();
    // What lies beyond the printable area is cut off, as on the sheet itself.
    painter.setClipRect(QRect(0, 0, device->width(), device->height()));

    // The printer's default font: the desktop's plain face at 8 points of the device.
    QFont font(installedFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSize(8);
    painter.setFont(QFont(font, device));
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);

    // Each text has its top at y; the painter wants the baseline.
    const int ascent = painter.fontMetrics().ascent();
    for (const MapPrintText &line : MapPrintLayout())
        painter.drawText(MapPrintLeft, line.y + ascent, line.text);
    painter.drawImage(MapPrintMapRect, map);
}

QString systemErrorMessage(int code, const QString &text)
{
    return QStringLiteral("Systemfehler.  Code: %1.\n%2").arg(code).arg(text);
}

namespace {

// A handout of this program is on its way; user-interface thread only.
bool handoutInProgress = false;

// The program's printer binds to the default printer on its first use and keeps
// that binding for the run; a default chosen later does not move it.
QString &boundPrinter()
{
    static QString name;
    return name;
}

QString systemErrorMessage(int code)
{
    return systemErrorMessage(code, QString::fromLocal8Bit(std::strerror(code)));
}

} // namespace

MapPrinter::MapPrinter()
{
    // The application quits while a handout hangs: its waits end, so that the
    // thread can be joined at once.
    if (QCoreApplication *application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, &context, [this] { stop = 1; });
}

MapPrinter::~MapPrinter()
{
    stop = 1;
    if (thread.joinable())
        thread.join();
}

bool MapPrinter::inProgress()
{
    return handoutInProgress;
}

void MapPrinter::print(const QImage &map, std::function<void()> begun, std::function<void()> ended)
{
    if (handoutInProgress)
        throw AppError(QStringLiteral("Druckvorgang läuft"));
    // The module is loaded here, so that its loader's reason reaches the error box.
    PrintSystem &system = loadedPrintSystem();
    // The thread of the last handout has posted its result and is ending.
    if (thread.joinable())
        thread.join();

    // What the print thread reports runs on the user-interface thread, each in
    // the error boundary as every handler does.
    const auto onInterfaceThread = [context = &context](std::function<void()> body) {
        QMetaObject::invokeMethod(context, [body = std::move(body)] { guard(body); }, Qt::QueuedConnection);
    };
    try {
        thread = std::thread([this, &system, map, bound = boundPrinter(), onInterfaceThread, begun = std::move(begun),
                              ended = std::move(ended)] {
            Handout handout;
            handout.printer = bound;
            handout.stepWaitMs = stepWaitMs;
            handout.stop = &stop;
            handout.begun = [&] { onInterfaceThread(begun); };
            handout.draw = [&](QPainter &painter) { drawMapPrintLayout(painter, map); };
            const HandoutResult result = system.print(handout);
            onInterfaceThread([this, result, ended] { finish(result, ended); });
        });
    } catch (const std::system_error &error) {
        throw AppError(systemErrorMessage(error.code().value()));
    }
    handoutInProgress = true;
}

void MapPrinter::finish(const HandoutResult &result, const std::function<void()> &ended)
{
    handoutInProgress = false;
    if (boundPrinter().isEmpty() && !result.printer.isEmpty())
        boundPrinter() = result.printer;
    ended();
    switch (result.outcome) {
    case HandoutResult::Outcome::Printed:
    case HandoutResult::Outcome::Stopped:
        return;
    case HandoutResult::Outcome::SystemError:
        throw AppError(systemErrorMessage(result.systemError));
    case HandoutResult::Outcome::NoDefaultPrinter:
        throw AppError(QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt"));
    case HandoutResult::Outcome::InvalidPrinter:
        throw AppError(QStringLiteral("Ausgewählter Drucker ist ungültig"));
    }
}
