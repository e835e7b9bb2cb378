// The monitor's rules on tables of plain readings: intervals, rates, process selection, who may
// be stopped and why not, the battery from both platforms' figures, the energy table and cache,
// and per-process traffic.

#include <atomic>
#include <cmath>
#include <future>
#include <limits>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "core/bridge/json_writer.hpp"
#include "core/system/battery_rules.hpp"
#include "core/system/energy_cache.hpp"
#include "core/system/energy_rules.hpp"
#include "core/system/poisonable.hpp"
#include "core/system/process_rules.hpp"
#include "core/system/process_snapshot.hpp"
#include "core/system/process_traffic.hpp"
#include "core/system/sampling_rules.hpp"
#include "core/system/system_stats.hpp"
#include "core/platform/portable/taskkill_command.hpp"

namespace quillbay {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const Instant t0 = Instant{} + std::chrono::hours(1);

// ---- intervals and rates ----------------------------------------------------------------------

TEST(SamplingRules, IntervalsAndWhatIsDue) {
    EXPECT_EQ(seconds_since(std::nullopt, t0), 0.0);
    EXPECT_DOUBLE_EQ(seconds_since(t0, t0 + milliseconds(1500)), 1.5);
    EXPECT_TRUE(is_due(std::nullopt, t0, kProcessRefreshPeriod));
    EXPECT_FALSE(is_due(t0, t0 + milliseconds(1999), kProcessRefreshPeriod));
    EXPECT_TRUE(is_due(t0, t0 + seconds(2), kProcessRefreshPeriod));
    EXPECT_FALSE(is_due(t0, t0 + seconds(3), kBatteryReadPeriod));
    EXPECT_TRUE(is_due(t0, t0 + seconds(5), kBatteryReadPeriod));
}

TEST(SamplingRules, RatesTruncateAndNeedARealInterval) {
    struct Case {
        std::uint64_t bytes;
        double seconds;
        std::uint64_t rate;
    };
    const Case cases[] = {
        {1000, 0.0, 0},    // first call: no interval
        {1000, 0.049, 0},  // too short to mean anything
        {1000, 0.05, 20000},
        {1000, 3.0, 333},  // truncated
        {0, 1.0, 0},
        {std::numeric_limits<std::uint64_t>::max(), 0.5, std::numeric_limits<std::uint64_t>::max()},
        {1000, std::nan(""), 0},
        {1000, -1.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rate_per_second(c.bytes, c.seconds), c.rate) << c.bytes << " / " << c.seconds;
}

TEST(SamplingRules, InterfacesMoveForwardAndVanish) {
    std::vector<TrackedInterface> tracked;
    refresh_interfaces(tracked, {{"eth0", 1000, 500}, {"wlan0", 10, 20}});
    // First reading: previous = current, so nothing has moved yet.
    auto first = network_stats(tracked, 0.0);
    EXPECT_EQ(first, (NetworkStats{0, 0, 1010, 520}));

    // eth0 moves on, wlan0 was reset (counters went backwards), usb0 appears.
    refresh_interfaces(tracked, {{"eth0", 3000, 1500}, {"wlan0", 5, 5}, {"usb0", 100, 100}});
    EXPECT_EQ(network_stats(tracked, 2.0), (NetworkStats{1000, 500, 3105, 1605}));

    // wlan0 and usb0 disappear: dropped, so the totals go down.
    refresh_interfaces(tracked, {{"eth0", 3000, 1500}});
    EXPECT_EQ(network_stats(tracked, 1.0), (NetworkStats{0, 0, 3000, 1500}));

    // Two calls under 0.05 s apart: rates 0, and the bytes are not carried into the next call.
    refresh_interfaces(tracked, {{"eth0", 4000, 1500}});
    EXPECT_EQ(network_stats(tracked, 0.01).rx_rate, 0u);
    refresh_interfaces(tracked, {{"eth0", 4000, 1500}});
    EXPECT_EQ(network_stats(tracked, 1.0).rx_rate, 0u);
}

TEST(SamplingRules, ProcessorFigures) {
    EXPECT_FLOAT_EQ(busy_percent({100, 1000}, {150, 1100}), 50.0f);
    EXPECT_EQ(busy_percent({100, 1000}, {100, 1000}), 0.0f);  // no time passed
    EXPECT_EQ(busy_percent({100, 1000}, {50, 900}), 0.0f);    // counters went backwards

    auto c = cpu_stats({10.0f, 30.0f}, "  Some CPU \n", {1.5, 1.0, 0.5});
    EXPECT_FLOAT_EQ(c.usage, 20.0f);
    EXPECT_EQ(c.core_count, 2u);
    EXPECT_EQ(c.brand, "Some CPU");
    EXPECT_EQ(c.load_avg[0], 1.5);
    auto none = cpu_stats({}, "ignored", {0, 0, 0});
    EXPECT_EQ(none.usage, 0.0f);
    EXPECT_EQ(none.core_count, 0u);
    EXPECT_EQ(none.brand, "");

    EXPECT_FLOAT_EQ(process_cpu_percent(100, 150, 0.5, 100), 100.0f);
    EXPECT_EQ(process_cpu_percent(150, 100, 0.5, 100), 0.0f);
    EXPECT_EQ(process_cpu_percent(100, 150, 0.0, 100), 0.0f);
}

TEST(SamplingRules, UsedMemoryNeverExceedsTotal) {
    auto m = memory_stats({1000, 1200, 500, 600});
    EXPECT_EQ(m.used, 0u);
    EXPECT_EQ(m.available, 1000u);
    EXPECT_EQ(m.swap_used, 0u);
    auto n = memory_stats({1000, 400, 500, 100});
    EXPECT_EQ(n.used, 600u);
    EXPECT_EQ(n.swap_used, 400u);
}

TEST(SamplingRules, NonFiniteFiguresAreWrittenAsNull) {
    CpuStats c;
    c.usage = std::numeric_limits<float>::quiet_NaN();
    c.per_core = {std::numeric_limits<float>::infinity(), 12.5f};
    c.core_count = 2;
    c.load_avg = {std::nan(""), 0.25, 0};
    JsonWriter w;
    write_json(w, c);
    EXPECT_EQ(
        w.str(),
        R"({"usage":null,"per_core":[null,12.5],"core_count":2,"brand":"","load_avg":[null,0.25,0.0]})");
}

// ---- the process table ------------------------------------------------------------------------

ProcessFigures process(std::uint32_t pid, float cpu, std::uint64_t memory,
                       std::optional<std::uint32_t> owner = 1000, std::string name = "") {
    return {
        pid,  name.empty() ? "p" + std::to_string(pid) : name, cpu, memory, 0, 0, 0, owner, "", "",
        false, std::nullopt, 0};
}

std::optional<std::string> names(std::uint32_t uid) {
    if (uid == 1000) return "alice";
    if (uid == 0) return "root";
    return std::nullopt;
}

std::vector<std::uint32_t> pids(const std::vector<ProcessRow>& rows) {
    std::vector<std::uint32_t> out;
    for (const auto& r : rows) out.push_back(r.pid);
    return out;
}

TEST(ProcessTable, BusiestAndLargestJoinedByIdWithoutRepeats) {
    // 30 processes with equal processor use: the first 25 in enumeration order are kept; the
    // largest by memory are the last ones, so the union covers 1..25 and 26..30 via memory.
    std::vector<ProcessFigures> all;
    for (std::uint32_t pid = 100; pid < 130; ++pid) all.push_back(process(pid, 5.0f, pid));
    auto rows = select_process_rows(all, names, 1000, 1);
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_TRUE(
        std::is_sorted(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.pid < b.pid; }));

    // 60 processes: busy ones are the low ids, large ones the high ids; the middle drops out.
    std::vector<ProcessFigures> many;
    for (std::uint32_t pid = 1; pid <= 60; ++pid)
        many.push_back(process(pid, pid <= 25 ? 50.0f : 0.0f, pid > 35 ? pid * 1000 : 0));
    auto chosen = pids(select_process_rows(many, names, 1000, 1));
    ASSERT_EQ(chosen.size(), 50u);
    EXPECT_EQ(chosen.front(), 1u);
    EXPECT_EQ(chosen[24], 25u);
    EXPECT_EQ(chosen[25], 36u);
    EXPECT_EQ(chosen.back(), 60u);

    // One process that is both the busiest and the largest: one row.
    auto single = select_process_rows({process(7, 90.0f, 1 << 30)}, names, 1000, 1);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].user, "alice");

    // 30 equal processor values and no memory: the first 25 in enumeration order, not the rest.
    std::vector<ProcessFigures> equal;
    for (std::uint32_t pid = 300; pid > 270; --pid) equal.push_back(process(pid, 1.0f, 0));
    auto kept = pids(select_process_rows(equal, names, 1000, 1));
    // Both selections keep the first 25 in enumeration order (300 down to 276), so the union is
    // those 25, ordered by id.
    ASSERT_EQ(kept.size(), 25u);
    EXPECT_EQ(kept.front(), 276u);
    EXPECT_EQ(kept.back(), 300u);
}

