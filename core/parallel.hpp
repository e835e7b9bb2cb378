#pragma once
// The core's parallel primitives over one process-wide work-stealing pool. Nothing else in the
// core names the pool's library, so another back end can take its place.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(QUILLBAY_PARALLEL_THREADS)
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#else
#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>
#endif

namespace quillbay {

#if defined(QUILLBAY_PARALLEL_THREADS)
// Plain-thread back end, for builds without oneTBB (the Windows build). Each call starts its own
// workers and joins them before it returns, so no pool outlives the work: nothing is left running
// when the program exits, and a call made from inside another simply brings its own workers.
// Workers start only when there is queued work no running worker can take, so a call with
// little to do costs no thread at all. An exception thrown by the work stops the call and is
// thrown again to the caller, as the pool's library does.

namespace parallel_detail {
inline std::size_t worker_count() {
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 2 : n;
}
}  // namespace parallel_detail

// Maps every item in parallel; the results come back in the items' order, whatever the timing.
template <class In, class Fn>
auto parallel_map(const std::vector<In>& items, Fn fn)
    -> std::vector<std::invoke_result_t<Fn&, const In&>> {
    using Out = std::invoke_result_t<Fn&, const In&>;
    std::vector<Out> out(items.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex error_lock;
    std::exception_ptr error;
    auto work = [&] {
        for (std::size_t i; !failed.load() && (i = next.fetch_add(1)) < items.size();) {
            try {
                out[i] = fn(items[i]);
            } catch (...) {
                std::lock_guard lock(error_lock);
                if (!error) error = std::current_exception();
                failed = true;
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        const std::size_t wanted = std::min(parallel_detail::worker_count(), items.size());
        for (std::size_t w = 1; w < wanted; ++w) helpers.emplace_back(work);
        work();
    }
    if (error) std::rethrow_exception(error);
    return out;
}

// A walk that spreads over the workers: `visit(item, totals, spawn)` handles one item, adds into
// this worker's `totals` and calls `spawn(next)` for each item found below it. Items wait in one
// queue, taken newest first so the queue stays as short as the walk is deep. The totals of all
// workers are added with `+=` at the end; use it only where the order of additions cannot matter.
template <class Item, class Totals, class Visit>
Totals parallel_expand(Item root, Visit visit) {
    const std::size_t most = parallel_detail::worker_count();
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Item> queue;
    std::size_t unfinished = 0;  // queued or being visited
    std::size_t idle = 0;        // workers waiting for an item
    bool stop = false;
    std::exception_ptr error;
    std::vector<Totals> totals(most);
    std::vector<std::jthread> helpers;
    helpers.reserve(most);

    std::function<void(std::size_t)> work;
    std::function<void(Item)> spawn = [&](Item item) {
        std::lock_guard guard(lock);
        queue.push_back(std::move(item));
        ++unfinished;
        if (idle > 0) {
            changed.notify_one();
        } else if (!stop && helpers.size() + 1 < most && queue.size() > 1) {
            std::size_t slot = helpers.size() + 1;
            helpers.emplace_back([&work, slot] { work(slot); });
        }
    };
    work = [&](std::size_t slot) {
        for (;;) {
            std::optional<Item> item;
            {
                std::unique_lock guard(lock);
                ++idle;
                changed.wait(guard, [&] { return stop || !queue.empty() || unfinished == 0; });
                --idle;
                if (stop || queue.empty()) return;
                item.emplace(std::move(queue.back()));
                queue.pop_back();
            }
            try {
                visit(std::move(*item), totals[slot], spawn);
            } catch (...) {
                std::lock_guard guard(lock);
                if (!error) error = std::current_exception();
                stop = true;
                changed.notify_all();
            }
            std::lock_guard guard(lock);
            if (--unfinished == 0) changed.notify_all();
        }
    };

    {
        std::lock_guard guard(lock);
        queue.push_back(std::move(root));
        unfinished = 1;
    }
    work(0);
    // Every helper returns once it sees the walk done or stopped; join them all before the state
    // they share goes away.
    for (;;) {
        std::vector<std::jthread> started;
        {
            std::lock_guard guard(lock);
            if (helpers.empty()) break;
            started.swap(helpers);
        }
        started.clear();
    }
    if (error) std::rethrow_exception(error);
    Totals sum{};
    for (auto& t : totals) sum += t;
    return sum;
}

#else

// Maps every item in parallel; the results come back in the items' order, whatever the timing.
template <class In, class Fn>
auto parallel_map(const std::vector<In>& items, Fn fn)
    -> std::vector<std::invoke_result_t<Fn&, const In&>> {
    using Out = std::invoke_result_t<Fn&, const In&>;
    std::vector<Out> out(items.size());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, items.size()),
                      [&](const tbb::blocked_range<std::size_t>& r) {
                          for (std::size_t i = r.begin(); i != r.end(); ++i) out[i] = fn(items[i]);
                      });
    return out;
}

// A walk that spreads over the pool: `visit(item, totals, spawn)` handles one item, adds into
// this worker's `totals` and calls `spawn(next)` for each item found below it. Every item is a
// task of its own, so the walk's depth never becomes stack depth. The totals of all workers are
// added with `+=` at the end; use it only where the order of additions cannot matter.
template <class Item, class Totals, class Visit>
Totals parallel_expand(Item root, Visit visit) {
    tbb::enumerable_thread_specific<Totals> per_worker;
    tbb::this_task_arena::isolate([&] {
        tbb::task_group group;
        std::function<void(Item)> spawn;
        spawn = [&](Item item) {
            // The pool calls its tasks as const, so the item is moved out of a mutable holder.
            group.run([&, holder = std::make_shared<Item>(std::move(item))] {
                visit(std::move(*holder), per_worker.local(), spawn);
            });
        };
        visit(std::move(root), per_worker.local(), spawn);
        group.wait();
    });
    Totals sum{};
    for (auto& t : per_worker) sum += t;
    return sum;
}

#endif

}  // namespace quillbay
