#include "core/shell/shell_commands.hpp"

#include "core/platform/file_manager.hpp"
#include "core/platform/home_folder.hpp"
#include "core/platform/system_name.hpp"
#include "core/platform/user_folders.hpp"
#include "core/shell/disk_stats.hpp"

namespace quillbay {
namespace {

// These commands have no failed-task text of their own; should one throw, the page sees why.
constexpr const char* kBareReason = "{reason}";

// The shell's commands without arguments are short and run on the caller's thread.
Command without_args(std::string name, CommandWork answer) {
    return command_without_args(std::move(name), Runs::inline_on_caller, kBareReason,
                                std::move(answer));
}

// `{"path": "…", "exists": true}`, or null for a folder the system cannot place.
void write_user_folder(JsonWriter& w, std::string_view name,
                       const std::optional<platform::UserFolder>& folder) {
    w.key(name);
    if (!folder) {
        w.null();
        return;
    }
    w.begin_object()
        .key("path")
        .value(folder->path)
        .key("exists")
        .value(folder->exists)
        .end_object();
}

}  // namespace

std::vector<Command> shell_commands() {
    std::vector<Command> commands;
    commands.push_back(without_args("home_dir", []() -> CommandOutcome {
        JsonWriter w;
        w.value(platform::home_folder());
        return w.take();
    }));
    commands.push_back(without_args("platform", []() -> CommandOutcome {
        JsonWriter w;
        w.value(platform::system_name());
        return w.take();
    }));
    // It reads a file of the user's and looks at six folders: never on the caller's thread,
    // which is the event loop both doors answer from.
    commands.push_back(command_without_args(
        "user_folders", Runs::blocking_worker, kBareReason, []() -> CommandOutcome {
            auto folders = platform::user_folders();
            JsonWriter w;
            w.begin_object();
            write_user_folder(w, "downloads", folders.downloads);
            write_user_folder(w, "desktop", folders.desktop);
            write_user_folder(w, "documents", folders.documents);
            write_user_folder(w, "videos", folders.videos);
            write_user_folder(w, "pictures", folders.pictures);
            write_user_folder(w, "trash", folders.trash);
            w.end_object();
            return w.take();
        }));
    commands.push_back(without_args("disk_stats", []() -> CommandOutcome {
        auto stats = disk_stats();
        if (!stats) return std::unexpected(stats.error());
        return json_answer(*stats);
    }));
    commands.push_back(
        // It reaches the item through its folders, which may sit on a slow or hung disk, and may
        // wait for a file manager to start: never on the event loop.
        Command{"reveal_in_finder", Runs::blocking_worker, kBareReason,
                [](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                    auto path = args.text("path");
                    if (!path) return std::unexpected(path.error());
                    return [path = *path]() -> CommandOutcome {
                        auto shown = platform::show_in_file_manager(path);
                        if (!shown) return std::unexpected(shown.error());
                        return "null";
                    };
                },
                {{"path", ArgKind::text}}});
    // Questions that only matter on a system with a full-disk-access permission and app
    // translocation; here there is nothing to ask for and nothing to open.
    commands.push_back(without_args("has_full_disk_access", [] { return CommandOutcome("true"); }));
    commands.push_back(
        without_args("open_full_disk_access_settings", [] { return CommandOutcome("null"); }));
    commands.push_back(without_args("is_translocated", [] { return CommandOutcome("false"); }));
    return commands;
}

}  // namespace quillbay
