// A scheduler that misbehaves, for the print tests: a proxy in front of the test
// CUPS that passes every request on byte for byte, except as its mode says.
//
//   hold                 holds the job requests (Print-Job, Create-Job,
//                        Send-Document) once their operation is seen
//   hold-document        holds Send-Document only (the job exists by then)
//   stall-document       stops reading once Send-Document begins, so that the
//                        client's upload stalls
//   close-after-question lets the first request through, then closes every
//                        connection when its next request begins (a client
//                        that connects anew gets no further)
//   close-at-job         closes the connection when a job request begins
//   silent               takes connections and never answers
//   pass                 passes everything
//
// and for any operation, questions included, from the FROM-th request on
// (counted over all connections from 1):
//   hold-all             holds the request, TIMES requests (0: every one)
//   busy                 answers "server-error-busy" instead of passing it on,
//                        TIMES times (0: every time)
//   sign-in              answers 401 (Basic) to a request whose Authorization
//                        does not carry USER:PASSWORD, and passes the others on
//   close-from           closes the connection when the request begins, and
//                        from then on refuses every new connection
//   close-then-hold      closes the connection when the request begins, and
//                        holds every later request
//   hold-answers         passes the request on whole, but holds the
//                        scheduler's answer to it, TIMES requests (0: every one)
//
// and for the connections:
//   backlog-full         passes everything, but for its first second its queue
//                        of connections waiting to be taken is full, so that a
//                        client connecting meanwhile is told to try again
//                        (EAGAIN on a unix socket)
//
// SIGUSR1 lets go: held requests go on to the scheduler, and from then on
// everything passes. The bytes of a request held on a connection that the client
// closes meanwhile are dropped and never reach the scheduler. The proxy writes
// one line to its standard output when it listens ("ready"), when it holds or
// stalls a request ("held <operation>"), holds an answer ("held answer
// <operation>"), closes a connection on purpose ("closed"), drops a held request
// or answer ("dropped"), lets go ("released"), answers busy ("busy
// <operation>") or asks for a sign-in ("asked <operation>"), passes a request
// signed in ("signed in <operation>"), gets a request that carries any
// credentials at all ("credentials <operation>"), has its queue of connections
// full ("backlog full") and takes connections again ("accepting").
//
// LISTEN is the path of a unix socket, or an IPv4 address and port
// (192.0.2.10:631) to listen on with TCP.
//
// usage: cups_proxy LISTEN SCHEDULER-SOCKET MODE [FROM [TIMES [USER:PASSWORD]]]
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <arpa/inet.h>
#include <fcntl.h>
#include <list>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <strings.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

volatile sig_atomic_t letGo = 0;

std::string mode;
// Requests passed on whole, over all connections.
int requestsPassed = 0;
// Requests begun, over all connections.
int requestsBegun = 0;
int from = 1;
int times = 0;
int answeredBusy = 0;
std::string credentials;
// The listening socket; closed by close-from before it closes a connection,
// so that the client's next connection is refused.
int listening = -1;

// RFC 4648 base64, for the Authorization the sign-in mode expects.
std::string base64(const std::string &in)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        const unsigned value = (unsigned char)in[i] << 16 | (i + 1 < in.size() ? (unsigned char)in[i + 1] << 8 : 0)
                               | (i + 2 < in.size() ? (unsigned char)in[i + 2] : 0);
        out += digits[value >> 18 & 63];
        out += digits[value >> 12 & 63];
        out += i + 1 < in.size() ? digits[value >> 6 & 63] : '=';
        out += i + 2 < in.size() ? digits[value & 63] : '=';
    }
    return out;
}

// The IPP answer "server-error-busy" to the request with the id.
std::string busyAnswer(const std::string &requestId)
{
    std::string ipp("\x02\x00\x05\x07", 4);
    ipp += requestId;
    ipp += '\x01';
    const auto attribute = [&](char tag, const std::string &name, const std::string &value) {
        ipp += tag;
        ipp += char(name.size() >> 8);
        ipp += char(name.size() & 255);
        ipp += name;
        ipp += char(value.size() >> 8);
        ipp += char(value.size() & 255);
        ipp += value;
    };
    attribute('\x47', "attributes-charset", "utf-8");
    attribute('\x48', "attributes-natural-language", "en");
    ipp += '\x03';
    return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " + std::to_string(ipp.size())
           + "\r\n\r\n" + ipp;
}

const char unauthorized[] = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"CUPS\"\r\n"
                            "Content-Length: 0\r\n\r\n";

