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
    void Post(std::function<void()> task);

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
