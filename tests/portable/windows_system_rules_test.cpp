// How Windows' own figures become the monitor's readings, on tables of figures: processor times,
// the swap from the commit figures, which interfaces count, the names of the architecture and
// the system, the battery from either form of power reading, and the emulated load average.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/platform/portable/load_average_rules.hpp"
#include "core/platform/portable/windows_system_rules.hpp"
#include "core/system/battery_rules.hpp"
#include "core/system/sampling_rules.hpp"

namespace quillbay {
namespace {

constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();

TEST(WindowsSystemRules, ProcessorTimesCountIdleInsideKernelTime) {
    struct Case {
        std::uint64_t idle, kernel, user, busy, total;
    };
    const Case cases[] = {
        {700, 1000, 500, 800, 1500},
        {1000, 1000, 0, 0, 1000},    // fully idle
        {0, 300, 200, 500, 500},     // fully busy
        {1200, 1000, 50, 50, 1050},  // idle read past the kernel time counts no kernel work
    };
    for (const auto& c : cases) {
        auto t = cpu_times_from_windows(c.idle, c.kernel, c.user);
        EXPECT_EQ(t.busy, c.busy) << c.idle << "/" << c.kernel << "/" << c.user;
        EXPECT_EQ(t.total, c.total) << c.idle << "/" << c.kernel << "/" << c.user;
    }
    // Two readings give the share the sampler shows: 300 busy of 500.
    auto before = cpu_times_from_windows(700, 1000, 500);
    auto after = cpu_times_from_windows(900, 1300, 700);
    EXPECT_FLOAT_EQ(busy_percent(before, after), 60.0f);
}

TEST(WindowsSystemRules, SwapComesFromTheCommitFigures) {
    struct Case {
        WindowsMemoryFigures figures;
        std::uint64_t swap_total, swap_used;
    };
    const Case cases[] = {
        // 4 GiB of 4 KiB pages with a 2 GiB page file, 5 GiB committed.
        {{4ull << 30, 1ull << 30, 1572864, 1310720, 1048576, 4096}, 2ull << 30, 1ull << 30},
        // Commitment within physical memory uses none of the page file.
        {{4ull << 30, 1ull << 30, 1572864, 900000, 1048576, 4096}, 2ull << 30, 0},
        // No page file: a limit below physical memory floors at 0.
        {{4ull << 30, 1ull << 30, 1000000, 950000, 1048576, 4096}, 0, 0},
        // Products past the largest value saturate.
        {{1, 1, kMax, kMax, 0, 4096}, kMax, kMax},
        {{1, 1, kMax, 3, 1, 4096}, kMax, 8192},
        // Nothing read at all.
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        auto m = memory_stats(memory_from_windows(c.figures));
        EXPECT_EQ(m.total, c.figures.physical_total);
        EXPECT_EQ(m.available, c.figures.physical_available);
        EXPECT_EQ(m.swap_total, c.swap_total) << c.figures.commit_limit_pages;
        EXPECT_EQ(m.swap_used, c.swap_used) << c.figures.commit_total_pages;
    }
}

TEST(WindowsSystemRules, CountedInterfaces) {
    const std::string mac("\x00\x15\x5d\x01\x02\x03", 6);
    struct Case {
        const char* what;
        WindowsInterfaceRow row;
        bool counted;
    };
    const Case cases[] = {
        {"an adapter with a link", {1'000'000'000, 1'000'000'000, false, false, mac}, true},
        {"only a receive speed", {0, 100'000'000, false, false, mac}, true},
        {"no link speed", {0, 0, false, false, mac}, false},
        {"disconnected", {1'000'000'000, 1'000'000'000, true, false, mac}, false},
        {"no hardware address (loopback)", {1'000'000'000, 1'000'000'000, false, false, ""}, false},
        {"an address of zeros",
         {1'000'000'000, 1'000'000'000, false, false, std::string(6, '\0')},
         false},
        {"a filter layer over an adapter", {1'000'000'000, 1'000'000'000, false, true, mac}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_counted_interface(c.row), c.counted) << c.what;
}

TEST(WindowsSystemRules, ArchitectureNames) {
    struct Case {
        std::uint16_t code;
        const char* name;
    };
    const Case cases[] = {{9, "x86_64"}, {12, "aarch64"},   {0, "x86"},   {5, "arm"},
                          {6, "ia64"},   {0xFFFF, "built"}, {42, "built"}};
    for (const auto& c : cases) EXPECT_EQ(architecture_name(c.code, "built"), c.name) << c.code;
}

TEST(WindowsSystemRules, ProductNames) {
    struct Case {
        const char* recorded;
        std::uint32_t build;
        const char* shown;
    };
    const Case cases[] = {
        {"Windows 10 Pro", 19045, "Windows 10 Pro"},
        {"Windows 10 Pro", 22631, "Windows 11 Pro"},
        {"Windows 10 Home", 22000, "Windows 11 Home"},
        {"Windows 10 Enterprise", 21999, "Windows 10 Enterprise"},
        {"Windows Server 2022 Datacenter", 20348, "Windows Server 2022 Datacenter"},
        {"Windows Server 2025 Standard", 26100, "Windows Server 2025 Standard"},
        {"", 22631, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(windows_product_name(c.recorded, c.build), c.shown);
}

TEST(WindowsSystemRules, BatteryFromEitherFormOfReading) {
    // The power status decides where the system gives one, whatever supplies are listed.
    platform::PowerSources windows;
    windows.power_status = WindowsPowerStatus{1, 128, 255, 0xFFFFFFFF};  // a desktop
    windows.supplies = {{"BAT0", {{"type", "Battery"}, {"capacity", "50"}}}};
    EXPECT_FALSE(battery_from_power_sources(windows));
    windows.power_status = WindowsPowerStatus{0, 1, 80, 1800};
    auto on_battery = battery_from_power_sources(windows);
    ASSERT_TRUE(on_battery);
    EXPECT_EQ(on_battery->percent, 80);
    EXPECT_EQ(on_battery->minutes_remaining, 30u);
    EXPECT_FALSE(on_battery->plugged_in);

    platform::PowerSources linux_supplies;
    linux_supplies.supplies = {{"BAT0", {{"type", "Battery"}, {"capacity", "50"}}}};
    auto listed = battery_from_power_sources(linux_supplies);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->percent, 50);
    EXPECT_FALSE(battery_from_power_sources(platform::PowerSources{}));
}

TEST(LoadAverageRules, ExponentialDampingOverOneFiveAndFifteenMinutes) {
    // From rest, one sample of 1 moves each average by 1 − e^(−5/T).
    auto one = damp_load_average({0, 0, 0}, 1.0);
    EXPECT_NEAR(one[0], 1 - std::exp(-5.0 / 60), 1e-12);
    EXPECT_NEAR(one[1], 1 - std::exp(-5.0 / 300), 1e-12);
    EXPECT_NEAR(one[2], 1 - std::exp(-5.0 / 900), 1e-12);

    // A minute (12 samples) of a steady queue of 2 brings the 1-minute average to 2(1 − 1/e).
    platform::LoadAverage a{0, 0, 0};
    for (int i = 0; i < 12; ++i) a = damp_load_average(a, 2.0);
    EXPECT_NEAR(a[0], 2 * (1 - std::exp(-1.0)), 1e-9);
    EXPECT_LT(a[1], a[0]);
    EXPECT_LT(a[2], a[1]);

    // Three hours of it settle every average on the queue length; an idle queue then lets the
    // short average fall fastest.
    for (int i = 0; i < 2160; ++i) a = damp_load_average(a, 2.0);
    for (double average : a) EXPECT_NEAR(average, 2.0, 1e-4);
    auto idle = damp_load_average(a, 0.0);
    EXPECT_LT(idle[0], idle[1]);
    EXPECT_LT(idle[1], idle[2]);

    // A sample that is no number leaves the averages alone.
    for (double bad : {std::nan(""), -1.0, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(damp_load_average(one, bad), one) << bad;
}

}  // namespace
}  // namespace quillbay
