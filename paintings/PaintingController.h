/*
 * Holds a painting's rarity and visitor count, and derives a score and a clean state from them.
 * Cleanliness has no flag of its own: a painting is clean while its count is below the limit, so
 * SetVisitorsCount can change it either way. The touch handlers are empty virtuals.
 */
#pragma once
// Minimal stand-in: only what the game core and the museum use. The paintings subsystem replaces it.
#include "engine/Math.h"
#include "paintings/MuseumIdentifierController.h"
#include "paintings/PaintingRarity.h"

namespace curator {

class PaintingController : public MuseumIdentifierController {
    ENGINE_COMPONENT(PaintingController)
public:
    PaintingRarity rarity = PaintingRarity::Normal;
    int maxVisitorsCount = 100;
    int currentVisitorsCount = 0;

    virtual void HandleTouchDown(engine::Vec2) {}
    virtual void HandleDrag(engine::Vec2) {}
    virtual void HandleTouchUp() {}
    void SaveTransform() {}
    void RestoreTransform(bool) {}
    void ShowCanvasDust(bool, bool) {}

    PaintingRarity GetRarity() const { return rarity; }
    float GetRarityScore() const {
        switch (rarity) {
        case PaintingRarity::Rare:
            return 0.75f;
        case PaintingRarity::Epic:
            return 0.95f;
        case PaintingRarity::Legendary:
            return 1.25f;
        default:
            return 0.6f;
        }
    }
    bool IsClean() const { return currentVisitorsCount < maxVisitorsCount; }
    void SetVisitorsCount(int visitorsCount) { currentVisitorsCount = visitorsCount; }
    // Fills the count up to the limit: with a limit of 100, 99 still counts as clean and 100 does
    // not.
    void SetDirty() { SetVisitorsCount(maxVisitorsCount); }
};

} // namespace curator
