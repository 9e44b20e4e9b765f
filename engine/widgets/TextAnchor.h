#pragma once
#include "engine/Fields.h"

namespace engine {

// Where content sits inside a rectangle, for labels and layout rows.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0, 0.5 or 1 across (left to right) and up (bottom to top).
Vec2 AnchorFraction(TextAnchor a);

} // namespace engine

ENGINE_ENUM_NAMES(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
