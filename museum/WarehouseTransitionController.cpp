/*
 * Blends the ambient light and switches the flashlight while the player walks through the passage.
 * The trigger callbacks keep or drop the player handle; without it, or once the workshop is open,
 * Update changes nothing.
 */
#include "museum/WarehouseTransitionController.h"

#include "core/GameManager.h"
#include "core/TagManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "player/PlayerController.h"
#include "services/LightManager.h"

#include <algorithm>

namespace curator {

ENGINE_REGISTER_COMPONENT(WarehouseTransitionController);

void WarehouseTransitionController::Awake() {
    // The bounds are read once, so moving the collider later does not change the progress.
    if (auto* collider = gameObject().GetComponent<engine::Collider>()) doorBounds = collider->bounds();
}

void WarehouseTransitionController::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(TagManager::PLAYER))
        playerController = other.gameObject().GetComponentInParent<PlayerController>();
}

void WarehouseTransitionController::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(TagManager::PLAYER)) playerController.reset();
}

// With the door from z = 10 to z = 14, a player at z = 13 gets (14 - 13) / 4 = 0.25. Positions
// beyond either end are clamped, and a passage without depth gives 0 instead of a division by
// zero.
float WarehouseTransitionController::GetProgress(float z) const {
    float depth = doorBounds.max().z - doorBounds.min().z;
    if (depth <= 0) return 0;
    return std::clamp((doorBounds.max().z - z) / depth, 0.0f, 1.0f);
}

void WarehouseTransitionController::Update() {
    if (GameManager::Instance && GameManager::Instance->IsWorkshopOpen()) return;
    PlayerController* player = playerController.get();
    if (!player) return;
    float progress = GetProgress(player->transform().position().z);
    // Only a change across the threshold calls the player: going from 0.25 to 0.15 turns the light
    // on, and coming back turns it off.
    if (progress <= FLASHLIGHT_PROGRESS && previousProgress > FLASHLIGHT_PROGRESS)
        player->ShowFlashLight(true);
    else if (progress >= FLASHLIGHT_PROGRESS && previousProgress < FLASHLIGHT_PROGRESS)
        player->ShowFlashLight(false);
    if (LightManager::Instance) LightManager::Instance->SetAmbientLight(progress);
    previousProgress = progress;
}

} // namespace curator
