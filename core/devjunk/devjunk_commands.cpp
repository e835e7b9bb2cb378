/*
 * Builds the two commands that start and stop a developer-files scan. Both closures share one
 * RunningScans object, which is how the stop command reaches scans the other command registered. A
 * scan goes through two stages: the outer closure checks the arguments and registers the scan,
 * then the work it returns runs the scan and turns its result into JSON.
 */
#include "core/devjunk/devjunk_commands.hpp"

#include <optional>
#include <string>

#include "core/devjunk/item_age.hpp"
#include "core/devjunk/scan_developer_junk.hpp"
#include "core/walk/running_scans.hpp"

namespace quillbay {
namespace {

// The optional "older than" filter: left out or null for none, else a whole number of days.
std::expected<std::optional<std::uint32_t>, std::string> older_than_days(const CommandArgs& args) {
    constexpr std::string_view key = "older_than_days";
    if (!args.has(key)) return std::nullopt;
    auto days = args.u32(key);
    if (!days) return std::unexpected(days.error());
    // The limit itself is accepted: 36500 passes, 36501 is refused with the message below.
    if (*days > kMostOlderThanDays)
        return std::unexpected(
            "invalid args `older_than_days` for command `scan_developer_junk`: "
            "invalid value: integer `" +
            std::to_string(*days) + "`, expected at most " + std::to_string(kMostOlderThanDays) +
            " days");
    return *days;
}

}  // namespace

std::vector<Command> devjunk_commands() {
    std::vector<Command> commands;
    // Held by shared pointer because the closures outlive this function; with a registry of its
    // own, the stop command would find nothing to stop.
    auto running = std::make_shared<RunningScans>();
    commands.push_back(
        Command{"scan_developer_junk",
                Runs::blocking_worker,
                "Developer scan failed: {reason}",
                [running](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                    auto root = args.text("root");
                    if (!root) return std::unexpected(root.error());
                    auto days = older_than_days(args);
                    if (!days) return std::unexpected(days.error());
                    // Registered now, so a stop that comes before the worker starts counts.
                    return [root = *root, days = *days, stop = running->begin()]() -> CommandOutcome {
                        auto result = scan_developer_junk(root, days, stop.get());
                        if (!result) return std::unexpected(result.error());
                        return json_answer(*result);
                    };
                },
                {{"root", ArgKind::text}, {"older_than_days", ArgKind::number, true}}});
    commands.push_back(
        command_without_args("stop_developer_scan", Runs::inline_on_caller, "{reason}", [running] {
            JsonWriter w;
            // Answers a bare JSON true or false, true when stop_all returns a count above zero.
            w.value(running->stop_all() > 0);
            return CommandOutcome(w.take());
        }));
    return commands;
}

}  // namespace quillbay
