// Uninstalling: the order of checks and moves with recorded steps.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/apps/removal_rule.hpp"
#include "core/apps/uninstall_application.hpp"

namespace quillbay {
namespace {

// A pretend disk: sizes of what exists, what may be removed, what refuses to move.
struct FakeDisk {
    // Moving a path takes it out of this map, so what is left here is what still exists.
    std::map<std::string, std::uint64_t> sizes;
    std::set<std::string> allowed;
    std::map<std::string, std::string> stuck;  // path -> the trash's description
    std::vector<std::string> moved;
    std::vector<std::string> checked;

    // Both functions work on this object through its address, so it must stay in place for as long
    // as the steps are used.
    UninstallSteps steps() {
        return {
            [this](const std::string& p) -> std::optional<std::string> {
                checked.push_back(p);
                if (allowed.contains(p)) return std::nullopt;
                return outside_refusal(p);
            },
            [this](
                const std::string& p) -> std::expected<std::optional<std::uint64_t>, std::string> {
                // A move has three answers: nothing was there, an error text, or the bytes freed.
                // A missing path is not an error.
                if (!sizes.contains(p)) return std::nullopt;
                // Tested before the move is recorded, so "moved" lists only what really went.
                if (stuck.contains(p)) return std::unexpected(stuck.at(p));
                moved.push_back(p);
                // Takes the entry out and returns its size in one step. A second move of the same
                // path then finds nothing and cannot be counted twice.
                return sizes.extract(p).mapped();
            },
        };
    }
};

TEST(Uninstall, TargetsAreTheFolderThenTheRelatedPaths) {
    // Repeats are kept at this stage. That a path is moved and counted once is checked further
    // down.
    EXPECT_EQ(uninstall_targets("/opt/a", {"x", "/opt/a"}),
              (std::vector<std::string>{"/opt/a", "x", "/opt/a"}));
    // An application without a known folder adds no target of its own, and with no related paths
    // either, the uninstall ends in an error.
    EXPECT_EQ(uninstall_targets("", {"x"}), (std::vector<std::string>{"x"}));
    FakeDisk disk;
    EXPECT_EQ(uninstall_application("", {}, disk.steps()).error(), "Nothing to remove.");
}

TEST(Uninstall, RefusesBeforeMovingAnything) {
    FakeDisk disk;
    disk.sizes = {{"/opt/a", 10}, {"/h/.config/a", 5}, {"/usr/share/a", 7}};
    disk.allowed = {"/opt/a", "/h/.config/a"};
    // The forbidden path comes last, after two allowed ones. Nothing has moved when it is refused,
    // so every target is checked before the first move.
    auto r = uninstall_application("/opt/a", {"/h/.config/a", "/usr/share/a"}, disk.steps());
    EXPECT_EQ(r.error(),
              "Refusing to remove /usr/share/a: it is outside the program and app data folders.");
    EXPECT_TRUE(disk.moved.empty());
    // A target that no longer exists cannot be resolved, so it is refused the same way.
    disk.allowed.erase("/opt/a");
    EXPECT_FALSE(uninstall_application("/opt/a", {}, disk.steps()));
    EXPECT_TRUE(disk.moved.empty());
}

TEST(Uninstall, MovesEachOnceAndReportsWhatCouldNotMove) {
    struct Case {
        const char* what;
        std::string app;
        std::vector<std::string> related;
        std::vector<std::string> vanished;  // gone between the check and the move
        std::map<std::string, std::string> stuck;
        std::vector<std::string> moved;
        std::expected<std::uint64_t, std::string> answer;
    };
    // A stuck target does not stop the ones after it: /d/a still goes when /c/a fails. The answer
    // is an error all the same, and its text gives the bytes already freed and one line for each
    // failure.
    const Case cases[] = {
        {"folder and leftovers",
         "/opt/a",
         {"/c/a", "/d/a"},
         {},
         {},
         {"/opt/a", "/c/a", "/d/a"},
         111},
        {"only leftovers", "", {"/d/a"}, {}, {}, {"/d/a"}, 100},
        {"the same path twice", "/opt/a", {"/opt/a", "/c/a"}, {}, {}, {"/opt/a", "/c/a"}, 11},
        {"a vanished target", "/opt/a", {"/c/a"}, {"/c/a"}, {}, {"/opt/a"}, 1},
        {"the middle one stuck",
         "/opt/a",
         {"/c/a", "/d/a"},
         {},
         {{"/c/a", "Permission denied"}},
         {"/opt/a", "/d/a"},
         std::unexpected(std::string("Freed 101 bytes, but these could not be removed:\n"
                                     "/c/a: Permission denied. Close the application if it is "
                                     "running."))},
        {"two stuck",
         "",
         {"/c/a", "/d/a"},
         {},
         {{"/c/a", "busy"}, {"/d/a", "no trash"}},
         {},
         std::unexpected(std::string("Freed 0 bytes, but these could not be removed:\n"
                                     "/c/a: busy. Close the application if it is running.\n"
                                     "/d/a: no trash. Close the application if it is running."))},
    };
    for (const auto& c : cases) {
        FakeDisk disk;
        // With sizes 1, 10 and 100 each sum shows which paths went: 111 is all three, 101 is all
        // but /c/a, and 11 proves that /opt/a, named twice, was counted once.
        disk.sizes = {{"/opt/a", 1}, {"/c/a", 10}, {"/d/a", 100}};
        disk.allowed = {"/opt/a", "/c/a", "/d/a"};
        disk.stuck = c.stuck;
        auto steps = disk.steps();
        // Copied before steps.move is replaced, since the replacement calls the original and would
        // otherwise call itself without end.
        auto move = steps.move;
        // Deletes a vanishing path just before its move, after the checks have allowed it. The
        // move then finds nothing, which adds no bytes and reports no failure.
        steps.move = [&](const std::string& p) {
            for (const auto& v : c.vanished)
                if (v == p) disk.sizes.erase(p);
            return move(p);
        };
        EXPECT_EQ(uninstall_application(c.app, c.related, steps), c.answer) << c.what;
        EXPECT_EQ(disk.moved, c.moved) << c.what;
    }
}

}  // namespace
}  // namespace quillbay
