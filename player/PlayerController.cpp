/*
 * Turns touches and keys into the figure's walk and manages what it carries. The touch handlers,
 * or SteerByKeys in Update, set isMoving, movementMagnitude and the facing; Walk then makes a
 * displacement of them for the character controller. By contact, OnTriggerEnter adds garbage to
 * the items stack through GrabItem or gives a painting away through TryHangPainting. BuyPainting
 * destroys the garbage in hand and OnTriggerEnter picks none up while a painting is held, which
 * keeps the two loads apart. Delayed calls go through Invoke by name and rely on the constructor's
 * registrations.
 */
#include "player/PlayerController.h"

#include "core/GameManager.h"
#include "core/MainUIController.h"
#include "core/TagManager.h"
#include "core/UserManager.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#if __has_include("engine/MeshRenderer.h")
#include "engine/MeshRenderer.h"
// Defined only when the header exists. Without it MeshHeight returns 0 and the carried stack
// starts at the height of the figure's origin.
#define CURATOR_HAS_MESH_RENDERER 1
#endif
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/widgets/Canvas.h"
#include "museum/GarbageController.h"
#include "museum/GarbageItemController.h"
#include "museum/MuseumManager.h"
#include "museum/VisitorManager.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"
#include "services/AnimationManager.h"
#include "services/AudioManager.h"
#include "services/Extensions.h"
#include "services/Utility.h"
#include "ui/TutorialUIController.h"

#include <SDL2/SDL_keycode.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace curator {

ENGINE_REGISTER_COMPONENT(PlayerController);

namespace {

constexpr float RAD_TO_DEG = 57.29578f;
// In world units: how far in front of the figure the stack is held, and how much higher each later
// item sits.
constexpr float GRAB_FORWARD = 0.25f;
constexpr float GRAB_STEP = 0.05f;
constexpr float GRAB_HEIGHT_FRACTION = 0.3f;
constexpr float TUTORIAL_POPUP_DELAY = 0.6f;

// With no UserManager in the scene the tutorial counts as finished.
bool TutorialPending() {
    return UserManager::Instance && UserManager::Instance->ShouldShowTutorial();
}

} // namespace

// Invoke takes a method by its string name, so a name passed to it must match one registered here.
PlayerController::PlayerController() {
    RegisterOperation("EnableMovements", [this] { EnableMovements(); });
    RegisterOperation("EnableColliders", [this] { EnableColliders(); });
    RegisterOperation("ShowTutorialPopup6", [this] { ShowTutorialPopup6(); });
}

// Gravity and itemsCapacity are not offered to the visitor, so they keep their header values
// unless code changes them.
void PlayerController::Describe(engine::FieldVisitor& v) {
    v.Field("maxSpeed", maxSpeed);
    v.Field("paintingTarget", paintingTarget);
    v.Field("flashLightTarget", flashLightTarget);
}

void PlayerController::Start() {
    rb = gameObject().GetComponent<engine::Rigidbody>();
    animator = gameObject().GetComponent<engine::Animator>();
    characterController = gameObject().GetComponent<engine::CharacterController>();
    grabVerticalPositionOffset = transform().up() * GRAB_HEIGHT_FRACTION * MeshHeight();
}

// The height of the figure's world box, taken from the first drawn mesh among the children.
float PlayerController::MeshHeight() const {
#ifdef CURATOR_HAS_MESH_RENDERER
    for (engine::GameObject* child : gameObject().children()) {
        auto* renderer = child->GetComponentInChildren<engine::MeshRenderer>(true);
        if (!renderer) continue;
        // A renderer without a usable mesh is passed over and the next child is tried.
        auto mesh = renderer->ResolvedMesh();
        if (!mesh || mesh->empty()) continue;
        engine::Vec3 lo, hi;
        mesh->Bounds(lo, hi);
        // Both start at the opposite extreme, so the first corner replaces them whatever its
        // height.
        float minY = std::numeric_limits<float>::max();
        float maxY = std::numeric_limits<float>::lowest();
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of corner pick the low or high side of each axis: corner 5,
            // binary 101, is hi.x, lo.y, hi.z. All eight are transformed because under a rotation
            // any of them may be the highest or lowest in the world.
            engine::Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
            float y = renderer->transform().TransformPoint(local).y;
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        return maxY - minY;
    }
#endif
    return 0;
}

