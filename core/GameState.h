#pragma once
#include "engine/Fields.h"

namespace curator {

// Tutorial is a defined value that nothing enters: the tutorial runs inside Museum, governed by the
// stored tutorial flag.
enum class GameState : int { Loading = 0, Tutorial = 1, Museum = 2, Workshop = 3, ExaminationRoom = 4 };

} // namespace curator

ENGINE_ENUM_NAMES(curator::GameState, "Loading", "Tutorial", "Museum", "Workshop", "ExaminationRoom")
