#pragma once
// Routes a named call to its command and settles exactly one reply, on whichever thread the
// work ends. The doors (window, loopback HTTP, command line) marshal the reply as they need.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/bridge/command.hpp"

namespace quillbay {

class TaskPool;

using Reply = std::function<void(CommandOutcome)>;

class Dispatcher {
  public:
    explicit Dispatcher(std::vector<Command> table);
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // Matches the name exactly and case-sensitively. Returns false, without calling `reply`, when
    // no command has that name; the door then rejects the call with `unknown_command_text`.
    bool dispatch(std::string_view name, nlohmann::json args, Reply reply);

    bool has(std::string_view name) const { return by_name_.contains(std::string(name)); }

  private:
    std::vector<Command> table_;
    std::unordered_map<std::string, const Command*> by_name_;
    std::unique_ptr<TaskPool> async_pool_;
    // One single-thread queue per command that runs on a queue of its own.
    std::unordered_map<const Command*, std::unique_ptr<TaskPool>> own_queues_;
};

std::string unknown_command_text(std::string_view name);

// Runs one call to completion on the calling thread's behalf and waits for its reply; for the
// command line and tests.
CommandOutcome call_and_wait(Dispatcher& dispatcher, std::string_view name, nlohmann::json args);

}  // namespace quillbay
