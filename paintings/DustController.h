#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Time.h"

namespace engine {
class Rigidbody;
}

namespace curator {

class VacuumController;

// One speck of dust on a painting. It keeps its resting place so that it can vanish when sucked up
// and come back there when the painting gets dirty again; once caught it flies to the nozzle faster
// and faster, spinning and shrinking, until it is small and late enough or touches the bag.
class DustController : public engine::Component {
    ENGINE_COMPONENT(DustController)
public:
    engine::Handle<engine::Rigidbody> rb;
    bool isActive = true;
    bool hasBeenCaptured = false;
    engine::Vec3 initialPosition{0, 0, 0};
    engine::Vec3 initialScale{1, 1, 1};
    engine::WallClock::TimePoint startCaptureDate{};
    engine::Vec3 randomCaptureTorque{0, 0, 0};
    float captureDuration = 0.5f;
    engine::Handle<VacuumController> vacuumController;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void StartCapture(VacuumController* vacuum);
    // One frame of flight; true once the capture is complete.
    bool ReduceDistance(engine::Vec3 force);
    // One physics step of spin and shrink.
    void AddTorque();
    void DidCaptureDust();
    void EnableDust(bool enable);
    float GetCaptureDuration() const { return captureDuration; }
    // Seconds since the capture started, on the device's clock to the millisecond.
    float SecondsSinceCapture() const;
};

} // namespace curator
