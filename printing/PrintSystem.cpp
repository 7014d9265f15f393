// The printing module: Qt's PDF writer and libcups behind printing/PrintSystem.h.
//
// libcups' helpers that find a printer, ask for its page and hand a file over
// (cupsGetNamedDest, cupsCopyDestInfo, cupsDoRequest, cupsSendRequest and the
// like) fall back to a connection of libcups' own, reconnect with half a minute
// of their own, sleep between tries while a scheduler is busy and ask for a
// password on the terminal. None of them is called here. Every request is built
// here (ippNewRequest) and sent on a connection of the module's own, and every
// wait on it ends at the step's deadline or when the handout is stopped. These
// are all the functions of libcups the module calls (printing-imports.sh holds
// the module to this list):
//
//   httpAddrGetList     numeric addresses only (the name is looked up here)
//   httpConnect2        with no time to connect: it only makes the connection's
//                       record, so it never waits
//   httpReconnect2      the connection itself, for a slice of at most a few
//                       tenths of a second after the module's own connect has
//                       shown that the address answers; a TLS handshake runs
//                       under the timeout callback
//   httpSetTimeout      the callback that ends every wait below at the deadline
//   httpPost, ippWrite, httpWrite2, httpUpdate, ippRead
//                       write and read on that connection; each wait asks the
//                       callback every tenth of a second. httpPost would
//                       reconnect (30 s) on a connection whose last answer was
//                       an error or that was closed: such a connection is
//                       never used again, a request goes on a fresh one
//   httpClearFields, httpSetField, httpSetLength, httpGetField, httpGetState,
//   httpError, httpGetFd, httpGetAddress, httpIsEncrypted, httpEncode64_2,
//   httpAssembleURIf, httpShutdown, httpClose, httpAddrFreeList, httpAddrFamily,
//   httpAddrLength
//                       no waits (httpShutdown and httpClose end TLS under the
//                       same callback, whose deadline has passed by then)
//   ippNew, ippNewRequest, ippDelete, ippLength, ippSetState, ippAddString,
//   ippAddStrings, ippAddInteger, ippAddBoolean, ippFindAttribute, ippGetString,
//   ippGetInteger, ippGetBoolean, ippGetCollection, ippGetStatusCode,
//   pwgMediaForPWG
//                       building and reading requests: memory only
//   cupsServer, ippPort, cupsEncryption, cupsUser
//                       the user's settings: files and the user database, read
//                       on the print thread as part of the handout's first step
//   cupsSetPasswordCB2  a callback that declines, for this thread, so that no
//                       call of libcups could ever ask on the terminal; a
//                       sign-in is asked by the caller's askSignIn instead
//
// A password goes only where nobody between can read it: over a local socket,
// to a loopback address, or over TLS (the user's Encryption setting, or an
// upgrade the scheduler asks for or offers). A scheduler elsewhere that asks
// for one over plain HTTP gets none, and the user is not asked for it.
#include "printing/PrintSystem.h"

#include <QBuffer>
#include <QFile>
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
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The wait of one step with the scheduler. libcups asks keepWaiting each time a
// wait on the connection has lasted a tenth of a second; the step is given up
// once its deadline has passed or the handout has been stopped.
struct StepWait
{
    int stepMs;
    const std::atomic<bool> *stop;
    Clock::time_point deadline{};
    // The length the step was started with, for a start anew.
    int startedMs = 0;
    bool timedOut = false;
    bool stopped = false;
    // How long a step may go on once the handout has been stopped: not at all,
    // but for the cancelling of a job, which keeps it from printing later and
    // gets a few tenths of a second for it, so that the program still ends at once.
    int stopGraceMs = 0;

