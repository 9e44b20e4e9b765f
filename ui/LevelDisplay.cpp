/*
 * Turns a level and an xp total into badge, bar and label values, skipping widgets passed as null.
 */
#include "ui/LevelDisplay.h"

#include "core/Level.h"
#include "core/LevelManager.h"

#include <algorithm>

namespace curator {

float LevelDisplay::Fill(const Level& level, int xp, float minFill) {
    if (level.xp <= 0) return 1;
    // xpSum is the total at which the level ends and xp its length. With length 100, end 300 and
    // 250 earned, within is 0.5; a minFill of 0.25 then gives 0.625.
    float within = static_cast<float>(xp + level.xp - level.xpSum) / static_cast<float>(level.xp);
    return std::clamp(minFill + (1 - minFill) * within, 0.0f, 1.0f);
}

std::string LevelDisplay::ProgressText(const Level& level, int xp, bool capXp) {
    // Capped, 320 xp against a target of 300 reads 300.
    int shown = capXp ? std::min(xp, level.xpSum) : xp;
    return std::to_string(shown) + "<size=30>/" + std::to_string(level.xpSum) + "</size>";
}

void LevelDisplay::Show(const Level& level, int xp, float minFill, bool capXp, engine::Text* levelText,
                        engine::Image* bar, engine::Text* progressText) {
    if (levelText) levelText->text = std::to_string(level.id);
    if (bar) bar->fillAmount = Fill(level, xp, minFill);
    if (progressText) progressText->text = ProgressText(level, xp, capXp);
}

Level* LevelDisplay::CurrentLevel() {
    // The level manager computes the current level on first use.
    return LevelManager::Instance ? LevelManager::Instance->GetCurrentLevel() : nullptr;
}

} // namespace curator
