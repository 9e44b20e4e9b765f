#pragma once
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

#include <string>

namespace curator {

class Level;

// The level badge, bar and "xp/target" label shared by the heads-up display and the level-up panel.
struct LevelDisplay {
    // minFill: the bar's fill at zero progress. capXp: show at most the level's target as progress.
    static void Show(const Level& level, int xp, float minFill, bool capXp, engine::Text* levelText,
                     engine::Image* bar, engine::Text* progressText);
    static float Fill(const Level& level, int xp, float minFill);
    static std::string ProgressText(const Level& level, int xp, bool capXp);
    // The current level, computed when the level manager has none yet; nullptr without one.
    static Level* CurrentLevel();
};

} // namespace curator