    void start(int ms)
    {
        startedMs = ms;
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
        if (!stopped && stop && stop->load()) {
            stopped = true;
            deadline = std::min(deadline, Clock::now() + std::chrono::milliseconds(stopGraceMs));
        }
        timedOut = timedOut || Clock::now() >= deadline;
        return (stopped && stopGraceMs == 0) || timedOut;
    }
    // Waits ms, or what is left of the step when that is less; false when the
    // step is over. The stop flag is seen within a tenth of a second.
    bool pause(int ms)
    {
        const Clock::time_point until = std::min(deadline, Clock::now() + std::chrono::milliseconds(ms));
        while (Clock::now() < until) {
            if (over())
                return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            ::poll(nullptr, 0, int(std::clamp<long long>(left, 1, 100)));
        }
        return !over();
    }
};

int keepWaiting(http_t *, void *data)
{
    return static_cast<StepWait *>(data)->over() ? 0 : 1;
}

// libcups' own password question is never wanted: it would ask on the terminal.
const char *declineSignIn(const char *, http_t *, const char *, const char *, void *)
{
    return nullptr;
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

    // The scheduler as the user reads it: its host (this computer's for a
    // local socket), with the port where it is not IPP's own.
    QString name() const
    {
        if (host.empty() || host.front() == '/')
            return QStringLiteral("localhost");
        QString name = QString::fromLocal8Bit(host);
        if (name.contains(QLatin1Char(':')) && !name.startsWith(QLatin1Char('[')))
            name = QLatin1Char('[') + name + QLatin1Char(']');
        if (port != 631)
            name += QLatin1Char(':') + QString::number(port);
        return name;
    }
};

// The user's settings for printing, read once per handout on the print thread.
struct UserSettings
{
    std::string server;
    int port = 0;
    QByteArray user;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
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
        // This thread's errno, set by the call that failed.
        const int reason = errno;
        delete lookup;
        return failed == EAI_SYSTEM && reason ? reason : EAGAIN;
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
    // A name the name servers do not know, or a lookup that failed in glibc's
    // helper thread (EAI_SYSTEM: its errno is that thread's, not ours to read):
    // the host is not reachable under that name.
    return status == EAI_AGAIN ? EAGAIN : EHOSTUNREACH;
}

// A connection attempt of the module's own, which sees the stop flag and the
// deadline: 0 when the address took the connection, or the system's error
// number of this attempt. how long it took is set either way.
int tryConnecting(http_addr_t &address, StepWait &wait, int &tookMs)
{
    const Clock::time_point began = Clock::now();
    const auto took = qScopeGuard([&] {
        tookMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count());
    });
    const int socket = ::socket(httpAddrFamily(&address), SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return errno;
    int reason = 0;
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
        }
    }
    ::close(socket);
    return reason;
}

// The longest libcups' own connect may take, which no stop flag ends.
constexpr int maxConnectSliceMs = 600;

// Whether what is sent on the connection can be read by nobody between: it runs
// over a local socket, to a loopback address, or under TLS.
bool canKeepSecret(http_t *http)
{
    if (httpIsEncrypted(http))
        return true;
    const http_addr_t *address = httpGetAddress(http);
    if (!address)
        return false;
    switch (httpAddrFamily(const_cast<http_addr_t *>(address))) {
    case AF_LOCAL:
        return true;
    case AF_INET:
        return (ntohl(address->ipv4.sin_addr.s_addr) >> 24) == 127;
    case AF_INET6: {
        const in6_addr &v6 = address->ipv6.sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&v6))
            return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    default:
        return false;
    }
}

