#pragma once
// The core's parallel primitives over one process-wide work-stealing pool. Nothing else in the
// core names the pool's library, so another back end can take its place.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

namespace quillbay {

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

}  // namespace quillbay
