#pragma once
#include "engine/Camera.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>

namespace engine {

enum class QueryTriggerInteraction { Ignore, Collide };

// Queries against the current world's physics. Rays ignore trigger volumes unless asked; a ray of
// zero length or direction hits nothing.
class Physics {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2); // all but "Ignore Raycast"
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // The current world's PhysicsWorld::LayerChanges (0 without physics).
    static uint64_t LayerChanges(uint32_t layerMask);

    static Vec3 gravity();
    static void SetGravity(Vec3 g);
};

} // namespace engine