// Keys are read before Walk, so a new direction moves the figure in the same frame. Disabling
// movement skips Walk, and with it gravity, but keys still turn the figure.
void PlayerController::Update() {
    SteerByKeys();
    if (characterController && isMovementEnabled) Walk();
    ThrowGarbageOnKey();
}

// Steering only on the ground: in the air the character keeps its velocity and falls.
void PlayerController::Walk() {
    // The whole vector is replaced, y included, which drops the falling speed gathered in the air
    // once the figure has landed.
    if (characterController->isGrounded())
        moveDirection = transform().forward() * maxSpeed * movementMagnitude * (isMoving ? 1.0f : 0.0f);
    float dt = engine::Time::deltaTime();
    // Time enters twice: gravity times dt is a change of speed, and speed times dt is the step. At
    // dt 0.02 a standing figure gets y = -0.4 and is pushed down by 0.008, so it is pressed to the
    // floor even when it does not walk.
    moveDirection.y -= gravity * dt;
    characterController->Move(moveDirection * dt);
}

// A development shortcut: G throws a piece of garbage at the player's feet.
void PlayerController::ThrowGarbageOnKey() {
    if (!engine::Input::GetKeyDown(SDLK_g) || !VisitorManager::Instance) return;
    VisitorManager::Instance->ThrowGarbageItem(transform().position() + engine::math::Up() * 0.5f);
}

void PlayerController::SteerByKeys() {
    using engine::Input;
    // Opposite keys cancel out: A and D together give 0, which without W or S counts as no key and
    // ends the walk.
    engine::Vec2 d{0, 0};
    if (Input::GetKey(SDLK_d) || Input::GetKey(SDLK_RIGHT)) d.x += 1;
    if (Input::GetKey(SDLK_a) || Input::GetKey(SDLK_LEFT)) d.x -= 1;
    if (Input::GetKey(SDLK_w) || Input::GetKey(SDLK_UP)) d.y += 1;
    if (Input::GetKey(SDLK_s) || Input::GetKey(SDLK_DOWN)) d.y -= 1;
    // Keys walk only where a finger would, and a finger on the screen wins over them.
    bool museum = GameManager::Instance && GameManager::Instance->IsMuseumOpen();
    bool steer = museum && !hasTouchDown && (d.x != 0 || d.y != 0);
    ITouchListener* listener = GameManager::Instance ? GameManager::Instance->touchListener.get() : nullptr;
    if (steer) {
        // Keys going down and up act on the square the figure stands on, as a finger pressed and
        // lifted would: a spot takes cash, the entrance line is served, the bin takes the litter.
        if (!isKeyWalking_ && listener) listener->OnTouchDown();
        isKeyWalking_ = true;
        isMoving = true;
        // Two keys are no faster than one: the keys give only a direction, and the magnitude is
        // fixed at 1.
        movementMagnitude = 1;
        SetAnimatorFloat(MOVEMENT_MAGNITUDE, movementMagnitude);
        // D gives 0 degrees, W gives -90, S gives +90, and W with D gives -45, the same convention
        // as in HandleDrag.
        Extensions::RotateTo(&gameObject(), std::atan2(-d.y, d.x) * RAD_TO_DEG, false);
    } else if (isKeyWalking_) {
        // Runs once, when the keys are let go, the museum view closes or a finger comes down. In
        // the last case the walking state now belongs to the finger, so it is left alone and
        // HandleTouchUp will clear it.
        isKeyWalking_ = false;
        if (!hasTouchDown) {
            isMoving = false;
            SetAnimatorFloat(MOVEMENT_MAGNITUDE, 0);
            // y is kept, so a figure released in the air goes on falling.
            moveDirection.x = 0;
            moveDirection.z = 0;
            if (listener) listener->OnTouchUp(transform().position());
        }
    }
}

