/*
 * Tracks running scans through weak references, so a scan leaves the list simply by dropping its
 * stop.
 */
#include "core/walk/running_scans.hpp"

#include <algorithm>

namespace quillbay {

std::shared_ptr<WalkStop> RunningScans::begin() {
    auto stop = std::make_shared<WalkStop>();
    std::lock_guard lock(mutex_);
    // Without this, finished scans would pile up until the next `stop_all`.
    std::erase_if(runs_, [](const auto& run) { return run.expired(); });
    runs_.push_back(stop);
    return stop;
}

std::size_t RunningScans::stop_all() {
    std::lock_guard lock(mutex_);
    std::size_t stopped = 0;
    for (const auto& run : runs_) {
        // A scan already finished fails to lock and is not counted.
        if (auto stop = run.lock()) {
            stop->stop();
            ++stopped;
        }
    }
    runs_.clear();
    return stopped;
}

}  // namespace quillbay