// The program's own helpers: what shows its page, below the program itself.
TEST(ProcessTable, OwnHelpersAreThoseBelowTheProgramThatShowItsPage) {
    const std::uint32_t self = 4000;
    struct Step {
        std::uint32_t pid;
        const char* name;
        std::uint64_t start;
    };
    struct Case {
        const char* what;
        std::vector<Step> line;  // the process first, then its parents
        bool helper;
    };
    const Case cases[] = {
        {"the web view's process", {{4100, "WebKitWebProcess", 20}, {self, "quillbay", 10}}, true},
        {"the network process", {{4101, "WebKitNetworkProcess", 20}, {self, "quillbay", 10}}, true},
        {"a web process in the sandbox it may run in",
         {{4102, "WebKitWebProcess", 22}, {4103, "bwrap", 21}, {self, "quillbay", 10}},
         true},
        {"the Windows window and a renderer of it",
         {{5001, "msedge.exe", 30}, {5000, "msedge.exe", 20}, {self, "quillbay.exe", 10}},
         true},
        {"the program itself", {{self, "quillbay", 10}, {1, "systemd", 0}}, false},
        {"another program's web view",
         {{4200, "WebKitWebProcess", 20}, {900, "epiphany", 5}, {1, "systemd", 0}},
         false},
        {"a file manager the program opened",
         {{4300, "nautilus", 20}, {self, "quillbay", 10}},
         false},
        {"a helper's parent id now reused by the program (it started later)",
         {{4400, "WebKitWebProcess", 5}, {self, "quillbay", 10}},
         false},
        {"a line that never reaches the program", {{4500, "WebKitWebProcess", 20}}, false},
    };
    for (const auto& c : cases) {
        std::vector<LineageStep> line;
        for (const auto& s : c.line) line.push_back({s.pid, s.name, "", s.start});
        EXPECT_EQ(is_own_helper(line, self), c.helper) << c.what;
    }
    // The program file's name counts as the name does (Linux shows a cut name otherwise).
    EXPECT_TRUE(is_own_helper(
        {{4600, "WebKitWebProces", "WebKitWebProcess", 20}, {self, "q", "", 10}}, self));
}

