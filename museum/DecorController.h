#pragma once
#include "museum/ActivableController.h"

namespace curator {

// A piece of decor a decor spot puts in a room: a plant, a bench, a statue, a chandelier. Bought, it
// stands in its room and, while that room is open, wins back its share of what the paintings and the
// floor leave the popularity short of full; a finer piece bought on the same place later replaces it
// (its spot hides this one), and only what stands counts.
class DecorController : public ActivableController {
    ENGINE_COMPONENT(DecorController)
public:
    float popularityBonus = 0.05f; // limit: 0..1, a share of the headroom, not of the whole

    void Describe(engine::FieldVisitor& v) override;
    // What this piece adds now: its share while it is bought and stands in the scene, else 0.
    float GetPopularityBonus() const;
};

} // namespace curator
