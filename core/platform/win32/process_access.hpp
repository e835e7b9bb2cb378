#pragma once
// Reaching another process: an owned handle, and when it started, counted from the machine's
// start in 100 ns units. While the handle is open the system never gives the process's id to
// another process, so a check made through it stays true.

#include <windows.h>

#include <cstdint>
#include <optional>

namespace quillbay::platform::win32 {

class OwnedHandle {
  public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    ~OwnedHandle() {
        if (handle_) ::CloseHandle(handle_);
    }
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            if (handle_) ::CloseHandle(handle_);
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

  private:
    HANDLE handle_ = nullptr;
};

// A handle with the limited query right (and `extra` rights); empty when the process cannot be
// opened, GetLastError() telling why.
OwnedHandle open_process(std::uint32_t pid, DWORD extra = 0);

// False once the process has exited, even while handles keep it known to the system.
bool is_running(HANDLE process);

// The process's creation, in 100 ns units after the machine started (the start is taken once
// per run, so the same process always gets the same figure); 0 for processes as old as the
// machine. Nothing when the times cannot be read.
std::optional<std::uint64_t> start_ticks_of(HANDLE process);

// Seconds since the machine started.
double seconds_since_machine_start();

}  // namespace quillbay::platform::win32
