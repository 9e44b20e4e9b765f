/*
 * Moves a speck from its resting place into the vacuum and back. StartCapture stamps the time and
 * remembers the vacuum; from then on ReduceDistance moves the speck and AddTorque shrinks it, and
 * ReduceDistance needs that shrinking to report completion. DidCaptureDust tells the vacuum and
 * hides the speck, and EnableDust later puts it back as recorded in Awake.
 */
#include "paintings/DustController.h"

#include "core/TagManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "paintings/VacuumController.h"

#include <algorithm>
#include <chrono>

namespace curator {

ENGINE_REGISTER_COMPONENT(DustController);

void DustController::Describe(engine::FieldVisitor& v) {
    v.Field("captureDuration", captureDuration);
}

void DustController::Awake() {
    isActive = true;
    rb = gameObject().GetComponent<engine::Rigidbody>();
    initialScale = transform().localScale();
    initialPosition = transform().localPosition();
    for (int axis = 0; axis < 3; ++axis) {
        // Each axis gets a strength of 5 to 15 with a random sign, so the spin is never close to
        // zero on an axis.
        float magnitude = engine::Random::Range(5.0f, 15.0f);
        float sign = engine::Random::Range(-1.0f, 1.0f) > 0 ? 1.0f : -1.0f;
        randomCaptureTorque[axis] = magnitude * sign;
    }
}

void DustController::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(TagManager::VACUUM_BAG)) DidCaptureDust();
}

void DustController::StartCapture(VacuumController* vacuum) {
    hasBeenCaptured = true;
    startCaptureDate = engine::WallClock::Now();
    vacuumController = vacuum;
}

float DustController::SecondsSinceCapture() const {
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(engine::WallClock::Now() - startCaptureDate);
    return static_cast<float>(ms.count()) / 1000.0f;
}

bool DustController::ReduceDistance(engine::Vec3 force) {
    if (!hasBeenCaptured) return false;
    float t = SecondsSinceCapture();
    // The pull grows with the square of time. At a duration of 0.5, 0.1 s gives 0.04, raised to
    // 0.15; 0.5 s gives 1; from about 0.61 s it stays at 1.5. The duration divides here, so it
    // must not be zero.
    float k = std::clamp(t * t / (captureDuration * captureDuration), 0.15f, 1.5f);
    transform().Translate(force * k);
    if (t > 1.5f * captureDuration) return glm::length(transform().localScale()) < 0.1f;
    return false;
}

void DustController::AddTorque() {
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    body->AddTorque(randomCaptureTorque);
    if (glm::length(transform().localScale()) > 0)
        transform().SetLocalScale(transform().localScale() * 0.99f);
}

void DustController::DidCaptureDust() {
    // A speck that merely touches the bag without having been caught stays where it is.
    if (!hasBeenCaptured) return;
    if (VacuumController* vacuum = vacuumController.get()) vacuum->DidEndCapture(this);
    EnableDust(false);
}

void DustController::EnableDust(bool enable) {
    // A repeated call with the same state changes nothing, so a speck already active is not moved
    // back to its resting place.
    if (enable == isActive) return;
    isActive = enable;
    if (engine::Rigidbody* body = rb.get()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    gameObject().SetActive(enable);
    if (enable) {
        transform().SetLocalScale(initialScale);
        transform().SetLocalPosition(initialPosition);
    }
}

} // namespace curator
