#include "engine/navigation/NavMeshWorkers.h"

#include <algorithm>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace engine {

NavMeshWorkers& NavMeshWorkers::Instance() {
    static NavMeshWorkers workers(std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1));
    return workers;
}

NavMeshWorkers::NavMeshWorkers(int count) {
    for (int i = 0; i < count; ++i)
        threads_.emplace_back([this] { Loop(); });
}

NavMeshWorkers::~NavMeshWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear(); // builds still queued at exit are abandoned
    }
    wake_.notify_all();
    for (auto& t : threads_)
        t.join();
}

void NavMeshWorkers::Post(std::function<void()> task, int copies) {
    if (copies < 1) return;
    {
        std::lock_guard lock(mutex_);
        for (int i = 1; i < copies; ++i)
            tasks_.push_back(task);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void NavMeshWorkers::StepAside() {
    // The idle policy does not keep a worker off the main thread's core: the system counts a core that
    // runs only idle-policy threads as free and wakes the main thread there, and now and again it gives
    // the worker its turn while the main thread waits. Without a yield that turn lasts until the next
    // timer tick (4 ms on a 250 Hz kernel); it cost a frame 2 to 7 ms in most rebuilds. Between steps of
    // a tile the wait is at most a step, and a worker alone on its core returns from here at once.
    sched_yield();
}

void NavMeshWorkers::Loop() {
    // Builds are background work: a busy machine must slow the build, not the frame. Under the idle
    // policy a waking main thread takes the core back at once; with only a high nice value it could
    // wait several milliseconds behind a worker when every core is busy. Needs no privileges; where it
    // is refused, a nice value is the fallback, and failing that the default stays.
    sched_param none{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
    for (;;) {
        std::function<void()> task;
        bool more = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
            more = !tasks_.empty();
        }
        if (more) wake_.notify_one();
        task();
    }
}

} // namespace engine
