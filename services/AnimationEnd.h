#pragma once
#include "engine/Fields.h"

namespace curator {

// What a finished animation does with the animated object.
enum class AnimationEnd : int { None = 0, Disable = 1, Destroy = 2 };

} // namespace curator

ENGINE_ENUM_NAMES(curator::AnimationEnd, "None", "Disable", "Destroy")
