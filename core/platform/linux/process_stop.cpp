#include "core/platform/process_stop.hpp"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "core/platform/processes.hpp"

#ifndef SYS_pidfd_open
#define SYS_pidfd_open 434
#endif
#ifndef SYS_pidfd_send_signal
#define SYS_pidfd_send_signal 424
#endif

namespace quillbay::platform {
namespace {

// Owns a process descriptor.
class ProcessDescriptor {
  public:
    explicit ProcessDescriptor(int fd) : fd_(fd) {}
    ~ProcessDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    ProcessDescriptor(const ProcessDescriptor&) = delete;
    ProcessDescriptor& operator=(const ProcessDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

StopOutcome stop_process(std::uint32_t pid, std::uint64_t start_ticks, bool force) {
    if (pid == 0 || pid > static_cast<std::uint32_t>(INT_MAX)) return StopOutcome::not_running;
    ProcessDescriptor process(
        static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0u)));
    if (process.get() < 0) return errno == ESRCH ? StopOutcome::not_running : StopOutcome::failed;
    // The descriptor holds whatever process had the id when it was opened. The start time read
    // after opening tells whether that is still the process that was checked. A signal to a
    // zombie is "delivered" and changes nothing: it is no longer running.
    auto stat = read_process_stat(pid);
    if (!stat || stat->start_ticks != start_ticks || stat->exited) return StopOutcome::not_running;
    const int signal = force ? SIGKILL : SIGTERM;
    if (::syscall(SYS_pidfd_send_signal, process.get(), signal, nullptr, 0u) == 0)
        return StopOutcome::stopped;
    return errno == ESRCH ? StopOutcome::not_running : StopOutcome::failed;
}

}  // namespace quillbay::platform
