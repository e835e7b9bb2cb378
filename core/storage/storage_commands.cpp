#include "core/storage/storage_commands.hpp"

#include "core/storage/delete_to_trash.hpp"
#include "core/storage/scan_directory.hpp"
#include "core/walk/running_scans.hpp"

namespace quillbay {

std::vector<Command> storage_commands() {
    std::vector<Command> commands;
    auto running = std::make_shared<RunningScans>();
    commands.push_back(
        Command{"scan_directory",
                Runs::blocking_worker,
                "Scan task failed: {reason}",
                [running](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                    auto path = args.text("path");
                    if (!path) return std::unexpected(path.error());
                    // Registered now, so a stop that comes before the worker starts counts.
                    return [path = *path, stop = running->begin()]() -> CommandOutcome {
                        auto result = scan_directory(path, stop.get());
                        if (!result) return std::unexpected(result.error());
                        return json_answer(*result);
                    };
                },
                {{"path", ArgKind::text}}});
    commands.push_back(command_without_args("stop_scan", Runs::inline_on_caller, "{reason}", [running] {
        JsonWriter w;
        w.value(running->stop_all() > 0);
        return CommandOutcome(w.take());
    }));
    commands.push_back(
        Command{"delete_to_trash",
                Runs::blocking_worker,
                "Delete task failed: {reason}",
                [](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                    auto paths = args.texts("paths");
                    if (!paths) return std::unexpected(paths.error());
                    return [paths = *paths]() -> CommandOutcome {
                        auto freed = delete_to_trash(paths);
                        if (!freed) return std::unexpected(freed.error());
                        JsonWriter w;
                        w.value(*freed);
                        return w.take();
                    };
                },
                {{"paths", ArgKind::texts}}});
    return commands;
}

}  // namespace quillbay
