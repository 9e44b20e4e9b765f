#pragma once
// The built-in player (--autoplay): plays the game as a person would, only through the screen. Each
// frame, before the world runs, it looks at the game (popups, the character, paintings, spots,
// garbage, cash), keeps or picks a goal, and moves its one finger: joystick drags to walk, taps on
// the buttons it sees.
//
// One goal at a time, one function per goal. A goal reports Running, Done or Failed; a goal that has
// not come nearer its end for a while counts as failed, and its target is left alone for a time so
// that the next choice differs. Nothing here draws random numbers or reads a clock: every choice
// follows from the game's state, its time and its frame count, so a seeded run repeats.
#include "app/AutoPlayerPointer.h"
#include "app/AutoPlayerWalker.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {
class World;
class GameObject;
} // namespace engine

namespace app {

class AutoPlayer {
public:
    explicit AutoPlayer(engine::World& world);

    // Decides and queues this frame's input; call once a frame before the world's frame.
    void BeforeFrame();

    enum class Goal {
        None,
        Interface,   // a popup, reward or result panel waits for a button
        Workshop,    // drag the current tool over the canvas
        TakePainting,
        HangPainting,
        CleanPainting,
        ServeEntrance,
        CollectCash,
        CollectGarbage,
        EmptyGarbage,
        BuySpot,
        Examine,     // buy a painting in the examination room
        Chest,       // win a painting from the bonus chest
        Idle,
    };
    enum class Status { Running, Done, Failed };

    Goal goal() const { return goal_; }
    static const char* Name(Goal goal);

private:
    Goal Choose();
    Status Run(Goal goal);
    void Begin(Goal goal);
    static uint64_t Key(const engine::GameObject* object);
    void Avoid(uint64_t target, float seconds);
    bool Avoided(const engine::GameObject* target) const;

    Status DoInterface();
    Status DoIdle();

    engine::World& world_;
    AutoPlayerPointer pointer_;
    AutoPlayerWalker walker_{pointer_};
    Goal goal_ = Goal::None;
    float goalSince_ = 0;
    uint64_t target_ = 0; // the goal's object, by handle (index and generation), 0 for none
    std::map<uint64_t, float> avoidUntil_;
    int64_t lastTapFrame_ = -1000;
};

} // namespace app
