#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/widgets/Rect.h"

namespace curator {

// Keeps a visitor's progress bar and reaction bubble over its head. The interface is drawn flat on
// the screen, so this sits on the visitor's own canvas: each frame it holds the canvas square to the
// screen, whichever way the figure turns, and moves the panel to where the head appears through the
// main camera. While the head is behind the camera or far outside the view, the panel would lie in
// the heads-up display's areas, or nothing of the panel is shown, the panel is parked off screen. Once parked
// with nothing shown, the controller disables itself: whoever shows a part of the panel calls Wake (the
// visitor does), or the part stays parked. Limit: a figure scaled other than 1 scales its panel too.
class VisitorBubbleController : public engine::Component {
    ENGINE_COMPONENT(VisitorBubbleController)
public:
    engine::Handle<engine::GameObject> target; // the head
    engine::Handle<engine::GameObject> panel;  // moved to the head's screen point
    float height = 0.5f;                       // above the target, world units

    void Describe(engine::FieldVisitor& v) override;
    void LateUpdate() override;
    void PrefetchPhase(int stage) const override;
    // Follows the head again from this frame's LateUpdate on, until nothing is shown any more.
    void Wake();

private:
    bool IsShowingAnything(const engine::GameObject& shown);
    // Whether the panel, with the head at `head` on screen, reaches into the heads-up display's areas.
    bool InHudsWay(engine::Vec2 head);
    // On a window of a new size: the canvas's scale brought up to date and the reach forgotten.
    void FollowWindowSize();
    // Where the head is, read from the figure's transform and the head's place in it.
    static engine::Vec3 HeadPoint(const engine::Transform& head);

    // The part of the panel found showing last: asked first, it answers for most frames of a
    // reaction or a progress bar without a walk over the panel's parts.
    engine::Handle<engine::GameObject> shownPart_;
    // Where the panel draws relative to the head's screen point, in pixels: the box round every part
    // measured so far. The parts keep their shapes, so a part is measured once, the first time it
    // shows, and after that the display's areas are asked with the box alone: the walk over a
    // panel's parts for each visitor in view was a fifth of a crowded frame. The parts' pixel sizes
    // follow the interface's scale, so the box is measured again on a window of another size.
    engine::Rect reach_;
    bool measured_ = false;
    engine::Vec2 screen_{0, 0}; // the window size of the last frame the panel was placed in
    engine::Handle<engine::GameObject> measuredPart_;
};

} // namespace curator
