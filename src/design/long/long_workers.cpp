/*
 * Runs numbered tasks on a set of waiting threads plus the caller. One lock guards the job's
 * function, context and counters, and a generation number tells sleeping threads that a new job
 * has been posted. Because that state holds a single job, calls to run_tasks on the same workers
 * must not overlap.
 */
#include "design/long/long_workers.h"

#include <algorithm>

namespace pmfir::longfir {

namespace {

// Takes and runs tasks of the current job until none is left; called with
// the lock held, returns with it held.
void take_tasks(Workers& w, std::unique_lock<std::mutex>& held) {
    while (w.next < w.tasks) {
        const std::int32_t task = w.next++;
        const TaskFunction fn = w.fn;
        void* context = w.context;
        // The lock is released while the task runs, so other threads can take tasks meanwhile.
        held.unlock();
        fn(context, task);
        held.lock();
        if (++w.done == w.tasks) w.finished.notify_all();
    }
}

void worker_loop(Workers& w) {
    std::unique_lock<std::mutex> held(w.lock);
    std::uint64_t seen = 0;
    for (;;) {
        w.wake.wait(held, [&] { return w.stopping || w.generation != seen; });
        if (w.stopping) return;
        seen = w.generation;
        take_tasks(w, held);
    }
}

}  // namespace

Workers::~Workers() {
    {
        // Set under the lock, so no worker can miss it between testing its condition and going to
        // sleep.
        std::lock_guard<std::mutex> held(lock);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : threads) t.join();
}

void start_workers(Workers& w, std::int32_t count) {
    for (std::int32_t i = 1; i < count; ++i) w.threads.emplace_back(worker_loop, std::ref(w));
}

void run_tasks(Workers& w, TaskFunction fn, void* context, std::int32_t tasks) {
    if (w.threads.empty()) {
        for (std::int32_t t = 0; t < tasks; ++t) fn(context, t);
        return;
    }
    std::unique_lock<std::mutex> held(w.lock);
    w.fn = fn;
    w.context = context;
    w.tasks = tasks;
    w.next = 0;
    w.done = 0;
    ++w.generation;
    w.wake.notify_all();
    take_tasks(w, held);
    // Other threads may still be running tasks after none are left to take, and they use the
    // caller's context until done reaches tasks.
    w.finished.wait(held, [&] { return w.done == w.tasks; });
}

std::int32_t thread_count(std::int32_t requested) {
    if (requested > 0) return requested;
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::thread::hardware_concurrency()));
}

}  // namespace pmfir::longfir
