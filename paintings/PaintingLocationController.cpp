/*
 * Hangs a painting at a spot in the museum and sets off what follows from it. AttachPainting
 * stores the handle, Hang places the object at the location's anchor, then the collider and anchor
 * are switched off and the museum, visitor and popularity managers are called. With save true the
 * painting is also saved for the user and an XP reward follows after a delay; with save false its
 * exhibition canvas is shown at once. A manager whose Instance is null is skipped.
 */
#include "paintings/PaintingLocationController.h"

#include "core/GameManager.h"
#include "core/MainUIController.h"
#include "core/UserManager.h"
#include "core/XpRewardType.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "museum/MuseumManager.h"
#include "museum/VisitorManager.h"
#include "paintings/PaintingController.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(PaintingLocationController);

void PaintingLocationController::Describe(engine::FieldVisitor& v) {
    MuseumIdentifierController::Describe(v);
    v.Field("locationTarget", locationTarget);
    v.Field("arrowSign", arrowSign);
}

PaintingController* PaintingLocationController::GetPaintingController() const {
    engine::GameObject* p = painting.get();
    return p ? p->GetComponent<PaintingController>() : nullptr;
}

void PaintingLocationController::AttachPainting(engine::GameObject* newPainting, bool save) {
    // Stored before the early return, so passing null empties the location without touching its
    // collider or anchor.
    painting = newPainting;
    if (!newPainting || !locationTarget) return;
    Hang(*newPainting, save);
    EnableCollider(false);
    locationTarget->SetActive(false);
    if (MuseumManager::Instance) MuseumManager::Instance->UpdateWarehouseDoor();
    if (VisitorManager::Instance) VisitorManager::Instance->AddNextVisitorIfNeeded();
    if (MainUIController::Instance) MainUIController::Instance->UpdateMuseumPopularity();
}

void PaintingLocationController::AttachPainting(PaintingController* newPainting, bool save) {
    AttachPainting(newPainting ? &newPainting->gameObject() : nullptr, save);
}

// An object without a PaintingController is still parented and turned, but keeps its position and
// is neither saved nor marked as attached.
void PaintingLocationController::Hang(engine::GameObject& newPainting, bool save) {
    engine::Transform& anchor = locationTarget->transform();
    newPainting.SetParent(&gameObject(), true);
    newPainting.transform().SetRotation(anchor.rotation());
    auto* controller = newPainting.GetComponent<PaintingController>();
    if (!controller) return;
    // The anchor marks the top of the picture: it hangs with its centre half its height below.
    newPainting.transform().SetPosition(anchor.position() -
                                        engine::Vec3(0, controller->GetPaintingSize().y / 2, 0));
    if (save) {
        if (VisitorManager::Instance) VisitorManager::Instance->UpdateVisitorsPaintingTourIfNeeded();
        if (UserManager::Instance)
            UserManager::Instance->SavePaintingIdentifier(controller->identifier, this);
        StartCoroutine(ShowXpRewardUI(controller, XP_REWARD_DELAY));
    } else {
        controller->ShowExhibitionCanvas();
    }
    controller->SetIsAttached();
}

void PaintingLocationController::ShowArrowSign(bool show) {
    if (engine::GameObject* arrow = arrowSign.get()) arrow->SetActive(show);
}

void PaintingLocationController::EnableCollider(bool enabled) {
    if (auto* box = gameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(enabled);
}

engine::Routine
PaintingLocationController::ShowXpRewardUI(engine::Handle<PaintingController> paintingController,
                                           float delay) {
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    // Resolved only after the wait, because the painting may be destroyed in between; the handle
    // then gives null and no reward is shown.
    PaintingController* controller = paintingController.get();
    if (!controller) co_return;
    if (GameManager::Instance) GameManager::Instance->HandleTouchUp();
    if (MainUIController::Instance)
        MainUIController::Instance->ShowXpRewardUI(XpRewardType::NewPainting, controller->GetRarityXpReward(),
                                                   true);
}

} // namespace curator
