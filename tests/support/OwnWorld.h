#pragma once

// A test program that needs a machine of its own making (no print system, a
// name server that never answers) runs itself anew in namespaces of its own:
// unshare(1) gives it a user namespace in which it is root, and its own mount
// and network namespaces. There it may hide folders and files under mounts and
// has a loopback interface that nothing else uses, whatever the machine runs;
// nothing of it reaches the rest of the machine. This needs no root: a user
// may make such namespaces where the kernel lets unprivileged users do so (the
// default on Debian). Where the kernel lets this user make none (Ubuntu's
// AppArmor restriction, a container's or build daemon's filter), the program
// says why and ends with the exit status skipped (CTest's SKIP_RETURN_CODE).

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace OwnWorld {

inline constexpr char marker[] = "KIRMES_OWN_WORLD";

// The exit status of a test that could not make its world: CTest shows it as
// skipped (SKIP_RETURN_CODE in tests/CMakeLists.txt).
inline constexpr int skipped = 77;

inline bool inside()
{
    return std::getenv(marker) != nullptr;
}

inline int fail(const char *what)
{
    std::fprintf(stderr, "cannot make a world of its own: %s: %s\n", what, std::strerror(errno));
    return 1;
}

// Whether the kernel lets this user make the namespaces and be root in them:
// a child tries it and says what it could not do. Empty when it can.
inline std::string missingNamespaces()
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return std::string("a pipe: ") + std::strerror(errno);
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const auto say = [&](const char *step) {
            char text[512];
            const int length = std::snprintf(text, sizeof text, "%s: %s", step, std::strerror(errno));
            if (length > 0 && ::write(channel[1], text, std::min<size_t>(size_t(length), sizeof text - 1)) < 0)
                ::_exit(2);
            ::_exit(1);
        };
        const auto writeFile = [&](const char *path, const std::string &text) {
            const int file = ::open(path, O_WRONLY | O_CLOEXEC);
            const bool written = file >= 0 && ::write(file, text.data(), text.size()) == ssize_t(text.size());
            if (file >= 0)
                ::close(file);
            return written;
        };
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0)
            say("a user namespace with mount and network namespaces (unshare)");
        if (!writeFile("/proc/self/setgroups", "deny")
            || !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            say("root in its user namespace (uid_map)");
        if (::mount("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
            say("a mount in its mount namespace");
        ::_exit(0);
    }
    ::close(channel[1]);
    if (child < 0) {
        ::close(channel[0]);
        return std::string("a child process: ") + std::strerror(errno);
    }
    std::string said;
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            said.append(buffer, size_t(got));
        else if (errno != EINTR)
            break;
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (said.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        said = "the probe ended abnormally";
    return said;
}

// Runs this program anew in namespaces of its own and returns its exit status;
// call it first in main(), before any thread is started. Where the kernel lets
// this user make no such namespaces, it returns skipped and says why.
inline int runInside(int argc, char **argv)
{
    if (const std::string missing = missingNamespaces(); !missing.empty()) {
        std::fprintf(stderr,
                     "SKIP: this test makes a machine of its own in namespaces of its own, and this kernel lets "
                     "this user make none: %s (unprivileged user namespaces are off or restricted here, as by "
                     "AppArmor's kernel.apparmor_restrict_unprivileged_userns, user.max_user_namespaces=0 or a "
                     "container's filter)\n",
                     missing.c_str());
        return skipped;
    }
    int status = 0;
    char program[4096];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return fail("finding the program file");
    program[length] = '\0';
    ::setenv(marker, "1", 1);
    char unshare[] = "unshare", user[] = "--user", root[] = "--map-root-user", mounts[] = "--mount", net[] = "--net";
    std::vector<char *> arguments{unshare, user, root, mounts, net, program};
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // Where Debian installs it, whatever the user's PATH.
        ::execv("/usr/bin/unshare", arguments.data());
        std::fprintf(stderr, "cannot make a world of its own: /usr/bin/unshare: %s\n", std::strerror(errno));
        ::_exit(127);
    }
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return fail("running the test inside");
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Inside: the loopback interface up, as on every machine.
inline bool bringUpLoopback()
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request = {};
    std::strcpy(request.ifr_name, "lo");
    bool up = socket >= 0 && ::ioctl(socket, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP | IFF_RUNNING;
    up = up && ::ioctl(socket, SIOCSIFFLAGS, &request) == 0;
    if (socket >= 0)
        ::close(socket);
    return up;
}

// Inside: what lies at target is hidden under the file source (bound over it).
inline bool hideFile(const char *target, const char *source)
{
    return ::mount(source, target, nullptr, MS_BIND, nullptr) == 0;
}

// Inside: an empty folder over the folder target, where it exists.
inline bool hideFolder(const char *target)
{
    struct stat status;
    if (::stat(target, &status) != 0)
        return errno == ENOENT;
    return ::mount("tmpfs", target, "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") == 0;
}

} // namespace OwnWorld
