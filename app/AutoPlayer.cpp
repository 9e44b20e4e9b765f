#include "app/AutoPlayer.h"

#include "app/AutoPlayerButtons.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace app {

namespace {

// A goal that has not come nearer its end for this long is dropped, and its target left alone for
// kAvoidSeconds.
constexpr float kStallSeconds = 12.0f;
constexpr float kAvoidSeconds = 30.0f;
// Panels animate in; a person waits a moment before pressing.
constexpr float kTapPauseSeconds = 0.6f;

} // namespace

AutoPlayer::AutoPlayer(engine::World& world) : world_(world) {}

const char* AutoPlayer::Name(Goal goal) {
    switch (goal) {
    case Goal::None: return "none";
    case Goal::Interface: return "interface";
    case Goal::Workshop: return "workshop";
    case Goal::TakePainting: return "take painting";
    case Goal::HangPainting: return "hang painting";
    case Goal::CleanPainting: return "clean painting";
    case Goal::ServeEntrance: return "serve entrance";
    case Goal::CollectCash: return "collect cash";
    case Goal::CollectGarbage: return "collect garbage";
    case Goal::EmptyGarbage: return "empty garbage";
    case Goal::BuySpot: return "buy spot";
    case Goal::Examine: return "examine";
    case Goal::Chest: return "chest";
    case Goal::Idle: return "idle";
    }
    return "?";
}

uint64_t AutoPlayer::Key(const engine::GameObject* object) {
    if (!object) return 0;
    return (static_cast<uint64_t>(object->handleIndex()) << 32) | object->handleGeneration();
}

void AutoPlayer::Avoid(uint64_t target, float seconds) {
    if (target) avoidUntil_[target] = engine::Time::time() + seconds;
}

bool AutoPlayer::Avoided(const engine::GameObject* target) const {
    auto it = avoidUntil_.find(Key(target));
    return it != avoidUntil_.end() && it->second > engine::Time::time();
}

void AutoPlayer::Begin(Goal goal) {
    goal_ = goal;
    goalSince_ = engine::Time::time();
    target_ = 0;
}

void AutoPlayer::BeforeFrame() {
    if (goal_ == Goal::None) Begin(Choose());
    Status status = Run(goal_);
    if (status == Status::Running && goal_ != Goal::Interface && walker_.SecondsWithoutProgress() > kStallSeconds &&
        engine::Time::time() - goalSince_ > kStallSeconds)
        status = Status::Failed;
    if (status == Status::Failed) Avoid(target_, kAvoidSeconds);
    if (status != Status::Running) {
        walker_.Stop();
        goal_ = Goal::None;
    }
    pointer_.BeginFrame();
}

AutoPlayer::Goal AutoPlayer::Choose() {
    if (!AutoPlayerButtons::Tappable(world_).empty()) return Goal::Interface;
    return Goal::Idle;
}

AutoPlayer::Status AutoPlayer::Run(Goal goal) {
    switch (goal) {
    case Goal::Interface: return DoInterface();
    case Goal::Idle: return DoIdle();
    default: return Status::Failed;
    }
}

AutoPlayer::Status AutoPlayer::DoInterface() {
    if (pointer_.isBusy()) return Status::Running;
    auto seen = AutoPlayerButtons::Tappable(world_);
    if (seen.empty()) return Status::Done;
    if (engine::Time::time() - goalSince_ < kTapPauseSeconds) return Status::Running;
    // With two ways to close a reward, a good player takes the bonus.
    const SeenButton* pick = AutoPlayerButtons::Find(seen, {"bonus", "confirm", "continue", "claim", "ok", "next"});
    pointer_.Tap(pick ? pick->centre : seen.front().centre);
    lastTapFrame_ = engine::Time::frameCount();
    goalSince_ = engine::Time::time();
    return Status::Running;
}

AutoPlayer::Status AutoPlayer::DoIdle() {
    // Waiting is a goal too: it ends after a second so that the next choice sees the new state.
    return engine::Time::time() - goalSince_ > 1.0f ? Status::Done : Status::Running;
}

} // namespace app
