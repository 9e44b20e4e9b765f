#pragma once
// Paints with a sphere where this object's forward axis meets a canvas, every frame while an
// effect plays (a spray can: the nozzle is this object, the effect its spray).
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {

class PaintSphere;
class ParticleSystem;

class PaintFromNozzle : public Component {
    ENGINE_COMPONENT(PaintFromNozzle)
public:
    Handle<PaintSphere> paintSphere;
    Handle<ParticleSystem> effect; // without one, it paints whenever it is active
    float maxDistance = 3;         // world units along the nozzle

    void Describe(FieldVisitor& v) override;
    void Update() override;
    // One stroke now, whatever the effect does; false when the nozzle points at no canvas.
    bool PaintNow();
};

} // namespace engine
