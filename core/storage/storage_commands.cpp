#include "core/storage/storage_commands.hpp"

#include "core/storage/delete_to_trash.hpp"
#include "core/storage/scan_directory.hpp"

namespace quillbay {

std::vector<Command> storage_commands() {
    std::vector<Command> commands;
    commands.push_back(
        Command{"scan_directory",
                Runs::blocking_worker,
                "Scan task failed: {reason}",
                [](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                    auto path = args.text("path");
                    if (!path) return std::unexpected(path.error());
                    return [path = *path]() -> CommandOutcome {
                        auto result = scan_directory(path);
                        if (!result) return std::unexpected(result.error());
                        return json_answer(*result);
                    };
                },
                {{"path", ArgKind::text}}});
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