// A connection of the module's own, every wait of which asks wait.
struct Connection
{
    http_t *http = nullptr;
    int error = 0;
    // Whether the last answer came whole and without error, so that the next
    // request may go on this connection.
    bool reusable = false;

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
        reusable = false;
    }

    // Tries the scheduler's addresses in turn, each within what is left of the
    // step. libcups' own connect sees no stop flag of ours, so it gets only a
    // short slice, and only once the module's own attempt (which sees it) has
    // found the address answering; that attempt names the reason of a failure.
    bool open(const Scheduler &scheduler, StepWait &wait, http_encryption_t encryption)
    {
        close();
        const std::string port = std::to_string(scheduler.port);
        error = ECONNREFUSED;
        for (const std::string &address : scheduler.addresses) {
            http_addrlist_t *one = httpAddrGetList(address.c_str(), AF_UNSPEC, port.c_str());
            if (!one) {
                error = EHOSTUNREACH;
                continue;
            }
            const auto freeOne = qScopeGuard([&] { httpAddrFreeList(one); });
            int backlogPause = 20;
            for (int attempt = 0; attempt < 3 && !wait.over(); ++attempt) {
                int tookMs = 0;
                error = tryConnecting(one->addr, wait, tookMs);
                // A local scheduler whose queue of connections is full for the
                // moment (EAGAIN on a unix socket) is tried again within the step.
                if (error == EAGAIN) {
                    if (!wait.pause(backlogPause))
                        break;
                    backlogPause = std::min(backlogPause * 2, 200);
                    --attempt;
                    continue;
                }
                if (error != 0)
                    break;
                if (!http) {
                    // With no time to connect, libcups makes the record only.
                    http = httpConnect2(scheduler.host.c_str(), scheduler.port, one, AF_UNSPEC, encryption, 1, 0, nullptr);
                    if (!http) {
                        error = ENOMEM;
                        break;
                    }
                    httpSetTimeout(http, 0.1, keepWaiting, &wait);
                }
                // libcups' connect sees no stop: its slice is short enough for
                // the program to end within a second whenever it is told to.
                const int slice = std::min({wait.msLeft(), std::max(250, 2 * tookMs + 100), maxConnectSliceMs});
                const bool made = httpReconnect2(http, slice, nullptr) == 0 && httpGetFd(http) >= 0;
                // libcups may count a connect that a full queue turned away as made
                // (its non-blocking connect takes "try again" for "in progress"):
                // such a socket has no peer.
                sockaddr_storage peer{};
                socklen_t peerLength = sizeof peer;
                const bool hasPeer =
                    made && ::getpeername(httpGetFd(http), reinterpret_cast<sockaddr *>(&peer), &peerLength) == 0;
                if (hasPeer) {
                    error = 0;
                    reusable = true;
                    return true;
                }
                // The scheduler took the module's attempt but not libcups' one,
                // or the TLS handshake failed: the reason is this attempt's. A
                // connect that did not complete within its slice timed out.
                const int reason = made ? ENOTCONN : httpError(http);
                // The module's own attempt may hold the last place in a local
                // scheduler's queue of connections until the scheduler takes it.
                // libcups' attempt is then told to try again, which it reports as
                // a host that is down or a socket that never connected, or waits
                // for in vain until its slice ends.
                const bool local = httpAddrFamily(&one->addr) == AF_LOCAL;
                const bool queueFull =
                    reason == EAGAIN || (local && (reason == EHOSTDOWN || reason == ENOTCONN || reason == ETIMEDOUT));
                // A record whose connect failed keeps its error state, on which
                // httpPost would reconnect with a wait of its own: the next
                // attempt makes a fresh one.
                close();
                if (queueFull && !wait.timedOut) {
                    if (!wait.pause(backlogPause))
                        break;
                    backlogPause = std::min(backlogPause * 2, 200);
                    --attempt;
                    continue;
                }
                error = wait.timedOut || reason == 0 || reason == EINPROGRESS || reason == EAGAIN ? ETIMEDOUT : reason;
            }
            close();
            if (wait.over())
                break;
        }
        close();
        if (wait.timedOut)
            error = ETIMEDOUT;
        return false;
    }

    // The system's error number for why the last exchange on the connection failed.
    int failure(const StepWait &wait) const
    {
        if (wait.timedOut)
            return ETIMEDOUT;
        if (int reason = http ? httpError(http) : 0)
            return reason;
        // The connection ended before the answer came.
        return ECONNRESET;
    }
};

