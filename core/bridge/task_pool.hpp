#pragma once
// A small fixed pool of threads for the async commands. Its threads start with the first task,
// so a program that never runs an async command never has them.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillbay {

class TaskPool {
  public:
    explicit TaskPool(unsigned threads);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    void post(std::function<void()> task);

  private:
    void run();
    const unsigned size_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Starts `task` on a thread of its own and lets it run to its end.
void run_on_blocking_worker(std::function<void()> task);

}  // namespace quillbay
