#include "core/LevelManager.h"

#include "core/Singleton.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

#include <algorithm>
#include <cstdint>

namespace curator {

ENGINE_REGISTER_COMPONENT(LevelManager);

void LevelManager::Describe(engine::FieldVisitor& v) {
    v.Field("xpByLevel", xpByLevel);
}

void LevelManager::Awake() {
    if (!Singleton::Claim(Instance, this)) return;
    LoadLevels();
}

void LevelManager::OnDestroy() {
    Singleton::Release(Instance, this);
}

void LevelManager::LoadLevels() {
    currentLevel = nullptr; // it would point into the old list
    levels.clear();
    levels.reserve(xpByLevel.size());
    for (size_t i = 0; i < xpByLevel.size(); ++i)
        levels.emplace_back(this, static_cast<int>(i) + 1, xpByLevel[i]);
}

Level* LevelManager::GetLevel(int id) {
    for (Level& level : levels)
        if (level.id == id) return &level;
    return nullptr;
}

Level* LevelManager::GetCurrentLevel() {
    if (!currentLevel) UpdateCurrentLevel();
    return currentLevel;
}

int LevelManager::CurrentLevelId() {
    Level* level = Instance ? Instance->GetCurrentLevel() : nullptr;
    return level ? level->id : 0;
}

bool LevelManager::UpdateCurrentLevel() {
    if (levels.empty()) return false;
    int totalXp = UserManager::Instance ? UserManager::Instance->GetXp() : 0;
    // 64-bit running sum: a long table of large entries must not wrap into a smaller level.
    int64_t sum = 0;
    for (Level& level : levels) {
        sum += level.xp;
        level.xpSum = static_cast<int>(std::min<int64_t>(sum, INT32_MAX));
        if (totalXp < sum) {
            bool changed = !currentLevel || currentLevel->id != level.id;
            currentLevel = &level;
            return changed;
        }
    }
    // Past the end of the table: the last level stays (or becomes) current.
    if (currentLevel) return false;
    currentLevel = &levels.back();
    return true;
}

} // namespace curator
