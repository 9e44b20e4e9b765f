#pragma once
#include "engine/Routine.h"
#include "paintings/MuseumIdentifierController.h"

namespace engine {
class BoxCollider;
}

namespace curator {

class PaintingController;

// A place on a museum wall for one painting. Its identifier keys the stored painting that hangs
// there; nothing takes a painting down again (a cleaning borrows it and brings it back).
class PaintingLocationController : public MuseumIdentifierController {
    ENGINE_COMPONENT(PaintingLocationController)
public:
    static constexpr float XP_REWARD_DELAY = 0.5f;

    engine::Handle<engine::GameObject> locationTarget;
    engine::Handle<engine::GameObject> arrowSign;
    engine::Handle<engine::GameObject> painting;

    void Describe(engine::FieldVisitor& v) override;

    bool IsFree() const { return !painting; }
    PaintingController* GetPaintingController() const;
    // save: the player hangs it (stored, rewarded); otherwise the museum re-hangs a stored one.
    void AttachPainting(engine::GameObject* newPainting, bool save);
    void AttachPainting(PaintingController* newPainting, bool save);
    void ShowArrowSign(bool show);
    void EnableCollider(bool enabled);
    engine::Routine ShowXpRewardUI(engine::Handle<PaintingController> paintingController, float delay);

private:
    void Hang(engine::GameObject& newPainting, bool save);
};

} // namespace curator