// Whether the user named a scheduler (CUPS_SERVER, or a client configuration
// naming another than the local default).
bool schedulerNamed(const std::string &server)
{
    if (!qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        return true;
    return server != "localhost" && server != "/run/cups/cups.sock";
}

// The user's own choice of default printer, as lp and lpr find it: LPDEST,
// PRINTER (but not the placeholder "lp"), then the Default line of the user's
// lpoptions file, then the system's. Empty when the user chose none, and the
// scheduler's default printer counts.
QString userDefaultPrinter()
{
    for (const char *variable : {"LPDEST", "PRINTER"}) {
        const QString named = qEnvironmentVariable(variable);
        if (!named.isEmpty() && !(std::strcmp(variable, "PRINTER") == 0 && named == QLatin1String("lp")))
            return named;
    }
    const QString serverRoot = qEnvironmentVariable("CUPS_SERVERROOT", QStringLiteral("/etc/cups"));
    for (const QString &path : {qEnvironmentVariable("HOME") + QStringLiteral("/.cups/lpoptions"), serverRoot + QStringLiteral("/lpoptions")}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QList<QByteArray> words = file.readLine().simplified().split(' ');
            if (words.size() >= 2 && words[0].compare("Default", Qt::CaseInsensitive) == 0)
                return QString::fromLocal8Bit(words[1]);
        }
    }
    return QString();
}

// The printer's default page: its size and printable area, from the printer's
// default media collection, or else from the name of its default media. A
// printer that names neither gets the whole of an A4 sheet.
QPageLayout pageLayout(ipp_t *printer)
{
    // IPP gives lengths in hundredths of a millimetre.
    const auto length = [](ipp_t *collection, const char *name) {
        ipp_attribute_t *attribute = collection ? ippFindAttribute(collection, name, IPP_TAG_INTEGER) : nullptr;
        return attribute ? ippGetInteger(attribute, 0) / 100.0 : -1.0;
    };
    ipp_attribute_t *defaultMedia = ippFindAttribute(printer, "media-col-default", IPP_TAG_BEGIN_COLLECTION);
    ipp_t *media = defaultMedia ? ippGetCollection(defaultMedia, 0) : nullptr;
    ipp_attribute_t *sizeAttribute = media ? ippFindAttribute(media, "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr;
    ipp_t *size = sizeAttribute ? ippGetCollection(sizeAttribute, 0) : nullptr;
    double width = length(size, "x-dimension");
    double height = length(size, "y-dimension");
    if (width <= 0 || height <= 0) {
        ipp_attribute_t *name = ippFindAttribute(printer, "media-default", IPP_TAG_ZERO);
        pwg_media_t *known = name ? pwgMediaForPWG(ippGetString(name, 0, nullptr)) : nullptr;
        if (!known)
            return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
        width = known->width / 100.0;
        height = known->length / 100.0;
    }
    const QMarginsF margins(std::max(0.0, length(media, "media-left-margin")), std::max(0.0, length(media, "media-top-margin")),
                            std::max(0.0, length(media, "media-right-margin")),
                            std::max(0.0, length(media, "media-bottom-margin")));
    return QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Millimeter), QPageLayout::Portrait, margins,
                       QPageLayout::Millimeter);
}

// The requests of one handout with the scheduler, each on a connection of the
// module's own: the one the last answer left open, or a fresh one.
class Session
{
public:
    Session(const Scheduler &scheduler, StepWait &wait, const Handout &handout, const UserSettings &settings)
        : scheduler(scheduler), wait(wait), handout(handout), user(settings.user), encryption(settings.encryption)
    {
    }
    ~Session()
    {
        // The sign-in is the handout's only.
        authorization.fill('\0');
    }

    // Opens the first connection, as a step of its own.
    bool connect()
    {
        wait.start();
        return connection.open(scheduler, wait, encryption);
    }
    int connectionError() const { return connection.error; }

