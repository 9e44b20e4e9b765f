#pragma once

namespace curator {

class LevelManager;

// One row of the experience table, owned by the level manager's list.
class Level {
public:
    int id = 0;    // 1 for the first level
    int xp = 0;    // experience needed to complete this level; expected positive
    int xpSum = 0; // total at which this level is completed; 0 until the level walk reaches it
    LevelManager* levelManager = nullptr; // not owned

    Level(LevelManager* levelManager, int id, int xp);
    Level* GetNext() const;
    // 100 per level number, from 100 to 500.
    int GetCashReward() const;
};

} // namespace curator
