#pragma once
#include <atomic>
#include <memory>

namespace engine {

class NavMeshData;
struct NavMeshBuildJob;

// A build running on worker threads. Poll IsDone() once a frame (or co_await WaitFor(op)); the data
// set is filled on the main thread by the IsDone() call that first sees the build finished.
class NavMeshBuildOperation {
public:
    NavMeshBuildOperation(std::shared_ptr<NavMeshData> data, std::shared_ptr<NavMeshBuildJob> job);
    ~NavMeshBuildOperation();

    bool IsDone();
    float progress() const;
    // After IsDone: true when walkable data came out of it.
    bool succeeded() const { return succeeded_; }
    // Blocks until the build is done (tests and tools only; the game polls).
    void Wait();
    const std::shared_ptr<NavMeshData>& data() const { return data_; }

private:
    std::shared_ptr<NavMeshData> data_;
    std::shared_ptr<NavMeshBuildJob> job_;
    bool installed_ = false;
    bool succeeded_ = false;
};

} // namespace engine
