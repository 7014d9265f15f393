// The printing module: Qt's print support and libcups behind forms/PrintSystem.h.
#include "forms/PrintSystem.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How long the scheduler may take to accept a connection.
constexpr int connectMs = 5000;

// 0 when the address accepts a connection within the bound, else the system's
// error number of the attempt.
int connectionError(http_addr_t &address)
{
    const int socket = ::socket(httpAddrFamily(&address), SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return errno;
    int reason = 0;
    if (::connect(socket, &address.addr, socklen_t(httpAddrLength(&address))) != 0) {
        reason = errno;
        if (reason == EINPROGRESS) {
            pollfd wait = {socket, POLLOUT, 0};
            int ready;
            do
                ready = ::poll(&wait, 1, connectMs);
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
    int schedulerError() override
    {
        // libcups reports a scheduler it cannot reach as "no default destination",
        // so the connection is tried first; the error of that attempt is the
        // system's reason (refused, timed out, no such socket).
        const QByteArray port = QByteArray::number(ippPort());
        errno = 0;
        http_addrlist_t *addresses = httpAddrGetList(cupsServer(), AF_UNSPEC, port.constData());
        int reason = addresses ? 0 : (errno ? errno : EHOSTDOWN);
        for (http_addrlist_t *address = addresses; address; address = address->next) {
            reason = connectionError(address->addr);
            if (reason == 0)
                break;
        }
        httpAddrFreeList(addresses);
        // Where the user named no scheduler and nothing listens at the default
        // local place, the machine has no print system and so no printer: that
        // is no system error but the missing default printer.
        if ((reason == ENOENT || reason == ECONNREFUSED) && !schedulerNamed())
            return 0;
        return reason;
    }

    QString defaultPrinter() override
    {
        cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (!dest)
            return {};
        QString name = QString::fromLocal8Bit(dest->name);
        if (dest->instance)
            name += QLatin1Char('/') + QString::fromLocal8Bit(dest->instance);
        cupsFreeDests(1, dest);
        return name;
    }

    bool acceptsJobs(const QString &printerName) override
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
