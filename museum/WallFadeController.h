#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"
#include "engine/Math.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace curator {

// Fades the walls, and what hangs on them, that stand between the museum camera and the player, so
// that the character and what lies around it (visitors, cash, garbage) stay in sight. An object
// fades while a sight line from the main camera to the character's feet, middle or head, or to the
// floor a step around it, passes through its box (its own renderer's, or else the one around its drawn
// children), and comes back when none does. Limits: an object's renderers are taken, with their own alpha,
// when it starts to fade; one switched on meanwhile stays unfaded, and an alpha another component sets
// meanwhile is put back to the taken one when the fade ends.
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
    // Whether a box hides one of the character's sight points, or the floor a step around it, from
    // the eye.
    static bool Hides(engine::Vec3 eye, engine::Vec3 feet, engine::Vec3 lo, engine::Vec3 hi);
    float LevelOf(size_t wall) const { return wall < levels_.size() ? levels_[wall] : 1.0f; }

private:
    struct Taken {
        engine::Handle<engine::MeshRenderer> renderer;
        float alpha = 1;
    };
    void Apply(size_t wall, float level);

    engine::Handle<engine::GameObject> player_;
    std::vector<float> levels_;
    std::vector<std::vector<Taken>> taken_;
};

} // namespace curator
