#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace curator {

// Scatters dust items over its mesh: random places inside the bounds less a margin, kept apart by a
// minimum distance with bounded retries, small first and large in the middle of the run.
class DustGenerator : public engine::Component {
    ENGINE_COMPONENT(DustGenerator)
public:
    // New candidates drawn for one item before it is given up.
    static constexpr int MAX_RETRIES = 999;

    bool generateAtStart = false;
    int dustAmount = 100;
    float dustMargin = 0.05f; // fraction of the bounds' size kept free on each side
    float dustMinDistance = 0.05f;
    std::vector<engine::TemplateRef> dustPrefabs;
    int currentDustAmount = 0;
    std::vector<engine::Vec3> dustPositions;

    void Describe(engine::FieldVisitor& v) override;
    void Start() override;

    void GenerateDust() { GenerateDust(dustAmount); }
    void GenerateDust(int amount);
    float GetClosestDustDistance(engine::Vec3 position) const;
    static float GetRandomScale(float x);
    int GetCurrentDustAmount() const { return currentDustAmount; }
    void ClearDust();

    // The world-space box around a renderer's mesh, as minimum and maximum corners.
    static bool WorldBounds(engine::MeshRenderer& renderer, engine::Vec3& min, engine::Vec3& max);

private:
    engine::Vec3 DrawCandidate(engine::Vec3 min, engine::Vec3 max) const;
    void PlaceItem(int index, engine::Vec3 position);
};

} // namespace curator
