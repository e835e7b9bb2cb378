/*
 * Builds the commands with which the page lists, inspects and uninstalls applications, fetches
 * their icons, looks for data left behind and reaches a software manager. Each command has two
 * steps: an outer function checks and copies the arguments, failing at once when one is unusable,
 * and returns the work as a closure; the closure then calls the application code and writes its
 * result as JSON. The commands share no state, and those that need the system's folders gather
 * them inside the closure, when the work runs.
 */
#include "core/apps/apps_commands.hpp"

#include "core/apps/app_places.hpp"
#include "core/apps/application_detail.hpp"
#include "core/apps/application_icons.hpp"
#include "core/apps/left_behind.hpp"
#include "core/apps/list_applications.hpp"
#include "core/apps/uninstall_application.hpp"
#include "core/platform/home_folder.hpp"
#include "core/platform/software_manager.hpp"

namespace quillbay {
namespace {

// Read afresh on every call: nothing is kept between calls.
platform::AppLocations current_locations() {
    // Two calls may give different answers, so work that needs one consistent view should call
    // this once and pass the result on.
    return app_locations(platform::home_folder());
}

}  // namespace

// The table that ends an entry names the same keys and kinds its handler reads through text or
// texts, so the two change together.
std::vector<Command> apps_commands() {
    std::vector<Command> commands;
    commands.push_back(
        Command{"list_applications", Runs::blocking_worker, "Could not list applications: {reason}",
                [](const CommandArgs&) -> std::expected<CommandWork, std::string> {
                    // No argument is read here, so the outer step cannot fail; with no
                    // applications the loop writes nothing and the answer is an empty array.
                    return []() -> CommandOutcome {
                        JsonWriter w;
                        w.begin_array();
                        for (const auto& app : list_applications(current_locations()))
                            write_json(w, app);
                        w.end_array();
                        return w.take();
                    };
                }});
    commands.push_back(
        Command{"application_detail",
                Runs::blocking_worker,
                "Could not read application details: {reason}",
                [](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                    auto path = args.text("path");
                    if (!path) return std::unexpected(path.error());
                    // The path is copied into the closure because args is only a reference, and
                    // the work must not depend on it after the handler returns.
                    return [path = *path]() -> CommandOutcome {
                        auto detail = application_detail(path, current_locations());
                        if (!detail) return std::unexpected(detail.error());
                        return json_answer(*detail);
                    };
                },
                {{"path", ArgKind::text}}});
    commands.push_back(
        Command{"uninstall_application",
                Runs::blocking_worker,
                "Uninstall failed: {reason}",
                [](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                    auto app_path = args.text("appPath");
                    if (!app_path) return std::unexpected(app_path.error());
                    // Both arguments are checked before any work exists, so a good appPath with an
                    // unusable relatedPaths removes nothing.
                    auto related = args.texts("relatedPaths");
                    if (!related) return std::unexpected(related.error());
                    return [app_path = *app_path, related = *related]() -> CommandOutcome {
                        // The related paths go on exactly as the page sent them, with locations
                        // read for this call; nothing is filtered at this level.
                        auto freed = uninstall_application(app_path, related, current_locations());
                        if (!freed) return std::unexpected(freed.error());
                        JsonWriter w;
                        w.value(*freed);
                        return w.take();
                    };
                },
                {{"appPath", ArgKind::text}, {"relatedPaths", ArgKind::texts}}});
    commands.push_back(
        // Icons read many files for a long list: on a queue of their own, so no number of calls
        // ever holds up the monitor's commands.
        Command{"application_icons",
                Runs::own_queue,
                "Could not read application icons: {reason}",
                [](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                    auto paths = args.texts("paths");
                    if (!paths) return std::unexpected(paths.error());
                    return [paths = *paths]() -> CommandOutcome {
                        JsonWriter w;
                        w.begin_object();
                        // Keys are written as the page sent them, so it can match answers to its
                        // own list. A key without a picture is simply absent, not an error, and
                        // repeats are already dropped, so no key occurs twice: "/opt/app" and
                        // "/opt//app/" give one member, named by whichever came first.
                        for (const auto& [key, url] : application_icons(paths, current_locations()))
                            w.key(key).value(url);
                        w.end_object();
                        return w.take();
                    };
                },
                {{"paths", ArgKind::texts}}});
    commands.push_back(Command{"left_behind", Runs::blocking_worker,
                               "Could not look for data left behind: {reason}",
                               [](const CommandArgs&) -> std::expected<CommandWork, std::string> {
                                   return []() -> CommandOutcome {
                                       JsonWriter w;
                                       w.begin_array();
                                       // An empty array covers both nothing found and no home
                                       // folder, since left_behind reports neither as an error.
                                       for (const auto& item : left_behind(current_locations()))
                                           write_json(w, item);
                                       w.end_array();
                                       return w.take();
                                   };
                               }});
    // Asked once by the page: whether removing a package's application can be handed to a
    // software manager, and which.
    commands.push_back(Command{"software_manager", Runs::blocking_worker,
                               "Could not find the software manager: {reason}",
                               [](const CommandArgs&) -> std::expected<CommandWork, std::string> {
                                   return []() -> CommandOutcome {
                                       JsonWriter w;
                                       // The page must accept two shapes: an object with id and
                                       // name, or null when there is no handler.
                                       if (auto manager = platform::appstream_handler()) {
                                           w.begin_object();
                                           w.key("id").value(manager->id);
                                           w.key("name").value(manager->name);
                                           w.end_object();
                                       } else {
                                           w.null();
                                       }
                                       return w.take();
                                   };
                               }});
    commands.push_back(
        Command{"open_software_manager",
                Runs::blocking_worker,
                "Could not open the software manager: {reason}",
                [](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                    auto id = args.text("id");
                    if (!id) return std::unexpected(id.error());
                    return [id = *id]() -> CommandOutcome {
                        // Success carries no data and is answered with null, so a failure is told
                        // apart only by the error outcome.
                        auto opened = platform::open_in_software_manager(id);
                        if (!opened) return std::unexpected(opened.error());
                        JsonWriter w;
                        w.null();
                        return w.take();
                    };
                },
                {{"id", ArgKind::text}}});
    return commands;
}

}  // namespace quillbay
