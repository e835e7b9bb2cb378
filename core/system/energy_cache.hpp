#pragma once
// The stored energy table, and the call that answers it: at most one measurement at a time, at
// most one every 30 seconds unless forced, the stored rows served while one runs or fails.

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/system/poisonable.hpp"
#include "core/system/process_metric.hpp"
#include "core/system/sampling_rules.hpp"

namespace quillbay {

struct EnergyCache {
    std::vector<ProcessMetric> rows;
    std::optional<Instant> refreshed_at;
    bool refreshing = false;
};

// A measurement: the rows, or the text of why it did not complete.
using EnergyMeasurement = std::function<std::expected<std::vector<ProcessMetric>, std::string>()>;

// Where a failure is reported while stored rows are served instead.
using DiagnosticSink = std::function<void(const std::string& line)>;

std::expected<std::vector<ProcessMetric>, std::string> process_energy(
    Poisonable<EnergyCache>& cache, bool force, const EnergyMeasurement& measure,
    const std::function<Instant()>& now, const DiagnosticSink& diagnostics);

// Measures every process's share of the processors over about 200 ms, on a process snapshot of
// its own.
std::vector<ProcessMetric> measure_energy();

// Runs `measure_energy` on a worker thread of its own and waits; a failure there becomes
// "Process sampling failed: {reason}".
std::expected<std::vector<ProcessMetric>, std::string> measure_energy_on_worker();

}  // namespace quillbay
