#pragma once
// A small fixed pool of threads for the async commands.

#include <condition_variable>
#include <deque>
#include <expected>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillbay {

class TaskPool {
  public:
    explicit TaskPool(unsigned threads);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Queues the task, starting the pool's threads with the first one; fails only when not one
    // thread of the pool could be started.
    std::expected<void, std::string> post(std::function<void()> task);

  private:
    void run();
    void start_threads();  // with mutex_ held
    const unsigned wanted_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Starts `task` on a thread of its own and lets it run to its end. When the system cannot start
// a thread, the task never runs and the answer is the system's description of why.
std::expected<void, std::string> run_on_blocking_worker(std::function<void()> task);

}  // namespace quillbay
