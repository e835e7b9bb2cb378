/*
 * Builds the monitor's commands. A handler first checks its arguments, if it has any, and then
 * returns the work as a second function, so a bad request is refused before any work exists. The
 * statistics, the process list and the stop share one sampler and take its lock; traffic and
 * energy go through other parts of the state. The handlers and their work hold `state` by
 * reference, so it must outlive the commands and any work still running.
 */
#include "core/system/system_commands.hpp"

#include <future>
#include <iostream>

#include "core/platform/process_stop.hpp"
#include "core/platform/processes.hpp"
#include "core/platform/socket_traffic.hpp"
#include "core/system/process_rules.hpp"

namespace quillbay {
namespace {

// Serves both as the commands' own failure text and as the answer when the lock yields no sampler.
constexpr const char* kSamplerUnavailable = "System sampler is unavailable";

// The steady clock never runs backwards, so setting the system time cannot make an interval
// negative.
Instant now() {
    return std::chrono::steady_clock::now();
}

// Goes from cheap to costly: refusals that need only the id, then the check against the process
// table, then the signal. Success is answered as a JSON null.
CommandOutcome stop(MonitorState& state, std::uint32_t pid, bool force) {
    // Comes before the lock, so an id refused here never waits for the sampler.
    if (auto refusal = refusal_before_lookup(pid, platform::own_process_id()))
        return std::unexpected(*refusal);
    // Declared outside the block so that it outlives the lock. The start time travels with the id
    // because the system may reuse an id once its process has ended.
    StopTarget target;
    {
        auto sampler = state.sampler().lock();
        if (!sampler) return std::unexpected(kSamplerUnavailable);
        auto checked = (*sampler)->check_stop(pid, now());
        if (!checked) return std::unexpected(checked.error());
        target = *checked;
    }
    // The signal goes out without the lock, so a slow stop never holds up the monitor.
    switch (platform::stop_process(target.pid, target.start_ticks, force)) {
        case platform::StopOutcome::stopped: {
            JsonWriter w;
            w.null();
            return w.take();
        }
        case platform::StopOutcome::not_running:
            return std::unexpected(no_longer_running_text(pid));
        case platform::StopOutcome::failed:
            // Leaves the switch for the general text below, which also answers any outcome not
            // listed here.
            break;
    }
    return std::unexpected(could_not_stop_text(pid));
}

}  // namespace

std::vector<Command> system_commands(MonitorState& state) {
    std::vector<Command> commands;
    commands.push_back(
        Command{"system_stats", Runs::async_task, kSamplerUnavailable,
                [&state](const CommandArgs&) -> std::expected<CommandWork, std::string> {
                    return [&state]() -> CommandOutcome {
                        auto sampler = state.sampler().lock();
                        if (!sampler) return std::unexpected(kSamplerUnavailable);
                        // The clock is read after the lock is held. A call that had to wait would
                        // otherwise bring an instant older than the one the call before it used,
                        // and intervals are measured between calls. The answer is also written out
                        // before the lock is released.
                        return json_answer((*sampler)->stats(now()));
                    };
                }});
    // Every process the user may see, for the list that finds any of them; the same rows as the
    // sample's, from the same refresh.
    commands.push_back(
        Command{"list_processes", Runs::async_task, kSamplerUnavailable,
                [&state](const CommandArgs&) -> std::expected<CommandWork, std::string> {
                    return [&state]() -> CommandOutcome {
                        auto sampler = state.sampler().lock();
                        if (!sampler) return std::unexpected(kSamplerUnavailable);
                        return json_answer((*sampler)->all_processes(now()));
                    };
                }});
    commands.push_back(Command{
        "kill_process",
        Runs::async_task,
        kSamplerUnavailable,
        [&state](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
            auto pid = args.u32("pid");
            if (!pid) return std::unexpected(pid.error());
            auto force = args.boolean("force");
            if (!force) return std::unexpected(force.error());
            // `pid` and `force` are copied because `args` is only borrowed for this call, while
            // the work runs after it returns.
            return [&state, pid = *pid, force = *force]() { return stop(state, pid, force); };
        },
        {{"pid", ArgKind::number}, {"force", ArgKind::boolean}}});
    commands.push_back(Command{
        "process_network", Runs::async_task, "Per-process traffic could not be read: {reason}",
        [&state](const CommandArgs&) -> std::expected<CommandWork, std::string> {
            return [&state]() -> CommandOutcome {
                // The slow part, reading every connection and every process's descriptors
                // (side by side), happens before the lock; only the rates are worked out
                // under it. The sampler is not involved, so this never waits for it.
                auto holders_read = std::async(std::launch::async, platform::read_socket_holders);
                auto connections = platform::read_tcp_traffic();
                // Waits for the other thread and rethrows here whatever the reading threw there.
                auto holders = holders_read.get();
                // The instant is taken once both readings are in, close to the moment the counters
                // were read.
                return json_answer(state.traffic(connections, holders, now()));
            };
        }});
    commands.push_back(Command{
        "process_energy",
        Runs::async_task,
        "Process sampling failed: {reason}",
        [&state](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
            auto force = args.boolean("force");
            if (!force) return std::unexpected(force.error());
            return [&state, force = *force]() -> CommandOutcome {
                // `now` is passed as a function, not as an instant, so the clock is read when it
                // is called rather than before the work begins.
                auto rows = process_energy(state.cache(), force, measure_energy_on_worker, now,
                                           [](const std::string& line) { std::cerr << line; });
                // A failed measurement passes its own text on; only rows that were really obtained
                // are written as JSON.
                if (!rows) return std::unexpected(rows.error());
                return json_answer(*rows);
            };
        },
        {{"force", ArgKind::boolean}}});
    return commands;
}

}  // namespace quillbay
