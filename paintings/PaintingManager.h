#pragma once
#include "engine/Component.h"
#include "paintings/PaintingController.h"

#include <string>
#include <vector>

namespace curator {

class BonusChestController;

// Knows every painting of the game, in the scene's order.
class PaintingManager : public engine::Component {
    ENGINE_COMPONENT(PaintingManager)
public:
    static inline PaintingManager* Instance = nullptr;

    std::vector<engine::Handle<PaintingController>> paintingControllers;
    engine::Handle<BonusChestController> bonusChestController;
    engine::Handle<engine::GameObject> tutoPaintingTransform;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A painting of rarity Normal, or nullptr when there is none.
    PaintingController* GetRandomPaintingController() const;
    PaintingController* GetPaintingController(const std::string& identifier) const;
    void ShowPaintings(PaintingController* currentPaintingController, bool show);
    std::vector<PaintingController*> GetFreePaintingControllers() const;
    void OpenBonusChest(bool open);
    void SetSelectedBonusPaintingRestored();

private:
    void SetUpTutorialPainting();
};

} // namespace curator
