// The shell commands every system answers the same way, and the disk figures of the volume that
// holds the system.

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"
#include "core/platform/volume.hpp"
#include "core/shell/disk_stats.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

// ---- answers that never vary ------------------------------------------------------------------

TEST(ShellCommands, FixedAnswers) {
    AppState state;
    // The state is declared first and so outlives the dispatcher whose table was made from it.
    Dispatcher dispatcher(command_table(state));
    struct Case {
        const char* name;
        const char* answer;
    };
    // Answers are compared as JSON text, which is why the platform's name keeps its quotes while
    // true and null stand bare.
    const Case cases[] = {
#ifdef _WIN32
        {"platform", "\"windows\""},
#else
        {"platform", "\"linux\""},
#endif
        {"has_full_disk_access", "true"},
        {"open_full_disk_access_settings", "null"},
        {"is_translocated", "false"},
    };
    for (const auto& c : cases) {
        auto answer = call_and_wait(dispatcher, c.name, nlohmann::json::object());
        ASSERT_TRUE(answer.has_value()) << c.name << ": " << answer.error();
        EXPECT_EQ(*answer, c.answer) << c.name;
    }
}

TEST(ShellCommands, RevealNeedsAPath) {
    AppState state;
    Dispatcher dispatcher(command_table(state));
    auto answer = call_and_wait(dispatcher, "reveal_in_finder", nlohmann::json::object());
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error(), "command reveal_in_finder missing required key path");
}

// ---- disk_stats -------------------------------------------------------------------------------

TEST(DiskStats, NameAndUsedFromTheVolume) {
    struct Case {
        platform::VolumeCapacity capacity;
        std::optional<std::string> label;
        DiskStats expected;
    };
    // Capacity reads total, free, available. Used is total less free, 1000 - 400 = 600, while the
    // available 300 is passed on as it is. An empty label counts as none, so the name is then the
    // root alone.
    const Case cases[] = {
        {{1000, 400, 300}, "Data", {"Data (/)", 1000, 600, 300}},
        {{1000, 400, 300}, std::nullopt, {"/", 1000, 600, 300}},
        {{1000, 400, 300}, "", {"/", 1000, 600, 300}},
        {{1000, 1000, 1000}, "Empty", {"Empty (/)", 1000, 0, 1000}},
        // Some file systems report more free blocks than blocks; nothing is used then.
        {{1000, 1200, 900}, std::nullopt, {"/", 1000, 0, 900}},
        {{0, 0, 0}, std::nullopt, {"/", 0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto s = make_disk_stats(c.capacity, "/", c.label);
        EXPECT_EQ(s.name, c.expected.name);
        EXPECT_EQ(s.total, c.expected.total) << s.name;
        EXPECT_EQ(s.used, c.expected.used) << s.name;
        EXPECT_EQ(s.available, c.expected.available) << s.name;
    }
    // The largest 64-bit number would lose its last digits if it went through a double. The raw
    // strings need the delimiter j because the expected text itself contains a bracket followed by
    // a quote.
    DiskStats big{"Data \"A\" (/)", 18'446'744'073'709'551'615u, 1, 2};
    EXPECT_EQ(*json_answer(big), R"j({"name":"Data \"A\" (/)","total":18446744073709551615,)j"
                                 R"j("used":1,"available":2})j");
}

#ifdef _WIN32
// The system drive's totals, as GetDiskFreeSpaceExW gives them, named after its drive ("C:").
TEST(DiskStats, AgreesWithTheSystemDrive) {
    const char* system_drive = std::getenv("SystemDrive");
    const std::string drive = system_drive ? system_drive : "C:";
    // Without the backslash, "C:" would mean the current folder on that drive instead of its root.
    const std::string root = drive + "\\";
    AppState state;
    Dispatcher dispatcher(command_table(state));
    auto answer = call_and_wait(dispatcher, "disk_stats", nlohmann::json::object());
    ASSERT_TRUE(answer.has_value()) << answer.error();
    auto json = nlohmann::json::parse(*answer);
    const std::string name = json["name"];
    // A volume without a label is named by its drive alone, one with a label as "Label (C:)".
    EXPECT_TRUE(name == drive || name.ends_with(" (" + drive + ")")) << name;
    ULARGE_INTEGER available{}, total{}, free{};
    ASSERT_TRUE(::GetDiskFreeSpaceExW(testing::wide(root).c_str(), &available, &total, &free));
    // Only the total is compared exactly, since free space can change between the two readings.
    // Used is just held to its upper bound.
    EXPECT_EQ(json["total"].get<std::uint64_t>(), total.QuadPart);
    EXPECT_LE(json["used"].get<std::uint64_t>(), total.QuadPart);
}
#endif

}  // namespace
}  // namespace quillbay
