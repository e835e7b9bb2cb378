/*
 * Runs posted tasks in the order they were queued, on threads that share one queue under one
 * mutex.
 */
#include "core/bridge/task_pool.hpp"

#include <system_error>

namespace quillbay {

// No thread starts before the first task: most runs never post one.
TaskPool::TaskPool(unsigned threads) : wanted_(threads == 0 ? 1 : threads) {}

void TaskPool::start_threads() {
    // Threads the system cannot start now are tried again at the next post.
    try {
        while (threads_.size() < wanted_) threads_.emplace_back([this] { run(); });
    } catch (const std::system_error&) {
    }
}

TaskPool::~TaskPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker cannot check the flag, miss the wake-up and then sleep
        // for good.
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

std::expected<void, std::string> TaskPool::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (threads_.size() < wanted_) start_threads();
        // One running thread is enough to accept the task; with none it would sit in the queue
        // unserved.
        if (threads_.empty())
            return std::unexpected(std::string(
                std::make_error_code(std::errc::resource_unavailable_try_again).message()));
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
    return {};
}

void TaskPool::run() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Leaves only when stopping with nothing queued, so tasks already posted still run
            // before the destructor's join returns.
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs with the lock released, so other threads can post and take tasks meanwhile.
        task();
    }
}

std::expected<void, std::string> run_on_blocking_worker(std::function<void()> task) {
    try {
        std::thread(std::move(task)).detach();
    } catch (const std::system_error& e) {
        return std::unexpected(std::string(e.code().message()));
    }
    return {};
}

}  // namespace quillbay
