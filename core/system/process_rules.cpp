/*
 * Decides which processes become table rows and whether a process may be stopped. The two row
 * functions collect pointers into the caller's figures and pass them to rows_of, which climbs
 * through a process's parents to see whether it is one of the program's helpers and only then
 * settles whether it is killable. A stop is judged in two steps, before and after the process is
 * looked up; both answer with the refusal text, or with nothing when they have no objection. No
 * state is kept between calls.
 */
#include "core/system/process_rules.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "core/text/utf8.hpp"

namespace quillbay {
namespace {

// The count must match the list: a larger one would pad the array with empty names, and a process
// without a readable name would then pass for a protected one.
constexpr std::array<std::string_view, 21> kProtectedNames = {
    // the system's own and the window server
    "logd", "launchd", "kernel_task", "loginwindow", "WindowServer",
    // what keeps a Linux login session running
    "systemd", "gnome-shell", "gnome-session-binary", "plasmashell", "kwin_wayland", "kwin_x11",
    "Xorg", "Xwayland", "sddm", "gdm-wayland-session", "gdm-x-session", "lightdm", "xfce4-session",
    "cinnamon", "sway", "Hyprland"};

// What shows the program's page: WebKitGTK's processes (and the sandbox it may start them in),
// and the browsers the Windows window is opened in.
constexpr std::array<std::string_view, 8> kPageHelperNames = {
    "WebKitWebProcess", "WebKitNetworkProcess", "WebKitGPUProcess", "bwrap", "xdg-dbus-proxy",
    "msedge.exe",       "chrome.exe",           "chromium.exe"};

bool is_page_helper(const LineageStep& step) {
    auto named = [](std::string_view n) {
        return !n.empty() &&
               std::find(kPageHelperNames.begin(), kPageHelperNames.end(), n) !=
                   kPageHelperNames.end();
    };
    return named(step.name) || named(step.program_name);
}

// Larger first by the 32-bit floats' total order, so a not-a-number never breaks the sort.
bool busier(float a, float b) {
    // Read as signed integers, positive floats already sort correctly but negative ones sort
    // backwards, so for those the lower 31 bits are flipped. -1.0 (0xBF800000) becomes 0xC07FFFFF
    // and -2.0 (0xC0000000) becomes 0xBFFFFFFF, which puts -1.0 above -2.0. A not-a-number with a
    // clear sign bit lands above infinity and so comes first.
    auto key = [](float f) {
        std::int32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
    };
    return key(a) > key(b);
}

}  // namespace

namespace {

std::vector<ProcessRow> rows_of(
    const std::vector<const ProcessFigures*>& chosen, const std::vector<ProcessFigures>& processes,
    const std::function<std::optional<std::string>(std::uint32_t)>& user_name,
    std::optional<std::uint32_t> current_user, std::uint32_t own_pid) {
    // Indexes the full list and not just the chosen rows, because a row's parents may not be among
    // the chosen. If two entries share an id, the first counts.
    std::unordered_map<std::uint32_t, const ProcessFigures*> by_pid;
    by_pid.reserve(processes.size());
    for (const auto& p : processes) by_pid.emplace(p.pid, &p);
    auto find = [&](std::uint32_t pid) -> const ProcessFigures* {
        auto it = by_pid.find(pid);
        return it == by_pid.end() ? nullptr : it->second;
    };
    std::vector<ProcessRow> rows;
    rows.reserve(chosen.size());
    for (const auto* p : chosen) {
        ProcessRow r;
        r.pid = p->pid;
        r.name = to_valid_utf8(p->name);
        r.cpu = p->cpu;
        r.memory = p->memory;
        r.disk_read = p->disk_read;
        r.disk_written = p->disk_written;
        r.run_time = p->run_time;
        r.user = p->owner ? user_name(*p->owner) : std::nullopt;
        r.helper = is_own_helper(lineage_of(p->pid, find), own_pid);
        r.killable = !r.helper && is_killable(*p, current_user, own_pid);
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace

bool is_protected_process_name(std::string_view name) {
    return std::find(kProtectedNames.begin(), kProtectedNames.end(), name) != kProtectedNames.end();
}

bool is_protected_process(std::string_view name, std::string_view short_name,
                          std::string_view program_name) {
    if (is_protected_process_name(name) || is_protected_process_name(program_name) ||
        is_protected_process_name(short_name))
        return true;
    // When nothing longer could be read, a short name the kernel cut still gives it away. Once
    // the whole name is known ("gnome-session-bXYZ"), the cut one says nothing more.
    constexpr std::size_t kCutLength = 15;
    // gnome-session-binary is cut to "gnome-session-b", exactly 15 bytes, and the prefix test
    // below catches it when `name` is no longer than that. A shorter short name was not cut, so it
    // counts only as a whole match above.
    const bool whole_name_read = name.size() > short_name.size() && name.starts_with(short_name);
    return short_name.size() == kCutLength && !whole_name_read &&
           std::any_of(kProtectedNames.begin(), kProtectedNames.end(),
                       [&](std::string_view p) { return p.starts_with(short_name); });
}

// Climbs from the process and remembers whether a page helper was passed. That counts only if
// own_pid is reached: WebKitWebProcess below bwrap below the program gives true, while a browser
// started by something else runs out of line and gives false. The program's own step is never
// tested for a helper name, since the id check comes first.
bool is_own_helper(const std::vector<LineageStep>& line, std::uint32_t own_pid) {
    if (line.empty() || line.front().pid == own_pid) return false;
    bool helper = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Equal ticks are accepted: a parent and its child can start within the same tick.
        if (i > 0 && line[i].start_ticks > line[i - 1].start_ticks) return false;
        if (line[i].pid == own_pid) return helper;
        helper = helper || is_page_helper(line[i]);
    }
    return false;
}

// The steps hold views of the names inside what `find` returns, so those figures must outlive the
// line. An id that `find` does not know ends the line, which is empty if that is `pid` itself.
std::vector<LineageStep> lineage_of(
    std::uint32_t pid, const std::function<const ProcessFigures*(std::uint32_t)>& find) {
    // Deeper than any real tree of helpers; a loop in stale parents ends here too.
    constexpr std::size_t kMostSteps = 32;
    std::vector<LineageStep> line;
    std::optional<std::uint32_t> next = pid;
    while (next && line.size() < kMostSteps) {
        const ProcessFigures* p = find(*next);
        if (!p) break;
        line.push_back({p->pid, p->name, p->program_name, p->start_ticks});
        if (!p->parent || *p->parent == p->pid || *p->parent == 0) break;
        next = p->parent;
    }
    return line;
}

// Unknown counts as no: without a current user or an owner the process is not killable. Apart from
// the helper test, which rows_of adds, the conditions mirror the two refusal functions, so a
// change here needs the same change there.
bool is_killable(const ProcessFigures& p, std::optional<std::uint32_t> current_user,
                 std::uint32_t own_pid) {
    return current_user && p.owner && *p.owner == *current_user && p.pid >= 2 && p.pid != own_pid &&
           !p.kernel_thread &&
           !is_protected_process(to_valid_utf8(p.name), p.short_name, p.program_name);
}

std::vector<ProcessRow> select_process_rows(
    const std::vector<ProcessFigures>& processes,
    const std::function<std::optional<std::string>(std::uint32_t)>& user_name,
    std::optional<std::uint32_t> current_user, std::uint32_t own_pid) {
    std::vector<const ProcessFigures*> by_cpu;
    by_cpu.reserve(processes.size());
    for (const auto& p : processes) by_cpu.push_back(&p);
    auto by_memory = by_cpu;
    std::stable_sort(by_cpu.begin(), by_cpu.end(),
                     [](auto* a, auto* b) { return busier(a->cpu, b->cpu); });
    std::stable_sort(by_memory.begin(), by_memory.end(),
                     [](auto* a, auto* b) { return a->memory > b->memory; });
    // The minimum matters: resizing beyond the present size would append null pointers, which the
    // sort by id would dereference.
    by_cpu.resize(std::min(by_cpu.size(), kBusiestProcesses));
    by_memory.resize(std::min(by_memory.size(), kLargestProcesses));

    std::vector<const ProcessFigures*> chosen = by_cpu;
    chosen.insert(chosen.end(), by_memory.begin(), by_memory.end());
    // unique only drops neighbours, so equal ids must be brought together first. With 40 processes
    // the two lists of 25 share at least 10, leaving 25 to 40 rows.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](auto* a, auto* b) { return a->pid < b->pid; });
    chosen.erase(std::unique(chosen.begin(), chosen.end(),
                             [](auto* a, auto* b) { return a->pid == b->pid; }),
                 chosen.end());

    return rows_of(chosen, processes, user_name, current_user, own_pid);
}

std::vector<ProcessRow> all_process_rows(
    const std::vector<ProcessFigures>& processes,
    const std::function<std::optional<std::string>(std::uint32_t)>& user_name,
    std::optional<std::uint32_t> current_user, std::uint32_t own_pid) {
    std::vector<const ProcessFigures*> every;
    every.reserve(processes.size());
    for (const auto& p : processes) every.push_back(&p);
    return rows_of(every, processes, user_name, current_user, own_pid);
}

std::optional<std::string> refusal_before_lookup(std::uint32_t pid, std::uint32_t own_pid) {
    if (pid == 0 || pid == 1) return "Refusing to signal the init process.";
    if (pid == own_pid) return "That is Quillbay itself.";
    return std::nullopt;
}

// The order picks the reason shown when several apply: a kernel thread of another user is reported
// as the kernel's. A missing owner or current user is treated like another user's process.
std::optional<std::string> refusal_after_lookup(std::uint32_t pid,
                                                const std::optional<StopCandidate>& found,
                                                std::optional<std::uint32_t> current_user) {
    if (!found) return no_longer_running_text(pid);
    const std::string name = to_valid_utf8(found->name);
    if (found->kernel_thread)
        return name + " is part of the system's kernel, so it cannot be stopped.";
    if (found->own_helper)
        return name +
               " is part of Quillbay: it draws the window you are using, so it is not stopped.";
    if (is_protected_process(name, found->short_name, found->program_name))
        return name + " keeps your login session running, stopping it would log you out.";
    if (!current_user || !found->owner || *found->owner != *current_user)
        return name +
               " belongs to another user, so it can only be stopped with administrator rights.";
    return std::nullopt;
}

std::string no_longer_running_text(std::uint32_t pid) {
    return "Process " + std::to_string(pid) + " is no longer running.";
}

std::string could_not_stop_text(std::uint32_t pid) {
    return "Could not stop process " + std::to_string(pid) + ". It may need administrator rights.";
}

}  // namespace quillbay
