#pragma once
// State the commands share across calls. Each door creates one before its dispatcher and keeps it
// until the door closes; the command table hands it to the commands that need it.

namespace quillbay {

struct AppState {
    // The system monitor's sampler and energy cache, each behind its own mutex, belong here.
    // `quillbay call` creates a state for a single command, so members must be cheap to create:
    // anything costly starts on the first call that needs it.
};

}  // namespace quillbay
