/*
 * The keyboard's slide states: Hiding and Showing move, Hidden and Shown rest.
 */
#pragma once
#include "engine/Fields.h"

namespace curator {

enum class KeyboardState : int { Hiding = 0, Hidden = 1, Showing = 2, Shown = 3 };

} // namespace curator

ENGINE_ENUM_NAMES(curator::KeyboardState, "Hiding", "Hidden", "Showing", "Shown")
