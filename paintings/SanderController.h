#pragma once
#include "paintings/ToolController.h"

namespace curator {

// The second step: the pad paints the next canvas stage's picture over the damaged one wherever the
// sander is dragged while it runs.
class SanderController : public ToolController {
    ENGINE_COMPONENT(SanderController)
public:
    static constexpr int STEP_INDEX = 1;

    engine::Handle<engine::GameObject> paintLocation;

    SanderController();
    void Describe(engine::FieldVisitor& v) override;
    void Update() override;

    void HandleTouchDown(engine::Vec2 position) override;
    void HandleDrag(engine::Vec2 position) override;
    // A forced stop holds until the next reset.
    void EnableTool(bool enable, bool forced) override;
    void Vibrate();

private:
    void Stroke();
};

} // namespace curator
