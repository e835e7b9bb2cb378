/*
 * Keeps the last reading of the processes in a map by id. Both refresh functions go through
 * read_into, which updates an entry in place, so the earlier tick count and its time are still
 * there to measure a processor share against. An entry is stored only for a process found alive,
 * and figures() copies the entries out for the row rules.
 */
#include "core/system/process_snapshot.hpp"

#include <cmath>

#include "core/platform/processes.hpp"

namespace quillbay {

float process_cpu_percent(std::uint64_t ticks_before, std::uint64_t ticks_after, double seconds,
                          double ticks_per_second) {
    // Written as !(x > 0) so that a not-a-number is caught too. Otherwise, 150 ticks over 2
    // seconds at 100 ticks per second are 1.5 busy seconds, or 75 per cent; several busy threads
    // can exceed 100.
    if (ticks_after <= ticks_before || !(seconds > 0) || !(ticks_per_second > 0)) return 0.0f;
    const double busy = static_cast<double>(ticks_after - ticks_before) / ticks_per_second;
    return static_cast<float>(busy / seconds * 100.0);
}

void ProcessSnapshot::read_into(std::uint32_t pid, Entry& entry, const ProcessKinds& kinds,
                                Instant now, std::optional<double> uptime, bool& alive) {
    auto stat = platform::read_process_stat(pid);
    if (!stat || stat->exited) {
        alive = false;
        return;
    }
    alive = true;
    const double tps = platform::clock_ticks_per_second();
    // `known` is tested apart from the ticks because an empty entry's start of 0 could equal a
    // real one.
    if (!entry.known || stat->start_ticks != entry.start_ticks) {
        // A new process, or another one now carrying the id: nothing of the old one carries over.
        entry = Entry{};
        entry.start_ticks = stat->start_ticks;
        entry.known = true;
    }
    entry.name = stat->name;
    entry.short_name = stat->short_name;
    entry.program_name = stat->program_name;
    entry.kernel_thread = stat->kernel_thread;
    entry.parent = stat->parent;
    if (kinds.cpu) {
        const double seconds = seconds_since(entry.cpu_read_at, now);
        if (!entry.cpu_ticks || !entry.cpu_read_at) {
            entry.cpu = 0;
            entry.cpu_ticks = stat->cpu_ticks;
            entry.cpu_read_at = now;
        } else if (long_enough_to_measure(seconds)) {
            entry.cpu = process_cpu_percent(*entry.cpu_ticks, stat->cpu_ticks, seconds, tps);
            entry.cpu_ticks = stat->cpu_ticks;
            entry.cpu_read_at = now;
        }
        // Right after the previous reading, a share would count one clock tick as a whole
        // processor: the last share stands and the next reading measures from the same start.
    }
    if (kinds.memory) entry.memory = stat->rss_pages * platform::memory_page_size();
    if (kinds.disk) {
        // Another user's process keeps its counters to itself: 0.
        auto io = platform::read_process_io(pid);
        entry.disk_read = io ? io->read_bytes : 0;
        entry.disk_written = io ? io->written_bytes : 0;
    }
    if (uptime) {
        const double started = static_cast<double>(stat->start_ticks) / tps;
        // Uptime is read before the process is, so one started in between can seem to start in the
        // future. It gets 0, as a negative difference has no unsigned value.
        entry.run_time = *uptime > started ? static_cast<std::uint64_t>(*uptime - started) : 0;
    }
    // when_unknown tries once per process: owner_read is set even if the status could not be read.
    // Only `always` picks up a later change of owner.
    if (kinds.owner == OwnerRead::always ||
        (kinds.owner == OwnerRead::when_unknown && !entry.owner_read)) {
        auto status = platform::read_process_status(pid);
        entry.owner = status ? status->real_uid : std::nullopt;
        entry.owner_read = true;
    }
}

void ProcessSnapshot::refresh_all(const ProcessKinds& kinds, Instant now) {
    const auto uptime = platform::read_uptime_seconds();
    std::map<std::uint32_t, Entry> next;
    for (auto pid : platform::list_process_ids()) {
        Entry entry;
        // The old entry can be emptied because entries_ is replaced as a whole below, which also
        // drops ids no longer listed.
        if (auto it = entries_.find(pid); it != entries_.end()) entry = std::move(it->second);
        bool alive = false;
        read_into(pid, entry, kinds, now, uptime, alive);
        if (alive) next.emplace(pid, std::move(entry));
    }
    entries_ = std::move(next);
}

bool ProcessSnapshot::refresh_one(std::uint32_t pid, const ProcessKinds& kinds, Instant now) {
    Entry entry;
    if (auto it = entries_.find(pid); it != entries_.end()) entry = it->second;
    bool alive = false;
    // Id 0 is never read and counts as not running.
    if (pid != 0) read_into(pid, entry, kinds, now, platform::read_uptime_seconds(), alive);
    if (!alive) {
        entries_.erase(pid);
        return false;
    }
    entries_[pid] = std::move(entry);
    return true;
}

std::vector<ProcessFigures> ProcessSnapshot::figures() const {
    std::vector<ProcessFigures> out;
    out.reserve(entries_.size());
    // The values are matched by position, so their order must follow the members of
    // ProcessFigures.
    for (const auto& [pid, e] : entries_)
        out.push_back({pid, e.name, e.cpu, e.memory, e.disk_read, e.disk_written, e.run_time,
                       e.owner, e.short_name, e.program_name, e.kernel_thread, e.parent,
                       e.start_ticks});
    return out;
}

}  // namespace quillbay
