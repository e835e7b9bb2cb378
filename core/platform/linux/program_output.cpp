/*
 * Runs a program to its end and only then reads what it wrote: the child writes into a memory file
 * while the parent polls waitpid until the exit or the deadline. SpawnSetup carries the
 * redirections, process group and signal settings to posix_spawnp, and FdOwner closes the memory
 * file on every way out.
 */
#include "core/platform/linux/program_output.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace quillbay::platform {
namespace {

struct FdOwner {
    int fd;
    ~FdOwner() {
        if (fd >= 0) ::close(fd);
    }
};

// Both objects are released in the destructor, so a copy would destroy them twice.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

std::optional<std::string> program_output(const std::vector<std::string>& argv,
                                          std::chrono::milliseconds timeout,
                                          std::size_t max_bytes) {
    if (argv.empty() || argv[0].empty()) return std::nullopt;
    FdOwner out{::memfd_create("quillbay-answer", MFD_CLOEXEC)};
    if (out.fd < 0) return std::nullopt;

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    // The copy on descriptor 1 does not inherit close-on-exec, so it survives into the program
    // while the original descriptor closes there.
    posix_spawn_file_actions_adddup2(&setup.actions, out.fd, 1);
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    // A group of its own, so whatever it starts can be stopped with it; signals as a fresh
    // program expects them, whatever this process blocks or ignores.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setpgroup(&setup.attr, 0);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &all);
    posix_spawnattr_setflags(
        &setup.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> args;
    // These pointers borrow the strings of argv, which outlive the spawn call.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &setup.actions, &setup.attr, args.data(), environ) != 0)
        return std::nullopt;

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    auto pause = std::chrono::milliseconds(1);
    // The pauses run 1, 2, 4, 8, 16 and then 20 ms, so a quick program is noticed early and a slow
    // one costs few wake-ups. The exit is tested before the deadline, so even a zero timeout looks
    // once.
    for (;;) {
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline) {
            // Out of time: the program and everything it started in its group stop here.
            ::kill(-pid, SIGKILL);
            // The killed child must still be waited for, or it would stay behind as a zombie.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return std::nullopt;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;

    std::string text(max_bytes, '\0');
    // The child's writes moved the file offset, which both descriptors share. A plain read would
    // start at the end and find nothing, so the offset is given as 0.
    ssize_t n = ::pread(out.fd, text.data(), max_bytes, 0);
    if (n < 0) return std::nullopt;
    text.resize(static_cast<std::size_t>(n));
    return text;
}

}  // namespace quillbay::platform