TEST(ProcessTable, OwnHelpersAreProtectedRowsAndRefusedStops) {
    const std::uint32_t self = 4000;
    auto with_parent = [](ProcessFigures p, std::uint32_t parent, std::uint64_t start) {
        p.parent = parent;
        p.start_ticks = start;
        return p;
    };
    const std::vector<ProcessFigures> all = {
        with_parent(process(1, 0, 1, 0, "systemd"), 0, 0),
        with_parent(process(self, 1, 10, 1000, "quillbay"), 1, 10),
        with_parent(process(4100, 90, 20, 1000, "WebKitWebProcess"), self, 20),
        with_parent(process(4300, 5, 30, 1000, "nautilus"), self, 30),
        // A loop of stale parents ends without an answer of its own.
        with_parent(process(6000, 1, 1, 1000, "a"), 6001, 1),
        with_parent(process(6001, 1, 1, 1000, "b"), 6000, 1),
    };
    auto rows = all_process_rows(all, names, 1000, self);
    ASSERT_EQ(pids(rows), (std::vector<std::uint32_t>{1, self, 4100, 4300, 6000, 6001}));
    auto find = [&](std::uint32_t pid) {
        return *std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r.pid == pid; });
    };
    EXPECT_TRUE(find(4100).helper);
    EXPECT_FALSE(find(4100).killable);
    EXPECT_FALSE(find(4300).helper);
    EXPECT_TRUE(find(4300).killable);
    EXPECT_FALSE(find(self).helper);  // the program is itself, not a helper
    EXPECT_FALSE(find(self).killable);
    EXPECT_FALSE(find(6000).helper);
    // The busiest rows say the same of the same process.
    auto busiest = select_process_rows(all, names, 1000, self);
    EXPECT_EQ(busiest, rows);

    StopCandidate helper{"WebKitWebProcess", 1000};
    helper.own_helper = true;
    EXPECT_EQ(refusal_after_lookup(4100, helper, 1000),
              "WebKitWebProcess is part of Quillbay: it draws the window you are using, so it is "
              "not stopped.");
}

TEST(ProcessTable, ProcessorOrderUsesTheTotalOrderOfFloats) {
    std::vector<ProcessFigures> all;
    for (std::uint32_t pid = 1; pid <= 40; ++pid) all.push_back(process(pid, 1.0f, 0));
    all[39].cpu = std::numeric_limits<float>::quiet_NaN();  // sorts above every number
    all[38].cpu = 99.0f;
    all[0].cpu = -0.0f;
    // Memory picks 1..25 (all 0, enumeration order), processor picks 40, 39 and 23 of the rest.
    auto chosen = pids(select_process_rows(all, names, 1000, 1));
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), 40u), chosen.end());
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), 39u), chosen.end());
}

