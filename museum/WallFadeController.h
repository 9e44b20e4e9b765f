#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"
#include "engine/Math.h"

#include <vector>

namespace curator {

// Fades the walls that stand between the museum camera and the player, so that the character and
// what lies around it (visitors, cash, garbage) stay in sight. A wall fades while a sight line from
// the main camera to the character's feet, middle or head passes through its box, and comes back
// when none does. Limits: the walls' own materials are opaque (their alpha is overwritten), and a
// wall is judged by the world box of its first renderer, so each wall is one box.
class WallFadeController : public engine::Component {
    ENGINE_COMPONENT(WallFadeController)
public:
    std::vector<engine::Handle<engine::GameObject>> walls;
    float fadedAlpha = 0.15f; // limit: 0..1
    float fadeSeconds = 0.2f; // from shown to faded; 0 switches at once

    void Describe(engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

    // Whether the segment from a to b passes through the box lo..hi.
    static bool SegmentCrossesBox(engine::Vec3 a, engine::Vec3 b, engine::Vec3 lo, engine::Vec3 hi);
    // Whether a wall hides one of the character's sight points from the eye.
    static bool Hides(engine::Vec3 eye, engine::Vec3 feet, engine::Vec3 lo, engine::Vec3 hi);
    float LevelOf(size_t wall) const { return wall < levels_.size() ? levels_[wall] : 1.0f; }

private:
    void Apply(engine::GameObject& wall, float level);

    engine::Handle<engine::GameObject> player_;
    std::vector<float> levels_;
};

} // namespace curator
