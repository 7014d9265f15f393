#include "printing/MapPrint.h"

#include "printing/PrintModule.h"
#include "printing/PrintSystem.h"
#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <cstring>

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

bool handoutInProgress = false;

// The program's printer binds to the default printer on its first use and keeps
// that binding for the run; a default chosen later does not move it.
QString &boundPrinter()
{
    static QString name;
    return name;
}

} // namespace

// One handout on its way; shared by the user-interface thread and the print thread.
struct MapPrinter::Run
{
    enum class Failure { None, SystemError, NoDefaultPrinter, InvalidPrinter };

    // Written by the print thread before finished is set.
    Failure failure = Failure::None;
    int systemError = 0;
    QString printer;
    std::atomic<bool> begun = false;
    std::atomic<bool> finished = false;
    // Set by the user-interface thread: the handout is no longer waited for.
    std::atomic<bool> cancelled = false;
    // User-interface thread only: what a change of the run does while print() waits.
    std::function<void()> onChange;
};

MapPrinter::MapPrinter() = default;

MapPrinter::~MapPrinter()
{
    if (run)
        run->cancelled = true;
    if (thread.joinable())
        thread.join();
}

bool MapPrinter::inProgress()
{
    return handoutInProgress;
}

void MapPrinter::print(const QImage &map, const std::function<void()> &begun)
{
    if (handoutInProgress || (run && !run->finished))
        throw AppError(QStringLiteral("Druckvorgang läuft"));
    if (thread.joinable())
        thread.join();
    // The module is loaded here, so that its loader's reason reaches the error box.
    PrintSystem &system = loadedPrintSystem();

    handoutInProgress = true;
    const auto done = qScopeGuard([] { handoutInProgress = false; });
    run = std::make_shared<Run>();
    QEventLoop loop;
    bool begunShown = false;
    run->onChange = [&, run = run.get()] {
        if (run->begun && !begunShown) {
            begunShown = true;
            begun();
        }
        if (run->finished)
            loop.quit();
    };
    const auto stopWaiting = qScopeGuard([this] { run->onChange = nullptr; });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(schedulerWaitMs + handoutWaitMs);

    thread = std::thread([run = run, &system, map, bound = boundPrinter(), context = &context] {
        const auto changed = [&] {
            QMetaObject::invokeMethod(context, [run] {
                if (run->onChange)
                    run->onChange();
            }, Qt::QueuedConnection);
        };
        const SchedulerAnswer answer = system.ask(bound, schedulerWaitMs);
        run->printer = answer.printer;
        if (answer.error) {
            run->failure = Run::Failure::SystemError;
            run->systemError = answer.error;
        } else if (answer.printer.isEmpty()) {
            // A bound printer that is gone is an invalid printer, not a missing default.
            run->failure = bound.isEmpty() ? Run::Failure::NoDefaultPrinter : Run::Failure::InvalidPrinter;
        } else if (!answer.acceptsJobs) {
            // A queue that refuses jobs would swallow the handout without a word.
            run->failure = Run::Failure::InvalidPrinter;
        } else if (std::unique_ptr<PrintJob> job{system.begin(answer.printer)}) {
            run->begun = true;
            changed();
            drawMapPrintLayout(job->canvas(), map);
            // A handout no longer waited for is abandoned with its job.
            if (!run->cancelled)
                job->end();
        } else {
            run->failure = Run::Failure::InvalidPrinter;
        }
        run->finished = true;
        changed();
    });
    loop.exec();

    if (!run->finished) {
        run->cancelled = true;
        // Told to terminate meanwhile: the program ends without a word.
        if (Application::instance() && Application::instance()->terminated())
            return;
        throw AppError(systemErrorMessage(ETIMEDOUT, QString::fromLocal8Bit(std::strerror(ETIMEDOUT))));
    }
    if (boundPrinter().isEmpty() && !run->printer.isEmpty())
        boundPrinter() = run->printer;
    switch (run->failure) {
    case Run::Failure::None:
        return;
    case Run::Failure::SystemError:
        throw AppError(systemErrorMessage(run->systemError, QString::fromLocal8Bit(std::strerror(run->systemError))));
    case Run::Failure::NoDefaultPrinter:
        throw AppError(QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt"));
    case Run::Failure::InvalidPrinter:
        throw AppError(QStringLiteral("Ausgewählter Drucker ist ungültig"));
    }
}
