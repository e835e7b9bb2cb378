// The command line lists the commands from the table, so each command's declared arguments must be
// exactly the keys its reader asks for, of the kinds it reads them as.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/bridge/command_listing.hpp"
#include "core/commands.hpp"

namespace quillbay {
namespace {

nlohmann::json sample(ArgKind kind) {
    switch (kind) {
        case ArgKind::text:
            return "";
        case ArgKind::texts:
            return nlohmann::json::array();
        case ArgKind::number:
            return 0;
        case ArgKind::boolean:
            return false;
    }
    return nullptr;
}

// Only `prepare` runs: it reads the arguments and hands back work that is never started.
TEST(CommandListing, DeclaredArgumentsAreTheOnesEachCommandReads) {
    AppState state;
    for (const auto& command : command_table(state)) {
        nlohmann::json args = nlohmann::json::object();
        for (const auto& arg : command.args) args[arg.name] = sample(arg.kind);
        auto prepared = command.prepare(CommandArgs(command.name, args));
        EXPECT_TRUE(prepared) << command.name
                              << " refuses its declared arguments: " << prepared.error();
        for (const auto& arg : command.args) {
            nlohmann::json without = args;
            without.erase(arg.name);
            if (arg.optional) {
                // May be left out, but read all the same: a value of another kind is refused.
                EXPECT_TRUE(command.prepare(CommandArgs(command.name, without)))
                    << command.name << " needs its optional " << arg.name;
                nlohmann::json wrong = args;
                wrong[arg.name] = nlohmann::json::object();
                EXPECT_FALSE(command.prepare(CommandArgs(command.name, wrong)))
                    << command.name << " does not read its declared " << arg.name;
                continue;
            }
            auto missing = command.prepare(CommandArgs(command.name, without));
            ASSERT_FALSE(missing) << command.name << " does not read its declared " << arg.name;
            EXPECT_EQ(missing.error(),
                      "command " + command.name + " missing required key " + arg.name);
        }
    }
}

TEST(CommandListing, OneLinePerCommandWithItsKeysAndWhatTheyHold) {
    auto none = [](const CommandArgs&) -> std::expected<CommandWork, std::string> {
        return [] { return CommandOutcome("null"); };
    };
    const std::vector<Command> table = {
        {"ping", Runs::inline_on_caller, "{reason}", none},
        {"probe",
         Runs::async_task,
         "{reason}",
         none,
         {{"path", ArgKind::text},
          {"paths", ArgKind::texts},
          {"pid", ArgKind::number},
          {"force", ArgKind::boolean},
          {"limit", ArgKind::number, true}}},
    };
    EXPECT_EQ(command_listing(table),
              "ping\n"
              "probe {\"path\": text, \"paths\": [text, ...], \"pid\": number, \"force\": "
              "boolean, \"limit\"?: number}\n");
}

}  // namespace
}  // namespace quillbay