// A screen whose interface scale is 2 needs a drag of 220 pixels for full speed.
float PlayerController::GetFullSpeedDrag(engine::Vec2 screen) {
    return FULL_SPEED_DRAG * engine::Canvas::ScaleFactorFor(screen);
}

// The touch point becomes the origin that later drags are measured from. Passing it twice draws
// the joystick with no deflection; nothing moves until HandleDrag.
void PlayerController::HandleTouchDown(engine::Vec2 position) {
    startTouchPosition = position;
    hasTouchDown = true;
    if (MainUIController* ui = MainUIController::Instance) {
        ui->ShowJoystickController(true);
        ui->UpdateJoystickPosition(position, position);
    }
}

void PlayerController::HandleDrag(engine::Vec2 position) {
    // Without a touch down there is no valid origin to measure from.
    if (!hasTouchDown) return;
    engine::Vec2 d = position - startTouchPosition;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    float full = GetFullSpeedDrag(engine::Camera::ScreenSize());
    // A finger that has not yet left the tap zone neither turns nor walks; a short drag turns the figure
    // where it stands; only a longer one starts the walk, which then lasts until the finger lifts.
    if (!isMoving && length >= full * TURN_ZONE) isMoving = true;
    // At scale 1, full is 110: a drag of 10 pixels turns without walking, 55 gives half speed and
    // 200 is capped at 1. Since isMoving stays set, pulling the finger back to 20 slows the walk
    // to about 0.18 instead of ending it.
    movementMagnitude = isMoving ? std::min(length / full, 1.0f) : 0.0f;
    SetAnimatorFloat(MOVEMENT_MAGNITUDE, movementMagnitude);
    if (length >= full * TAP_ZONE) {
        // Screen y is up, so a drag down the screen turns the figure to +90 (towards world +x).
        Extensions::RotateTo(&gameObject(), std::atan2(-d.y, d.x) * RAD_TO_DEG, false);
    }
    if (MainUIController::Instance)
        MainUIController::Instance->UpdateJoystickPosition(startTouchPosition, position);
}

// Only the horizontal speed is cleared, so a fall continues. movementMagnitude keeps its last
// value, but Walk multiplies by zero while isMoving is false.
void PlayerController::HandleTouchUp() {
    hasTouchDown = false;
    SetAnimatorFloat(MOVEMENT_MAGNITUDE, 0);
    isMoving = false;
    moveDirection.x = 0;
    moveDirection.z = 0;
    if (MainUIController::Instance) MainUIController::Instance->ShowJoystickController(false);
}

// The painting comes first: while it stays in hand, garbage is ignored. Once it has been hung, the
// same object still goes through the garbage test below.
void PlayerController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (isCarryingPainting) {
        TryHangPainting(object);
        if (isCarryingPainting) return;
    }
    if (!object.CompareTag(TagManager::GARBAGE)) return;
    GrabItem(&object);
    if (TutorialPending()) {
        // The arrow is hidden at once, and after the delay ShowTutorialPopup6 shows it again over
        // the garbage controller.
        Invoke("ShowTutorialPopup6", TUTORIAL_POPUP_DELAY);
        if (GameManager::Instance) GameManager::Instance->ShowArrowSign({0, 0, 0}, false);
    }
}

// Returns true only if the painting was handed over. An occupied location, or an object without
// the location component, leaves the painting in hand.
bool PlayerController::TryHangPainting(engine::GameObject& other) {
    if (!other.CompareTag(TagManager::PAINTING_LOCATION)) return false;
    auto* location = other.GetComponent<PaintingLocationController>();
    if (!location || !location->IsFree()) return false;
    isCarryingPainting = false;
    SetAnimatorBool(CARRYING_PAINTING, false);
    // GetPainting reads the first child of paintingTarget, so the painting must still hang there
    // when this call is made.
    location->AttachPainting(GetPainting(), true);
    if (MuseumManager::Instance) MuseumManager::Instance->ShowFreePaintingLocations(false);
    return true;
}

