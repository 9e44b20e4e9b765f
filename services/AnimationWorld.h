#pragma once
#include "engine/Fields.h"

namespace curator {

// Local: positions relative to the parent; Global: world positions.
enum class AnimationWorld : int { Local = 0, Global = 1 };

} // namespace curator

ENGINE_ENUM_NAMES(curator::AnimationWorld, "Local", "Global")
