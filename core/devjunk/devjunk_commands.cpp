#include "core/devjunk/devjunk_commands.hpp"

#include "core/devjunk/scan_developer_junk.hpp"

namespace quillbay {

std::vector<Command> devjunk_commands() {
    std::vector<Command> commands;
    commands.push_back(
        Command{"scan_developer_junk",
                Runs::blocking_worker,
                "Developer scan failed: {reason}",
                [](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                    auto root = args.text("root");
                    if (!root) return std::unexpected(root.error());
                    return [root = *root]() -> CommandOutcome {
                        auto result = scan_developer_junk(root);
                        if (!result) return std::unexpected(result.error());
                        return json_answer(*result);
                    };
                },
                {{"root", ArgKind::text}}});
    return commands;
}

}  // namespace quillbay
