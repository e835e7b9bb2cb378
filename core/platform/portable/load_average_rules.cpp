/*
 * Moves the three load averages one sampling step towards the current queue length.
 */
#include "core/platform/portable/load_average_rules.hpp"

#include <cmath>

namespace quillbay {

platform::LoadAverage damp_load_average(const platform::LoadAverage& averages,
                                        double queue_length) {
    if (!std::isfinite(queue_length) || queue_length < 0) return averages;
    constexpr double kWindows[] = {60.0, 300.0, 900.0};
    platform::LoadAverage next{};
    for (std::size_t i = 0; i < next.size(); ++i) {
        // For the 60 second window, keep is about 0.92: a queue of 3 lifts an average of 0 to
        // about 0.24.
        const double keep = std::exp(-kLoadSamplePeriodSeconds / kWindows[i]);
        next[i] = averages[i] * keep + queue_length * (1.0 - keep);
    }
    return next;
}

}  // namespace quillbay
