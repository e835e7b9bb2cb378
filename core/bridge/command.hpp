#pragma once
// What a command is to the dispatcher: a name, how it runs, and how it reads its arguments
// into the work it will do.

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/bridge/json_writer.hpp"

namespace quillbay {

// The JSON text of the answer, or the one error text the page shows unchanged.
using CommandOutcome = std::expected<std::string, std::string>;
using CommandWork = std::function<CommandOutcome()>;

enum class Runs {
    inline_on_caller,  // short; runs on the thread that delivered the call
    async_task,        // on the small fixed pool (the monitor's commands)
    own_queue,         // one call at a time on a thread kept for this command alone, so however
                       // many calls of it wait, they never hold up the commands of the pool
    blocking_worker,   // on a worker thread of its own
};

// Reads a call's arguments, answering the bridge's texts for missing or mistyped ones.
class CommandArgs {
  public:
    CommandArgs(std::string_view command, const nlohmann::json& args);

    std::expected<std::string, std::string> text(std::string_view key) const;
    std::expected<std::vector<std::string>, std::string> texts(std::string_view key) const;
    std::expected<std::uint32_t, std::string> u32(std::string_view key) const;
    std::expected<bool, std::string> boolean(std::string_view key) const;
    // Whether a key that may be left out was given: present and not null.
    bool has(std::string_view key) const;

  private:
    std::expected<const nlohmann::json*, std::string> find(std::string_view key) const;
    std::string invalid(std::string_view key, const std::string& reason) const;
    std::string command_;
    const nlohmann::json& args_;
};

// What an argument holds: a string, a list of strings, a whole number, true or false.
enum class ArgKind { text, texts, number, boolean };

// One key of a command's JSON object of arguments. Every one is required unless it says not.
struct CommandArg {
    std::string name;
    ArgKind kind;
    bool optional = false;
};

struct Command {
    std::string name;
    Runs runs;
    // Text for work that did not complete, with "{reason}" standing for the failure's description.
    std::string failed_text;
    // Reads the arguments and returns the work, or the argument error. Nothing runs before it.
    std::function<std::expected<CommandWork, std::string>(const CommandArgs&)> prepare;
    // The keys `prepare` reads, in the order the command line's listing and the manual show them.
    std::vector<CommandArg> args = {};
};

// The answer of a record written by its `write_json` overload.
template <class Record>
CommandOutcome json_answer(const Record& record) {
    JsonWriter w;
    write_json(w, record);
    return w.take();
}

// Turns "{reason}" in a failed-task text into the description.
std::string failed_task_text(std::string_view pattern, std::string_view reason);

// A command that takes no arguments (whatever a call brings is ignored) and answers what
// `answer` computes, run as `runs` says; `failed_text` as in `Command`.
Command command_without_args(std::string name, Runs runs, std::string failed_text,
                             CommandWork answer);

}  // namespace quillbay
