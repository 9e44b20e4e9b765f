#pragma once
#include "core/XpRewardType.h"
#include "player/SpotController.h"

#include <string>
#include <vector>

namespace curator {

class ActivableController;

// A spot that hires staff or switches objects on. Its remainder is stored under its identifier; a
// bought spot re-applies its purchase at every start, so hired staff come back after a restart.
class HireSpotController : public SpotController {
    ENGINE_COMPONENT(HireSpotController)
public:
    std::string identifier;  // also the stored key; empty leaves the spot inert
    std::string description; // what is hired, for the locked text
    XpRewardType xpRewardType = XpRewardType::None;
    std::vector<engine::Handle<engine::GameObject>> activateItems;
    std::vector<engine::Handle<engine::GameObject>> deactivateItems;
    engine::Handle<ActivableController> activableController;

    void Describe(engine::FieldVisitor& v) override;
    void Start() override;

    void DecreaseCashLeft(int nCash) override;
    void DidBuySpot() override;
    std::string GetLockedSpotDescription() const override;
    void Activate();
};

} // namespace curator
