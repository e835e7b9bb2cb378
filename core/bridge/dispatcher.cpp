/*
 * Finds a call's command by name, reads its arguments, runs the work where the command's `runs`
 * says and hands the outcome to the reply. Reading goes through `prepare` and running through
 * `run_guarded`, which turn exceptions into error outcomes. The table is filled once in the
 * constructor and not changed afterwards, because the name map, the queues and the posted tasks
 * all hold pointers or references to its elements.
 */
#include "core/bridge/dispatcher.hpp"

#include <exception>
#include <future>

#include "core/bridge/task_pool.hpp"

namespace quillbay {
namespace {

// Runs the work; an escaping exception becomes the command's failed-task text, so one failing
// call never takes the program down and the next call works normally.
CommandOutcome run_guarded(const Command& command, const CommandWork& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        return std::unexpected(failed_task_text(command.failed_text, e.what()));
    } catch (...) {
        return std::unexpected(failed_task_text(command.failed_text, "unknown failure"));
    }
}

// The reader lives only for this call, so the returned work must hold its own copies of the values
// it needs, not a reference to the reader.
std::expected<CommandWork, std::string> prepare(const Command& command,
                                                const nlohmann::json& args) {
    CommandArgs reader(command.name, args);
    try {
        return command.prepare(reader);
    } catch (const std::exception& e) {
        return std::unexpected(failed_task_text(command.failed_text, e.what()));
    }
}

}  // namespace

Dispatcher::Dispatcher(std::vector<Command> table)
    : table_(std::move(table)), async_pool_(std::make_unique<TaskPool>(4)) {
    // The pointers are taken from `table_`, not from the constructor's parameter, which has been
    // moved from. If a name occurs twice, `emplace` keeps the first.
    for (const auto& c : table_) {
        by_name_.emplace(c.name, &c);
        // No thread starts before the command's first call.
        if (c.runs == Runs::own_queue) own_queues_.emplace(&c, std::make_unique<TaskPool>(1));
    }
}

// Defined here because the header only declares `TaskPool`. Members go in reverse order, so the
// pools finish their tasks and join while `table_` still exists.
Dispatcher::~Dispatcher() = default;

bool Dispatcher::dispatch(std::string_view name, nlohmann::json args, Reply reply) {
    auto it = by_name_.find(std::string(name));
    if (it == by_name_.end()) return false;
    const Command& command = *it->second;

    switch (command.runs) {
        case Runs::inline_on_caller: {
            auto work = prepare(command, args);
            reply(work ? run_guarded(command, *work) : std::unexpected(work.error()));
            break;
        }
        case Runs::async_task:
        case Runs::own_queue: {
            TaskPool& pool =
                command.runs == Runs::async_task ? *async_pool_ : *own_queues_.at(&command);
            auto shared_reply = std::make_shared<Reply>(std::move(reply));
            // The arguments are read on the pool's thread, so even a malformed call waits its turn
            // before it is answered.
            auto posted = pool.post([&command, args = std::move(args), shared_reply] {
                auto work = prepare(command, args);
                (*shared_reply)(work ? run_guarded(command, *work) : std::unexpected(work.error()));
            });
            // A failed post never runs the task, so the reply has not been used yet and is settled
            // here, once.
            if (!posted)
                (*shared_reply)(
                    std::unexpected(failed_task_text(command.failed_text, posted.error())));
            break;
        }
        case Runs::blocking_worker: {
            // Arguments are read before any work starts, so a malformed call has no effect.
            auto work = prepare(command, args);
            if (!work) {
                reply(std::unexpected(work.error()));
                break;
            }
            // The reply is shared so that it can still be settled when no thread can be started.
            auto shared_reply = std::make_shared<Reply>(std::move(reply));
            auto started =
                run_on_blocking_worker([&command, work = std::move(*work), shared_reply] {
                    (*shared_reply)(run_guarded(command, work));
                });
            if (!started)
                (*shared_reply)(
                    std::unexpected(failed_task_text(command.failed_text, started.error())));
            break;
        }
    }
    return true;
}

std::string unknown_command_text(std::string_view name) {
    return "Unknown command: " + std::string(name);
}

CommandOutcome call_and_wait(Dispatcher& dispatcher, std::string_view name, nlohmann::json args) {
    // `std::function` needs a copyable callable and a promise can only be moved, hence the shared
    // pointer.
    auto promise = std::make_shared<std::promise<CommandOutcome>>();
    auto answer = promise->get_future();
    if (!dispatcher.dispatch(name, std::move(args),
                             [promise](CommandOutcome outcome) { promise->set_value(outcome); }))
        return std::unexpected(unknown_command_text(name));
    // Blocks until the reply comes. Work of an `own_queue` command must not call its own command
    // this way: its only thread would wait for itself.
    return answer.get();
}

}  // namespace quillbay
