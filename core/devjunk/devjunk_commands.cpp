#include "core/devjunk/devjunk_commands.hpp"

#include "core/devjunk/scan_developer_junk.hpp"
#include "core/walk/running_scans.hpp"

namespace quillbay {

std::vector<Command> devjunk_commands() {
    std::vector<Command> commands;
    auto running = std::make_shared<RunningScans>();
    commands.push_back(
        Command{"scan_developer_junk",
                Runs::blocking_worker,
                "Developer scan failed: {reason}",
                [running](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                    auto root = args.text("root");
                    if (!root) return std::unexpected(root.error());
                    // Registered now, so a stop that comes before the worker starts counts.
                    return [root = *root, stop = running->begin()]() -> CommandOutcome {
                        auto result = scan_developer_junk(root, stop.get());
                        if (!result) return std::unexpected(result.error());
                        return json_answer(*result);
                    };
                },
                {{"root", ArgKind::text}}});
    commands.push_back(
        command_without_args("stop_developer_scan", Runs::inline_on_caller, "{reason}", [running] {
            JsonWriter w;
            w.value(running->stop_all() > 0);
            return CommandOutcome(w.take());
        }));
    return commands;
}

}  // namespace quillbay