TEST(ProcessTable, Killable) {
    struct Case {
        std::uint32_t pid;
        std::optional<std::uint32_t> owner;
        const char* name;
        std::optional<std::uint32_t> current_user;
        bool killable;
        const char* short_name = "";
        const char* program_name = "";
        bool kernel_thread = false;
    };
    const std::uint32_t self = 4242;
    const Case cases[] = {
        {500, 1000, "editor", 1000, true},
        {0, 1000, "editor", 1000, false},
        {1, 1000, "editor", 1000, false},
        {2, 1000, "editor", 1000, true},
        {self, 1000, "quillbay", 1000, false},
        {500, 0, "editor", 1000, false},             // another user's
        {500, std::nullopt, "editor", 1000, false},  // owner unknown
        {500, 1000, "editor", std::nullopt, false},  // we do not know who we are
        {500, 1000, "WindowServer", 1000, false},
        {500, 1000, "gnome-shell", 1000, false},
        {500, 1000, "Hyprland", 1000, false},
        {500, 1000, "hyprland", 1000, true},          // names compare case-sensitively
        {500, 1000, "systemd-journald", 1000, true},  // and whole
        // The kernel's threads, whoever runs the program (here root, as they are).
        {500, 0, "kworker/0:1", 0, false, "kworker/0:1", "", true},
        {500, 1000, "editor", 1000, false, "editor", "editor", true},
        // A protected program under any of its names: the full one, its program file, or the
        // short name the kernel cut (when nothing longer could be read).
        {500, 1000, "gnome-session-binary", 1000, false, "gnome-session-b", "gnome-session-binary"},
        {500, 1000, "gnome-session-b", 1000, false, "gnome-session-b", ""},
        {500, 1000, "Web Content", 1000, false, "Web Content", "Xwayland"},
        {500, 1000, "gdm-wayland-ses", 1000, false, "gdm-wayland-ses", ""},
        // The user's own program whose cut name begins a protected one: once the whole name is
        // read (from the program file or the command line), the cut one no longer counts.
        {500, 1000, "gnome-session-bXYZ", 1000, true, "gnome-session-b", "gnome-session-bXYZ"},
        {500, 1000, "gnome-session-bXYZ", 1000, true, "gnome-session-b", "python3"},
        // A 15-byte name that begins no protected name, and a shorter one that does.
        {500, 1000, "my-long-script-", 1000, true, "my-long-script-", "python3"},
        {500, 1000, "gnome", 1000, true, "gnome", "gnome"},
    };
    for (const auto& c : cases) {
        ProcessFigures p = process(c.pid, 0, 0, c.owner, c.name);
        p.short_name = c.short_name;
        p.program_name = c.program_name;
        p.kernel_thread = c.kernel_thread;
        EXPECT_EQ(is_killable(p, c.current_user, self), c.killable) << c.pid << " " << c.name;
    }
}

