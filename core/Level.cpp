/*
 * Finds the level after this one and works out the cash paid for completing it.
 */
#include "core/Level.h"

#include "core/LevelManager.h"

#include <algorithm>

namespace curator {

Level::Level(LevelManager* manager, int levelId, int levelXp)
    : id(levelId), xp(levelXp), levelManager(manager) {}

Level* Level::GetNext() const {
    return levelManager ? levelManager->GetLevel(id + 1) : nullptr;
}

// Clamping id first keeps the product small: id 3 gives 300, id 0 is raised to 100, id 9 stays at
// 500.
int Level::GetCashReward() const {
    return std::clamp(100 * std::clamp(id, 0, 5), 100, 500);
}

} // namespace curator