    // The printer's URI for requests about it, as the scheduler names its own.
    static QByteArray printerUri(const QByteArray &name)
    {
        char uri[1024];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                         name.constData());
        return uri;
    }

    // A request with the attributes every request of this handout carries.
    ipp_t *request(ipp_op_t operation, const QByteArray &printer) const
    {
        ipp_t *request = ippNewRequest(operation);
        if (!printer.isEmpty())
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, user.constData());
        return request;
    }

    // Sends the request (and the document after it) as one step of stepMs (the
    // step's own bound when negative), and returns the scheduler's answer, or
    // null with error set. A scheduler that says it is busy is asked again, at
    // growing intervals, until the step's deadline. A scheduler that asks for a
    // sign-in where the password cannot be overheard gets one more try with
    // what the user types; the user's time counts toward no step.
    ipp_t *ask(ipp_t *request, const QByteArray &resource, int &error, const QByteArray &document = QByteArray(),
               int stepMs = -1)
    {
        const auto freeRequest = qScopeGuard([&] { ippDelete(request); });
        wait.start(stepMs < 0 ? wait.stepMs : stepMs);
        unanswered = false;
        int busyPause = 50;
        bool upgraded = false;
        for (;;) {
            if (!connection.reusable && !connection.open(scheduler, wait, encryption)) {
                error = connection.error;
                return nullptr;
            }
            connection.reusable = false;
            http_t *http = connection.http;
            httpClearFields(http);
            httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
            // The sign-in goes only where nobody between can read it; elsewhere
            // the scheduler asks again, and is answered below.
            if (!authorization.isEmpty() && canKeepSecret(http))
                httpSetField(http, HTTP_FIELD_AUTHORIZATION, authorization.constData());
            httpSetLength(http, ippLength(request) + size_t(document.size()));
            ippSetState(request, IPP_STATE_IDLE);
            http_status_t status = HTTP_STATUS_ERROR;
            if (httpPost(http, resource.constData()) == 0 && writeRequest(http, request) && writeDocument(http, document)) {
                unanswered = true;
                while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE && !wait.over()) {
                }
            }
            // No answer within the step.
            if (status == HTTP_STATUS_CONTINUE)
                status = HTTP_STATUS_ERROR;
            // An answer other than OK refuses the request; an OK one counts once it is read.
            if (status != HTTP_STATUS_ERROR && status != HTTP_STATUS_OK)
                unanswered = false;
            if (status == HTTP_STATUS_OK) {
                ipp_t *answer = ippNew();
                ipp_state_t state;
                while ((state = ippRead(http, answer)) != IPP_STATE_DATA && state != IPP_STATE_ERROR) {
                }
                if (state != IPP_STATE_DATA) {
                    ippDelete(answer);
                    error = connection.failure(wait);
                    connection.close();
                    return nullptr;
                }
                // A scheduler that closes after its answer gets the next request
                // on a fresh connection.
                const char *after = httpGetField(http, HTTP_FIELD_CONNECTION);
                connection.reusable = httpGetState(http) == HTTP_STATE_WAITING && !(after && strcasecmp(after, "close") == 0);
                unanswered = false;
                if (ippGetStatusCode(answer) != IPP_STATUS_ERROR_BUSY)
                    return answer;
                ippDelete(answer);
            } else if (status == HTTP_STATUS_UNAUTHORIZED) {
                const bool basic = offersBasic(httpGetField(http, HTTP_FIELD_WWW_AUTHENTICATE));
                const bool offersTls = offersUpgrade(httpGetField(http, HTTP_FIELD_UPGRADE));
                const bool safe = canKeepSecret(http);
                connection.close();
                if (!safe) {
                    // Plain HTTP to another machine: TLS where the scheduler offers
                    // it and the user allows it, else no password at all.
                    if (offersTls && !upgraded && encryption != HTTP_ENCRYPTION_NEVER) {
                        encryption = HTTP_ENCRYPTION_REQUIRED;
                        upgraded = true;
                        continue;
                    }
                    unprotected = true;
                    error = EACCES;
                    return nullptr;
                }
                if (!basic || !signIn()) {
                    error = EACCES;
                    return nullptr;
                }
                continue;
            } else if (status == HTTP_STATUS_UPGRADE_REQUIRED && !upgraded && encryption != HTTP_ENCRYPTION_NEVER) {
                // The scheduler wants TLS: a fresh connection that asks for it.
                connection.close();
                encryption = HTTP_ENCRYPTION_REQUIRED;
                upgraded = true;
                continue;
            } else if (status != HTTP_STATUS_SERVICE_UNAVAILABLE) {
                error = status == HTTP_STATUS_ERROR ? connection.failure(wait)
                        : status == HTTP_STATUS_FORBIDDEN || status == HTTP_STATUS_UPGRADE_REQUIRED ? EACCES
                                                                                                      : EIO;
                connection.close();
                return nullptr;
            } else {
                connection.close();
            }
            // Busy: asked again after a pause, within the step.
            if (!wait.pause(busyPause)) {
                error = EBUSY;
                return nullptr;
            }
            busyPause = std::min(busyPause * 2, 800);
        }
    }

    void close() { connection.close(); }

    // A fresh session for cancelling a job with the same sign-in, never asking again.
    void shareSignIn(const Session &other)
    {
        authorization = other.authorization;
        signInAsked = true;
    }

    // The printer named in the sign-in question.
    QByteArray printerName;
    // Whether the last request was handed over whole, its document included,
    // and no answer to it came: the scheduler may have it all.
    bool unanswered = false;
    // Whether the scheduler asked for a password where it could be overheard.
    bool unprotected = false;