TEST(ProcessTable, StopRefusalsComeInTheirOrder) {
    const std::uint32_t self = 4242;
    EXPECT_EQ(refusal_before_lookup(0, self), "Refusing to signal the init process.");
    EXPECT_EQ(refusal_before_lookup(1, 1), "Refusing to signal the init process.");
    EXPECT_EQ(refusal_before_lookup(self, self), "That is Quillbay itself.");
    EXPECT_EQ(refusal_before_lookup(500, self), std::nullopt);

    struct Case {
        std::optional<StopCandidate> found;
        std::optional<std::uint32_t> current_user;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {std::nullopt, 1000, "Process 500 is no longer running."},
        // Protected comes before ownership, even for another user's process.
        {StopCandidate{"gnome-shell", 0}, 1000,
         "gnome-shell keeps your login session running, stopping it would log you out."},
        {StopCandidate{"WindowServer", 1000}, 1000,
         "WindowServer keeps your login session running, stopping it would log you out."},
        {StopCandidate{"cron", 0}, 1000,
         "cron belongs to another user, so it can only be stopped with administrator rights."},
        {StopCandidate{"svc", std::nullopt}, 1000,
         "svc belongs to another user, so it can only be stopped with administrator rights."},
        {StopCandidate{"editor", 1000}, std::nullopt,
         "editor belongs to another user, so it can only be stopped with administrator rights."},
        {StopCandidate{"bad\xff", 7}, 1000,
         "bad\xEF\xBF\xBD belongs to another user, so it can only be stopped with administrator "
         "rights."},
        {StopCandidate{"editor", 1000}, 1000, std::nullopt},
        // The kernel's own comes before everything but gone, for root as for anyone.
        {StopCandidate{"kthreadd", 0, "kthreadd", "", true}, 0,
         "kthreadd is part of the system's kernel, so it cannot be stopped."},
        // A long protected name is told by its full name or by the short one it was cut to.
        {StopCandidate{"gnome-session-binary", 1000, "gnome-session-b", "gnome-session-binary"},
         1000,
         "gnome-session-binary keeps your login session running, stopping it would log you "
         "out."},
        {StopCandidate{"gnome-session-b", 0, "gnome-session-b", ""}, 1000,
         "gnome-session-b keeps your login session running, stopping it would log you out."},
        {StopCandidate{"gnome-session-bXYZ", 1000, "gnome-session-b", "gnome-session-bXYZ"},
         1000, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal_after_lookup(500, c.found, c.current_user), c.refusal);
    EXPECT_EQ(could_not_stop_text(77),
              "Could not stop process 77. It may need administrator rights.");
}

// Quit asks (the close message to the process's windows); Force ends the process at once.
TEST(ProcessStop, TaskkillAsksUnlessForced) {
    struct Case {
        std::string program;
        std::uint32_t pid;
        bool force;
        std::optional<std::string> line;
    };
    const std::string taskkill = "C:\\Windows\\system32\\taskkill.exe";
    const Case cases[] = {
        {taskkill, 4242, false, "\"" + taskkill + "\" /PID 4242"},
        {taskkill, 4242, true, "\"" + taskkill + "\" /PID 4242 /F"},
        {taskkill, 4294967295u, true, "\"" + taskkill + "\" /PID 4294967295 /F"},
        {"D:\\Win Dows\\system32\\taskkill.exe", 8, false,
         "\"D:\\Win Dows\\system32\\taskkill.exe\" /PID 8"},
        // A program path that cannot travel on a command line starts nothing.
        {"C:\\x\"y\\taskkill.exe", 8, true, std::nullopt},
        {"", 8, false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(taskkill_command_line(c.program, c.pid, c.force), c.line)
            << c.program << " " << c.pid << " " << c.force;
}

// ---- the battery ------------------------------------------------------------------------------

TEST(Battery, WindowsPowerStatus) {
    struct Case {
        WindowsPowerStatus status;
        std::optional<BatteryStatus> expected;
    };
    auto battery = [](double percent, bool charging, bool plugged, bool full,
                      std::optional<std::uint64_t> minutes) {
        BatteryStatus b;
        b.percent = percent;
        b.charging = charging;
        b.plugged_in = plugged;
        b.fully_charged = full;
        b.minutes_remaining = minutes;
        return b;
    };
    const Case cases[] = {
        {{1, 128, 100, 0xFFFFFFFF}, std::nullopt},  // a desktop: no system battery
        {{1, 255, 50, 100}, std::nullopt},          // status unknown
        {{1, 1, 255, 100}, std::nullopt},           // percent unknown
        {{1, 8, 60, 0xFFFFFFFF}, battery(60, true, true, false, std::nullopt)},
        {{0, 0, 40, 59}, battery(40, false, false, false, 0)},
        {{0, 0, 40, 3600}, battery(40, false, false, false, 60)},
        {{0, 0, 100, 7200}, battery(100, false, false, true, 120)},  // full on battery power
        {{1, 8, 100, 0xFFFFFFFF}, battery(100, true, true, false, std::nullopt)},
        {{255, 1, 70, 600}, battery(70, false, false, false, 10)},  // line status unknown
    };
    for (const auto& c : cases) {
        auto got = battery_from_power_status(c.status);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << int(c.status.battery_flag);
        if (got) {
            EXPECT_EQ(*got, *c.expected) << int(c.status.battery_life_percent);
        }
    }
}

platform::PowerSupply supply(std::string name, std::map<std::string, std::string> a) {
    return {std::move(name), std::move(a)};
}

TEST(Battery, LinuxSuppliesWithEnergyFigures) {
    // A discharging cell that reports energy: capacities come through the design voltage.
    auto b = battery_from_power_supplies({
        supply("AC", {{"type", "Mains"}, {"online", "0"}}),
        supply("BAT0", {{"type", "Battery"},
                        {"status", "Discharging"},
                        {"present", "1"},
                        {"capacity", "50"},
                        {"energy_now", "30000000"},          // 30 Wh
                        {"energy_full", "60000000"},         // 60 Wh
                        {"energy_full_design", "80000000"},  // 80 Wh
                        {"voltage_min_design", "10000000"},  // 10 V
                        {"voltage_now", "12000000"},
                        {"power_now", "15000000"},  // 15 W
                        {"cycle_count", "321"},
                        {"temp", "315"}}),
        supply("hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "5"}}),
    });
    ASSERT_TRUE(b);
    EXPECT_EQ(b->percent, 50);
    EXPECT_FALSE(b->charging);
    EXPECT_FALSE(b->plugged_in);
    EXPECT_FALSE(b->fully_charged);
    EXPECT_EQ(b->cycle_count, 321u);
    EXPECT_DOUBLE_EQ(b->health.value(), 75);
    EXPECT_EQ(b->design_capacity, 8000u);  // 80 Wh at 10 V
    EXPECT_EQ(b->current_capacity, 6000u);
    EXPECT_DOUBLE_EQ(b->temperature.value(), 31.5);
    EXPECT_DOUBLE_EQ(b->voltage.value(), 12);
    EXPECT_DOUBLE_EQ(b->watts.value(), -15);
    EXPECT_DOUBLE_EQ(b->amperage.value(), -1.25);
    EXPECT_EQ(b->minutes_remaining, 120u);  // 30 Wh at 15 W
    EXPECT_EQ(b->adapter_name, std::nullopt);
    EXPECT_DOUBLE_EQ(b->power_in.value(), 0);
    EXPECT_DOUBLE_EQ(b->system_load.value(), 15);
    EXPECT_DOUBLE_EQ(b->battery_flow.value(), -15);
    EXPECT_EQ(b->adapter_loss, std::nullopt);
}

TEST(Battery, LinuxSuppliesWithChargeFiguresWhileCharging) {
    auto b = battery_from_power_supplies({
        supply("BAT1", {{"type", "Battery"},
                        {"status", "Charging"},
                        {"charge_now", "2000000"},  // 2000 mAh
                        {"charge_full", "4000000"},
                        {"charge_full_design", "5000000"},
                        {"current_now", "-1000000"},  // some drivers sign it; 1 A
                        {"voltage_now", "8000000"},
                        {"time_to_full_now", "7259"}}),
        supply("ADP1", {{"type", "Mains"}, {"online", "1"}}),
    });
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->percent, 50);
    EXPECT_TRUE(b->charging);
    EXPECT_TRUE(b->plugged_in);
    EXPECT_EQ(b->design_capacity, 5000u);
    EXPECT_EQ(b->current_capacity, 4000u);
    EXPECT_DOUBLE_EQ(b->health.value(), 80);
    EXPECT_DOUBLE_EQ(b->amperage.value(), 1);
    EXPECT_DOUBLE_EQ(b->watts.value(), 8);
    EXPECT_EQ(b->minutes_remaining, 120u);  // the system's own estimate, rounded down
    EXPECT_EQ(b->adapter_name, "ADP1");
    EXPECT_EQ(b->cycle_count, std::nullopt);
    EXPECT_EQ(b->temperature, std::nullopt);
    EXPECT_DOUBLE_EQ(b->battery_flow.value(), 8);
    EXPECT_EQ(b->system_load, std::nullopt);  // the adapter does not say what it gives
}

TEST(Battery, LinuxSuppliesEdgeCases) {
    // No battery at all, a battery that is not present, and a peripheral's battery.
    EXPECT_FALSE(battery_from_power_supplies({}));
    EXPECT_FALSE(battery_from_power_supplies({supply("AC", {{"type", "Mains"}, {"online", "1"}})}));
    EXPECT_FALSE(
        battery_from_power_supplies({supply("BAT0", {{"type", "Battery"}, {"present", "0"}})}));

    // Full on the adapter; garbage in figures counts as unknown, never as a failure.
    auto full = battery_from_power_supplies({
        supply("BAT0", {{"type", "Battery"},
                        {"status", "Full"},
                        {"capacity", "100"},
                        {"energy_now", "garbage"},
                        {"power_now", "0"},
                        {"cycle_count", "x"}}),
        supply("AC", {{"type", "Mains"}, {"online", "1"}}),
    });
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->fully_charged);
    EXPECT_TRUE(full->plugged_in);
    EXPECT_FALSE(full->charging);
    EXPECT_EQ(full->cycle_count, std::nullopt);
    EXPECT_EQ(full->minutes_remaining, std::nullopt);
    EXPECT_EQ(full->design_capacity, std::nullopt);
    EXPECT_FALSE(std::signbit(full->watts.value()));  // no "-0" in the answer

    // Charging with the adapter reporting nothing of itself still means plugged in.
    auto charging = battery_from_power_supplies(
        {supply("BAT0", {{"type", "Battery"}, {"status", "Charging"}, {"capacity", "10"}})});
    ASSERT_TRUE(charging);
    EXPECT_TRUE(charging->plugged_in);

    // Two cells read as one pack.
    auto pack = battery_from_power_supplies({
        supply("BAT0", {{"type", "Battery"},
                        {"status", "Discharging"},
                        {"energy_now", "10000000"},
                        {"energy_full", "20000000"},
                        {"voltage_min_design", "10000000"},
                        {"power_now", "5000000"}}),
        supply("BAT1", {{"type", "Battery"},
                        {"status", "Unknown"},
                        {"energy_now", "30000000"},
                        {"energy_full", "40000000"},
                        {"voltage_min_design", "10000000"},
                        {"power_now", "0"}}),
    });
    ASSERT_TRUE(pack);
    EXPECT_NEAR(pack->percent, 40.0 / 60.0 * 100, 1e-9);
    EXPECT_EQ(pack->current_capacity, 6000u);
    EXPECT_EQ(pack->minutes_remaining, 480u);  // 40 Wh at 5 W

    // A driver's nonsense (exawatt-hours at a design voltage of 1 µV, a flow of 1 µW) leaves the
    // figures no 64-bit count holds unknown, never a wrapped conversion.
    const std::string huge = "9000000000000000000";
    auto absurd = battery_from_power_supplies({supply("BAT0", {{"type", "Battery"},
                                                               {"status", "Discharging"},
                                                               {"energy_now", huge},
                                                               {"energy_full", huge},
                                                               {"energy_full_design", huge},
                                                               {"voltage_min_design", "1"},
                                                               {"power_now", "1"}})});
    ASSERT_TRUE(absurd);
    EXPECT_EQ(absurd->design_capacity, std::nullopt);
    EXPECT_EQ(absurd->current_capacity, std::nullopt);
    EXPECT_EQ(absurd->minutes_remaining, std::nullopt);
    EXPECT_DOUBLE_EQ(absurd->percent, 100);
}

// ---- energy -----------------------------------------------------------------------------------

TEST(Energy, RowsAreSharesOfAllProcessors) {
    std::vector<ProcessCpu> ps = {{10, "idle", 0.0f},
                                  {11, "busy", 100.0f},
                                  {12, "nan", std::nanf("")},
                                  {13, "half", 50.0f},
                                  {14, "also half", 50.0f}};
    auto rows = energy_rows(ps, 8);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].pid, 11u);
    EXPECT_DOUBLE_EQ(rows[0].value, 12.5);
    EXPECT_EQ(rows[1].pid, 13u);  // equal values keep enumeration order
    EXPECT_EQ(rows[2].pid, 14u);
    EXPECT_EQ(rows[0].rx + rows[0].tx + rows[0].rx_rate + rows[0].tx_rate, 0u);
    // The value is the 32-bit share widened, not a 64-bit division.
    auto third = energy_rows({{1, "x", 100.0f}}, 3);
    EXPECT_EQ(third[0].value, static_cast<double>(100.0f / 3.0f));
    EXPECT_DOUBLE_EQ(energy_rows({{1, "x", 30.0f}}, 0)[0].value, 30.0);

    std::vector<ProcessCpu> many;
    for (std::uint32_t i = 1; i <= 60; ++i) many.push_back({i, "p", static_cast<float>(i)});
    auto top = energy_rows(many, 1);
    ASSERT_EQ(top.size(), 40u);
    EXPECT_EQ(top.front().pid, 60u);
    EXPECT_EQ(top.back().pid, 21u);
}

