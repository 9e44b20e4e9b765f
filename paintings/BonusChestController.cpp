/*
 * Runs a chest that draws one painting at random from those that are free and at rest. OpenChest
 * starts the body's turn; GiveChestReward then gathers the paintings under the display and
 * schedules two operations, one flipping through them and one ending the draw. Both work on
 * paintingControllers and paintingIndex, so the list must be filled before they run. The painting
 * showing at the end is marked as selected and the others go back to where they were. Meanwhile
 * Update shows or hides the chest's panel.
 */
#include "paintings/BonusChestController.h"

#include "core/GameManager.h"
#include "core/TagManager.h"
#include "core/UserManager.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/physics/Collider.h"
#include "paintings/ExaminationRoomManager.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingManager.h"
#include "paintings/WorkshopManager.h"
#include "player/PlayerController.h"
#include "services/AudioManager.h"
#include "services/Utility.h"
#include "ui/MuseumUIController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(BonusChestController);

namespace {

// An unset or dead handle is passed over, so a chest without this effect still works.
void Play(const engine::Handle<engine::ParticleSystem>& h, bool play) {
    if (engine::ParticleSystem* p = h.get()) {
        if (play)
            p->Play();
        else
            p->Stop();
    }
}

void Trigger(const engine::Handle<engine::Animator>& h, const char* name) {
    if (engine::Animator* a = h.get()) a->SetTrigger(name);
}

} // namespace

BonusChestController::BonusChestController() {
    // These names are used again by InvokeRepeating, Invoke and CancelInvoke and must match them.
    RegisterOperation("ShowNextPainting", [this] { ShowNextPainting(); });
    RegisterOperation("ShowSelectedPainting", [this] { ShowSelectedPainting(); });
}

void BonusChestController::Describe(engine::FieldVisitor& v) {
    v.Field("effect", effect);
    v.Field("selectedEffect", selectedEffect);
    v.Field("chestAnimator", chestAnimator);
    v.Field("chestTopAnimator", chestTopAnimator);
    v.Field("paintingsTransform", paintingsTransform);
}

bool BonusChestController::ShouldShowPanel() const {
    bool museum = GameManager::Instance && GameManager::Instance->IsMuseumOpen();
    PlayerController* player = playerController.get();
    engine::Camera* camera = engine::Camera::main();
    if (!museum || !isPlayerInside || !player || player->IsCarryingPainting() || isChestOpened || !camera)
        return false;
    engine::Vec3 v = camera->WorldToViewportPoint(transform().position());
    // The screen spans 0 to 1 in viewport units, and a margin of 0.1 keeps the panel when the
    // chest is just past the edge: x = 1.05 still shows it, 1.2 does not. The z test rejects a
    // chest behind the camera, which could otherwise project into the same range.
    return v.x > -0.1f && v.x < 1.1f && v.y > -0.1f && v.y < 1.1f && v.z > 0;
}

void BonusChestController::Update() {
    MuseumUIController* panel = MuseumUIController::Instance;
    // The panel is left alone until a player has entered once. OnTriggerExit keeps
    // playerController, which is how this goes on to hide the panel after the player leaves.
    if (!panel || !playerController) return;
    if (ShouldShowPanel()) {
        // The main camera is not null here, as ShouldShowPanel has just tested it.
        engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(transform().position() +
                                                                         engine::math::Up() * PANEL_HEIGHT);
        panel->ShowBonusChest(engine::Vec2(screen.x, screen.y));
    } else {
        panel->HideBonusChest();
    }
}

void BonusChestController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(TagManager::PLAYER) || isPlayerInside) return;
    if (UserManager::Instance && UserManager::Instance->ShouldShowTutorial()) return;
    isPlayerInside = true;
    playerController = other.gameObject().GetComponent<PlayerController>();
}

void BonusChestController::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(TagManager::PLAYER)) return;
    isPlayerInside = false;
    // Walking away during the draw does not close the chest; it closes on exit once
    // isSelectedPaintingRestored is set.
    if (isChestOpened && isSelectedPaintingRestored) CloseChest();
}

// Just starts the turn of the body. The flag also takes the panel away and makes repeated calls do
// nothing until CloseChest.
void BonusChestController::OpenChest() {
    if (isChestOpened) return;
    isChestOpened = true;
    Trigger(chestAnimator, "rotate");
}

void BonusChestController::CloseChest() {
    if (!isChestOpened) return;
    isChestOpened = false;
    Trigger(chestTopAnimator, "close");
    Play(effect, false);
    EnableDisplayAnimator(false);
}

