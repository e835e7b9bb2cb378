#pragma once
// Which processes the table shows, which of them may be stopped, and why a stop is refused.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/system/process_row.hpp"

namespace quillbay {

// One process's figures as the snapshot holds them.
struct ProcessFigures {
    std::uint32_t pid = 0;
    std::string name;
    float cpu = 0;
    std::uint64_t memory = 0;
    std::uint64_t disk_read = 0;
    std::uint64_t disk_written = 0;
    std::uint64_t run_time = 0;
    std::optional<std::uint32_t> owner;
    // What else tells whether it may be stopped (see ProcessStat).
    std::string short_name{};
    std::string program_name{};
    bool kernel_thread = false;
    std::optional<std::uint32_t> parent{};
    std::uint64_t start_ticks = 0;
};

inline constexpr std::size_t kBusiestProcesses = 25;
inline constexpr std::size_t kLargestProcesses = 25;

// Names whose processes keep the login session running, compared whole and case-sensitively.
bool is_protected_process_name(std::string_view name);

// A process that keeps the login session running: its full name, its program's file name or its
// short name is a protected name, or, when nothing longer than the short name could be read, the
// short name is one cut to the kernel's 15 bytes.
bool is_protected_process(std::string_view name, std::string_view short_name,
                          std::string_view program_name);

// A process and what leads from it towards the first process, nearest first.
struct LineageStep {
    std::uint32_t pid = 0;
    std::string_view name;
    std::string_view program_name;
    std::uint64_t start_ticks = 0;
};

// One of the program's own helpers: a process below the program itself that is, or was started
// by, one of the programs that show its page (the web view's processes; on Windows the app-mode
// browser window, which runs with a profile of its own). `line` is the process, then its parent,
// and so on as far as they were read. A parent that started after its child is not its parent
// (its id was reused), and the line ends there.
bool is_own_helper(const std::vector<LineageStep>& line, std::uint32_t own_pid);

// The line of `pid` through `processes` (by id), at most a few dozen steps, never looping.
std::vector<LineageStep> lineage_of(
    std::uint32_t pid,
    const std::function<const ProcessFigures*(std::uint32_t)>& find);

bool is_killable(const ProcessFigures& process, std::optional<std::uint32_t> current_user,
                 std::uint32_t own_pid);

// The busiest 25 and the largest 25 (stable, from enumeration order), joined, ordered by id and
// without repeats. `user_name` names an owner id, or answers nothing.
std::vector<ProcessRow> select_process_rows(
    const std::vector<ProcessFigures>& processes,
    const std::function<std::optional<std::string>(std::uint32_t)>& user_name,
    std::optional<std::uint32_t> current_user, std::uint32_t own_pid);

// Every process, as rows in the order given.
std::vector<ProcessRow> all_process_rows(
    const std::vector<ProcessFigures>& processes,
    const std::function<std::optional<std::string>(std::uint32_t)>& user_name,
    std::optional<std::uint32_t> current_user, std::uint32_t own_pid);

// The refusals of a stop checked before anything is looked up: init, then the program itself.
std::optional<std::string> refusal_before_lookup(std::uint32_t pid, std::uint32_t own_pid);

// What the lookup found of the process to stop.
struct StopCandidate {
    std::string name;
    std::optional<std::uint32_t> owner;
    std::string short_name{};
    std::string program_name{};
    bool kernel_thread = false;
    // One of the program's own helpers (see is_own_helper).
    bool own_helper = false;
};

// The refusals after the lookup, in order: gone, the kernel's, the program's own helper,
// protected, another user's.
std::optional<std::string> refusal_after_lookup(std::uint32_t pid,
                                                const std::optional<StopCandidate>& found,
                                                std::optional<std::uint32_t> current_user);

std::string no_longer_running_text(std::uint32_t pid);
std::string could_not_stop_text(std::uint32_t pid);

}  // namespace quillbay
