#include "engine/navigation/NavMeshBuildOperation.h"

#include "engine/navigation/NavMeshBuildJob.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

NavMeshBuildOperation::NavMeshBuildOperation(std::shared_ptr<NavMeshData> data,
                                             std::shared_ptr<NavMeshBuildJob> job)
    : data_(std::move(data)), job_(std::move(job)) {}

NavMeshBuildOperation::~NavMeshBuildOperation() = default;

bool NavMeshBuildOperation::IsDone() {
    if (installed_) return true;
    if (job_ && !job_->done.load(std::memory_order_acquire)) {
        if (!NavMeshBuilder::repeatableBuilds()) return false;
        job_->done.wait(false, std::memory_order_acquire);
    }
    installed_ = true;
    if (job_ && data_) {
        succeeded_ = job_->result != nullptr;
        data_->Install(job_->result, job_->tileCount, job_->polygonCount, job_->bounds,
                       job_->settings.agentTypeID);
    }
    job_.reset(); // the workers may still hold it for a moment; the mesh lives on in the data
    return true;
}

float NavMeshBuildOperation::progress() const {
    if (installed_) return 1;
    return job_ ? job_->progress() : 1.0f;
}

void NavMeshBuildOperation::Wait() {
    // Sleeps rather than spins: a spinning caller would take a core from the build's own workers.
    if (job_) job_->done.wait(false, std::memory_order_acquire);
    IsDone();
}

} // namespace engine
