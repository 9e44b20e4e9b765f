#include "museum/CashController.h"

#include <algorithm>

#include "core/TagManager.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "museum/BanknoteMesh.h"
#include "services/AnimationManager.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(CashController);

namespace {
float Identity(float t) {
    return t;
}
} // namespace

void CashController::Awake() {
    live_.push_back(this);
    // The note and its band as one shape: a stack is a few hundred of them on screen.
    if (auto* note = gameObject().GetComponent<engine::MeshRenderer>())
        note->sharedMesh = BanknoteMesh::Shared();
}

void CashController::OnDestroy() {
    // The last in the list takes the leaver's place: the order is not needed, and stacks of hundreds
    // come and go.
    auto it = std::find(live_.begin(), live_.end(), this);
    if (it == live_.end()) return;
    *it = live_.back();
    live_.pop_back();
}

void CashController::OnTriggerEnter(engine::Collider& other) {
    if (!isActive || !other.gameObject().CompareTag(TagManager::PLAYER)) return;
    // Cleared before anything else, so a second trigger during the animation cannot pay again.
    // DisableCash closes the same gate.
    isActive = false;
    StartCoroutine(
        AnimationManager::ScaleBy(&gameObject(), 1, 1.3f, 0.05f, Identity, AnimationEnd::None, 0, nullptr));
    // This animation carries Destroy, so the pickup must not be destroyed here as well.
    StartCoroutine(AnimationManager::ScaleBy(&gameObject(), 1, 0, 0.1f, Identity, AnimationEnd::Destroy,
                                             0.05f, nullptr));
    if (UserManager::Instance) UserManager::Instance->AddCash(1, true);
    if (OnCashCollected) OnCashCollected();
}

} // namespace curator
