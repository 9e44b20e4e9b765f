#pragma once

namespace curator {

// What a haptic pulse marks; each kind has its own rumble (Utility::GetHapticPattern).
enum class HapticEvent {
    SoftImpact,     // the plain tick: grabbing, the tools' work, the tutorial's steps, the settings
    CashPickup,     // a gain of cash or experience
    Purchase,       // something bought: a spot, a painting, the chest, a higher entrance price
    LevelUp,        // the level-up panel
    GarbageIntoBin, // one carried item taken by the bin
    ToolFinished,   // a workshop step done
    ChestChoice,    // the bonus chest has chosen its painting
    ErrorTap,       // a tap on a button that cannot act now
};

} // namespace curator
