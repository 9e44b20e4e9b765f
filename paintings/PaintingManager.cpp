/*
 * Looks after the scene's list of paintings: picks, finds, hides and lists them, and passes chest
 * requests on to the bonus chest. When the tutorial is due, Start stages one random Normal
 * painting at a set anchor and hides the others. The list holds handles, so each loop resolves an
 * entry first and skips it when it gives null.
 */
#include "paintings/PaintingManager.h"

#include "core/GameManager.h"
#include "core/Singleton.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "paintings/BonusChestController.h"
#include "services/Extensions.h"

namespace curator {

ENGINE_REGISTER_COMPONENT(PaintingManager);

void PaintingManager::Describe(engine::FieldVisitor& v) {
    v.Field("paintingControllers", paintingControllers);
    v.Field("bonusChestController", bonusChestController);
    v.Field("tutoPaintingTransform", tutoPaintingTransform);
}

void PaintingManager::Awake() {
    Singleton::Claim(Instance, this);
}

void PaintingManager::OnDestroy() {
    Singleton::Release(Instance, this);
}

void PaintingManager::Start() {
    if (UserManager::Instance && UserManager::Instance->ShouldShowTutorial()) SetUpTutorialPainting();
}

// Needs both a Normal painting and the anchor; lacking either, it leaves the scene unchanged.
void PaintingManager::SetUpTutorialPainting() {
    PaintingController* painting = GetRandomPaintingController();
    engine::GameObject* anchor = tutoPaintingTransform.get();
    if (!painting || !anchor) return;
    ShowPaintings(painting, false);
    // Moved before the arrow is set, because the arrow's place is worked out from the painting's
    // new position.
    painting->transform().SetPosition(anchor->transform().position());
    painting->transform().SetRotation(anchor->transform().rotation());
    painting->ShowCanvasDust(false, true);
    if (GameManager* game = GameManager::Instance) {
        game->SetCameraTarget(0, &painting->gameObject());
        game->ShowArrowSign(painting->transform().position() + engine::math::Up(), true);
    }
}

// Filters first and draws afterwards, so rarer paintings are left out and an empty pool gives null
// instead of reaching PickRandom.
PaintingController* PaintingManager::GetRandomPaintingController() const {
    std::vector<PaintingController*> normal;
    for (auto& h : paintingControllers)
        if (PaintingController* p = h.get(); p && p->rarity == PaintingRarity::Normal) normal.push_back(p);
    if (normal.empty()) return nullptr;
    return Extensions::PickRandom(normal);
}

// Scans in list order, so of two paintings with the same identifier the first is returned; null
// means no match.
PaintingController* PaintingManager::GetPaintingController(const std::string& identifier) const {
    for (auto& h : paintingControllers)
        if (PaintingController* p = h.get(); p && p->identifier == identifier) return p;
    return nullptr;
}

// The current painting is skipped, not shown: its active state stays as it was. Passing null
// applies the change to the whole list.
void PaintingManager::ShowPaintings(PaintingController* currentPaintingController, bool show) {
    for (auto& h : paintingControllers) {
        PaintingController* p = h.get();
        if (!p || p == currentPaintingController) continue;
        p->gameObject().SetActive(show);
        if (!show) p->HideUI();
    }
}

std::vector<PaintingController*> PaintingManager::GetFreePaintingControllers() const {
    std::vector<PaintingController*> free;
    for (auto& h : paintingControllers)
        if (PaintingController* p = h.get(); p && !p->IsAttached()) free.push_back(p);
    return free;
}

void PaintingManager::OpenBonusChest(bool open) {
    BonusChestController* chest = bonusChestController.get();
    if (!chest) return;
    if (open)
        chest->OpenChest();
    else
        chest->CloseChest();
}

void PaintingManager::SetSelectedBonusPaintingRestored() {
    if (BonusChestController* chest = bonusChestController.get()) chest->SetSelectedPaintingRestored();
}

} // namespace curator
