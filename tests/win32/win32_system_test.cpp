// The Win32 system monitor readers on the machine the tests run on (Wine in CI): sane figures,
// the program's own process with its name and owner, the power status of a desktop, and stopping
// only a process the test started itself, and only while it is still that process.

#include <windows.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/platform/host.hpp"
#include "core/platform/memory.hpp"
#include "core/platform/network_interfaces.hpp"
#include "core/platform/power_supplies.hpp"
#include "core/platform/process_stop.hpp"
#include "core/platform/processes.hpp"
#include "core/platform/processors.hpp"
#include "core/platform/user_accounts.hpp"
#include "core/system/battery_rules.hpp"
#include "core/system/process_snapshot.hpp"
#include "core/system/sampler.hpp"

namespace quillbay {
namespace {

// Runs the platform readers, the Sampler and ProcessSnapshot against the live machine, so the
// checks are ranges, relations between figures and agreement between two readings, with few fixed
// values. The stop tests go further: Child starts a real process and holds its handle, a start
// time is read for its id, and that pair of id and start time is what stop_process must match
// before it acts. Order matters there, because the refusals and the polite request need a live
// child and the last checks need one whose end has been waited for. ASSERT guards the values that
// later lines dereference.
TEST(Win32SystemReadings, ProcessorsMemoryAndHostAreSane) {
    auto cpus = platform::read_cpu_times();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_GT(cpus.size(), 0u);
    for (const auto& c : cpus) EXPECT_LE(c.busy, c.total);
    EXPECT_FALSE(platform::read_cpu_brand().empty());
    for (double load : platform::read_load_average()) EXPECT_TRUE(std::isfinite(load) && load >= 0);

    auto memory = platform::read_memory();
    EXPECT_GT(memory.total, memory.available);
    EXPECT_GT(memory.available, 0u);
    // Equality is allowed, so a machine with no swap passes as 0 <= 0.
    EXPECT_LE(memory.swap_free, memory.swap_total);

    auto host = platform::read_host_facts();
    EXPECT_FALSE(host.name.empty());
    EXPECT_FALSE(host.os.empty());
    EXPECT_FALSE(host.kernel.empty());
    // An empty string has no wrong character either and would pass here, which is why emptiness is
    // checked first.
    EXPECT_EQ(host.kernel.find_first_not_of("0123456789"), std::string::npos) << host.kernel;
    EXPECT_FALSE(host.arch.empty());
    auto uptime = platform::read_uptime_seconds();
    ASSERT_TRUE(uptime);
    EXPECT_GT(*uptime, 0);

    std::set<std::string> names;
    for (const auto& i : platform::read_network_interfaces()) {
        EXPECT_FALSE(i.name.empty());
        EXPECT_TRUE(names.insert(i.name).second) << "listed twice: " << i.name;
    }
}

TEST(Win32SystemReadings, ProcessorSharesOverTwoReadings) {
    Sampler sampler;  // reads twice, 200 ms apart
    auto stats = sampler.stats(std::chrono::steady_clock::now());
    EXPECT_GT(stats.cpu.core_count, 0u);
    EXPECT_EQ(stats.cpu.per_core.size(), stats.cpu.core_count);
    // A NaN share fails too, since both comparisons are false for it.
    for (float share : stats.cpu.per_core) EXPECT_TRUE(share >= 0 && share <= 100) << share;
    EXPECT_GT(stats.memory.total, 0u);
    EXPECT_LE(stats.memory.used, stats.memory.total);
    EXPECT_FALSE(stats.processes.empty());
    EXPECT_FALSE(stats.host.name.empty());
}

TEST(Win32SystemReadings, OwnProcessWithItsNameFiguresAndOwner) {
    // Some work of its own, so the process has processor time to show.
    volatile double sink = 0;
    // Processor time is charged in coarse clock steps, so the loop has to span several of them;
    // the volatile sink keeps it from being optimised away.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    while (std::chrono::steady_clock::now() < until) sink = sink + std::sqrt(sink + 2.0);

    const auto own = platform::own_process_id();
    EXPECT_EQ(own, ::GetCurrentProcessId());
    auto ids = platform::list_process_ids();
    EXPECT_NE(std::find(ids.begin(), ids.end(), own), ids.end());
    // Id 0 is the system's idle pseudo-process, which must stay out of the list.
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 0u), ids.end());

    auto stat = platform::read_process_stat(own);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->name, "quillbay_tests.exe");
    EXPECT_GT(stat->cpu_ticks, 0u);
    EXPECT_GT(stat->rss_pages, 0u);
    // Started after the machine, and the same figure on every reading.
    EXPECT_LE(static_cast<double>(stat->start_ticks) / platform::clock_ticks_per_second(),
              *platform::read_uptime_seconds());
    // stop_process compares this figure exactly, so a drift of one tick between readings would
    // make it refuse the right process.
    EXPECT_EQ(platform::read_process_stat(own)->start_ticks, stat->start_ticks);

    auto status = platform::read_process_status(own);
    ASSERT_TRUE(status && status->real_uid);
    EXPECT_EQ(platform::read_process_status(own)->real_uid, status->real_uid);
    auto name = platform::user_name(*status->real_uid);
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->empty());
    // An id with no account behind it has to give an empty result, not a made-up name.
    EXPECT_FALSE(platform::user_name(*status->real_uid + 1000));
    EXPECT_TRUE(platform::read_process_io(own));

    ProcessSnapshot snapshot;
    snapshot.refresh_all(ProcessKinds{.memory = true, .owner = OwnerRead::always},
                         std::chrono::steady_clock::now());
    ASSERT_TRUE(snapshot.entries().contains(own));
    const auto& entry = snapshot.entries().at(own);
    EXPECT_EQ(entry.name, "quillbay_tests.exe");
    EXPECT_GT(entry.memory, 0u);
    EXPECT_EQ(entry.owner, current_user());
    // Two empty owners would also compare equal above, so this makes that match mean something.
    EXPECT_TRUE(current_user());
}

