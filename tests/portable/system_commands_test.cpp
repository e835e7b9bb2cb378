// The monitor's commands on this machine: the sampler's answer over two calls, stopping a process
// the test started (and refusing everything else), and the shapes of the traffic and energy tables.

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/bridge/dispatcher.hpp"
#include "core/platform/processes.hpp"
#include "core/system/system_commands.hpp"
#include "tests/support/monitor_fixture.hpp"
#include "tests/support/run_program.hpp"

namespace quillbay {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using testing::kill_args;
using testing::Monitor;

// A harmless program of the test's own that runs for half a minute unless stopped.
std::vector<std::string> long_running_program() {
#ifdef _WIN32
    return {"ping", "-n", "30", "127.0.0.1"};
#else
    return {"sleep", "30"};
#endif
}

TEST(SystemCommands, SystemStatsAnswersEveryFigure) {
    Monitor m;
    auto first = m.call("system_stats");
    ASSERT_TRUE(first) << first.error();
    auto s = json::parse(*first);
    // Members keep their record order (the JSON reader sorts names, so read the text itself).
    EXPECT_LT(first->find("\"cpu\""), first->find("\"memory\""));
    EXPECT_LT(first->find("\"network\""), first->find("\"battery\""));
    EXPECT_LT(first->find("\"processes\""), first->find("\"host\""));

    EXPECT_EQ(s["cpu"]["core_count"], s["cpu"]["per_core"].size());
    EXPECT_EQ(s["cpu"]["load_avg"].size(), 3u);
    EXPECT_LE(s["memory"]["used"].get<std::uint64_t>(), s["memory"]["total"].get<std::uint64_t>());
    EXPECT_EQ(s["network"]["rx_rate"], 0);  // no previous call
    EXPECT_EQ(s["network"]["tx_rate"], 0);
    auto& rows = s["processes"];
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.size(), 50u);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1]["pid"].get<std::uint32_t>(), rows[i]["pid"].get<std::uint32_t>());
    for (auto& r : rows) {
        auto pid = r["pid"].get<std::uint32_t>();
        if (pid <= 1 || pid == platform::own_process_id()) {
            EXPECT_FALSE(r["killable"].get<bool>()) << pid;
        }
    }
    EXPECT_FALSE(s["host"]["kernel"].get<std::string>().empty());
    EXPECT_FALSE(s["host"]["arch"].get<std::string>().empty());
    EXPECT_GT(s["host"]["uptime"].get<std::uint64_t>(), 0u);

    // Within two seconds the process table is the one already built.
    std::this_thread::sleep_for(100ms);
    auto second = json::parse(m.call("system_stats").value());
    EXPECT_EQ(second["processes"], s["processes"]);
}

TEST(SystemCommands, ListProcessesAnswersEveryProcessIncludingIdleOnes) {
    // An idle program, so seldom among the busiest.
    testing::StartedProgram idle(long_running_program());
    std::this_thread::sleep_for(150ms);
    Monitor fresh;
    auto all = json::parse(fresh.call("list_processes").value());
    auto stats = json::parse(fresh.call("system_stats").value());
    ASSERT_TRUE(all.is_array());
    EXPECT_GE(all.size(), stats["processes"].size());
    // The busiest rows are the same rows in the full list.
    for (auto& r : stats["processes"]) {
        auto same =
            std::find_if(all.begin(), all.end(), [&](auto& a) { return a["pid"] == r["pid"]; });
        ASSERT_NE(same, all.end()) << r.dump();
        EXPECT_EQ(*same, r);
    }
    auto row =
        std::find_if(all.begin(), all.end(), [&](auto& r) { return r["pid"] == idle.pid(); });
    ASSERT_NE(row, all.end()) << "the idle program is listed";
    EXPECT_TRUE((*row)["killable"].get<bool>());
    EXPECT_FALSE((*row)["helper"].get<bool>());
    auto own = std::find_if(all.begin(), all.end(),
                            [&](auto& r) { return r["pid"] == platform::own_process_id(); });
    ASSERT_NE(own, all.end());
    EXPECT_FALSE((*own)["killable"].get<bool>());
}

