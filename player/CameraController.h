#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "player/CameraPosition.h"
#include "services/Utility.h"

#include <functional>
#include <vector>

namespace curator {

// The museum camera rig. It keeps the offset it had to its target when the scene started, so the view
// slides with the player without turning. During the tutorial it flies to a fixed viewpoint, holds, and
// flies back, cross-fading the ambient light between the museum and warehouse levels on the way.
class CameraController : public engine::Component {
    ENGINE_COMPONENT(CameraController)
public:
    using CompletionFunction = Utility::CompletionFunction;
    // Maps a flight's unclamped progress to a light mix: 1 the museum level, 0 the warehouse level.
    using InterpolationFunction = std::function<float(float)>;

    static constexpr float FLIGHT_DURATION = 1.5f;
    static constexpr float HOLD_DURATION = 0.8f;
    // Where SetCameraTarget puts a viewpoint: this far above and to the world right of its target.
    static constexpr float VIEWPOINT_HEIGHT = 6;
    static constexpr float VIEWPOINT_SIDE = 6;

    engine::Handle<engine::GameObject> target;
    engine::Handle<engine::GameObject> center;
    engine::Handle<engine::GameObject> left;
    engine::Handle<engine::GameObject> right;
    float followSpeed = 0.05f;    // the follow is rigid; kept for the scene files
    float cameraSwitchLimit = 10; // kept for the scene files
    std::vector<engine::Handle<engine::GameObject>> tutorialCameras; // indexed by tutorial step
    engine::Vec3 offset{0, 0, 0};
    engine::Vec3 previousPosition{0, 0, 0};
    engine::Quat previousRotation{1, 0, 0, 0};
    bool shouldFollowTarget = true;
    bool hasBeenInitialized = false;
    CameraPosition cameraPosition = CameraPosition::Center;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void SetCameraTarget(int index, engine::GameObject* viewpointTarget);
    // A step without a viewpoint leaves the rig following and never calls the completion.
    void SwitchToTutorialCamera(int index, CompletionFunction completion);
    void SwitchToPreviousCamera(float delay, InterpolationFunction lightEffect,
                                CompletionFunction completion);
    engine::Routine SwitchTo(InterpolationFunction lightEffect, CompletionFunction completion,
                             engine::Vec3 targetPosition, engine::Quat targetRotation, float duration,
                             float delay);

private:
    engine::GameObject* TutorialCamera(int index) const;
    static InterpolationFunction LightEffect(int index, bool wayOut, float start);
    static float CurrentLightMix();
    static void ApplyLight(float mix);

    float previousLightMix_ = 1; // the light mix at the saved pose
};

} // namespace curator
