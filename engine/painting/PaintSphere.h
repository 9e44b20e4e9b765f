#pragma once
// A round brush: a stroke at a world point paints every active canvas within `radius` of it.
#include "engine/Component.h"
#include "engine/painting/PaintBlend.h"

namespace engine {

class PaintSphere : public Component {
    ENGINE_COMPONENT(PaintSphere)
public:
    float radius = 0.1f; // world units
    Color color{1, 1, 1, 1};
    PaintBlend blendMode;

    void Describe(FieldVisitor& v) override;
    void Awake() override { blendMode.color = color; }

    // One stroke. Preview strokes are not drawn; priority, seed and rotation are accepted for the
    // callers' sake but a sphere looks the same from every side and paints in call order.
    void HandleHitPoint(bool preview, int priority, float pressure, int seed, Vec3 position, Quat rotation);
    // The same stroke without the unused arguments; returns the texels touched over all canvases.
    int PaintAt(Vec3 position, float pressure = 1);
};

} // namespace engine
