/*
 * Gives the two picture orientations fixed numbers and matching names.
 */
#pragma once
#include "engine/Fields.h"

namespace curator {

enum class PaintingFormat : int { Portrait = 0, Landscape = 1 };

} // namespace curator

ENGINE_ENUM_NAMES(curator::PaintingFormat, "Portrait", "Landscape")
