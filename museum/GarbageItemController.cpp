#include "museum/GarbageItemController.h"

#include "core/GameManager.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "museum/MuseumManager.h"
#include "museum/VisitorManager.h"
#include "ui/TutorialUIController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(GarbageItemController);

using engine::Vec3;

GarbageItemController::GarbageItemController() {
    RegisterOperation("ForceStopItem", [this] { ForceStopItem(); });
}

void GarbageItemController::Awake() {
    settledAt_ = engine::Time::time();
    rb = gameObject().GetComponent<engine::Rigidbody>();
    meshCollider = gameObject().GetComponent<engine::MeshCollider>();
    sphereCollider = gameObject().GetComponent<engine::SphereCollider>();
    // Scene files cannot carry a mesh: the item tumbles as the shape it is drawn with.
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (meshCollider && !meshCollider->mesh && renderer) meshCollider->mesh = renderer->ResolvedMesh();
}

void GarbageItemController::Throw() {
    if (!rb) return;
    thrownFrom_ = transform().position();
    settledAt_ = engine::Time::time();
    Vec3 torque(engine::Random::Range(-50.0f, 50.0f), engine::Random::Range(-50.0f, 50.0f),
                engine::Random::Range(-50.0f, 50.0f));
    rb->AddTorque(torque);
    float u = engine::Random::Range(100.0f, 200.0f);
    float v = engine::Random::Range(100.0f, 200.0f);
    float w = engine::Random::Range(100.0f, 200.0f);
    float s1 = engine::Random::Value() < 0.5f ? 1.0f : -1.0f;
    float s2 = engine::Random::Value() < 0.5f ? 1.0f : -1.0f;
    rb->AddForce(Vec3(u * s1, v, w * s2));
}

bool GarbageItemController::IsGrounded() const {
    if (!meshCollider) return true;
    uint32_t mask = engine::Layers::Mask(engine::Layers::NameToLayer(MuseumManager::NAV_MESH_SURFACE_LAYER));
    // The ray starts from the collider's box, a function of its mesh and its transform alone.
    const uint64_t stamp = meshCollider->transform().worldStamp();
    const uint64_t floors = engine::Physics::LayerChanges(mask);
    if (lastRay_ && lastRay_->stamp == stamp && lastRay_->floors == floors) return lastRay_->grounded;
    engine::Bounds bounds = meshCollider->bounds();
    Vec3 lowest = bounds.min() + Vec3(0, 0.05f, 0);
    const bool grounded = engine::Physics::Raycast(lowest, Vec3(0, -1, 0), 0.15f, mask);
    lastRay_ = GroundRay{stamp, floors, grounded};
    return grounded;
}

void GarbageItemController::Update() {
    // Carried or sucked in, it no longer lies anywhere; come to rest, it has nothing left to test (and
    // a floor of resting litter must not cost a ray each a frame).
    if (hasBeenGrabbed || hasBeenStopped || RestsWhereItMissed()) return;
    bool grounded = IsGrounded();
    if (grounded) {
        missedAt_.reset();
        settledAt_ = engine::Time::time();
    } else if (rb && rb->IsSleeping()) {
        // Asleep off the floor (on a table, on ground outside that is not walkable) it is seen here
        // once, then waits for a push: the one moment to tell whether it lies outside the building.
        settledAt_ = engine::Time::time();
        if (OutsideMuseum() && PutBack()) return;
        missedAt_ = Pose{transform().position(), transform().rotation()};
    } else if (engine::Time::time() - settledAt_ >= PUT_BACK_DELAY && PutBack()) {
        return;
    }
    if (grounded && !forceStopItem) {
        forceStopItem = true;
        Invoke("ForceStopItem", FORCE_STOP_DELAY);
    }
    if (!hasBeenStopped && rb && grounded && glm::length(rb->velocity()) < REST_SPEED) StopItem();
}

