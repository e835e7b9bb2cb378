/*
 * Answers the energy table from a cache and takes the CPU measurement that fills it.
 * process_energy locks the cache twice, once to claim the refresh and once to store its outcome,
 * and measures in between without the lock. The measurement compares two process snapshots and
 * leaves scaling and ordering to energy_rows.
 */
#include "core/system/energy_cache.hpp"

#include <future>
#include <thread>

#include "core/bridge/task_pool.hpp"
#include "core/platform/processors.hpp"
#include "core/system/energy_rules.hpp"
#include "core/system/process_snapshot.hpp"

namespace quillbay {

std::expected<std::vector<ProcessMetric>, std::string> process_energy(
    Poisonable<EnergyCache>& cache, bool force, const EnergyMeasurement& measure,
    const std::function<Instant()>& now, const DiagnosticSink& diagnostics) {
    {
        auto held = cache.lock();
        if (!held) return std::unexpected("Energy cache is unavailable");
        auto& c = **held;
        // A call that arrives during the very first measurement gets an empty table, not an error.
        if (c.refreshing || !energy_cache_is_stale(force, c.refreshed_at, now())) return c.rows;
        c.refreshing = true;
    }
    // No lock while measuring: other calls answer the stored rows meanwhile.
    std::expected<std::vector<ProcessMetric>, std::string> outcome;
    try {
        outcome = measure();
    } catch (const std::exception& e) {
        outcome = std::unexpected(std::string("Process sampling failed: ") + e.what());
    }
    auto held = cache.lock();
    if (!held) return std::unexpected("Energy cache is unavailable");
    auto& c = **held;
    c.refreshing = false;
    if (!outcome) {
        // `refreshed_at` stays as it was after a failure, so the next call measures again instead
        // of waiting out the period.
        if (c.rows.empty()) return std::unexpected(outcome.error());
        diagnostics("energy sampling failed, serving cached rows: " + outcome.error() + "\n");
        return c.rows;
    }
    c.rows = *outcome;
    c.refreshed_at = now();
    return std::move(*outcome);
}

std::vector<ProcessMetric> measure_energy() {
    ProcessSnapshot snapshot;
    const ProcessKinds cpu_only{.cpu = true};
    // CPU use is measured between two readings, so the first only sets the starting point and the
    // second, 200 ms later, gives the figures.
    snapshot.refresh_all(cpu_only, std::chrono::steady_clock::now());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    snapshot.refresh_all(cpu_only, std::chrono::steady_clock::now());
    std::vector<ProcessCpu> processes;
    processes.reserve(snapshot.entries().size());
    for (const auto& [pid, e] : snapshot.entries()) processes.push_back({pid, e.name, e.cpu});
    return energy_rows(processes, platform::read_cpu_times().size());
}

std::expected<std::vector<ProcessMetric>, std::string> measure_energy_on_worker() {
    // Shared with the worker's task, so the promise lives until both sides are done with it.
    auto promise = std::make_shared<std::promise<std::vector<ProcessMetric>>>();
    auto result = promise->get_future();
    try {
        run_on_blocking_worker([promise] {
            try {
                promise->set_value(measure_energy());
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        });
        // Blocks until the worker finishes, and rethrows here whatever it caught, to be turned
        // into text below.
        return result.get();
    } catch (const std::exception& e) {
        return std::unexpected(std::string("Process sampling failed: ") + e.what());
    } catch (...) {
        return std::unexpected(std::string("Process sampling failed: unknown failure"));
    }
}

}  // namespace quillbay
