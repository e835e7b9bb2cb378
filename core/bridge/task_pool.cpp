#include "core/bridge/task_pool.hpp"

namespace quillbay {

TaskPool::TaskPool(unsigned threads) : size_(threads == 0 ? 1 : threads) {}

TaskPool::~TaskPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void TaskPool::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (threads_.empty())
            for (unsigned i = 0; i < size_; ++i) threads_.emplace_back([this] { run(); });
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void TaskPool::run() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task();
    }
}

void run_on_blocking_worker(std::function<void()> task) {
    std::thread(std::move(task)).detach();
}

}  // namespace quillbay
