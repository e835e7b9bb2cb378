/*
 * Builds the pieces commands share: the text of a failed task and the argument-free command.
 */
#include "core/bridge/command.hpp"

namespace quillbay {

std::string failed_task_text(std::string_view pattern, std::string_view reason) {
    std::string out(pattern);
    // Only the first "{reason}" is replaced; a pattern without it comes back unchanged.
    auto at = out.find("{reason}");
    if (at != std::string::npos) out.replace(at, 8, reason);
    return out;
}

Command command_without_args(std::string name, Runs runs, std::string failed_text,
                             CommandWork answer) {
    return Command{std::move(name), runs, std::move(failed_text),
                   [answer = std::move(answer)](const CommandArgs&)
                       -> std::expected<CommandWork, std::string> { return answer; }};
}

}  // namespace quillbay
