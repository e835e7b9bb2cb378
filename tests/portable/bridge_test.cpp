/*
 * Sends calls through the dispatcher and compares the exact text that comes back, as an answer or
 * as an error. A call's arguments are read first, and only if that succeeds does the command's
 * work run, in the way its table entry names; the outcome then reaches a reply callback, which
 * call_and_wait turns into a return value. The first tests build small tables of their own, while
 * the later ones use the program's command table over an AppState. That state, like the run
 * counter, is declared before the dispatcher and so is destroyed after it. The envelope test
 * covers the step before this, where a JSON call is split into name and arguments.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/bridge/call_envelope.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/commands.hpp"
#include "tests/support/temp_tree.hpp"

namespace quillbay {
namespace {

using nlohmann::json;

// A command whose arguments are read like the real ones, for testing the texts.
Command probe_command(std::atomic<int>* runs) {
    // The work comes in two stages: the outer function reads the arguments and gives back an error
    // text or a closure, and only the closure counts a run. The counter is held by pointer and
    // must outlive the dispatcher. A throw from the closure ends up as {reason} in the failure
    // text.
    return Command{"probe", Runs::blocking_worker, "Scan task failed: {reason}",
                   [runs](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                       // Read in a fixed order, stopping at the first problem, so an empty object
                       // reports pid and says nothing of the other two.
                       auto pid = args.u32("pid");
                       if (!pid) return std::unexpected(pid.error());
                       // force and paths are only checked; the work makes no use of their values.
                       auto force = args.boolean("force");
                       if (!force) return std::unexpected(force.error());
                       auto paths = args.texts("paths");
                       if (!paths) return std::unexpected(paths.error());
                       // pid is copied into the closure, since args is only a reference handed in
                       // for the reading stage.
                       return [runs, pid = *pid]() -> CommandOutcome {
                           ++*runs;
                           if (pid == 13) throw std::runtime_error("boom");
                           return std::to_string(pid);
                       };
                   }};
}

TEST(Dispatcher, ArgumentErrorsAreReportedBeforeAnyWork) {
    std::atomic<int> runs = 0;
    std::vector<Command> table;
    table.push_back(probe_command(&runs));
    Dispatcher d(std::move(table));
    struct Case {
        json args;
        std::string error;
    };
    // Valid values for the other two arguments, so that pid is the only thing wrong in the cases
    // built on them.
    const json ok_rest = {{"force", true}, {"paths", json::array()}};
    auto with = [&](json extra) {
        json a = ok_rest;
        for (auto& [k, v] : extra.items()) a[k] = v;
        return a;
    };
    // The wording separates a wrong type from a value out of range: 5000000000 is an integer above
    // the u32 limit of 4294967295, so it is an "invalid value", while 1.5 is an "invalid type".
    // Floating point numbers are written out without an exponent, so 1e-7 reads `0.0000001`. An
    // array in place of the arguments object reads as one with no keys.
    const Case cases[] = {
        {json::object(), "command probe missing required key pid"},
        {json::array(), "command probe missing required key pid"},
        {with({{"pid", "7"}}),
         "invalid args `pid` for command `probe`: invalid type: string \"7\", expected u32"},
        {with({{"pid", -1}}),
         "invalid args `pid` for command `probe`: invalid value: integer `-1`, expected u32"},
        {with({{"pid", 5000000000ULL}}),
         "invalid args `pid` for command `probe`: invalid value: integer `5000000000`, expected "
         "u32"},
        {with({{"pid", 1.5}}),
         "invalid args `pid` for command `probe`: invalid type: floating point `1.5`, expected "
         "u32"},
        {with({{"pid", 1e20}}),
         "invalid args `pid` for command `probe`: invalid type: floating point "
         "`100000000000000000000.0`, expected u32"},
        {with({{"pid", 1e-7}}),
         "invalid args `pid` for command `probe`: invalid type: floating point `0.0000001`, "
         "expected u32"},
        {with({{"pid", nullptr}}),
         "invalid args `pid` for command `probe`: invalid type: null, expected u32"},
        {json{{"pid", 1}, {"force", "yes"}, {"paths", json::array()}},
         "invalid args `force` for command `probe`: invalid type: string \"yes\", expected a "
         "boolean"},
        {json{{"pid", 1}, {"force", true}, {"paths", "a"}},
         "invalid args `paths` for command `probe`: invalid type: string \"a\", expected a "
         "sequence"},
        {json{{"pid", 1}, {"force", true}, {"paths", json::array({"a", 2})}},
         "invalid args `paths` for command `probe`: invalid type: integer `2`, expected a string"},
        {json{{"pid", 1}, {"force", true}}, "command probe missing required key paths"},
    };
    for (const auto& c : cases) {
        auto out = call_and_wait(d, "probe", c.args);
        // Has to stop the test here, because error() may not be read from an outcome that holds a
        // value.
        ASSERT_FALSE(out.has_value()) << c.args.dump();
        EXPECT_EQ(out.error(), c.error) << c.args.dump();
    }
    EXPECT_EQ(runs, 0) << "a malformed call started work";
}

TEST(Dispatcher, FailingWorkIsAnsweredAndTheNextCallWorks) {
    std::atomic<int> runs = 0;
    std::vector<Command> table;
    table.push_back(probe_command(&runs));
    Dispatcher d(std::move(table));
    // 13 is the pid that makes the probe's work throw.
    json args = {{"pid", 13}, {"force", false}, {"paths", json::array()}};
    auto failed = call_and_wait(d, "probe", args);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), "Scan task failed: boom");
    // The same dispatcher takes the second call, so the throw must not have ended the worker or
    // left it stuck.
    args["pid"] = 7;
    auto next = call_and_wait(d, "probe", args);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(*next, "7");
}

TEST(Dispatcher, EveryWayOfRunningAnswersAndTurnsAThrowIntoItsFailedText) {
    // The same three steps for each way of running: an answer, a throw, and an answer again to
    // show that the throw did no lasting harm.
    for (Runs runs :
         {Runs::inline_on_caller, Runs::async_task, Runs::own_queue, Runs::blocking_worker}) {
        std::vector<Command> table;
        table.push_back(command_without_args("answer", runs, "Probe failed: {reason}",
                                             [] { return CommandOutcome("42"); }));
        table.push_back(
            command_without_args("throw", runs, "Probe failed: {reason}",
                                 []() -> CommandOutcome { throw std::runtime_error("boom"); }));
        Dispatcher d(std::move(table));
        // Failure messages show the way of running as its number.
        const auto label = static_cast<int>(runs);
        // Whatever the call brings is ignored.
        for (const json& args : {json::object(), json{{"path", "/"}}, json::array()})
            EXPECT_EQ(call_and_wait(d, "answer", args), CommandOutcome("42")) << label;
        EXPECT_EQ(call_and_wait(d, "throw", json::object()),
                  CommandOutcome(std::unexpected("Probe failed: boom")))
            << label;
        EXPECT_EQ(call_and_wait(d, "answer", json::object()), CommandOutcome("42")) << label;
    }
}

TEST(Dispatcher, CallsOnAQueueOfTheirOwnNeverHoldUpThePool) {
    // Calls of one command that all wait (as a slow disk would make them), far more than the
    // pool has threads; the pool's command still answers, and the queue works through its calls.
    std::promise<void> release;
    // A shared future can be copied into the command and waited on by each of its calls, so one
    // set_value() lets them all go.
    std::shared_future<void> released = release.get_future().share();
    std::vector<Command> table;
    table.push_back(command_without_args("slow", Runs::own_queue, "{reason}", [released] {
        released.wait();
        return CommandOutcome("1");
    }));
    table.push_back(command_without_args("stats", Runs::async_task, "{reason}",
                                         [] { return CommandOutcome("2"); }));
    Dispatcher d(std::move(table));
    constexpr int kWaiting = 12;
    std::atomic<int> answered = 0;
    std::promise<void> all_answered;
    // The callbacks refer to locals of this test, which is why it waits at the end until the last
    // of them has run.
    for (int i = 0; i < kWaiting; ++i)
        ASSERT_TRUE(d.dispatch("slow", json::object(), [&](CommandOutcome outcome) {
            EXPECT_EQ(outcome, CommandOutcome("1"));
            // The atomic increment gives the value 12 to exactly one callback. The promise is
            // therefore set once; a second set_value() would throw.
            if (++answered == kWaiting) all_answered.set_value();
        }));
    // Called from a thread of its own, so a blocked pool shows up as a timeout after ten seconds
    // and not as a test that hangs.
    auto stats = std::async(std::launch::async, [&] { return call_and_wait(d, "stats", {}); });
    const bool stats_answered =
        stats.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Must come before the release: until then each slow call is still waiting, so no reply can
    // have arrived.
    EXPECT_EQ(answered, 0);
    // Released before the result is judged, so that stats.get() can return even if the pool did
    // wait for the queue.
    release.set_value();
    EXPECT_TRUE(stats_answered) << "the pool's command waited for the queue";
    EXPECT_EQ(stats.get(), CommandOutcome("2"));
    EXPECT_EQ(all_answered.get_future().wait_for(std::chrono::seconds(10)),
              std::future_status::ready);
}

TEST(CallEnvelope, ReadsTheNameAndArgumentsOrAnswersWhatIsWrong) {
    struct Case {
        json call;
        std::expected<std::pair<std::string, json>, std::string> read;
    };
    const std::string not_object = "A call is a JSON object {cmd, args}";
    const std::string no_cmd = "A call needs a text `cmd`";
    const std::string bad_args = "A call's `args` is a JSON object";
    // The checks go from the outside in: the call is an object, `cmd` is a text, `args` is an
    // object. Parsing "{" with exceptions turned off gives a discarded value, which is no object
    // and gets the first error.
    const Case cases[] = {
        {json{{"cmd", "scan_directory"}, {"args", {{"path", "/"}}}},
         std::pair{"scan_directory", json{{"path", "/"}}}},
        // Absent or null arguments read as none; other members are no concern of the envelope.
        {json{{"cmd", "platform"}}, std::pair{"platform", json::object()}},
        {json{{"cmd", "platform"}, {"args", nullptr}, {"id", 3}},
         std::pair{"platform", json::object()}},
        {json::array({"platform"}), std::unexpected(not_object)},
        {json("platform"), std::unexpected(not_object)},
        {json::parse("{", nullptr, false), std::unexpected(not_object)},
        {json::object(), std::unexpected(no_cmd)},
        {json{{"cmd", 7}}, std::unexpected(no_cmd)},
        {json{{"cmd", nullptr}, {"args", json::object()}}, std::unexpected(no_cmd)},
        {json{{"cmd", "platform"}, {"args", json::array()}}, std::unexpected(bad_args)},
        {json{{"cmd", "platform"}, {"args", "path=/"}}, std::unexpected(bad_args)},
    };
    for (const auto& c : cases) {
        auto read = read_call_envelope(c.call);
        ASSERT_EQ(read.has_value(), c.read.has_value()) << c.call.dump();
        // A refused call has no name or arguments to compare, only its text.
        if (!read) {
            EXPECT_EQ(read.error(), c.read.error()) << c.call.dump();
            continue;
        }
        EXPECT_EQ(read->name, c.read->first);
        EXPECT_EQ(read->args, c.read->second);
    }
}

TEST(Dispatcher, NamesMatchExactly) {
    AppState state;
    Dispatcher d(command_table(state));
    for (auto name : {"Scan_directory", "SCAN_DIRECTORY", "scan_directory ", "", "nope"}) {
        bool replied = false;
        // An unknown name is refused by the return value alone; the callback is dropped without
        // being called.
        EXPECT_FALSE(d.dispatch(name, json::object(), [&](CommandOutcome) { replied = true; }))
            << name;
        EXPECT_FALSE(replied);
    }
    // The exact name gets as far as reading its arguments, which shows it was found without
    // needing a folder to scan.
    auto missing = call_and_wait(d, "scan_directory", json::object());
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), "command scan_directory missing required key path");
}

TEST(Dispatcher, TwoScansAtOnceEachGetTheirOwnAnswer) {
    testing::TempTree t;
    t.file("one/a.txt", 100);
    t.file("two/b.txt", 200);
    t.file("two/c.txt", 300);
    AppState state;
    Dispatcher d(command_table(state));
    // One promise for each call, and both calls are sent before either is waited for, so the scans
    // may overlap.
    std::promise<CommandOutcome> p1, p2;
    ASSERT_TRUE(d.dispatch("scan_directory", {{"path", t.path("one")}},
                           [&](CommandOutcome o) { p1.set_value(o); }));
    ASSERT_TRUE(d.dispatch("scan_directory", {{"path", t.path("two")}},
                           [&](CommandOutcome o) { p2.set_value(o); }));
    auto a = p1.get_future().get();
    auto b = p2.get_future().get();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(json::parse(*a)["tree"]["size"], 100);
    // 200 + 300 bytes in two files, against 100 in the other folder, so swapped or mixed answers
    // would show.
    EXPECT_EQ(json::parse(*b)["tree"]["size"], 500);
    EXPECT_EQ(json::parse(*b)["tree"]["file_count"], 2);
}

TEST(Dispatcher, ScanAnswerHasItsMembersInOrder) {
    testing::TempTree t;
    t.file("root/clip.mp4", 70'000);
    AppState state;
    Dispatcher d(command_table(state));
    auto out = call_and_wait(d, "scan_directory", {{"path", t.path("root")}});
    ASSERT_TRUE(out.has_value());
    const std::string& s = *out;
    // Looks for the quoted key in the raw text, because nlohmann::json sorts its keys and parsing
    // would lose the order. The closing quote keeps "category" from matching inside "categories".
    auto at = [&](const char* k) { return s.find(std::string("\"") + k + "\""); };
    EXPECT_LT(at("tree"), at("categories"));
    EXPECT_LT(at("categories"), at("elapsed_ms"));
    EXPECT_LT(at("name"), at("path"));
    EXPECT_LT(at("path"), at("size"));
    EXPECT_LT(at("size"), at("is_dir"));
    EXPECT_LT(at("is_dir"), at("file_count"));
    EXPECT_LT(at("file_count"), at("category"));
    EXPECT_LT(at("category"), at("children"));
    auto j = json::parse(s);
    // A file has no children member at all, not even an empty list.
    EXPECT_EQ(j["tree"]["children"][0].contains("children"), false);
    // All eight categories are listed although the tree holds a single video.
    EXPECT_EQ(j["categories"].size(), 8u);
    EXPECT_EQ(j["categories"][0]["key"], "video");
    EXPECT_EQ(j["categories"][0]["bytes"], 70'000);
}

}  // namespace
}  // namespace quillbay
