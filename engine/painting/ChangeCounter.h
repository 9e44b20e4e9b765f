#pragma once
// Watches a canvas and tells which share of its texels has changed since the counter started.
// Only enabled counters on active objects take part in the combined ratio.
#include "engine/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

class PaintableTexture;

class ChangeCounter : public Component {
    ENGINE_COMPONENT(ChangeCounter)
public:
    // A texel counts as changed when a channel moved by more than this (0..1) from its start.
    float tolerance = 0.02f;

    void Describe(FieldVisitor& v) override;
    void Start() override { Snapshot(); }

    // The canvas on this object, else on the nearest parent that has one.
    PaintableTexture* canvas() const;
    // Takes the canvas as it is now as the start; false without a canvas.
    bool Snapshot();
    int changedCount();
    int totalCount();
    float ratio();

    // Changed texels over all texels of every enabled counter in the current world, 0 without any.
    static float GetRatio();

private:
    void Recount();
    std::vector<uint8_t> start_;
    uint64_t countedVersion_ = 0;
    int changed_ = 0;
};

} // namespace engine