void say(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

sockaddr_un unixAddress(const char *path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    return address;
}

bool writeAll(int fd, const char *data, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::send(fd, data, length, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= size_t(written);
    }
    return true;
}

bool isJob(int operation)
{
    return operation == 0x0002 || operation == 0x0005 || operation == 0x0006;
}

// One client connection and its connection to the scheduler. The client's
// bytes are read as HTTP requests far enough to know where each begins and
// which IPP operation it carries.
struct Link
{
    int client = -1;
    int server = -1;
    enum class State { Header, BodyStart, Body, Passing } state = State::Header;
    std::string pending;
    bool held = false;
    bool stalled = false;
    // The scheduler's answer to the request passed last is held (hold-answers);
    // whatever it sends waits here.
    bool answerHeld = false;
    std::string heldAnswer;
    // The number of the request being read, and whether it is answered here
    // (its bytes go nowhere) instead of passed on.
    int number = 0;
    bool signedIn = false;
    bool carriesCredentials = false;
    int operation = 0;
    enum class Answer { None, Busy, SignIn } answer = Answer::None;
    std::string requestId;
    // The request body being passed on.
    bool chunked = false;
    long long remaining = 0;
    enum class Chunk { Size, Data, DataEnd, Trailer } chunk = Chunk::Size;

    void close()
    {
        if (client >= 0)
            ::close(client);
        if (server >= 0)
            ::close(server);
        client = server = -1;
    }

    bool forward(size_t length)
    {
        const bool sent = server < 0 || answer != Answer::None || writeAll(server, pending.data(), length);
        pending.erase(0, length);
        return sent;
    }

    // false when the answer could not be written.
    bool requestEnded()
    {
        state = State::Header;
        const Answer answered = std::exchange(answer, Answer::None);
        if (answered == Answer::Busy)
            return writeAll(client, busyAnswer(requestId).data(), busyAnswer(requestId).size());
        if (answered == Answer::SignIn)
            return writeAll(client, unauthorized, sizeof unauthorized - 1);
        ++requestsPassed;
        if (mode == "hold-answers" && number >= from && (times == 0 || number < from + times)) {
            answerHeld = true;
            say("held answer " + std::to_string(operation));
        }
        return true;
    }

    // Passes on what can be passed; false when the link is to be closed.
    bool process()
    {
        while (!pending.empty() && !held && !stalled) {
            switch (state) {
            case State::Passing:
                return forward(pending.size());
            case State::Header: {
                if (requestsPassed >= 1 && mode == "close-after-question") {
                    say("closed");
                    return false;
                }
                const size_t end = pending.find("\r\n\r\n");
                if (end == std::string::npos)
                    return true;
                const std::string header = pending.substr(0, end + 4);
                number = ++requestsBegun;
                if (mode == "close-then-hold" && number == from) {
                    say("closed");
                    return false;
                }
                if (mode == "close-from" && number >= from) {
                    // The socket file stays: a client that connects is refused.
                    if (listening >= 0)
                        ::close(listening);
                    listening = -1;
                    say("closed");
                    return false;
                }
                signedIn = false;
                carriesCredentials = false;
                chunked = false;
                remaining = 0;
                size_t line = header.find("\r\n") + 2;
                while (line < header.size()) {
                    const size_t next = header.find("\r\n", line);
                    const std::string field = header.substr(line, next - line);
                    if (strncasecmp(field.c_str(), "Content-Length:", 15) == 0)
                        remaining = std::atoll(field.c_str() + 15);
                    if (strncasecmp(field.c_str(), "Transfer-Encoding:", 18) == 0 && field.find("chunked") != std::string::npos)
                        chunked = true;
                    if (strncasecmp(field.c_str(), "Authorization:", 14) == 0) {
                        carriesCredentials = true;
                        if (field.substr(14).find("Basic " + base64(credentials)) != std::string::npos)
                            signedIn = true;
                    }
                    line = next + 2;
                }
                // A request answered here goes nowhere, its header neither.
                if ((mode == "busy" && number >= from && (times == 0 || answeredBusy < times))
                    || (mode == "sign-in" && number >= from && !signedIn))
                    answer = mode == "busy" ? Answer::Busy : Answer::SignIn;
                // The header goes on at once: the scheduler may have to say
                // "100 Continue" before the client sends the body.
                if (!forward(header.size()))
                    return false;
                chunk = Chunk::Size;
                if (chunked || remaining > 0)
                    state = State::BodyStart;
                else if (!requestEnded())
                    return false;
                break;
            }
            case State::BodyStart: {
                // The IPP request's first bytes: version, then the operation.
                size_t start = 0;
                if (chunked) {
                    const size_t sizeEnd = pending.find("\r\n");
                    if (sizeEnd == std::string::npos)
                        return true;
                    start = sizeEnd + 2;
                }
                if (pending.size() < start + 4)
                    return true;
                if (pending.size() < start + 8)
                    return true;
                operation = (static_cast<unsigned char>(pending[start + 2]) << 8)
                            | static_cast<unsigned char>(pending[start + 3]);
                requestId = pending.substr(start + 4, 4);
                if (carriesCredentials)
                    say("credentials " + std::to_string(operation));
                if (answer == Answer::Busy) {
                    ++answeredBusy;
                    say("busy " + std::to_string(operation));
                } else if (answer == Answer::SignIn) {
                    say("asked " + std::to_string(operation));
                } else if (mode == "sign-in" && signedIn) {
                    say("signed in " + std::to_string(operation));
                }
                if ((mode == "hold-all" && number >= from && (times == 0 || number < from + times))
                    || (mode == "close-then-hold" && number > from)) {
                    held = true;
                    say("held " + std::to_string(operation));
                    return true;
                }
                if ((mode == "hold" && isJob(operation)) || (mode == "hold-document" && operation == 0x0006)) {
                    held = true;
                    say("held " + std::to_string(operation));
                    return true;
                }
                if (mode == "stall-document" && operation == 0x0006) {
                    stalled = true;
                    say("held " + std::to_string(operation));
                    return true;
                }
                if (mode == "close-at-job" && isJob(operation)) {
                    say("closed");
                    return false;
                }
                state = State::Body;
                break;
            }
            case State::Body:
                if (!chunked) {
                    const size_t length = size_t(std::min<long long>(remaining, (long long)pending.size()));
                    remaining -= (long long)length;
                    if (!forward(length))
                        return false;
                    if (remaining == 0 && !requestEnded())
                        return false;
                    break;
                }
                if (chunk == Chunk::Size || chunk == Chunk::Trailer) {
                    const size_t end = pending.find("\r\n");
                    if (end == std::string::npos)
                        return true;
                    if (chunk == Chunk::Size) {
                        remaining = std::strtoll(pending.c_str(), nullptr, 16);
                        chunk = remaining > 0 ? Chunk::Data : Chunk::Trailer;
                    } else if (end == 0) {
                        if (!forward(2) || !requestEnded())
                            return false;
                        break;
                    }
                    if (!forward(end + 2))
                        return false;
                } else if (chunk == Chunk::Data) {
                    const size_t length = size_t(std::min<long long>(remaining, (long long)pending.size()));
                    remaining -= (long long)length;
                    if (!forward(length))
                        return false;
                    if (remaining == 0)
                        chunk = Chunk::DataEnd;
                } else {
                    if (pending.size() < 2)
                        return true;
                    if (!forward(2))
                        return false;
                    chunk = Chunk::Size;
                }
                break;
            }
        }
        return true;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || argc > 7) {
        std::fprintf(stderr, "usage: cups_proxy LISTEN-SOCKET SCHEDULER-SOCKET MODE [FROM [TIMES [USER:PASSWORD]]]\n");
        return 2;
    }
    mode = argv[3];
    from = argc > 4 ? std::atoi(argv[4]) : 1;
    times = argc > 5 ? std::atoi(argv[5]) : 0;
    credentials = argc > 6 ? argv[6] : "";
    const char *modes[] = {"hold",     "hold-document", "stall-document", "close-after-question", "close-at-job", "silent",
                           "pass",     "hold-all",      "busy",           "sign-in",              "close-from",
                           "hold-answers", "backlog-full", "close-then-hold"};
    if (std::find_if(std::begin(modes), std::end(modes), [](const char *known) { return mode == known; }) == std::end(modes)) {
        std::fprintf(stderr, "cups_proxy: unknown mode %s\n", argv[3]);
        return 2;
    }
    struct sigaction onLetGo = {};
    onLetGo.sa_handler = [](int) { letGo = 1; };
    ::sigaction(SIGUSR1, &onLetGo, nullptr);

    const std::string listen = argv[1];
    const bool tcp = !listen.empty() && listen.front() != '/' && listen.find(':') != std::string::npos;
    const int listener = ::socket(tcp ? AF_INET : AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in tcpAddress = {};
    const sockaddr_un listenAddress = unixAddress(argv[1]);
    bool bound = false;
    if (tcp) {
        const int yes = 1;
        tcpAddress.sin_family = AF_INET;
        tcpAddress.sin_port = htons(uint16_t(std::atoi(listen.substr(listen.rfind(':') + 1).c_str())));
        bound = listener >= 0 && ::inet_pton(AF_INET, listen.substr(0, listen.rfind(':')).c_str(), &tcpAddress.sin_addr) == 1
                && ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0
                && ::bind(listener, reinterpret_cast<const sockaddr *>(&tcpAddress), sizeof tcpAddress) == 0;
    } else {
        ::unlink(argv[1]);
        bound = listener >= 0 && ::bind(listener, reinterpret_cast<const sockaddr *>(&listenAddress), sizeof listenAddress) == 0;
    }
    // A full queue of connections: one that nobody takes fills a queue of none.
    const bool backlogFull = mode == "backlog-full";
    if (!bound || ::listen(listener, backlogFull ? 0 : 16) != 0) {
        std::perror("cups_proxy: listen");
        return 1;
    }
    std::vector<int> fillers;
    if (backlogFull) {
        for (int filler = 0; fillers.size() < 64; ) {
            filler = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (filler < 0 || ::connect(filler, reinterpret_cast<const sockaddr *>(&listenAddress), sizeof listenAddress) != 0) {
                const bool full = errno == EAGAIN;
                if (filler >= 0)
                    ::close(filler);
                if (full)
                    break;
                std::perror("cups_proxy: filling the backlog");
                return 1;
            }
            fillers.push_back(filler);
        }
        say("backlog full");
    }
    const sockaddr_un schedulerAddress = unixAddress(argv[2]);
    say("ready");

    std::list<Link> links;
    listening = backlogFull ? -1 : listener;
    for (;;) {
        // A second on, the queue is taken: the fillers end, and the clients
        // that tried meanwhile may come.
        if (backlogFull && listening < 0 && !fillers.empty()) {
            pollfd none = {-1, 0, 0};
            ::poll(&none, 1, 1000);
            for (int filler : fillers)
                ::close(filler);
            fillers.clear();
            listening = listener;
            mode = "pass";
            say("accepting");
        }
        if (letGo) {
            letGo = 0;
            mode = "pass";
            for (Link &link : links) {
                if (link.held || link.stalled) {
                    link.held = link.stalled = false;
                    link.state = Link::State::Passing;
                    if (!link.forward(link.pending.size()))
                        link.close();
                }
                if (link.answerHeld) {
                    link.answerHeld = false;
                    if (!writeAll(link.client, link.heldAnswer.data(), link.heldAnswer.size()))
                        link.close();
                    link.heldAnswer.clear();
                }
            }
            say("released");
        }
        std::vector<pollfd> waits{{listening, POLLIN, 0}};
        for (const Link &link : links) {
            waits.push_back({link.client, short(link.stalled ? 0 : POLLIN), 0});
            waits.push_back({link.server, POLLIN, 0});
        }
        if (::poll(waits.data(), waits.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            std::perror("cups_proxy: poll");
            return 1;
        }
        if (waits[0].revents & POLLIN) {
            Link link;
            link.client = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (link.client >= 0 && mode != "silent") {
                link.server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (::connect(link.server, reinterpret_cast<const sockaddr *>(&schedulerAddress), sizeof schedulerAddress) != 0) {
                    std::perror("cups_proxy: connect");
                    link.close();
                }
            }
            if (link.client >= 0)
                links.push_back(link);
        }
        size_t index = 1;
        // A link accepted just now has no place among the waits yet.
        for (auto link = links.begin(); link != links.end() && index < waits.size(); index += 2) {
            const pollfd &client = waits[index];
            const pollfd &server = waits[index + 1];
            bool open = true;
            char buffer[65536];
            if (client.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t got = ::recv(link->client, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    if (link->held || link->stalled || link->answerHeld)
                        say("dropped");
                    open = false;
                } else if (link->server >= 0) {
                    link->pending.append(buffer, size_t(got));
                    open = link->process();
                }
            }
            if (open && link->server >= 0 && (server.revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t got = ::recv(link->server, buffer, sizeof buffer, 0);
                if (got > 0 && link->answerHeld)
                    link->heldAnswer.append(buffer, size_t(got));
                else
                    open = got > 0 && writeAll(link->client, buffer, size_t(got));
            }
            if (open) {
                ++link;
            } else {
                link->close();
                link = links.erase(link);
            }
        }
    }
}
