#pragma once
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

namespace curator {

// The bonus dial both reward panels share: a drawn multiplier of 1, 2 or 4 (45 %, 35 %, 20 %), an
// arrow pointing at it on either side of the dial's centre, and the "+N" texts.
struct RewardBonus {
    static int Draw();
    // 75, 35 or 0 degrees for 1, 2 or 4, on a random side.
    static float ArrowAngle(int bonus);
    static void Show(int reward, int bonus, engine::Image* arrow, engine::Text* rewardText,
                     engine::Text* bonusText);
};

} // namespace curator