void BonusChestController::StartShaking() {
    Trigger(chestAnimator, "shake");
}

void BonusChestController::EnableDisplayAnimator(bool enable) {
    engine::GameObject* display = paintingsTransform.get();
    if (auto* animator = display ? display->GetComponent<engine::Animator>() : nullptr)
        animator->SetEnabled(enable);
}

// The paintings are gathered first because the random start index depends on their number. The
// outcome depends on both that index and the random delay before the selection. With no paintings
// the scheduled operations still run but show and mark nothing.
void BonusChestController::GiveChestReward() {
    GetPaintings();
    Trigger(chestTopAnimator, "open");
    Play(effect, true);
    if (AudioManager::Instance) AudioManager::Instance->PlayEffect(AudioManager::CHEST_OPEN);
    EnableDisplayAnimator(true);
    paintingIndex = engine::Random::Range(0, static_cast<int>(paintingControllers.size()));
    InvokeRepeating("ShowNextPainting", FIRST_SHOW_DELAY, SHOW_RATE);
    Invoke("ShowSelectedPainting", engine::Random::Range(MIN_SELECTION_DELAY, MAX_SELECTION_DELAY));
}

// Free, and also at rest: a painting in the player's hands, in the examination room or on the
// workshop's table hangs nowhere but is in use. Drawn, it came back switched off to whoever held it,
// and the workshop then kept a restoration that could never start. The stock that waits for its room
// out of sight stays in the draw.
bool BonusChestController::IsDrawable(const PaintingController& painting) {
    const engine::GameObject* holder = painting.gameObject().parent();
    return !holder || (!holder->GetComponentInParent<PlayerController>() &&
                       !holder->GetComponentInParent<ExaminationRoomManager>() &&
                       !holder->GetComponentInParent<WorkshopManager>());
}

void BonusChestController::GetPaintings() {
    engine::GameObject* display = paintingsTransform.get();
    if (!display) return;
    paintingControllers.clear();
    if (PaintingManager::Instance)
        for (PaintingController* p : PaintingManager::Instance->GetFreePaintingControllers())
            if (IsDrawable(*p)) paintingControllers.emplace_back(p);
    for (auto& h : paintingControllers) {
        PaintingController* p = h.get();
        // Saved before the painting is moved under the display, so that RestorePaintings can undo
        // the move.
        p->SaveTransform();
        p->EnableSphereCollider(false);
        p->gameObject().SetParent(display, true);
        p->transform().SetLocalPosition({0, 0, 0});
        p->transform().SetEulerAngles({0, 90, 0});
        // Hidden until ShowNextPainting brings up one at a time.
        p->gameObject().SetActive(false);
    }
}

void BonusChestController::ShowNextPainting() {
    int count = static_cast<int>(paintingControllers.size());
    if (count < 1) return;
    // Wraps round: with 5 paintings, index 4 is followed by 0. The first painting shown is thus
    // the one after the random start.
    paintingIndex = (paintingIndex + 1) % count;
    for (int i = 0; i < count; ++i)
        if (PaintingController* p = paintingControllers[i].get())
            p->gameObject().SetActive(i == paintingIndex);
}

void BonusChestController::ShowSelectedPainting() {
    // Stopped first, so that no later tick moves paintingIndex on and hides the painting that was
    // chosen.
    CancelInvoke("ShowNextPainting");
    isSelectedPaintingRestored = false;
    Play(selectedEffect, true);
    if (AudioManager::Instance) AudioManager::Instance->PlayEffect(AudioManager::CHEST_CHOICE);
    Utility::HapticVibration(HapticEvent::ChestChoice);
    // The bounds check covers an empty draw. The mark must be set before RestorePaintings, which
    // passes over the marked painting and leaves it on the display.
    if (paintingIndex >= 0 && paintingIndex < static_cast<int>(paintingControllers.size()))
        if (PaintingController* p = paintingControllers[paintingIndex].get()) p->SetHasBeenBonusSelected();
    RestorePaintings();
}

void BonusChestController::RestorePaintings() {
    for (auto& h : paintingControllers) {
        PaintingController* p = h.get();
        if (!p || p->HasBeenBonusSelected()) continue;
        p->RestoreTransform(false);
        // The draw switched these paintings off, so they are switched on again once they are back
        // in place.
        p->gameObject().SetActive(true);
    }
}

} // namespace curator
