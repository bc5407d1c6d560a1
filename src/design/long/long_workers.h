// The threads of one long design: started once, then handed one job after
// another. A job is a count of independent tasks; the calling thread takes
// tasks too, and the call returns when all are done. Tasks write disjoint
// outputs, so the result does not depend on which thread ran which task.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace pmfir::longfir {

// A task: fn(context, task index).
using TaskFunction = void (*)(void* context, std::int32_t task);

struct Workers {
    std::vector<std::thread> threads;
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable finished;
    TaskFunction fn = nullptr;
    void* context = nullptr;
    std::int32_t tasks = 0;
    std::int32_t next = 0;     // the next task to take
    std::int32_t done = 0;     // tasks finished
    std::uint64_t generation = 0;
    bool stopping = false;

    Workers() = default;
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    ~Workers();
};

// Starts count - 1 threads beside the caller (none for count <= 1).
void start_workers(Workers& w, std::int32_t count);
// Runs tasks 0..tasks-1 of fn and returns when every one has finished.
void run_tasks(Workers& w, TaskFunction fn, void* context, std::int32_t tasks);

// Runs f(task) for task 0..tasks-1, on the workers where there are any,
// in order on the caller otherwise.
template <class F>
void for_tasks(Workers* w, std::int32_t tasks, F& f) {
    if (w == nullptr) {
        for (std::int32_t t = 0; t < tasks; ++t) f(t);
        return;
    }
    run_tasks(*w, [](void* context, std::int32_t task) { (*static_cast<F*>(context))(task); }, &f, tasks);
}

// The threads a design may use: the requested count, or every core for 0.
std::int32_t thread_count(std::int32_t requested);

}  // namespace pmfir::longfir
