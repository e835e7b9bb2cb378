#pragma once
// A stop a walk checks as it goes. Set from any thread, it keeps the walk from opening another
// folder or taking another entry; the walk then returns once the folders already open are let
// go, so nothing it opened outlives the call.

#include <atomic>
#include <string_view>

namespace quillbay {

class WalkStop {
  public:
    void stop() { stopped_.store(true, std::memory_order_relaxed); }
    bool stopped() const { return stopped_.load(std::memory_order_relaxed); }

  private:
    std::atomic<bool> stopped_{false};
};

// The answer of every scan the user stopped (the storage scan, the developer-files scan): no
// partial result, one text the page tells from a failure.
inline constexpr std::string_view kScanStoppedText = "Scan stopped";

inline bool is_stopped(const WalkStop* stop) { return stop && stop->stopped(); }

}  // namespace quillbay
