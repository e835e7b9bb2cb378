#pragma once
// The core's parallel primitives over one process-wide work-stealing pool. Nothing else in the
// core names the pool's library, so another back end can take its place.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(QUILLBAY_PARALLEL_OPENMP)
#include <omp.h>
#else
#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>
#endif

namespace quillbay {

#if defined(QUILLBAY_PARALLEL_OPENMP)
// OpenMP back end, for builds without oneTBB (the Windows build). Every primitive runs as tasks
// of one team: a primitive called from inside another (a folder measured for each entry of a
// scan) adds its tasks to the running team instead of opening a nested, one-thread team.

namespace parallel_detail {
template <class Body>
void in_team(Body&& body) {
    if (omp_in_parallel()) {
        body();
        return;
    }
#pragma omp parallel
#pragma omp single
    body();
}
}  // namespace parallel_detail

// Maps every item in parallel; the results come back in the items' order, whatever the timing.
template <class In, class Fn>
auto parallel_map(const std::vector<In>& items, Fn fn)
    -> std::vector<std::invoke_result_t<Fn&, const In&>> {
    using Out = std::invoke_result_t<Fn&, const In&>;
    std::vector<Out> out(items.size());
    const std::size_t count = items.size();
    parallel_detail::in_team([&] {
#pragma omp taskloop grainsize(1) shared(out, items, fn)
        for (std::size_t i = 0; i < count; ++i) out[i] = fn(items[i]);
    });
    return out;
}

// A walk that spreads over the team: `visit(item, totals, spawn)` handles one item, adds into
// this worker's `totals` and calls `spawn(next)` for each item found below it. Every item is a
// task of its own, so the walk's depth never becomes stack depth. The totals of all workers are
// added with `+=` at the end; use it only where the order of additions cannot matter.
template <class Item, class Totals, class Visit>
Totals parallel_expand(Item root, Visit visit) {
    std::vector<Totals> per_worker;
    parallel_detail::in_team([&] {
        // Tied tasks keep their thread, so a worker's slot is its own for a task's whole run.
        per_worker.resize(static_cast<std::size_t>(omp_get_num_threads()));
        std::function<void(Item)> spawn;
        spawn = [&](Item item) {
            auto holder = std::make_shared<Item>(std::move(item));
#pragma omp task firstprivate(holder) shared(per_worker, spawn, visit)
            visit(std::move(*holder), per_worker[static_cast<std::size_t>(omp_get_thread_num())],
                  spawn);
        };
#pragma omp taskgroup
        visit(std::move(root), per_worker[static_cast<std::size_t>(omp_get_thread_num())], spawn);
    });
    Totals sum{};
    for (auto& t : per_worker) sum += t;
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
