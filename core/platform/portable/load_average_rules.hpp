#pragma once
// A load average for systems that keep none: the processor queue length, sampled every
// 5 seconds, damped exponentially over 1, 5 and 15 minutes.

#include "core/platform/system_readings.hpp"

namespace quillbay {

inline constexpr double kLoadSamplePeriodSeconds = 5.0;

// The averages after one more sample of the queue length: each average a becomes
// a·e^(−5/T) + x·(1 − e^(−5/T)), T being 60, 300 and 900 seconds. A sample that is negative or
// not finite is no sample: the averages stay as they were.
platform::LoadAverage damp_load_average(const platform::LoadAverage& averages, double queue_length);

}  // namespace quillbay
