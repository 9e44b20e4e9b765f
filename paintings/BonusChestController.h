#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine {
class Animator;
class ParticleSystem;
} // namespace engine

namespace curator {

class PaintingController;
class PlayerController;

// A chest in the museum that sells a random painting from storage: paying turns it, opens its lid and
// runs the stored paintings past like a slot machine until one is chosen. The chosen one waits in the
// chest until the player restores it; leaving the zone afterwards closes the chest.
class BonusChestController : public engine::Component {
    ENGINE_COMPONENT(BonusChestController)
public:
    static constexpr int CHEST_PRICE = 800;
    static constexpr float FIRST_SHOW_DELAY = 0.5f;
    static constexpr float SHOW_RATE = 0.1f;
    static constexpr float MIN_SELECTION_DELAY = 1.6f;
    static constexpr float MAX_SELECTION_DELAY = 2.2f;
    static constexpr float PANEL_HEIGHT = 3;

    engine::Handle<engine::ParticleSystem> effect;
    engine::Handle<engine::ParticleSystem> selectedEffect;
    engine::Handle<engine::Animator> chestAnimator;
    engine::Handle<engine::Animator> chestTopAnimator;
    engine::Handle<engine::GameObject> paintingsTransform;
    bool isChestOpened = false;
    bool isPlayerInside = false;
    bool isSelectedPaintingRestored = false;
    std::vector<engine::Handle<PaintingController>> paintingControllers;
    engine::Handle<PlayerController> playerController;
    int paintingIndex = -1;

    BonusChestController();
    void Describe(engine::FieldVisitor& v) override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void OpenChest();
    void CloseChest();
    void StartShaking();
    void GiveChestReward();
    static bool IsDrawable(const PaintingController& painting);
    void GetPaintings();
    void ShowNextPainting();
    void ShowSelectedPainting();
    void RestorePaintings();
    void SetSelectedPaintingRestored() { isSelectedPaintingRestored = true; }
    bool IsSelectedPaintingRestored() const { return isSelectedPaintingRestored; }

private:
    bool ShouldShowPanel() const;
    void EnableDisplayAnimator(bool enable);
};

} // namespace curator