TEST(SystemCommands, ForcedStopEndsAProcessTheTestStarted) {
    Monitor m;
    testing::StartedProgram program(long_running_program());
    const auto pid = static_cast<std::uint32_t>(program.pid());
    std::this_thread::sleep_for(150ms);
    ASSERT_TRUE(program.running());
    ASSERT_EQ(m.call("kill_process", kill_args(pid, true)).value(), "null");
    EXPECT_TRUE(program.wait_for(5s).has_value()) << "still running after the forced stop";
}

TEST(SystemCommands, StopRefusals) {
    Monitor m;
    const auto self = platform::own_process_id();
    struct Case {
        json args;
        std::string error;
    };
    const Case cases[] = {
        {kill_args(0, false), "Refusing to signal the init process."},
        {kill_args(1, true), "Refusing to signal the init process."},
        {kill_args(self, true), "That is Quillbay itself."},
        {kill_args(4'000'000'000u, false), "Process 4000000000 is no longer running."},
        {json{{"pid", "123"}, {"force", false}},
         "invalid args `pid` for command `kill_process`: invalid type: string \"123\", expected "
         "u32"},
        {json{{"pid", 4294967296ull}, {"force", false}},
         "invalid args `pid` for command `kill_process`: invalid value: integer `4294967296`, "
         "expected u32"},
        {json{{"pid", -5}, {"force", false}},
         "invalid args `pid` for command `kill_process`: invalid value: integer `-5`, expected "
         "u32"},
        {json{{"pid", 5}}, "command kill_process missing required key force"},
    };
    for (const auto& c : cases) {
        auto out = m.call("kill_process", c.args);
        ASSERT_FALSE(out) << c.args.dump();
        EXPECT_EQ(out.error(), c.error) << c.args.dump();
    }
}

TEST(SystemCommands, PoisonedSamplerAnswersUnavailable) {
    Monitor m;
    try {
        auto held = m.state.sampler().lock();
        throw std::runtime_error("a failure while the sampler is held");
    } catch (const std::runtime_error&) {
    }
    testing::StartedProgram other(long_running_program());
    EXPECT_EQ(m.call("system_stats").error(), "System sampler is unavailable");
    EXPECT_EQ(
        m.call("kill_process", kill_args(static_cast<std::uint32_t>(other.pid()), false)).error(),
        "System sampler is unavailable");
    // Traffic is kept apart from the sampler and still answers.
    EXPECT_TRUE(json::parse(m.call("process_network").value()).is_array());
    // The checks before the lock still answer first.
    EXPECT_EQ(m.call("kill_process", kill_args(platform::own_process_id(), false)).error(),
              "That is Quillbay itself.");
    EXPECT_EQ(m.call("kill_process", kill_args(1, false)).error(),
              "Refusing to signal the init process.");
    EXPECT_TRUE(other.running()) << "the refused stop left it alone";
    // The energy cache is a state of its own.
    EXPECT_TRUE(m.call("process_energy", json{{"force", false}}));
}

TEST(SystemCommands, ProcessNetworkAnswersWhileTheSamplerIsHeld) {
    Monitor m;
    // Were the traffic reading to wait for the sampler, this call would never return.
    auto held = m.state.sampler().lock();
    ASSERT_TRUE(held);
    EXPECT_TRUE(json::parse(m.call("process_network").value()).is_array());
}

TEST(SystemCommands, TrafficAndEnergyTablesKeepTheirShape) {
    Monitor m;
    auto traffic = json::parse(m.call("process_network").value());
    ASSERT_TRUE(traffic.is_array());
    EXPECT_LE(traffic.size(), 14u);
    for (auto& r : traffic) {
        EXPECT_EQ(r["rx_rate"], 0) << "no previous reading";
        EXPECT_EQ(r["tx_rate"], 0) << "no previous reading";
    }

    auto energy = json::parse(m.call("process_energy", json{{"force", true}}).value());
    ASSERT_TRUE(energy.is_array());
    EXPECT_LE(energy.size(), 40u);
    for (std::size_t i = 0; i < energy.size(); ++i) {
        EXPECT_GT(energy[i]["value"].get<double>(), 0.0);
        if (i > 0) {
            EXPECT_GE(energy[i - 1]["value"].get<double>(), energy[i]["value"].get<double>());
        }
    }
    // Within 30 seconds the stored rows come back unchanged.
    EXPECT_EQ(json::parse(m.call("process_energy", json{{"force", false}}).value()), energy);
    EXPECT_EQ(m.call("process_energy", json::object()).error(),
              "command process_energy missing required key force");
}

}  // namespace
}  // namespace quillbay
