/*
 * Casts a ray along the object's forward axis and lets the sphere brush paint where it first meets
 * an enabled canvas.
 */
#include "engine/painting/PaintFromNozzle.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/ParticleSystem.h"
#include "engine/World.h"
#include "engine/painting/PaintSphere.h"
#include "engine/painting/PaintableTexture.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PaintFromNozzle);

void PaintFromNozzle::Describe(FieldVisitor& v) {
    v.Field("paintSphere", paintSphere);
    v.Field("effect", effect);
    v.Field("maxDistance", maxDistance);
}

void PaintFromNozzle::Update() {
    if (ParticleSystem* e = effect.get(); e && !e->isPlaying()) return;
    PaintNow();
}

bool PaintFromNozzle::PaintNow() {
    PaintSphere* sphere = paintSphere.get();
    if (!sphere) return false;
    Ray ray{transform().position(), glm::normalize(transform().forward())};
    // Shrinks with each hit, so that a later canvas only wins if it is no farther: hits at 2.5 and
    // then 1.5 leave 1.5, and a canvas at 2 is then refused by Raycast.
    float best = maxDistance;
    bool hit = false;
    Vec3 point(0);
    for (PaintableTexture* canvas : world().FindObjectsOfType<PaintableTexture>()) {
        Vec3 p;
        if (canvas->enabled() && canvas->Raycast(ray, best, p)) {
            best = glm::length(p - ray.origin);
            point = p;
            hit = true;
        }
    }
    // The brush looks for canvases itself, so neighbours within its radius are painted too, not
    // just the one hit.
    if (hit) sphere->PaintAt(point, 1);
    return hit;
}

} // namespace engine
