/*
 * Turns the current world's colliders into build sources and hands them to the worker pool as one
 * shared job. CollectSources reads the live objects through SourceOf, and its list then goes to
 * UpdateNavMeshDataAsync, which posts the job and returns an operation. The data is filled only
 * when that operation is polled or waited on after the build ends; BuildNavMeshData takes the same
 * path with the wait included.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshBuildJob.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshWorkers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

namespace {

// Returns whether the collider gives usable geometry. On false, out may be partly written and must
// be dropped. The collider's own center goes into the matrix, so the shape is centred on its local
// origin.
bool SourceOf(Collider& c, int area, NavMeshBuildSource& out) {
    Mat4 m = c.transform().localToWorld();
    out.area = area;
    if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
        out.shape = NavMeshBuildSourceShape::Box;
        out.transform = glm::translate(m, b->center);
        out.size = b->size;
        // Rejected only when all three sides are zero: a flat floor of 10 by 0 by 10 still counts.
        return b->size.x != 0 || b->size.y != 0 || b->size.z != 0;
    }
    if (auto* s = dynamic_cast<SphereCollider*>(&c)) {
        out.shape = NavMeshBuildSourceShape::Sphere;
        out.transform = glm::translate(m, s->center);
        out.size = Vec3(s->radius * 2);
        return s->radius > 0;
    }
    if (auto* k = dynamic_cast<CapsuleCollider*>(&c)) {
        out.shape = NavMeshBuildSourceShape::Capsule;
        Mat4 t = glm::translate(m, k->center);
        // The source capsule stands along y: turn an x or z capsule onto that axis.
        if (k->direction == 0) t = glm::rotate(t, glm::radians(90.0f), Vec3(0, 0, 1));
        // A quarter turn about x carries local y onto z.
        if (k->direction == 2) t = glm::rotate(t, glm::radians(90.0f), Vec3(1, 0, 0));
        out.transform = t;
        out.size = Vec3(k->radius * 2, k->height, k->radius * 2);
        return k->radius > 0;
    }
    if (auto* mc = dynamic_cast<MeshCollider*>(&c)) {
        if (!mc->mesh || mc->mesh->empty()) return false;
        out.shape = NavMeshBuildSourceShape::Mesh;
        out.transform = m;
        // A copy: the scene may edit its mesh while a worker reads this one.
        out.sourceObject = std::make_shared<const Mesh>(*mc->mesh);
        return true;
    }
    return false;
}

} // namespace

std::vector<NavMeshBuildSource> NavMeshBuilder::CollectSources(const Bounds& bounds, uint32_t layerMask,
                                                               int defaultArea) {
    std::vector<NavMeshBuildSource> out;
    World* world = World::Current();
    if (!world) return out;
    for (Collider* c : world->FindObjectsOfType<Collider>()) {
        // Character controllers are colliders too, but are left out of the geometry.
        if (!c->isActiveAndEnabled() || c->isTrigger || dynamic_cast<CharacterController*>(c)) continue;
        if (!(layerMask & Layers::Mask(c->gameObject().layer()))) continue;
        if (!c->bounds().Intersects(bounds)) continue;
        NavMeshBuildSource s;
        if (SourceOf(*c, defaultArea, s)) out.push_back(std::move(s));
    }
    return out;
}

int NavMeshBuilder::workerCount() {
    return NavMeshWorkers::Instance().size();
}

std::shared_ptr<NavMeshBuildOperation>
NavMeshBuilder::UpdateNavMeshDataAsync(std::shared_ptr<NavMeshData> data,
                                       const NavMeshBuildSettings& settings,
                                       std::vector<NavMeshBuildSource> sources, const Bounds& bounds) {
    auto job = std::make_shared<NavMeshBuildJob>();
    job->settings = settings;
    // Only the job's copy is limited: a cell size of 0 becomes 0.01, a tile size of 4 becomes 8.
    job->settings.cellSize = std::max(settings.cellSize, 0.01f);
    job->settings.tileSize = std::clamp(settings.tileSize, 8, 1024);
    job->sources = std::move(sources);
    job->bounds = bounds;
    NavMeshWorkers& pool = NavMeshWorkers::Instance();
    // With 7 threads, a limit of 3 gives 3 workers, while 0 or 20 gives 7.
    int workers = settings.maxJobWorkers > 0 ? std::min(settings.maxJobWorkers, pool.size()) : pool.size();
    // Must equal the copies posted and be set before Post: a worker may start at once, and the
    // last one out assembles the mesh.
    job->workersLeft.store(workers);
    pool.Post([job] { job->Run(); }, workers);
    // The posted task holds its own reference, so the job outlives an operation the caller drops.
    return std::make_shared<NavMeshBuildOperation>(std::move(data), std::move(job));
}

std::shared_ptr<NavMeshData> NavMeshBuilder::BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                              std::vector<NavMeshBuildSource> sources,
                                                              const Bounds& bounds) {
    auto data = std::make_shared<NavMeshData>(settings.agentTypeID);
    // Wait() also installs the result, on the calling thread, so data is ready to return.
    UpdateNavMeshDataAsync(data, settings, std::move(sources), bounds)->Wait();
    return data;
}

} // namespace engine
