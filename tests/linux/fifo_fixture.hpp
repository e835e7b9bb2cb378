#pragma once
// FIFOs put where the program expects a file, and a watchdog for work that might wait on one: a
// test whose work hangs fails after a while instead of holding up the suite.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quillbay::testing {

// A FIFO at `path`, its folder made first.
inline std::string make_fifo(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed: " + path);
    return path;
}

// Runs `work` on a thread of its own and answers whether it ended within `patience`. When it did
// not, it is waiting on one of `fifos`: each is opened for writing and closed again (which lets a
// waiting reader go, with nothing to read) until the work ends, and the answer is false.
template <class Work>
bool ends_without_waiting(const std::vector<std::string>& fifos, Work&& work,
                          std::chrono::milliseconds patience = std::chrono::seconds(10)) {
    auto done = std::async(std::launch::async, std::forward<Work>(work));
    if (done.wait_for(patience) == std::future_status::ready) {
        done.get();
        return true;
    }
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        for (const auto& fifo : fifos) {
            // Succeeds only while a reader has it open.
            int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
        }
    }
    done.get();
    return false;
}

}  // namespace quillbay::testing
