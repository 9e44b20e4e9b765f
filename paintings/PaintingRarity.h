#pragma once
// Minimal stand-in: only what the museum uses. The paintings subsystem replaces it.
#include "engine/Fields.h"

namespace curator {

enum class PaintingRarity : int { Normal = 0, Rare = 1, Epic = 2, Legendary = 3 };

} // namespace curator

ENGINE_ENUM_NAMES(curator::PaintingRarity, "Normal", "Rare", "Epic", "Legendary")
