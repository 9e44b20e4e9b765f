/*
 * Works out a decor piece's popularity share afresh on each call, so hiding the piece or a parent
 * drops it at once.
 */
#include "museum/DecorController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace curator {

ENGINE_REGISTER_COMPONENT(DecorController);

void DecorController::Describe(engine::FieldVisitor& v) {
    v.Field("popularityBonus", popularityBonus);
}

float DecorController::GetPopularityBonus() const {
    if (!isActivated || !gameObject().activeInHierarchy()) return 0;
    // A field value of 1.5 counts as 1, a negative one as 0.
    return std::clamp(popularityBonus, 0.0f, 1.0f);
}

} // namespace curator
