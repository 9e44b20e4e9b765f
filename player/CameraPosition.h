#pragma once
#include "engine/Fields.h"

namespace curator {

// Which of the rig's three framings is in use. Only Center is ever set.
enum class CameraPosition : int { Center = 0, Left = 1, Right = 2 };

} // namespace curator

ENGINE_ENUM_NAMES(curator::CameraPosition, "Center", "Left", "Right")
