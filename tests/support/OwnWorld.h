#pragma once

// A test program that needs a machine of its own making (no print system, a
// name server that never answers) runs itself anew in namespaces of its own:
// unshare(1) gives it a user namespace in which it is root, and its own mount
// and network namespaces. There it may hide folders and files under mounts and
// has a loopback interface that nothing else uses, whatever the machine runs;
// nothing of it reaches the rest of the machine. This needs no root: a user
// may make such namespaces where the kernel lets unprivileged users do so (the
// default on Debian and Ubuntu). Where it cannot, the program says so and fails.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

inline bool inside()
{
    return std::getenv(marker) != nullptr;
}

inline int fail(const char *what)
{
    std::fprintf(stderr, "cannot make a world of its own: %s: %s\n", what, std::strerror(errno));
    return 1;
}

// Runs this program anew in namespaces of its own and returns its exit status;
// call it first in main(), before any thread is started.
inline int runInside(int argc, char **argv)
{
    const pid_t probe = ::fork();
    if (probe == 0) {
        ::execlp("unshare", "unshare", "--user", "--map-root-user", "--mount", "--net", "true", nullptr);
        ::_exit(127);
    }
    int status = 0;
    if (probe < 0 || ::waitpid(probe, &status, 0) != probe || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cannot make a world of its own: unshare --user --map-root-user --mount --net "
                             "does not work here (no unshare(1), or the kernel lets this user make no namespaces)\n");
        return 1;
    }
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
        ::execvp("unshare", arguments.data());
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