private:
    bool writeRequest(http_t *http, ipp_t *request)
    {
        ipp_state_t state;
        while ((state = ippWrite(http, request)) != IPP_STATE_DATA)
            if (state == IPP_STATE_ERROR)
                return false;
        return true;
    }

    bool writeDocument(http_t *http, const QByteArray &document)
    {
        for (qsizetype sent = 0; sent < document.size();) {
            const qsizetype piece = std::min<qsizetype>(65536, document.size() - sent);
            if (httpWrite2(http, document.constData() + sent, size_t(piece)) < 0)
                return false;
            sent += piece;
        }
        return true;
    }

    static bool offersBasic(const char *challenge)
    {
        if (!challenge)
            return false;
        for (const QByteArray &part : QByteArray(challenge).split(','))
            if (part.trimmed().toLower().startsWith("basic"))
                return true;
        return false;
    }

    // Whether an answer's Upgrade field offers TLS.
    static bool offersUpgrade(const char *upgrade)
    {
        return upgrade && QByteArray(upgrade).toUpper().contains("TLS/");
    }

    // Asks the user once per handout; false when the user declined, the
    // handout was stopped, or the sign-in was refused before. Nothing of the
    // password is left in memory of the module's but the encoded sign-in,
    // which goes with the session.
    bool signIn()
    {
        if (signInAsked || !handout.askSignIn)
            return false;
        signInAsked = true;
        std::optional<SignIn> typed =
            handout.askSignIn(QString::fromLocal8Bit(user), QString::fromLocal8Bit(printerName), scheduler.name());
        // The step begins anew once the user has answered.
        wait.start(wait.startedMs);
        if (!typed || wait.over())
            return false;
        QByteArray name = typed->user.toUtf8();
        QByteArray password = typed->password.toUtf8();
        typed->forget();
        // Built in place, so that no copy of the password is left behind.
        QByteArray pair;
        pair.reserve(name.size() + 1 + password.size());
        pair.append(name).append(':').append(password);
        password.fill('\0');
        QByteArray encoded(pair.size() * 4 / 3 + 8, '\0');
        httpEncode64_2(encoded.data(), int(encoded.size()), pair.constData(), int(pair.size()));
        pair.fill('\0');
        authorization.fill('\0');
        authorization.clear();
        authorization.reserve(6 + qstrlen(encoded.constData()));
        authorization.append("Basic ").append(encoded.constData());
        encoded.fill('\0');
        return true;
    }

    const Scheduler &scheduler;
    StepWait &wait;
    const Handout &handout;
    const QByteArray user;
    http_encryption_t encryption;
    Connection connection;
    QByteArray authorization;
    bool signInAsked = false;
};

