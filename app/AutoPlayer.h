#pragma once
// The built-in player (--autoplay): plays the game as a person would, only through the screen. Each
// frame, before the world runs, it looks at the game (popups, the character, paintings, spots,
// garbage, cash), keeps or picks a goal, and moves its one finger: joystick drags to walk, drags on
// the work table in the workshop, taps on the buttons it sees.
//
// One goal at a time, one function per goal. A goal reports Running, Done or Failed; a walk that has
// not come nearer its end for a while, or a goal that runs far too long, counts as failed, and its
// target is left alone for a time so that the next choice differs. A panel that asks for a button
// (a tutorial popup, a reward, a workshop result) interrupts whatever goal runs. Nothing here draws
// random numbers or reads a clock: every choice follows from the game's state, its time and the scene's
// order, so a seeded run repeats.
#include "app/AutoPlayerButtons.h"
#include "app/AutoPlayerDiary.h"
#include "app/AutoPlayerPointer.h"
#include "app/AutoPlayerWalker.h"
#include "app/AutoPlayerWorkshop.h"
#include "engine/Handle.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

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
        Examination, // buy the painting on show, or leave
        TakePainting,
        HangPainting,
        CleanPainting,
        ServeEntrance,
        CollectCash,
        CollectGarbage,
        EmptyGarbage,
        BuySpot,
        BuyPainting, // examine a painting in storage, to buy it
        Chest,       // win a painting from the bonus chest
        RaisePrice,  // at the office manager's desk
        Idle,
    };
    enum class Status { Running, Done, Failed };

    Goal goal() const { return goal_; }
    static const char* Name(Goal goal);
    // Goals ended, by name: how many finished and how many failed, and the diary; for the report.
    nlohmann::json Summary() const;

private:
    // With CURATOR_AUTOPLAY_TRACE set, each goal's start, end and tap go to stderr.
    void Trace(const std::string& what) const;
    Goal Choose();
    Status Run(Goal goal);
    void Begin(Goal goal, engine::GameObject* target = nullptr);
    void End(Status status);
    static uint64_t Key(const engine::GameObject* object);
    void Avoid(const engine::GameObject* target, float seconds);
    // Leaves a target that just failed alone, the longer the more often it failed in a row.
    void AvoidAfterFailure(const engine::GameObject* target);
    void AvoidRowOf(const engine::GameObject* painting);
    // Pickups come and go, their places stay: a place whose pickup could not be taken (under a desk)
    // is left alone like a target, for every pickup that lands there.
    static uint64_t PlaceKey(engine::Vec3 p);
    bool PlaceAvoided(const engine::GameObject* pickup) const;
    bool Avoided(const engine::GameObject* target) const;
    // The buttons a person could press now, less tutorial confirmations already pressed.
    std::vector<SeenButton> Seen();
    // Walks towards `target`; true once there. Notes whether the character is still on its way.
    bool Walk(engine::Vec3 target, float radius);
    // Taps `button` once the goal has waited a moment since it began or since the last tap.
    bool TapWhenSettled(const SeenButton& button);
    // The button whose floating panel belongs to `painting`, running one of `methods`.
    const SeenButton* PanelButtonFor(const std::vector<SeenButton>& seen, const engine::GameObject& painting,
                                     std::initializer_list<std::string_view> methods);

    // Walks onto a square and stands there with the finger lifted; true while standing. `progress` is
    // any figure that changes while the square works (visitors served, cash still owed).
    bool StandOn(engine::Vec3 square, float radius, int progress);
    // Walks up to a painting and taps its panel's button once it shows.
    Status ApproachAndTap(const engine::GameObject& painting, const SeenButton* button);

    Status DoInterface();
    Status DoWorkshop();
    Status DoExamination();
    Status DoTakePainting();
    Status DoHangPainting();
    Status DoCleanPainting();
    Status DoServeEntrance();
    Status DoCollectCash();
    Status DoCollectGarbage();
    Status DoEmptyGarbage();
    Status DoBuySpot();
    Status DoBuyPainting();
    Status TapOrWalkUp(const engine::GameObject& object, std::string_view method);
    Status DoChest();
    Status DoRaisePrice();
    Status DoIdle();

    engine::World& world_;
    AutoPlayerPointer pointer_;
    AutoPlayerWalker walker_{pointer_};
    AutoPlayerWorkshop workshop_{pointer_};
    AutoPlayerDiary diary_;
    Goal goal_ = Goal::None;
    float goalSince_ = 0;
    float lastTap_ = -1e9f;
    float arrivedAt_ = -1; // game time the current goal's walk arrived, -1 while walking
    bool walking_ = false;
    float retreatUntil_ = 0; // stepping back from a painting or a square until then
    float firstArrivedAt_ = -1;
    float progressSince_ = -1;
    int lastProgress_ = 0;
    int cashTries_ = 0; // times the character came onto the current pickup without taking it
    engine::Vec3 retreatPoint_{0, 0, 0};
    engine::Handle<engine::GameObject> target_;
    std::map<uint64_t, float> avoidUntil_;
    std::map<uint64_t, int> failures_;          // target -> goals on it failed in a row
    std::map<std::string, float> tutorialTaps_; // confirmation operation -> game time of the tap
    bool servedLast_ = false;
    std::map<std::string, std::pair<int, int>> ended_; // goal name -> done, failed
    bool trace_ = false;
};

} // namespace app
