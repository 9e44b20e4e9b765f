#pragma once
#include "engine/Fields.h"

namespace curator {

// The kind of experience reward the reward panel announces; None only closes the panel. Decor
// comes last, so the stored and scene values of the others stay what they were.
enum class XpRewardType : int {
    None = 0,
    RoomUnlocked = 1,
    CleanerUnlocked = 2,
    ManagerUnlocked = 3,
    ReceptionistUnlocked = 4,
    NewPainting = 5,
    DecorUnlocked = 6
};

} // namespace curator

ENGINE_ENUM_NAMES(curator::XpRewardType, "None", "RoomUnlocked", "CleanerUnlocked", "ManagerUnlocked",
                  "ReceptionistUnlocked", "NewPainting", "DecorUnlocked")
