// The printing module: Qt's print support and libcups behind printing/PrintSystem.h.
#include "printing/PrintSystem.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cups/cups.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// 0 when the address accepts a connection within the bound, else the system's
// error number of the attempt.
int connectionError(http_addr_t &address, int waitMs)
{
    const int socket = ::socket(httpAddrFamily(&address), SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return errno;
    int reason = 0;
    if (::connect(socket, &address.addr, socklen_t(httpAddrLength(&address))) != 0) {
        reason = errno;
        if (reason == EINPROGRESS) {
            pollfd wait = {socket, POLLOUT, 0};
            // The count is hidden from the optimizer, so that the fortified poll
            // (_FORTIFY_SOURCE) checks it against the descriptors when it runs;
            // a constant one it would only check while compiling, leaving the
            // module without a checked call for hardening-check and lintian.
            nfds_t count = 1;
            asm("" : "+r"(count));
            int ready;
            do
                ready = ::poll(&wait, count, waitMs);
            while (ready < 0 && errno == EINTR);
            socklen_t length = sizeof reason;
            if (ready == 0)
                reason = ETIMEDOUT;
            else if (ready < 0)
                reason = errno;
            else if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &reason, &length) != 0)
                reason = errno;
        }
    }
    ::close(socket);
    return reason;
}

// Whether the user named a scheduler (CUPS_SERVER, or a client configuration
// naming another than the local default).
bool schedulerNamed()
{
    if (!qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        return true;
    const QByteArray server = cupsServer();
    return server != "localhost" && server != "/run/cups/cups.sock";
}

// 0 when the scheduler accepts a connection within waitMs, else the system's
// error number of the attempt.
int schedulerError(int waitMs)
{
    const QByteArray port = QByteArray::number(ippPort());
    errno = 0;
    http_addrlist_t *addresses = httpAddrGetList(cupsServer(), AF_UNSPEC, port.constData());
    int reason = addresses ? 0 : (errno ? errno : EHOSTDOWN);
    for (http_addrlist_t *address = addresses; address; address = address->next) {
        reason = connectionError(address->addr, waitMs);
        if (reason == 0)
            break;
    }
    httpAddrFreeList(addresses);
    return reason;
}

class PrinterJob final : public PrintJob
{
public:
    explicit PrinterJob(const QPrinterInfo &target) : printer(target, QPrinter::HighResolution)
    {
        printer.setResolution(300);
        printer.setDocName(QString());
        // The page is the printer's whole printable area, without margins of Qt's own.
        const QPageLayout layout = printer.pageLayout();
        printer.setPageMargins(layout.minimumMargins(), layout.units());
    }

    ~PrinterJob() override
    {
        if (painter.isActive()) {
            printer.abort();
            painter.end();
        }
    }

    bool start() { return printer.isValid() && painter.begin(&printer); }
    QPainter &canvas() override { return painter; }
    void end() override { painter.end(); }

private:
    QPrinter printer;
    QPainter painter;
};

class CupsPrintSystem final : public PrintSystem
{
public:
    SchedulerAnswer ask(const QString &printerName, int waitMs) override
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
        const auto msLeft = [&] {
            return std::max<int>(1, int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
        };
        SchedulerAnswer answer;
        // libcups reports a scheduler it cannot reach as "no default destination",
        // so the connection is tried first; the error of that attempt is the
        // system's reason.
        if ((answer.error = schedulerError(msLeft()))) {
            // Where the user named no scheduler and nothing listens at the default
            // local place, the machine has no print system and so no printer.
            if ((answer.error == ENOENT || answer.error == ECONNREFUSED) && !schedulerNamed())
                answer.error = 0;
            return answer;
        }

        // The questions go over a connection of our own, whose every wait ends at
        // the deadline.
        http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msLeft(), nullptr);
        if (!http) {
            answer.error = errno ? errno : EHOSTDOWN;
            return answer;
        }
        // libcups asks the callback each time a wait has lasted the interval; the
        // question is given up once the deadline has passed.
        struct Wait
        {
            Clock::time_point deadline;
            bool timedOut = false;
        } wait{deadline};
        httpSetTimeout(http, 0.1, [](http_t *, void *data) {
            auto *wait = static_cast<Wait *>(data);
            wait->timedOut = Clock::now() >= wait->deadline;
            return wait->timedOut ? 0 : 1;
        }, &wait);
        // A CUPS name may carry an instance after a slash.
        const qsizetype slash = printerName.indexOf(QLatin1Char('/'));
        const QByteArray name = printerName.left(slash).toLocal8Bit();
        const QByteArray instance = slash < 0 ? QByteArray() : printerName.mid(slash + 1).toLocal8Bit();
        cups_dest_t *dest = cupsGetNamedDest(http, name.isEmpty() ? nullptr : name.constData(),
                                             instance.isEmpty() ? nullptr : instance.constData());
        httpClose(http);
        if (wait.timedOut) {
            if (dest)
                cupsFreeDests(1, dest);
            answer.error = ETIMEDOUT;
            return answer;
        }
        if (!dest)
            return answer;
        answer.printer = QString::fromLocal8Bit(dest->name);
        if (dest->instance)
            answer.printer += QLatin1Char('/') + QString::fromLocal8Bit(dest->instance);
        const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        answer.acceptsJobs = !accepting || std::strcmp(accepting, "false") != 0;
        cupsFreeDests(1, dest);
        return answer;
    }

    PrintJob *begin(const QString &printerName) override
    {
        const QPrinterInfo target = QPrinterInfo::printerInfo(printerName);
        if (target.isNull())
            return nullptr;
        auto *job = new PrinterJob(target);
        if (!job->start()) {
            delete job;
            return nullptr;
        }
        return job;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT PrintSystem *kirmesPrintSystem()
{
    static CupsPrintSystem system;
    return &system;
}
