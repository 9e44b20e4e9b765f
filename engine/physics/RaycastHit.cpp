/*
 * Reads the transform through the hit object, giving null for a miss.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/GameObject.h"

namespace engine {

Transform* RaycastHit::transform() const {
    return gameObject ? &gameObject->transform() : nullptr;
}

} // namespace engine