TEST(Win32SystemReadings, ADesktopHasNoBattery) {
    auto sources = platform::read_power_sources();
    ASSERT_TRUE(sources.power_status);
    EXPECT_TRUE(sources.supplies.empty());
    // Skipping leaves the test here, so the last check runs only when the flag is 128.
    if (sources.power_status->battery_flag != 128)
        GTEST_SKIP() << "this machine reports a battery (flag "
                     << int(sources.power_status->battery_flag) << ")";
    EXPECT_FALSE(battery_from_power_sources(sources));
}

// A process of the test's own: ping counting 30 seconds, with no window.
class Child {
  public:
    Child() {
        wchar_t system[MAX_PATH] = {};
        UINT n = ::GetSystemDirectoryW(system, MAX_PATH);
        // The full path keeps the search path from choosing another ping.
        std::wstring program = std::wstring(system, n) + L"\\ping.exe";
        // CreateProcessW may write to its command line, so it gets a mutable string, not a
        // literal.
        std::wstring command = L"ping.exe -n 30 127.0.0.1";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                             CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info_))
            ::CloseHandle(info_.hThread);
    }
    // Ends a child that a failed assertion left running. If creation failed the handle is null and
    // there is nothing to release.
    ~Child() {
        if (!info_.hProcess) return;
        if (running()) ::TerminateProcess(info_.hProcess, 1);
        ::CloseHandle(info_.hProcess);
    }
    // A copy would close the same handle a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return info_.hProcess != nullptr; }
    std::uint32_t pid() const { return info_.dwProcessId; }
    // A zero timeout only polls: WAIT_TIMEOUT means the process has not ended yet.
    bool running() const { return ::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
    bool ends_within(DWORD ms) const {
        return ::WaitForSingleObject(info_.hProcess, ms) == WAIT_OBJECT_0;
    }

  private:
    // Zeroed so that started() is false when CreateProcessW fails.
    PROCESS_INFORMATION info_{};
};

TEST(Win32ProcessStop, StopsOnlyTheProcessThatWasChecked) {
    Child child;
    ASSERT_TRUE(child.started()) << ::GetLastError();
    auto stat = platform::read_process_stat(child.pid());
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->name, "ping.exe");

    // Another start time is another process that now has the id: left alone.
    EXPECT_EQ(platform::stop_process(child.pid(), stat->start_ticks + 1, true),
              platform::StopOutcome::not_running);
    // One tick lower as well as one higher, and without force as well as with it: the match must
    // be exact for both ways of stopping.
    EXPECT_EQ(platform::stop_process(child.pid(), stat->start_ticks - 1, false),
              platform::StopOutcome::not_running);
    EXPECT_TRUE(child.running());

    // Quit asks: ping has no window to take the close message, so it was asked and runs on.
    EXPECT_EQ(platform::stop_process(child.pid(), stat->start_ticks, false),
              platform::StopOutcome::stopped);
    // Thirty pings a second apart last about 29 seconds. This wait and the 10 second one below add
    // up to 11 at most, so an end seen there comes from the forced stop.
    EXPECT_FALSE(child.ends_within(1'000));
    // Force ends it.
    EXPECT_EQ(platform::stop_process(child.pid(), stat->start_ticks, true),
              platform::StopOutcome::stopped);
    // Termination completes asynchronously, so the end is awaited before the process is expected
    // to be gone.
    EXPECT_TRUE(child.ends_within(10'000));

    // Gone, although our handle keeps its id from any other process.
    EXPECT_EQ(platform::stop_process(child.pid(), stat->start_ticks, true),
              platform::StopOutcome::not_running);
    EXPECT_FALSE(platform::read_process_stat(child.pid()));
}

TEST(Win32ProcessStop, TheSamplerChecksAChildOfItsOwnAccount) {
    Child child;
    ASSERT_TRUE(child.started()) << ::GetLastError();
    Sampler sampler;
    auto target = sampler.check_stop(child.pid(), std::chrono::steady_clock::now());
    ASSERT_TRUE(target) << target.error();
    EXPECT_EQ(target->pid, child.pid());
    // The start time found by check_stop is passed on, tying the stop to the process that was
    // checked.
    EXPECT_EQ(platform::stop_process(target->pid, target->start_ticks, true),
              platform::StopOutcome::stopped);
    EXPECT_TRUE(child.ends_within(10'000));
    auto gone = sampler.check_stop(child.pid(), std::chrono::steady_clock::now());
    ASSERT_FALSE(gone);
    // The whole text is pinned, id included: for id 4321 it reads "Process 4321 is no longer
    // running."
    EXPECT_EQ(gone.error(), "Process " + std::to_string(child.pid()) + " is no longer running.");
}

}  // namespace
}  // namespace quillbay
