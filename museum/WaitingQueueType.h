/*
 * Tells entrance, painting and exit lines apart, with names in value order.
 */
#pragma once
#include "engine/Fields.h"

namespace curator {

enum class WaitingQueueType : int { Entrance = 0, Painting = 1, Exit = 2 };

} // namespace curator

ENGINE_ENUM_NAMES(curator::WaitingQueueType, "Entrance", "Painting", "Exit")
