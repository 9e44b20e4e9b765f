#include "engine/navigation/NavMeshWorkers.h"

#include <algorithm>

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

void NavMeshWorkers::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void NavMeshWorkers::Loop() {
    // Builds are background work: below the main thread, so that a busy machine slows the build and
    // not the frame. Linux takes a nice value per thread; failure only leaves the default.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

} // namespace engine