class CupsPrintSystem final : public PrintSystem
{
public:
    HandoutResult print(const Handout &handout) override
    {
        cupsSetPasswordCB2(declineSignIn, nullptr);
        HandoutResult result;
        StepWait wait{handout.stepWaitMs, handout.stop};
        const auto systemError = [&](int error) {
            wait.over();
            result.outcome = wait.stopped ? HandoutResult::Outcome::Stopped : HandoutResult::Outcome::SystemError;
            result.systemError = error;
            return result;
        };
        const auto outcome = [&](HandoutResult::Outcome outcome) {
            result.outcome = outcome;
            return result;
        };

        // The first step: the user's settings (the user database may ask a
        // directory server) and the name lookup.
        wait.start();
        const UserSettings settings{cupsServer(), ippPort(), cupsUser(), cupsEncryption()};
        Scheduler scheduler{settings.server, settings.port, {}};
        result.scheduler = scheduler.name();
        if (int error = lookUp(scheduler, wait))
            return systemError(error);
        Session session(scheduler, wait, handout, settings);
        if (!session.connect()) {
            // Where the user named no scheduler and nothing listens at the default
            // local place, the machine has no print system and so no printer.
            if ((session.connectionError() == ENOENT || session.connectionError() == ECONNREFUSED)
                && !schedulerNamed(settings.server))
                return outcome(HandoutResult::Outcome::NoDefaultPrinter);
            return systemError(session.connectionError());
        }
        const auto failedAsking = [&](int error) {
            if (session.unprotected)
                return outcome(HandoutResult::Outcome::SignInUnprotected);
            return systemError(error);
        };

        // The question: the printer by its name, or the scheduler's default;
        // whether it takes jobs, its default page.
        const QString wantedPrinter = handout.printer.isEmpty() ? userDefaultPrinter() : handout.printer;
        const qsizetype slash = wantedPrinter.indexOf(QLatin1Char('/'));
        QByteArray name = wantedPrinter.left(slash).toLocal8Bit();
        const QString instance = slash < 0 ? QString() : wantedPrinter.mid(slash + 1);
        session.printerName = name;
        static const char *const wanted[] = {"printer-name", "printer-is-accepting-jobs", "media-default",
                                             "media-col-default"};
        ipp_t *question = session.request(name.isEmpty() ? IPP_OP_CUPS_GET_DEFAULT : IPP_OP_GET_PRINTER_ATTRIBUTES, name);
        ippAddStrings(question, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)),
                      nullptr, wanted);
        int error = 0;
        ipp_t *printer = session.ask(question, name.isEmpty() ? QByteArray("/") : "/printers/" + name, error);
        const auto freePrinter = qScopeGuard([&] { ippDelete(printer); });
        if (!printer)
            return failedAsking(error);
        if (ippGetStatusCode(printer) == IPP_STATUS_ERROR_NOT_FOUND)
            return outcome(name.isEmpty() ? HandoutResult::Outcome::NoDefaultPrinter : HandoutResult::Outcome::InvalidPrinter);
        if (ippGetStatusCode(printer) > IPP_STATUS_OK_EVENTS_COMPLETE)
            return systemError(EIO);
        if (ipp_attribute_t *named = ippFindAttribute(printer, "printer-name", IPP_TAG_NAME))
            name = ippGetString(named, 0, nullptr);
        if (name.isEmpty())
            return outcome(HandoutResult::Outcome::InvalidPrinter);
        session.printerName = name;
        result.printer = QString::fromLocal8Bit(name) + (instance.isEmpty() ? QString() : QLatin1Char('/') + instance);
        // A queue that refuses jobs would swallow the handout without a word.
        ipp_attribute_t *accepting = ippFindAttribute(printer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        if (accepting && !ippGetBoolean(accepting, 0))
            return outcome(HandoutResult::Outcome::InvalidPrinter);
        ipp_attribute_t *mediaName = ippFindAttribute(printer, "media-default", IPP_TAG_ZERO);
        const QByteArray media = mediaName ? QByteArray(ippGetString(mediaName, 0, nullptr)) : QByteArray();

        // The page, drawn into a PDF in memory.
        QByteArray document;
        {
            QBuffer buffer(&document);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(300);
            writer.setPageLayout(pageLayout(printer));
            QPainter painter;
            if (!painter.begin(&writer))
                return systemError(EIO);
            if (handout.begun)
                handout.begun();
            handout.draw(painter);
            painter.end();
        }

        // The handover: a job with no name, its one document. A job whose
        // creation failed has no document, so it can never print.
        const QByteArray resource = "/printers/" + name;
        ipp_t *create = session.request(IPP_OP_CREATE_JOB, name);
        ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "");
        if (!media.isEmpty())
            ippAddString(create, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, media.constData());
        ipp_t *created = session.ask(create, resource, error);
        const auto freeCreated = qScopeGuard([&] { ippDelete(created); });
        if (!created)
            return failedAsking(error);
        const ipp_status_t createStatus = ippGetStatusCode(created);
        if (createStatus == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS || createStatus == IPP_STATUS_ERROR_NOT_FOUND)
            return outcome(HandoutResult::Outcome::InvalidPrinter);
        ipp_attribute_t *jobId = ippFindAttribute(created, "job-id", IPP_TAG_INTEGER);
        if (createStatus > IPP_STATUS_OK_EVENTS_COMPLETE || !jobId)
            return systemError(EIO);
        const int job = ippGetInteger(jobId, 0);

        // The document's step: its answer is waited for until a fifth of the
        // step is left, which is the time a failed job has to be cancelled in,
        // so that the user learns within the one bound whether it may still print.
        const Clock::time_point documentDeadline = Clock::now() + std::chrono::milliseconds(wait.stepMs);
        ipp_t *send = session.request(IPP_OP_SEND_DOCUMENT, name);
        ippAddInteger(send, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
        ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, "");
        ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
        ippAddBoolean(send, IPP_TAG_OPERATION, "last-document", 1);
        ipp_t *sent = session.ask(send, resource, error, document, wait.stepMs - cancelShareMs(wait.stepMs));
        const bool answered = sent != nullptr;
        const bool handedOver = sent && ippGetStatusCode(sent) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        if (sent && !handedOver)
            error = EIO;
        ippDelete(sent);
        if (!handedOver) {
            if (session.unprotected)
                return outcome(HandoutResult::Outcome::SignInUnprotected);
            // The scheduler gets no more of the document, and the job it made goes.
            // A document it may hold whole, with no answer to say it was refused,
            // may still print unless the cancel is confirmed.
            const bool mayHaveIt = session.unanswered && !answered;
            session.close();
            const bool cancelled = cancelJob(scheduler, session, settings, name, job, wait, documentDeadline);
            systemError(error);
            if (mayHaveIt && !cancelled && result.outcome == HandoutResult::Outcome::SystemError) {
                result.mayStillPrint = true;
                result.job = job;
            }
            return result;
        }
        return outcome(HandoutResult::Outcome::Printed);
    }

private:
    // The part of the document's step kept for cancelling its job.
    static int cancelShareMs(int stepMs) { return stepMs / 5; }

    // Cancels a job over a fresh connection by the deadline; once the handout
    // is stopped, within a few tenths of a second. Whether the scheduler said
    // the job is cancelled.
    static bool cancelJob(const Scheduler &scheduler, const Session &failed, const UserSettings &settings,
                          const QByteArray &printer, int job, const StepWait &failedWait, Clock::time_point deadline)
    {
        StepWait wait{failedWait.stepMs, failedWait.stop};
        wait.stopGraceMs = 300;
        Handout none;
        Session session(scheduler, wait, none, settings);
        session.shareSignIn(failed);
        ipp_t *cancel = session.request(IPP_OP_CANCEL_JOB, printer);
        ippAddInteger(cancel, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
        int error = 0;
        const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        ipp_t *answer = session.ask(cancel, "/printers/" + printer, error, QByteArray(), std::max(ms, 1));
        const bool cancelled = answer && ippGetStatusCode(answer) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        ippDelete(answer);
        return cancelled;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT PrintSystem *kirmesPrintSystem()
{
    static CupsPrintSystem system;
    return &system;
}
