#pragma once
// The scans of one kind running now, so that a stop call can end them. A scan registers before
// its work is queued, so a stop that arrives before the work starts still reaches it; a stop
// that arrives after the answer finds nothing to end.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "core/walk/walk_stop.hpp"

namespace quillbay {

class RunningScans {
  public:
    // The stop of a scan about to run; it counts as running for as long as it is held.
    std::shared_ptr<WalkStop> begin();
    // Stops every scan running now; how many there were.
    std::size_t stop_all();

  private:
    std::mutex mutex_;
    std::vector<std::weak_ptr<WalkStop>> runs_;
};

}  // namespace quillbay