bool GarbageItemController::RaisedAboveTheFloor() const {
    engine::NavMeshHit hit;
    const Vec3 at = transform().position();
    return engine::NavMesh::SamplePosition(at, hit, PUT_BACK_REACH) && at.y - hit.position.y > RAISED_HEIGHT;
}

bool GarbageItemController::RestsWhereItMissed() const {
    if (!missedAt_ || !rb || !rb->IsSleeping()) return false;
    const engine::Transform& t = transform();
    const engine::Quat q = t.rotation();
    return t.position() == missedAt_->position && q.w == missedAt_->rotation.w &&
           q.x == missedAt_->rotation.x && q.y == missedAt_->rotation.y && q.z == missedAt_->rotation.z;
}

bool GarbageItemController::OutsideMuseum() const {
    if (!MuseumManager::Instance) return false;
    return !MuseumManager::Instance->GetNavMeshBounds().Contains(transform().position());
}

bool GarbageItemController::PutBack() {
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(transform().position(), hit, PUT_BACK_REACH) ||
        (thrownFrom_ && engine::NavMesh::SamplePosition(*thrownFrom_, hit, PUT_BACK_REACH))) {
        PlaceAt(hit.position);
        return true;
    }
    if (!OutsideMuseum()) return false;
    // Nowhere to put it and out of everyone's reach: it would count against the museum for ever.
    if (VisitorManager::Instance) VisitorManager::Instance->RemoveGarbageItem(this);
    world().Destroy(&gameObject());
    return true;
}

void GarbageItemController::PlaceAt(Vec3 floor) {
    // Lying flat as it was thrown, its underside on the floor.
    float lift = 0;
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>())
        if (auto mesh = renderer->ResolvedMesh(); mesh && !mesh->vertices.empty()) {
            Vec3 lo, hi;
            mesh->Bounds(lo, hi);
            lift = -lo.y * transform().lossyScale().y;
        }
    transform().SetRotation(engine::Quat(1, 0, 0, 0));
    transform().SetPosition(floor + Vec3(0, lift, 0));
    missedAt_.reset();
    StopItem();
}

void GarbageItemController::ForceStopItem() {
    if (!hasBeenStopped && !hasBeenGrabbed) StopItem();
}

void GarbageItemController::StopItem() {
    // Come to rest on a desk, it would lie beyond the player's reach (and the tutorial would wait for
    // it for ever): it is put down beside it, onto the floor people walk (PutBack stops it there).
    if (RaisedAboveTheFloor() && PutBack()) return;
    hasBeenStopped = true;
    if (rb) {
        rb->isKinematic = true;
        rb->SetVelocity(Vec3(0, 0, 0));
        rb->SetAngularVelocity(Vec3(0, 0, 0));
    }
    if (meshCollider) meshCollider->SetEnabled(false);
    if (sphereCollider) sphereCollider->SetEnabled(true);
    gameObject().SetLayer(engine::Layers::Default);
    bool tutorial = UserManager::Instance && UserManager::Instance->ShouldShowTutorial();
    if (!tutorial) {
        if (VisitorManager::Instance) VisitorManager::Instance->UpdateVacuumCleanerDestinationIfNeeded();
        return;
    }
    if (TutorialUIController::Instance) TutorialUIController::Instance->ShowTutorial(5);
    if (GameManager::Instance) {
        GameManager::Instance->SetCameraTarget(5, &gameObject());
        GameManager::Instance->ShowArrowSign(transform().position(), true);
    }
}

void GarbageItemController::SetHasBeenGrabbed() {
    hasBeenGrabbed = true;
    if (sphereCollider) sphereCollider->SetEnabled(false);
    // Taken while still tumbling: it must not go on falling against the carry, nor touch the
    // player's volume again and be picked up a second time.
    if (meshCollider) meshCollider->SetEnabled(false);
    if (rb) {
        rb->isKinematic = true;
        rb->SetVelocity(Vec3(0, 0, 0));
        rb->SetAngularVelocity(Vec3(0, 0, 0));
    }
}

} // namespace curator
