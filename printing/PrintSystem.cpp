// The printing module: Qt's PDF writer and libcups behind printing/PrintSystem.h.
//
// libcups' own calls that find a printer and hand a file over (cupsGetDests,
// cupsPrintFile, Qt's print support on top of them) use a connection of
// libcups' own, with waits of a minute and more that nobody can end. Every step
// here goes over one connection of the module's own instead, each with a
// deadline of its own that a timeout callback enforces, so no call waits longer
// than a step's bound and the program can end at any moment.
#include "printing/PrintSystem.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cups/cups.h>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// libcups reads the cancel flag of a connection attempt as a plain int; the
// handout's stop flag is an atomic int of the same layout, which that plain read
// may see (it is polled, so a late sight only costs one more tenth of a second).
static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);

// The wait of one step with the scheduler. libcups asks keepWaiting each time a
// wait on the connection has lasted a tenth of a second; the step is given up
// once its deadline has passed or the handout has been stopped.
struct StepWait
{
    int stepMs;
    std::atomic<int> *stop;
    Clock::time_point deadline{};
    bool timedOut = false;
    bool stopped = false;
    // The cancelling of a job that failed runs on when the program ends: it is
    // what keeps that job from printing later.
    bool heedStop = true;

    void start(int ms)
    {
        deadline = Clock::now() + std::chrono::milliseconds(ms);
        timedOut = stopped = false;
    }
    void start() { start(stepMs); }
    int msLeft() const
    {
        return std::max<int>(1, int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    }
    // Whether the step must end now.
    bool over()
    {
        stopped = stopped || (heedStop && stop && stop->load());
        timedOut = timedOut || Clock::now() >= deadline;
        return stopped || timedOut;
    }
    int *cancelFlag() { return heedStop && stop ? reinterpret_cast<int *>(stop) : nullptr; }
};

int keepWaiting(http_t *, void *data)
{
    return static_cast<StepWait *>(data)->over() ? 0 : 1;
}

// A name lookup that glibc goes on with after its deadline: its control block
// is kept until glibc has finished with it, and released by a later lookup.
struct Lookup
{
    std::string name, service;
    addrinfo hints{};
    gaicb request{};
};

std::mutex abandonedLock;
std::vector<Lookup *> abandoned;

void releaseFinishedLookups()
{
    const std::lock_guard lock(abandonedLock);
    std::erase_if(abandoned, [](Lookup *lookup) {
        if (gai_error(&lookup->request) == EAI_INPROGRESS)
            return false;
        if (lookup->request.ar_result)
            freeaddrinfo(lookup->request.ar_result);
        delete lookup;
        return true;
    });
}

// Where the scheduler is to be reached.
struct Scheduler
{
    std::string host;
    int port = 0;
    // Each address as numeric text (or the unix socket's path), which
    // httpAddrGetList turns into an address list without asking a name server.
    std::vector<std::string> addresses;
};

// 0, or the system's error number of a lookup that failed. The system's
// resolver (getaddrinfo) may wait half a minute and more for a silent name
// server; glibc's asynchronous lookup lets the wait end at the step's deadline.
int lookUp(Scheduler &scheduler, StepWait &wait)
{
    std::string name = scheduler.host;
    if (name.size() > 1 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    in6_addr numeric;
    if (name.empty() || name.front() == '/' || ::inet_pton(AF_INET, name.c_str(), &numeric) == 1
        || ::inet_pton(AF_INET6, name.c_str(), &numeric) == 1) {
        scheduler.addresses = {name};
        return 0;
    }
    releaseFinishedLookups();
    auto *lookup = new Lookup{name, std::to_string(scheduler.port)};
    lookup->hints.ai_family = AF_UNSPEC;
    lookup->hints.ai_socktype = SOCK_STREAM;
    lookup->request.ar_name = lookup->name.c_str();
    lookup->request.ar_service = lookup->service.c_str();
    lookup->request.ar_request = &lookup->hints;
    gaicb *requests[] = {&lookup->request};
    if (int failed = getaddrinfo_a(GAI_NOWAIT, requests, 1, nullptr)) {
        delete lookup;
        return failed == EAI_SYSTEM ? errno : EAGAIN;
    }
    int status;
    while ((status = gai_error(&lookup->request)) == EAI_INPROGRESS && !wait.over()) {
        const timespec tenth = {0, 100'000'000};
        gai_suspend(requests, 1, &tenth);
    }
    if (status == EAI_INPROGRESS) {
        if (gai_cancel(&lookup->request) != EAI_CANCELED) {
            const std::lock_guard lock(abandonedLock);
            abandoned.push_back(lookup);
        } else {
            delete lookup;
        }
        return ETIMEDOUT;
    }
    const int savedErrno = errno;
    for (const addrinfo *address = lookup->request.ar_result; address; address = address->ai_next) {
        char text[NI_MAXHOST];
        if (getnameinfo(address->ai_addr, address->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0)
            scheduler.addresses.emplace_back(text);
    }
    if (lookup->request.ar_result)
        freeaddrinfo(lookup->request.ar_result);
    delete lookup;
    if (status == 0 && !scheduler.addresses.empty())
        return 0;
    // A name the name servers do not know: the host is not reachable under it.
    if (status == EAI_SYSTEM)
        return savedErrno ? savedErrno : EHOSTUNREACH;
    return status == EAI_AGAIN ? EAGAIN : EHOSTUNREACH;
}

// The system's error number of a connection attempt to the address that failed
// (ECONNREFUSED where it succeeds this time after all).
int connectionError(http_addr_t &address, StepWait &wait)
{
    const int socket = ::socket(httpAddrFamily(&address), SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return errno;
    int reason = ECONNREFUSED;
    if (::connect(socket, &address.addr, socklen_t(httpAddrLength(&address))) != 0) {
        reason = errno;
        pollfd connecting = {socket, POLLOUT, 0};
        // The count is hidden from the optimizer, so that the fortified poll
        // (_FORTIFY_SOURCE) checks it against the descriptors when it runs; a
        // constant one it would only check while compiling, leaving the module
        // without a checked call for hardening-check and lintian.
        nfds_t count = 1;
        asm("" : "+r"(count));
        while (reason == EINPROGRESS) {
            if (wait.over()) {
                reason = ETIMEDOUT;
                break;
            }
            const int ready = ::poll(&connecting, count, 100);
            socklen_t length = sizeof reason;
            if (ready < 0 && errno != EINTR)
                reason = errno;
            else if (ready > 0 && ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &reason, &length) != 0)
                reason = errno;
            else if (ready > 0 && reason == 0)
                reason = ECONNREFUSED;
        }
    }
    ::close(socket);
    return reason;
}

// A connection of the module's own, every wait of which asks wait.
struct Connection
{
    http_t *http = nullptr;
    int error = 0;

    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection() { close(); }

    // Closes at once: whatever request was on its way stays incomplete.
    void close()
    {
        if (http) {
            httpShutdown(http);
            httpClose(http);
            http = nullptr;
        }
    }

    // Tries the scheduler's addresses in turn, each within what is left of the step.
    bool open(const Scheduler &scheduler, StepWait &wait)
    {
        const std::string port = std::to_string(scheduler.port);
        error = ECONNREFUSED;
        for (const std::string &address : scheduler.addresses) {
            if (wait.over())
                break;
            http_addrlist_t *one = httpAddrGetList(address.c_str(), AF_UNSPEC, port.c_str());
            if (!one) {
                error = EHOSTUNREACH;
                continue;
            }
            http = httpConnect2(scheduler.host.c_str(), scheduler.port, one, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                wait.msLeft(), wait.cancelFlag());
            // libcups closes the failed socket before it returns, which leaves
            // errno of no use; the address is tried once more for the reason.
            if (!http && !wait.over())
                error = connectionError(one->addr, wait);
            httpAddrFreeList(one);
            if (http)
                break;
        }
        if (!http) {
            if (wait.over())
                error = ETIMEDOUT;
            return false;
        }
        httpSetTimeout(http, 0.1, keepWaiting, &wait);
        // Where the user's settings ask for encryption, it is set up now, under
        // the step's deadline; otherwise libcups encrypts when the server asks.
        if (httpEncryption(http, cupsEncryption()) != 0) {
            error = wait.timedOut ? ETIMEDOUT : (httpError(http) ? httpError(http) : ECONNRESET);
            close();
            return false;
        }
        error = 0;
        return true;
    }

    // The system's error number for why the last step on the connection failed.
    int failure(const StepWait &wait) const
    {
        if (wait.timedOut)
            return ETIMEDOUT;
        if (int reason = httpError(http))
            return reason;
        // libcups' word for a connection that ended before the answer came.
        if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
            return ECONNRESET;
        // The scheduler answered with an error of its own; no system error names
        // a refusal of a server better than the input/output error.
        return EIO;
    }
};

// Whether the user named a scheduler (CUPS_SERVER, or a client configuration
// naming another than the local default).
bool schedulerNamed()
{
    if (!qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        return true;
    const QByteArray server = cupsServer();
    return server != "localhost" && server != "/run/cups/cups.sock";
}

// The page on the printer's default media: its size and printable area. A
// printer that names no default media gets the whole of an A4 sheet.
QPageLayout pageLayout(const cups_size_t *media)
{
    if (!media)
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    // libcups gives lengths in hundredths of a millimetre.
    const QPageSize size(QSizeF(media->width / 100.0, media->length / 100.0), QPageSize::Millimeter);
    const QMarginsF margins(media->left / 100.0, media->top / 100.0, media->right / 100.0, media->bottom / 100.0);
    return QPageLayout(size, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

class CupsPrintSystem final : public PrintSystem
{
public:
    HandoutResult print(const Handout &handout) override
    {
        HandoutResult result;
        StepWait wait{handout.stepWaitMs, handout.stop};
        const auto systemError = [&](int error) {
            result.outcome = wait.stopped ? HandoutResult::Outcome::Stopped : HandoutResult::Outcome::SystemError;
            result.systemError = error;
            return result;
        };

        Scheduler scheduler{cupsServer(), ippPort(), {}};
        wait.start();
        if (int error = lookUp(scheduler, wait))
            return systemError(error);
        wait.start();
        Connection connection;
        if (!connection.open(scheduler, wait)) {
            // Where the user named no scheduler and nothing listens at the default
            // local place, the machine has no print system and so no printer.
            if ((connection.error == ENOENT || connection.error == ECONNREFUSED) && !schedulerNamed()) {
                result.outcome = HandoutResult::Outcome::NoDefaultPrinter;
                return result;
            }
            return systemError(connection.error);
        }
        http_t *http = connection.http;

        // The questions: the printer, whether it takes jobs, its default media.
        wait.start();
        const qsizetype slash = handout.printer.indexOf(QLatin1Char('/'));
        const QByteArray name = handout.printer.left(slash).toLocal8Bit();
        const QByteArray instance = slash < 0 ? QByteArray() : handout.printer.mid(slash + 1).toLocal8Bit();
        cups_dest_t *dest = cupsGetNamedDest(http, name.isEmpty() ? nullptr : name.constData(),
                                             instance.isEmpty() ? nullptr : instance.constData());
        const auto freeDest = qScopeGuard([&] { cupsFreeDests(dest ? 1 : 0, dest); });
        if (!dest) {
            // The scheduler said it knows no such printer, or has no default.
            if (!wait.timedOut && !wait.stopped && !httpError(http) && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
                result.outcome = name.isEmpty() ? HandoutResult::Outcome::NoDefaultPrinter
                                                : HandoutResult::Outcome::InvalidPrinter;
                return result;
            }
            return systemError(connection.failure(wait));
        }
        result.printer = QString::fromLocal8Bit(dest->name);
        if (dest->instance)
            result.printer += QLatin1Char('/') + QString::fromLocal8Bit(dest->instance);
        // A queue that refuses jobs would swallow the handout without a word.
        const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        if (accepting && std::strcmp(accepting, "false") == 0) {
            result.outcome = HandoutResult::Outcome::InvalidPrinter;
            return result;
        }
        wait.start();
        cups_dinfo_t *info = cupsCopyDestInfo(http, dest);
        const auto freeInfo = qScopeGuard([&] { cupsFreeDestInfo(info); });
        if (!info)
            return systemError(connection.failure(wait));
        wait.start();
        cups_size_t media{};
        const bool hasMedia = cupsGetDestMediaDefault(http, dest, info, 0, &media) != 0;
        if (wait.timedOut || wait.stopped)
            return systemError(ETIMEDOUT);
        // The page, drawn into a PDF in memory. The bound of the job's making
        // begins here: the scheduler waits for the job while the page is drawn.
        wait.start();
        QByteArray document;
        {
            QBuffer buffer(&document);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(300);
            writer.setPageLayout(pageLayout(hasMedia ? &media : nullptr));
            QPainter painter;
            if (!painter.begin(&writer))
                return systemError(EIO);
            if (handout.begun)
                handout.begun();
            handout.draw(painter);
            painter.end();
        }

        // The handover: a job, its one document, the scheduler's answer.
        cups_option_t *options = nullptr;
        const int optionCount = hasMedia ? cupsAddOption("media", media.media, 0, &options) : 0;
        const int job = cupsCreateJob(http, dest->name, "", optionCount, options);
        cupsFreeOptions(optionCount, options);
        if (job == 0) {
            const ipp_status_t status = cupsLastError();
            if (!wait.timedOut && !wait.stopped && !httpError(http)
                && (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS || status == IPP_STATUS_ERROR_NOT_FOUND)) {
                result.outcome = HandoutResult::Outcome::InvalidPrinter;
                return result;
            }
            return systemError(connection.failure(wait));
        }
        const auto failedAfterJob = [&](int error) {
            // The scheduler gets no complete document, and the job it made goes.
            connection.close();
            cancelJob(scheduler, dest->name, job, wait);
            return systemError(error);
        };
        wait.start();
        if (cupsStartDocument(http, dest->name, job, "", CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
            return failedAfterJob(connection.failure(wait));
        for (qsizetype sent = 0; sent < document.size();) {
            const qsizetype piece = std::min<qsizetype>(65536, document.size() - sent);
            if (cupsWriteRequestData(http, document.constData() + sent, size_t(piece)) != HTTP_STATUS_CONTINUE)
                return failedAfterJob(connection.failure(wait));
            sent += piece;
        }
        // The answer, read as cupsFinishDocument reads it; that call's result
        // would be the last status received, the job's, when no answer came.
        wait.start();
        const QByteArray resource = QByteArray("/printers/") + dest->name;
        ipp_t *answer = cupsGetResponse(http, resource.constData());
        const bool handedOver = answer && ippGetStatusCode(answer) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        ippDelete(answer);
        if (!handedOver)
            return failedAfterJob(answer ? EIO : connection.failure(wait));
        result.outcome = HandoutResult::Outcome::Printed;
        return result;
    }

private:
    // Cancels a job over a fresh connection, within a step's bound of its own;
    // when the program is ending, within a few tenths of a second.
    static void cancelJob(const Scheduler &scheduler, const char *printer, int job, const StepWait &failed)
    {
        StepWait wait{failed.stepMs, failed.stop};
        const bool ending = failed.stop && failed.stop->load();
        wait.heedStop = false;
        wait.start(ending ? std::min(300, wait.stepMs) : wait.stepMs);
        Connection connection;
        if (connection.open(scheduler, wait))
            cupsCancelJob2(connection.http, printer, job, 0);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT PrintSystem *kirmesPrintSystem()
{
    static CupsPrintSystem system;
    return &system;
}
