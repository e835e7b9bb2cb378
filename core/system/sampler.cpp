/*
 * Gathers the machine's figures into one SystemStats and checks whether a process may be stopped.
 * Memory and network are read on each stats call, and processors too unless their last reading is
 * too recent; processes and battery wait for their own periods and repeat the last result until
 * then. The constructor takes a first pair of readings so that shares have something to be
 * measured against. One process snapshot serves both the table and the stop check.
 */
#include "core/system/sampler.hpp"

#include <thread>

#include "core/platform/host.hpp"
#include "core/platform/memory.hpp"
#include "core/platform/network_interfaces.hpp"
#include "core/platform/power_supplies.hpp"
#include "core/platform/processes.hpp"
#include "core/platform/processors.hpp"
#include "core/platform/user_accounts.hpp"
#include "core/system/battery_rules.hpp"
#include "core/system/process_rules.hpp"

namespace quillbay {

std::optional<std::uint32_t> current_user() {
    // Worked out on the first call and kept for the life of the program, a failure included. It
    // uses a snapshot of its own and so leaves the sampler's table alone.
    static const std::optional<std::uint32_t> user = [] {
        ProcessSnapshot own;
        const auto pid = platform::own_process_id();
        if (!own.refresh_one(pid, ProcessKinds{.owner = OwnerRead::always},
                             std::chrono::steady_clock::now()))
            return std::optional<std::uint32_t>{};
        return own.entries().at(pid).owner;
    }();
    return user;
}

Sampler::Sampler(std::string power_supply_root) : power_supply_root_(std::move(power_supply_root)) {
    refresh_processors(std::chrono::steady_clock::now());
    // This first pass only records tick counts; the shares come from the second pass, after the
    // pause. The constructor therefore blocks for at least 200 ms.
    processes_.refresh_all(ProcessKinds{.cpu = true}, std::chrono::steady_clock::now());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    refresh_processors(std::chrono::steady_clock::now());
    processes_.refresh_all(
        ProcessKinds{.cpu = true, .memory = true, .disk = true, .owner = OwnerRead::when_unknown},
        std::chrono::steady_clock::now());
    refresh_interfaces(networks_, platform::read_network_interfaces());
    brand_ = platform::read_cpu_brand();
}

void Sampler::refresh_processors(Instant at) {
    // Right after the previous reading the shares would be whole ticks or nothing; the last
    // shares stand (the command line's first answer comes a few milliseconds after the
    // sampler's own 200 ms reading).
    if (processors_read_at_ && !long_enough_to_measure(seconds_since(processors_read_at_, at)))
        return;
    // Set only when a reading is really taken, so calls in quick succession still add up to a
    // measurable interval.
    processors_read_at_ = at;
    auto now = platform::read_cpu_times();
    std::vector<float> shares(now.size(), 0.0f);
    // Processors that came online since the previous reading start with no share.
    for (std::size_t i = 0; i < now.size() && i < cpu_times_.size(); ++i)
        shares[i] = busy_percent(cpu_times_[i], now[i]);
    cpu_times_ = std::move(now);
    per_core_ = std::move(shares);
}

std::optional<std::string> Sampler::user_name(std::uint32_t uid) {
    auto it = users_.find(uid);
    // The answer is kept whatever it was, so a renamed account keeps its old name here.
    if (it == users_.end()) it = users_.emplace(uid, platform::user_name(uid)).first;
    return it->second;
}

void Sampler::refresh_processes_when_due(Instant now) {
    if (!is_due(previous_process_refresh_, now, kProcessRefreshPeriod)) return;
    processes_.refresh_all(
        ProcessKinds{.cpu = true, .memory = true, .disk = true, .owner = OwnerRead::when_unknown},
        now);
    // A copy, so a stop check that refreshes processes_ between periods does not alter what the
    // table and the full list are built from.
    figures_ = processes_.figures();
    rows_ = select_process_rows(
        figures_, [this](std::uint32_t uid) { return user_name(uid); }, current_user(),
        platform::own_process_id());
    previous_process_refresh_ = now;
}

std::vector<ProcessRow> Sampler::all_processes(Instant now) {
    refresh_processes_when_due(now);
    return all_process_rows(
        figures_, [this](std::uint32_t uid) { return user_name(uid); }, current_user(),
        platform::own_process_id());
}

SystemStats Sampler::stats(Instant now) {
    // Taken before previous_call_ is overwritten, or the interval would be zero.
    const double interval = seconds_since(previous_call_, now);
    previous_call_ = now;
    refresh_processors(now);
    const auto memory = platform::read_memory();
    refresh_interfaces(networks_, platform::read_network_interfaces());

    refresh_processes_when_due(now);
    if (is_due(previous_battery_read_, now, kBatteryReadPeriod)) {
        battery_ = battery_from_power_sources(platform::read_power_sources(power_supply_root_));
        previous_battery_read_ = now;
    }

    SystemStats s;
    s.cpu = cpu_stats(per_core_, brand_, platform::read_load_average());
    s.network = network_stats(networks_, interval);
    s.processes = rows_;
    s.memory = memory_stats(memory);
    s.battery = battery_;
    const auto host = platform::read_host_facts();
    // The 0 stands as the uptime when the platform gives none.
    s.host = HostInfo{host.name, host.os, host.kernel, host.arch, 0};
    if (auto up = platform::read_uptime_seconds()) s.host.uptime = static_cast<std::uint64_t>(*up);
    return s;
}

// Reads the process afresh, so the decision does not rest on the table's older figures. The start
// ticks go back with the id, since the id alone could pass to another process.
std::expected<StopTarget, std::string> Sampler::check_stop(std::uint32_t pid, Instant now) {
    std::optional<StopCandidate> found;
    if (processes_.refresh_one(pid, ProcessKinds{.owner = OwnerRead::always}, now)) {
        const auto& e = processes_.entries().at(pid);
        found = StopCandidate{e.name, e.owner, e.short_name, e.program_name, e.kernel_thread};
        // Its parents as they are now, each read again on the way up.
        std::vector<ProcessFigures> line;
        std::optional<std::uint32_t> next = pid;
        constexpr std::size_t kMostSteps = 32;
        // `pid` was refreshed just above, so it is not read again. Its parents are, with no kinds
        // asked for, which still reads their names, parent and start. The step limit ends a loop
        // of parents.
        while (next && *next != 0 && line.size() < kMostSteps &&
               (*next == pid || processes_.refresh_one(*next, ProcessKinds{}, now))) {
            const auto& a = processes_.entries().at(*next);
            ProcessFigures step;
            step.pid = *next;
            step.name = a.name;
            step.program_name = a.program_name;
            step.parent = a.parent;
            step.start_ticks = a.start_ticks;
            line.push_back(std::move(step));
            // Nothing above the program itself matters to is_own_helper, and a process that is its
            // own parent would only repeat.
            if (*next == platform::own_process_id() || a.parent == next) break;
            next = a.parent;
        }
        // The lineage holds views of the names in `line`, which must live until this call returns.
        found->own_helper = is_own_helper(
            lineage_of(pid,
                       [&](std::uint32_t id) -> const ProcessFigures* {
                           for (const auto& f : line)
                               if (f.pid == id) return &f;
                           return nullptr;
                       }),
            platform::own_process_id());
    }
    // A process that was not found is refused here, so the at() below has an entry to find.
    if (auto refusal = refusal_after_lookup(pid, found, current_user()))
        return std::unexpected(*refusal);
    return StopTarget{pid, processes_.entries().at(pid).start_ticks};
}

}  // namespace quillbay