// The item counts as carried from this moment, though it becomes the figure's child only when its
// flight ends. At full capacity it is left where it is.
void PlayerController::GrabItem(engine::GameObject* item) {
    if (!item || static_cast<int>(items.size()) >= itemsCapacity) return;
    Utility::HapticVibration();
    items.emplace_back(item);
    // Only the first item changes the pose; later ones find it already set.
    if (items.size() == 1) {
        isCarryingItems = true;
        SetAnimatorBool(CARRYING_ITEMS, true);
    }
    if (auto* garbage = item->GetComponent<GarbageItemController>()) {
        // Marked as grabbed before the vacuum cleaner is asked to reconsider its destination.
        garbage->SetHasBeenGrabbed();
        if (VisitorManager::Instance) VisitorManager::Instance->UpdateVacuumCleanerDestinationIfNeeded();
    }
    // Taken after the push, so the first item gets 1. The number is fixed for the flight and
    // remains right for items below the top, because ReleaseItem removes from the back.
    int index = static_cast<int>(items.size());
    // Handles, not raw pointers: the figure or the item may be destroyed during the flight, and
    // the callbacks below must be able to notice.
    engine::Handle<PlayerController> self(this);
    engine::Handle<engine::GameObject> target(item);
    // The destination is asked again every step, so the item chases the walking figure.
    auto destination = [self, index] {
        return self ? self->GetGrabDestination(index) : engine::Vec3{0, 0, 0};
    };
    auto arrived = [self, target] {
        if (self && target) target->SetParent(&self->gameObject(), true);
    };
    StartCoroutine(AnimationManager::MoveItem(
        target, destination, AnimationWorld::Global, GRAB_DURATION, [](float t) { return t; },
        AnimationEnd::None, 0, arrived));
}

// Item 1 has no extra height, item 3 sits 0.05 * 2 = 0.1 above it. The max keeps an index of 0
// from going below the first place.
engine::Vec3 PlayerController::GetGrabDestination(int index) const {
    const engine::Transform& t = transform();
    return t.position() + grabVerticalPositionOffset + t.forward() * GRAB_FORWARD +
           t.up() * GRAB_STEP * static_cast<float>(std::max(index - 1, 0));
}

// A carried item destroyed by someone else leaves an empty entry, reported as none.
engine::GameObject* PlayerController::ReleaseItem() {
    if (items.empty()) return nullptr;
    // The pointer is read before pop_back, which destroys the handle. Items leave newest first, so
    // the stack shrinks from the top.
    engine::GameObject* item = items.back().get();
    items.pop_back();
    if (!item) return nullptr;
    // Only the bin takes items back, one at a time.
    Utility::HapticVibration(HapticEvent::GarbageIntoBin);
    if (AudioManager::Instance) AudioManager::Instance->PlayEffect(AudioManager::GARBAGE);
    if (items.empty()) {
        isCarryingItems = false;
        SetAnimatorBool(CARRYING_ITEMS, false);
    }
    return item;
}

// Destroys the whole stack and tells whether there was one. The carrying flag and the pose are not
// touched here; DropCarriedGarbage resets them after a true result.
bool PlayerController::ClearGarbageItems() {
    if (items.empty()) return false;
    // Only what is carried leaves the registry: the garbage still on the floor keeps counting.
    for (const auto& item : items) {
        engine::GameObject* o = item.get();
        if (!o) continue;
        // Taken out of the registry while the component still exists; the object is destroyed just
        // after.
        if (auto* garbage = o->GetComponent<GarbageItemController>(); garbage && VisitorManager::Instance)
            VisitorManager::Instance->RemoveGarbageItem(garbage);
        world().Destroy(o);
    }
    items.clear();
    return true;
}

void PlayerController::DropCarriedGarbage() {
    if (!ClearGarbageItems()) return;
    isCarryingItems = false;
    SetAnimatorBool(CARRYING_ITEMS, false);
}

// None if there is no target or nothing hangs on it. Any other object placed as its first child
// would be taken for the painting.
engine::GameObject* PlayerController::GetPainting() const {
    if (!paintingTarget || paintingTarget->childCount() == 0) return nullptr;
    return paintingTarget->GetChild(0);
}

