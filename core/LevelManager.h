#pragma once
#include "core/Level.h"
#include "engine/Component.h"

#include <vector>

namespace curator {

// Turns the stored experience total into the current level by walking the scene's table.
class LevelManager : public engine::Component {
    ENGINE_COMPONENT(LevelManager)
public:
    static inline LevelManager* Instance = nullptr;

    std::vector<int> xpByLevel;    // entry i: experience needed to complete level i + 1
    Level* currentLevel = nullptr; // computed on first demand, never stored
    std::vector<Level> levels;     // built once at creation; pointers into it stay valid

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void LoadLevels();
    int GetLevelsCount() const { return static_cast<int>(levels.size()); }
    Level* GetLevel(int id);
    Level* GetCurrentLevel();
    // The current level's id of the running game's manager; 0 without a manager or levels.
    static int CurrentLevelId();
    // True when the current level changed (or was first found).
    bool UpdateCurrentLevel();
};

} // namespace curator
