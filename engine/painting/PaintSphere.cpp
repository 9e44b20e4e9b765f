/*
 * Hands a stroke to each enabled canvas in the world; the canvas itself decides which of its
 * texels the sphere reaches.
 */
#include "engine/painting/PaintSphere.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/World.h"
#include "engine/painting/PaintableTexture.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PaintSphere);

void PaintSphere::Describe(FieldVisitor& v) {
    v.Field("radius", radius);
    v.Field("color", color);
}

void PaintSphere::HandleHitPoint(bool preview, int, float pressure, int, Vec3 position, Quat) {
    if (preview) return;
    PaintAt(position, pressure);
}

int PaintSphere::PaintAt(Vec3 position, float pressure) {
    int touched = 0;
    // The colour used is the one in blendMode, filled from `color` in Awake; changing `color`
    // later does not reach the strokes.
    for (PaintableTexture* canvas : world().FindObjectsOfType<PaintableTexture>())
        if (canvas->enabled()) touched += canvas->PaintSphere(position, radius, blendMode, pressure);
    return touched;
}

} // namespace engine
