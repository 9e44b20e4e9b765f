/*
 * The player entering the spot registers the bin for touches, and leaving unregisters it. Lifting
 * the finger starts a repeating GetItems, and touching down cancels it. Each GetItems call takes
 * one item from the player, reports garbage as removed and starts the animations that end in its
 * destruction.
 */
#include "museum/GarbageController.h"

#include "core/GameManager.h"
#include "core/TagManager.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/widgets/Image.h"
#include "museum/GarbageItemController.h"
#include "museum/VisitorManager.h"
#include "player/PlayerController.h"
#include "services/AnimationManager.h"
#include "ui/TutorialUIController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(GarbageController);

namespace {
float Identity(float t) {
    return t;
}
} // namespace

GarbageController::GarbageController() {
    // The same name is passed to InvokeRepeating and CancelInvoke, so the three strings must stay
    // equal.
    RegisterOperation("GetItems", [this] { GetItems(); });
}

void GarbageController::Describe(engine::FieldVisitor& v) {
    v.Field("spotInnerImage", spotInnerImage);
    v.Field("garbageHoleTransform", garbageHoleTransform);
}

void GarbageController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(TagManager::PLAYER)) return;
    if (GameManager::Instance) GameManager::Instance->RegisterTouchListener(this);
    SetSpotSprite(true);
}

void GarbageController::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(TagManager::PLAYER)) return;
    if (GameManager::Instance) GameManager::Instance->UnRegisterTouchListener(this);
    SetSpotSprite(false);
}

void GarbageController::SetSpotSprite(bool activated) {
    if (spotInnerImage)
        spotInnerImage->SetSprite(activated ? "Spot/spot_inner_activated" : "Spot/spot_inner");
}

void GarbageController::OnTouchDown() {
    if (!isGettingItems) return;
    isGettingItems = false;
    CancelInvoke("GetItems");
}

void GarbageController::OnTouchUp(engine::Vec3) {
    // Keeps a repeated touch-up from starting a second repeat.
    if (isGettingItems) return;
    isGettingItems = true;
    InvokeRepeating("GetItems", 0, GET_ITEMS_RATE);
}

void GarbageController::GetItems() {
    PlayerController* player = GameManager::Instance ? GameManager::Instance->GetPlayerController() : nullptr;
    if (!player) return;
    engine::GameObject* item = player->ReleaseItem();
    // Empty hands end only this call. The repeat goes on until OnTouchDown, so an item gained
    // meanwhile is taken too.
    if (!item) return;
    items.emplace_back(item);
    item->SetParent(&gameObject(), true);
    // Other kinds of carried item fly in as well, but VisitorManager is not told about them.
    if (auto* garbage = item->GetComponent<GarbageItemController>())
        if (VisitorManager::Instance) VisitorManager::Instance->RemoveGarbageItem(garbage);
    engine::Vec3 hole =
        garbageHoleTransform ? garbageHoleTransform->transform().localPosition() : engine::Vec3(0);
    // Parenting came first, so the item's local position is relative to the bin. The hole's must
    // be too, which requires it to be a direct child. A hole at (0, 1, 0) and an item at (0.5, 2,
    // 0) give a move of (-0.5, -1, 0). With no hole set, the target is the bin's own origin.
    engine::Vec3 move = hole - item->transform().localPosition();
    StartCoroutine(AnimationManager::Translate(item, move, AnimationWorld::Local, 0.15f, Identity,
                                               AnimationEnd::None, 0, nullptr));
    // Destroy and the tutorial step hang on the shrink, not on the flight. The callback captures
    // nothing and looks up each Instance again, so it does not depend on the item or the bin still
    // existing.
    StartCoroutine(AnimationManager::ScaleBy(item, 1, 0.1f, 0.1f, Identity, AnimationEnd::Destroy, 0.05f, [] {
        if (!UserManager::Instance || !UserManager::Instance->ShouldShowTutorial()) return;
        if (TutorialUIController::Instance) TutorialUIController::Instance->ShowTutorial(7);
        if (GameManager::Instance) GameManager::Instance->ShowArrowSign(engine::Vec3(0), false);
    }));
}

} // namespace curator