// A second painting is refused while one is in hand. The garbage goes first, so the pose for items
// is off before the one for a painting is set.
void PlayerController::BuyPainting(engine::GameObject* painting) {
    if (isCarryingPainting || !painting) return;
    DropCarriedGarbage();
    isCarryingPainting = true;
    SetAnimatorBool(CARRYING_PAINTING, true);
    GrabPainting(painting);
}

void PlayerController::GrabPainting(engine::GameObject* painting) {
    if (paintingTarget) {
        painting->SetParent(paintingTarget.get(), false);
        // With the local position zeroed, the painting sits exactly on the target instead of
        // keeping an offset.
        painting->transform().SetLocalPosition({0, 0, 0});
        painting->transform().SetLocalRotation({1, 0, 0, 0});
    }
    if (auto* controller = painting->GetComponent<PaintingController>())
        controller->EnableSphereCollider(false);
    ShowFlashLight(false);
}

// The warehouse passage calls this at its threshold, so carried garbage is destroyed there.
void PlayerController::ShowFlashLight(bool show) {
    // Without a flashlight target nothing happens at all, and the garbage is kept. Otherwise it is
    // dropped whether the light is switched on or off.
    if (!flashLightTarget) return;
    if (isCarryingItems) DropCarriedGarbage();
    flashLightTarget->SetActive(show);
}

// Takes a finished displacement, not a speed, and works even while isMovementEnabled is false.
void PlayerController::Move(engine::Vec3 displacement) {
    if (characterController) characterController->Move(displacement);
}

// hasTouchDown is kept, so a finger still on the screen starts the walk again with its next drag
// beyond TURN_ZONE.
void PlayerController::StopPlayer() {
    isMoving = false;
    moveDirection.x = 0;
    moveDirection.z = 0;
}

void PlayerController::TriggerAnimation(const std::string& name) {
    if (!animator || name.empty()) return;
    // The previous trigger is reset first, so that one the animator has not yet consumed cannot
    // fire after the new one.
    if (!currentAnimationName.empty()) animator->ResetTrigger(currentAnimationName);
    animator->SetTrigger(name);
    currentAnimationName = name;
}

void PlayerController::EnableMovements() {
    isMovementEnabled = true;
}

// With a duration of 0 or less there is no timer, and movement stays off until something enables
// it.
void PlayerController::DisableMovements(float duration) {
    isMovementEnabled = false;
    if (duration > 0) Invoke("EnableMovements", duration);
}

// Switches movement back on too, so it also ends a pause begun by DisableMovements.
void PlayerController::EnableColliders() {
    isMovementEnabled = true;
    if (characterController) characterController->SetEnabled(true);
    if (auto* capsule = gameObject().GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(true);
}

// Movement goes off with the colliders: Walk would otherwise go on applying gravity to a figure
// that has nothing to stand on. As with DisableMovements, 0 or less means no timer.
void PlayerController::DisableColliders(float duration) {
    isMovementEnabled = false;
    if (characterController) characterController->SetEnabled(false);
    if (auto* capsule = gameObject().GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
    if (duration > 0) Invoke("EnableColliders", duration);
}

// The reward appears at the screen point of a spot 2 units above the figure's position; without a
// camera or interface it is not shown.
void PlayerController::ShowXpReward(int xp) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !MainUIController::Instance) return;
    engine::Vec3 screen = camera->WorldToScreenPoint(transform().position() + engine::math::Up() * 2.0f);
    MainUIController::Instance->ShowXpReward(xp, {screen.x, screen.y});
}

// Reached through Invoke after a pickup, so the managers are tested again at the time it runs.
void PlayerController::ShowTutorialPopup6() {
    if (TutorialUIController::Instance) TutorialUIController::Instance->ShowTutorial(6);
    GameManager* game = GameManager::Instance;
    if (game && game->garbageController)
        game->ShowArrowSign(game->garbageController->transform().position() + engine::math::Up(), true);
}

// This and SetAnimatorFloat let the rest of the class set parameters without testing for a figure
// that has no animator.
void PlayerController::SetAnimatorBool(const char* name, bool value) {
    if (animator) animator->SetBool(name, value);
}

void PlayerController::SetAnimatorFloat(const char* name, float value) {
    if (animator) animator->SetFloat(name, value);
}

} // namespace curator
