/*
 * Builds the list holding the `search_files` command. Its handler first checks that both arguments
 * can be read, then returns the work that searches and turns the result into JSON; a failure at
 * either stage travels back as its error text.
 */
#include "core/search/search_commands.hpp"

#include "core/search/search_files.hpp"

namespace quillbay {

std::vector<Command> search_commands() {
    std::vector<Command> commands;
    commands.push_back(
        Command{"search_files",
                Runs::blocking_worker,
                "Search failed: {reason}",
                [](const CommandArgs& args) -> std::expected<CommandWork, std::string> {
                    auto query = args.text("query");
                    if (!query) return std::unexpected(query.error());
                    auto scope = args.text("scope");
                    if (!scope) return std::unexpected(scope.error());
                    // The work owns copies of both texts, so it does not depend on `args` still
                    // existing when it runs.
                    return [query = *query, scope = *scope]() -> CommandOutcome {
                        auto result = search_files(query, scope);
                        if (!result) return std::unexpected(result.error());
                        return json_answer(*result);
                    };
                },
                {{"query", ArgKind::text}, {"scope", ArgKind::text}}});
    return commands;
}

}  // namespace quillbay
