#include "forms/MapPrint.h"

#include "platform/AppError.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QPrinterInfo>
#include <cerrno>
#include <cstring>
#include <cups/cups.h>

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

void drawMapPrintLayout(QPainter &painter, const QImage &map, const std::function<void()> &afterStep)
{
    const QPaintDevice *device = painter.device();
    // What lies beyond the printable area is cut off, as on the sheet itself.
    painter.setClipRect(QRect(0, 0, device->width(), device->height()));

    // The printer's default font: the desktop's plain face at 8 points of the device.
    QFont font(installedFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSize(8);
    painter.setFont(QFont(font, device));
    painter.setPen(QApplication::palette().color(QPalette::WindowText));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);

    // Each text has its top at y; the painter wants the baseline.
    const int ascent = painter.fontMetrics().ascent();
    for (const MapPrintText &line : MapPrintLayout()) {
        painter.drawText(MapPrintLeft, line.y + ascent, line.text);
        if (afterStep)
            afterStep();
    }
    painter.drawImage(MapPrintMapRect, map);
    if (afterStep)
        afterStep();
}

bool printerAcceptsJobs(const QString &printerName)
{
    // A CUPS name may carry an instance after a slash.
    const qsizetype slash = printerName.indexOf(QLatin1Char('/'));
    const QByteArray name = printerName.left(slash).toLocal8Bit();
    const QByteArray instance = slash < 0 ? QByteArray() : printerName.mid(slash + 1).toLocal8Bit();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return false;
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool accepts = !accepting || std::strcmp(accepting, "false") != 0;
    cupsFreeDests(1, dest);
    return accepts;
}

QString systemErrorMessage(int code, const QString &text)
{
    return QStringLiteral("Systemfehler.  Code: %1.\n%2").arg(code).arg(text);
}

namespace {

// Whether the printing system answers at all. libcups reports a scheduler it
// cannot reach as "no default destination", so the connection is tried first;
// its error number is the system's reason.
void requireScheduler()
{
    const QByteArray port = QByteArray::number(ippPort());
    errno = 0;
    http_addrlist_t *addresses = httpAddrGetList(cupsServer(), AF_UNSPEC, port.constData());
    int socket = -1;
    http_addrlist_t *connected = addresses ? httpAddrConnect2(addresses, &socket, 10000, nullptr) : nullptr;
    const int reason = errno ? errno : EHOSTDOWN;
    if (connected)
        httpAddrClose(nullptr, socket);
    httpAddrFreeList(addresses);
    if (!connected)
        throw AppError(systemErrorMessage(reason, QString::fromLocal8Bit(std::strerror(reason))));
}

} // namespace

QString defaultPrinterName()
{
    requireScheduler();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest)
        throw AppError(QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt"));
    QString name = QString::fromLocal8Bit(dest->name);
    if (dest->instance)
        name += QLatin1Char('/') + QString::fromLocal8Bit(dest->instance);
    cupsFreeDests(1, dest);
    return name;
}

namespace {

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
    if (documentInProgress)
        throw AppError(QStringLiteral("Druckvorgang läuft"));
    if (boundPrinter().isEmpty())
        boundPrinter() = defaultPrinterName();
    const QPrinterInfo bound = QPrinterInfo::printerInfo(boundPrinter());
    if (bound.isNull() || !printerAcceptsJobs(boundPrinter()))
        throw AppError(QStringLiteral("Ausgewählter Drucker ist ungültig"));

    printer = std::make_unique<QPrinter>(bound, QPrinter::HighResolution);
    printer->setResolution(300);
    printer->setDocName(QString());
    // The page is the printer's whole printable area, without margins of Qt's own.
    const QPageLayout layout = printer->pageLayout();
    printer->setPageMargins(layout.minimumMargins(), layout.units());
    painter = std::make_unique<QPainter>();
    if (!printer->isValid() || !painter->begin(printer.get()))
        throw AppError(QStringLiteral("Ausgewählter Drucker ist ungültig"));
    documentInProgress = true;
}

PrintDocument::~PrintDocument()
{
    if (painter->isActive()) {
        printer->abort();
        painter->end();
    }
    documentInProgress = false;
}

QPainter &PrintDocument::canvas()
{
    return *painter;
}

void PrintDocument::end()
{
    painter->end();
}

bool PrintDocument::inProgress()
{
    return documentInProgress;
}