TEST(Energy, CacheStaleness) {
    EXPECT_TRUE(energy_cache_is_stale(false, std::nullopt, t0));
    EXPECT_TRUE(energy_cache_is_stale(true, t0, t0));
    EXPECT_FALSE(energy_cache_is_stale(false, t0, t0 + milliseconds(29'999)));
    EXPECT_TRUE(energy_cache_is_stale(false, t0, t0 + seconds(30)));
}

std::vector<ProcessMetric> one_row(std::uint32_t pid) {
    ProcessMetric m;
    m.pid = pid;
    m.value = 1;
    return {m};
}

struct EnergyCall {
    Poisonable<EnergyCache> cache;
    Instant clock = t0;
    std::vector<std::string> diagnostics;
    int measured = 0;

    std::expected<std::vector<ProcessMetric>, std::string> call(
        bool force, std::expected<std::vector<ProcessMetric>, std::string> outcome) {
        return process_energy(
            cache, force,
            [&] {
                ++measured;
                return outcome;
            },
            [&] { return clock; }, [&](const std::string& l) { diagnostics.push_back(l); });
    }
};

TEST(Energy, StoredRowsAreReusedFor30Seconds) {
    EnergyCall e;
    EXPECT_EQ(e.call(false, one_row(1)).value(), one_row(1));
    e.clock = t0 + seconds(29);
    EXPECT_EQ(e.call(false, one_row(2)).value(), one_row(1));
    EXPECT_EQ(e.measured, 1);
    e.clock = t0 + seconds(30);
    EXPECT_EQ(e.call(false, one_row(3)).value(), one_row(3));
    EXPECT_EQ(e.call(true, one_row(4)).value(), one_row(4));  // forced
    EXPECT_EQ(e.measured, 3);

    // An idle machine's empty table is stored and reused too.
    EnergyCall idle;
    EXPECT_TRUE(idle.call(false, std::vector<ProcessMetric>{}).value().empty());
    EXPECT_TRUE(idle.call(false, one_row(9)).value().empty());
    EXPECT_EQ(idle.measured, 1);
}

TEST(Energy, FailuresServeStoredRowsOrTheirText) {
    EnergyCall e;
    auto failure = std::unexpected(std::string("Process sampling failed: boom"));
    EXPECT_EQ(e.call(false, failure).error(), "Process sampling failed: boom");
    EXPECT_TRUE(e.diagnostics.empty());
    EXPECT_EQ(e.call(false, one_row(1)).value(), one_row(1));
    EXPECT_EQ(e.call(true, failure).value(), one_row(1));
    ASSERT_EQ(e.diagnostics.size(), 1u);
    EXPECT_EQ(e.diagnostics[0],
              "energy sampling failed, serving cached rows: Process sampling failed: boom\n");
    // A failed measurement leaves the stored instant: 30 s after the good one it measures again.
    e.clock = t0 + seconds(30);
    EXPECT_EQ(e.call(false, one_row(5)).value(), one_row(5));

    // A measurement that throws counts as not completed.
    Poisonable<EnergyCache> cache;
    auto thrown = process_energy(
        cache, false,
        []() -> std::expected<std::vector<ProcessMetric>, std::string> {
            throw std::runtime_error("out of threads");
        },
        [] { return t0; }, [](const std::string&) {});
    EXPECT_EQ(thrown.error(), "Process sampling failed: out of threads");
    EXPECT_FALSE((*cache.lock())->refreshing);
}

TEST(Energy, OneMeasurementAtATime) {
    Poisonable<EnergyCache> cache;
    std::promise<void> started, finish;
    auto finish_future = finish.get_future().share();
    std::atomic<int> measured = 0;
    auto slow = [&]() -> std::expected<std::vector<ProcessMetric>, std::string> {
        ++measured;
        started.set_value();
        finish_future.wait();
        return one_row(1);
    };
    auto clock = [] { return t0; };
    auto sink = [](const std::string&) {};
    auto first = std::async(std::launch::async,
                            [&] { return process_energy(cache, false, slow, clock, sink); });
    started.get_future().wait();
    // Forced or not, while one runs every other call answers the stored rows (none yet) at once.
    EXPECT_TRUE(process_energy(cache, false, slow, clock, sink).value().empty());
    EXPECT_TRUE(process_energy(cache, true, slow, clock, sink).value().empty());
    finish.set_value();
    EXPECT_EQ(first.get().value(), one_row(1));
    EXPECT_EQ(measured, 1);
}

TEST(Energy, PoisonedCacheStaysUnavailable) {
    Poisonable<EnergyCache> cache;
    try {
        auto held = cache.lock();
        throw std::runtime_error("failure while holding the lock");
    } catch (const std::runtime_error&) {
    }
    auto measure = []() -> std::expected<std::vector<ProcessMetric>, std::string> {
        return one_row(1);
    };
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(process_energy(
                      cache, true, measure, [] { return t0; }, [](const std::string&) {})
                      .error(),
                  "Energy cache is unavailable");
}

TEST(Poisonable, OnlyAFailureWhileHeldPoisons) {
    Poisonable<int> value(1);
    {
        auto held = value.lock();
        ASSERT_TRUE(held);
        **held = 2;
    }
    try {
        auto held = value.lock();
        held->release();
        throw std::runtime_error("after letting go");
    } catch (const std::runtime_error&) {
    }
    ASSERT_TRUE(value.lock());
    EXPECT_EQ(**value.lock(), 2);
    try {
        auto held = value.lock();
        throw std::runtime_error("while held");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(value.lock());
}

// ---- per-process traffic ----------------------------------------------------------------------

TEST(ProcessTraffic, RatesSincePreviousReadingBusiestFirst) {
    ProcessTrafficHistory history;
    std::vector<platform::SocketHolder> holders = {
        {10, "browser", {1, 2, 99}},  // 99 is not a TCP connection (a Unix socket)
        {20, "sync", {3}},
        {30, "quiet", {4}},  // a connection that carried nothing
        {40, "unix only", {98}},
    };
    auto first = history.update({{1, 1000, 100}, {2, 500, 0}, {3, 10, 10}, {4, 0, 0}}, holders, t0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].pid, 10u);  // no rates yet: the most traffic first
    EXPECT_EQ(first[0].rx, 1500u);
    EXPECT_EQ(first[0].tx, 100u);
    EXPECT_EQ(first[0].rx_rate + first[0].tx_rate + first[1].rx_rate, 0u);

    // Two seconds later: connection 2 closed, 5 opened for the sync process and carried bytes.
    holders[0].inodes = {1};
    holders[1].inodes = {3, 5};
    auto second =
        history.update({{1, 1100, 100}, {3, 10, 10}, {5, 4000, 2000}}, holders, t0 + seconds(2));
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].pid, 20u);
    EXPECT_EQ(second[0].rx_rate, 2000u);
    EXPECT_EQ(second[0].tx_rate, 1000u);
    EXPECT_EQ(second[0].rx, 4010u);
    EXPECT_EQ(second[1].pid, 10u);
    EXPECT_EQ(second[1].rx_rate, 50u);
    EXPECT_EQ(second[1].rx, 1100u);
    EXPECT_EQ(second[1].value, 0.0);

    // Under the shortest interval: totals, but rates 0.
    auto quick = history.update({{1, 2100, 100}, {3, 10, 10}, {5, 4000, 2000}}, holders,
                                t0 + seconds(2) + milliseconds(10));
    EXPECT_EQ(quick[0].rx_rate + quick[1].rx_rate, 0u);
}

TEST(ProcessTraffic, AtMostFourteenRows) {
    ProcessTrafficHistory history;
    std::vector<platform::SocketTraffic> connections;
    std::vector<platform::SocketHolder> holders;
    for (std::uint32_t i = 1; i <= 20; ++i) {
        connections.push_back({i, i * 100, 0});
        holders.push_back({i, "p", {i}});
    }
    auto rows = history.update(connections, holders, t0);
    ASSERT_EQ(rows.size(), kTrafficRows);
    EXPECT_EQ(rows.front().pid, 20u);
    EXPECT_EQ(rows.back().pid, 7u);
}

}  // namespace
}  // namespace quillbay
