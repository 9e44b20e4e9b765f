#pragma once
// The worker threads that navigation builds run on: one fewer than the machine's cores, so that the
// main thread keeps a core of its own while a build runs.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class NavMeshWorkers {
public:
    static NavMeshWorkers& Instance();
    ~NavMeshWorkers();

    int size() const { return static_cast<int>(threads_.size()); }
    // Queues the task to run on this many workers at once. The caller wakes one worker and each
    // worker that takes a copy wakes the next: a wake-up costs the waker a system call (and on a
    // virtual machine an interrupt to another core), which the frame should not pay a dozen times.
    void Post(std::function<void()> task, int copies = 1);
    // Called by a task between steps of its work, each well under a millisecond: hands the core to any
    // thread waiting for it (see the .cpp), at the price of a system call when none is.
    static void StepAside();

private:
    explicit NavMeshWorkers(int count);
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

} // namespace engine
