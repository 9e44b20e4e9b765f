#pragma once
#include "engine/Fields.h"

namespace curator {

// The kind of experience reward the reward panel announces; None only closes the panel.
enum class XpRewardType : int {
    None = 0,
    RoomUnlocked = 1,
    CleanerUnlocked = 2,
    ManagerUnlocked = 3,
    ReceptionistUnlocked = 4,
    NewPainting = 5
};

} // namespace curator

ENGINE_ENUM_NAMES(curator::XpRewardType, "None", "RoomUnlocked", "CleanerUnlocked", "ManagerUnlocked",
                  "ReceptionistUnlocked", "NewPainting")
