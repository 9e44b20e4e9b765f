/*
 * Tells a cleaning visit from a restoration, with None for neither.
 */
#pragma once
#include "engine/Fields.h"

namespace curator {

enum class WorkshopTask : int { None = 0, Clean = 1, Restore = 2 };

} // namespace curator

ENGINE_ENUM_NAMES(curator::WorkshopTask, "None", "Clean", "Restore")
