#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"
#include "engine/Math.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class CapsuleCollider;
class CharacterController;
class Rigidbody;
} // namespace engine

namespace curator {

// The figure the player walks through the museum. It turns to the finger's drag and walks the way it
// faces under gravity, carries either one painting or a stack of garbage, hangs the painting when it
// walks into a free location and picks garbage up when it walks into it.
class PlayerController : public engine::Component {
    ENGINE_COMPONENT(PlayerController)
public:
    // Screen pixels of drag that give full speed on the interface's reference screen; other screens
    // scale it as they scale the interface, so the joystick's rim stays where full speed is reached.
    static constexpr float FULL_SPEED_DRAG = 110;
    // Shares of the full-speed drag: below TAP_ZONE a finger is still tapping (no turn, no step);
    // below TURN_ZONE it turns the figure on the spot; beyond it the figure walks.
    static constexpr float TAP_ZONE = 0.05f;
    static constexpr float TURN_ZONE = 0.15f;
    static constexpr float GRAB_DURATION = 0.25f;
    static constexpr const char* MOVEMENT_MAGNITUDE = "Movement Magnitude";
    static constexpr const char* CARRYING_ITEMS = "CarryingItems";
    static constexpr const char* CARRYING_PAINTING = "CarryingPainting";

    float maxSpeed = 7;
    engine::Handle<engine::GameObject> paintingTarget; // a carried painting is its first child
    engine::Handle<engine::GameObject> flashLightTarget;
    float gravity = 20;
    float movementMagnitude = 0;
    engine::Vec3 moveDirection{0, 0, 0};
    bool hasTouchDown = false;
    bool isMoving = false;
    bool isCarryingItems = false;
    bool isCarryingPainting = false;
    bool isMovementEnabled = true;
    engine::Vec2 startTouchPosition{0, 0};
    engine::Vec3 grabVerticalPositionOffset{0, 0, 0};
    std::vector<engine::Handle<engine::GameObject>> items; // oldest first
    int itemsCapacity = 100;
    engine::Handle<engine::Rigidbody> rb;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::CharacterController> characterController;
    std::string currentAnimationName;

    PlayerController();
    void Describe(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void HandleTouchDown(engine::Vec2 position);
    void HandleDrag(engine::Vec2 position);
    void HandleTouchUp();
    // The full-speed drag on a screen of that size in pixels.
    static float GetFullSpeedDrag(engine::Vec2 screen);

    void BuyPainting(engine::GameObject* painting);
    engine::GameObject* GetPainting() const;
    void GrabItem(engine::GameObject* item);
    engine::GameObject* ReleaseItem();
    bool ClearGarbageItems();
    void ShowFlashLight(bool show);
    // index is 1-based: the first item sits 0.25 in front at 0.3 of the figure's height, each later
    // one a little higher.
    engine::Vec3 GetGrabDestination(int index) const;
    bool IsCarrying() const { return isCarryingItems || isCarryingPainting; }
    bool IsCarryingPainting() const { return isCarryingPainting; }
    bool IsCarryingItems() const { return isCarryingItems; }

    void Move(engine::Vec3 displacement);
    void StopPlayer();
    void TriggerAnimation(const std::string& name);
    void EnableMovements();
    void DisableMovements(float duration);
    void EnableColliders();
    void DisableColliders(float duration);
    void ShowXpReward(int xp);
    void ShowTutorialPopup6();

private:
    void GrabPainting(engine::GameObject* painting);
    void DropCarriedGarbage();
    bool TryHangPainting(engine::GameObject& other);
    void SetAnimatorBool(const char* name, bool value);
    void SetAnimatorFloat(const char* name, float value);
    float MeshHeight() const;
    void ThrowGarbageOnKey();
    // WASD and the arrow keys walk at full speed in the screen direction they name, as a drag would.
    void SteerByKeys();
    void Walk();

    bool isKeyWalking_ = false;
};

} // namespace curator
