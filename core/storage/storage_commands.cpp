/*
 * Builds the list of storage commands: scanning, stopping scans, and filling, restoring, summing
 * up and emptying the trash. The commands that take arguments work in two steps: an outer function
 * checks the arguments and returns an error at once, or hands back a closure with its own copies,
 * which does the slow work later and turns the result into JSON. The two scan commands share one
 * registry of running scans, which is how a stop reaches a scan in progress.
 */
#include "core/storage/storage_commands.hpp"

#include "core/storage/delete_to_trash.hpp"
#include "core/storage/scan_directory.hpp"
#include "core/storage/trash_contents.hpp"
#include "core/storage/trash_undo.hpp"
#include "core/walk/running_scans.hpp"

namespace quillbay {

std::vector<Command> storage_commands() {
    std::vector<Command> commands;
    // Held by both the scan and the stop closures, so it outlives this function for as long as
    // either command exists.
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
                        // The closure's capture holds the stop flag, so the bare pointer stays
                        // valid for the whole scan. A stopped scan comes back as an error text,
                        // not as a partial tree.
                        auto result = scan_directory(path, stop.get());
                        if (!result) return std::unexpected(result.error());
                        return json_answer(*result);
                    };
                },
                {{"path", ArgKind::text}}});
    // Answers true when at least one scan was told to stop. It runs on the caller, so it needs no
    // free worker while scans occupy them.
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
    // The same move, answering the entries it made so the page can offer to undo it.
    commands.push_back(
        Command{"move_to_trash",
                Runs::blocking_worker,
                "Delete task failed: {reason}",
                [](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                    auto paths = args.texts("paths");
                    if (!paths) return std::unexpected(paths.error());
                    return [paths = *paths]() -> CommandOutcome {
                        auto moved = move_items_to_trash(paths);
                        if (!moved) return std::unexpected(moved.error());
                        return json_answer(*moved);
                    };
                },
                {{"paths", ArgKind::texts}}});
    commands.push_back(Command{
        "undo_trash",
        Runs::blocking_worker,
        "Undo task failed: {reason}",
        [](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
            auto paths = args.texts("paths");
            if (!paths) return std::unexpected(paths.error());
            auto trash = args.texts("trash");
            if (!trash) return std::unexpected(trash.error());
            auto names = args.texts("names");
            if (!names) return std::unexpected(names.error());
            // The lists are parallel: entry i of each describes one trashed item. The loop below
            // runs to the length of paths and indexes the other two unchecked, so 3 paths with 2
            // names would read past the end of names.
            if (trash->size() != paths->size() || names->size() != paths->size())
                return std::unexpected(
                    std::string("Invalid args for undo_trash: paths, trash and names must be "
                                "lists of the same length"));
            std::vector<TrashedItem> items;
            // The fields are filled by position, so this order must match the one in TrashedItem.
            for (std::size_t i = 0; i < paths->size(); ++i)
                items.push_back({(*paths)[i], (*trash)[i], (*names)[i]});
            return [items = std::move(items)]() -> CommandOutcome {
                return json_answer(undo_trash(items));
            };
        },
        {{"paths", ArgKind::texts}, {"trash", ArgKind::texts}, {"names", ArgKind::texts}}});
    // Trash folders that were passed over are listed inside the answer, not raised as a command
    // error.
    commands.push_back(
        command_without_args("trash_summary", Runs::blocking_worker, "Trash task failed: {reason}",
                             []() -> CommandOutcome { return json_answer(trash_summary()); }));
    commands.push_back(
        Command{"empty_trash",
                Runs::blocking_worker,
                "Empty Trash task failed: {reason}",
                [](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                    // The count the user agreed to delete. It is compared with a fresh count when
                    // the worker runs, so a trash that differs by then is refused with a text.
                    auto items = args.u32("items");
                    if (!items) return std::unexpected(items.error());
                    return [items = *items]() -> CommandOutcome {
                        auto emptied = empty_trash(items);
                        if (!emptied) return std::unexpected(emptied.error());
                        return json_answer(*emptied);
                    };
                },
                {{"items", ArgKind::number}}});
    return commands;
}

}  // namespace quillbay
