#pragma once
// State the commands share across calls. Each door creates one before its dispatcher and keeps it
// until the door closes; the command table hands it to the commands that need it.

#include "core/system/monitor_state.hpp"

namespace quillbay {

struct AppState {
    // The system monitor's sampler and energy cache, each behind its own mutex. `quillbay call`
    // creates a state for a single command, so the sampler starts on the first call that needs
    // it there; the window and loopback doors start it at once.
    MonitorState monitor;
};

}  // namespace quillbay
