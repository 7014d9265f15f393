// The printing module: Qt's print support and libcups behind forms/PrintSystem.h.
#include "forms/PrintSystem.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cerrno>
#include <cstring>
#include <cups/cups.h>

namespace {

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
        // so the connection is tried first; its error number is the system's reason.
        const QByteArray port = QByteArray::number(ippPort());
        errno = 0;
        http_addrlist_t *addresses = httpAddrGetList(cupsServer(), AF_UNSPEC, port.constData());
        int socket = -1;
        http_addrlist_t *connected = addresses ? httpAddrConnect2(addresses, &socket, 10000, nullptr) : nullptr;
        const int reason = errno ? errno : EHOSTDOWN;
        if (connected)
            httpAddrClose(nullptr, socket);
        httpAddrFreeList(addresses);
        return connected ? 0 : reason;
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
