#include "app/AutoPlayer.h"

#include "app/AutoPlayerSight.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "museum/CashController.h"
#include "museum/GarbageController.h"
#include "museum/GarbageItemController.h"
#include "museum/VisitorManager.h"
#include "museum/WaitingQueueController.h"
#include "paintings/BonusChestController.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"
#include "paintings/PaintingManager.h"
#include "paintings/PaintingUIController.h"
#include "player/PlayerController.h"
#include "player/SpotController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

using curator::GameState;

// A walk that has not come nearer its end for this long fails, and its target is left alone for
// kAvoidSeconds, twice as long after each further failure in a row up to kMaxAvoidSeconds (a place
// the character cannot get to costs a try now and then, not a third of the game); no goal in the
// museum may take longer than kGoalSeconds.
constexpr float kStallSeconds = 12.0f;
constexpr float kAvoidSeconds = 30.0f;
constexpr float kMaxAvoidSeconds = 960.0f;
// Paintings in storage this close in x hang in one row, along one wall or rack.
constexpr float kRowMetres = 0.3f;
constexpr float kGoalSeconds = 90.0f;
// Panels animate in; a person waits a moment before pressing.
constexpr float kTapPauseSeconds = 0.6f;
// A tutorial confirmation is pressed once; again only if the popup still holds the game this much later.
constexpr float kRetapSeconds = 8.0f;
// How long the player keeps serving the entrance line before looking round, and how far away cash
// still counts as part of the same round of collecting.
constexpr float kServeSeconds = 15.0f;
constexpr float kCashRoundMetres = 8.0f;
// How long the character stands on a pickup that does not go before it steps off and on again.
constexpr float kPickupWaitSeconds = 0.5f;
constexpr float kPickupStepMetres = 1.5f;
// How long the player waits beside a painting for its panel, and how far it steps back to be noticed.
constexpr float kPanelWaitSeconds = 1.5f;
// Far enough that the character is out of the painting's proximity volume, which reaches well
// into the room.
constexpr float kRetreatMetres = 4.5f;
constexpr float kPanelGoalSeconds = 30.0f;
// How long a square (the entrance, a spot, the bin) may show no effect before the player steps off
// and on again.
constexpr float kSquareWaitSeconds = 3.0f;
// Cash kept back when buying a painting: the price of a cleaning.
constexpr int kReserve = 50;
// While saving up for something, cash waiting at the queues comes before litter as long as the floor
// holds fewer items than this (each costs the popularity a fortieth).
constexpr int kLitterTolerated = 6;

engine::Vec3 Floor(engine::Vec3 p) {
    return {p.x, 0, p.z};
}
engine::Vec3 PositionOf(const engine::GameObject& o) {
    return o.transform().position();
}

bool IsTutorialConfirmation(const std::string& method) {
    return method.starts_with("StartTutorialStep") || method == "EndTutorial";
}

} // namespace

AutoPlayer::AutoPlayer(engine::World& world)
    : world_(world), trace_(std::getenv("CURATOR_AUTOPLAY_TRACE") != nullptr) {}

void AutoPlayer::Trace(const std::string& what) const {
    if (!trace_) return;
    engine::Vec3 at{0, 0, 0};
    AutoPlayerSight::PlayerPosition(at);
    std::fprintf(stderr, "[autoplay %8.2f] %-15s %s (player at %.1f, %.2f, %.1f)\n", engine::Time::time(),
                 Name(goal_), what.c_str(), at.x, at.y, at.z);
}

const char* AutoPlayer::Name(Goal goal) {
    switch (goal) {
    case Goal::None:
        return "none";
    case Goal::Interface:
        return "interface";
    case Goal::Workshop:
        return "workshop";
    case Goal::Examination:
        return "examination";
    case Goal::TakePainting:
        return "take painting";
    case Goal::HangPainting:
        return "hang painting";
    case Goal::CleanPainting:
        return "clean painting";
    case Goal::ServeEntrance:
        return "serve entrance";
    case Goal::CollectCash:
        return "collect cash";
    case Goal::CollectGarbage:
        return "collect garbage";
    case Goal::EmptyGarbage:
        return "empty garbage";
    case Goal::BuySpot:
        return "buy spot";
    case Goal::BuyPainting:
        return "buy painting";
    case Goal::Chest:
        return "chest";
    case Goal::RaisePrice:
        return "raise price";
    case Goal::Idle:
        return "idle";
    }
    return "?";
}

nlohmann::json AutoPlayer::Summary() const {
    nlohmann::json goals = nlohmann::json::object();
    for (const auto& [name, counts] : ended_)
        goals[name] = {{"done", counts.first}, {"failed", counts.second}};
    return {{"goal", Name(goal_)}, {"goals", goals}, {"diary", diary_.Summary()}};
}

uint64_t AutoPlayer::Key(const engine::GameObject* object) {
    if (!object) return 0;
    return (static_cast<uint64_t>(object->handleIndex()) << 32) | object->handleGeneration();
}

void AutoPlayer::Avoid(const engine::GameObject* target, float seconds) {
    if (target) avoidUntil_[Key(target)] = engine::Time::time() + seconds;
}

void AutoPlayer::AvoidAfterFailure(const engine::GameObject* target) {
    if (!target) return;
    const int failures = ++failures_[Key(target)];
    Avoid(target, std::min(kMaxAvoidSeconds, kAvoidSeconds * std::exp2(static_cast<float>(failures - 1))));
}

void AutoPlayer::AvoidRowOf(const engine::GameObject* painting) {
    // The store hangs its paintings in rows along x; one that cannot be walked up to stands in an
    // aisle the character does not get into, and so do its neighbours in the row.
    auto* manager = curator::PaintingManager::Instance;
    if (!painting || !manager) return;
    const float x = PositionOf(*painting).x;
    for (auto& p : manager->paintingControllers)
        if (p && &p->gameObject() != painting && !p->isAttached && !p->hasBeenRestored &&
            std::abs(PositionOf(p->gameObject()).x - x) < kRowMetres)
            AvoidAfterFailure(&p->gameObject());
}

uint64_t AutoPlayer::PlaceKey(engine::Vec3 p) {
    // A quarter-metre grid on the floor, in keys that no object handle has (the top bit set).
    const auto x = static_cast<uint32_t>(static_cast<int32_t>(std::lround(p.x * 4))) & 0x7fffffffu;
    const auto z = static_cast<uint32_t>(static_cast<int32_t>(std::lround(p.z * 4)));
    return (uint64_t{1} << 63) | (static_cast<uint64_t>(x) << 32) | z;
}

bool AutoPlayer::PlaceAvoided(const engine::GameObject* pickup) const {
    if (!pickup) return false;
    auto it = avoidUntil_.find(PlaceKey(PositionOf(*pickup)));
    return it != avoidUntil_.end() && it->second > engine::Time::time();
}

bool AutoPlayer::Avoided(const engine::GameObject* target) const {
    auto it = avoidUntil_.find(Key(target));
    return it != avoidUntil_.end() && it->second > engine::Time::time();
}

void AutoPlayer::Begin(Goal goal, engine::GameObject* target) {
    goal_ = goal;
    goalSince_ = engine::Time::time();
    target_ = target;
    arrivedAt_ = -1;
    walking_ = false;
    retreatUntil_ = 0;
    firstArrivedAt_ = -1;
    progressSince_ = -1;
    cashTries_ = 0;
    if (goal != Goal::Idle) {
        std::string what = "begins";
        if (target) {
            engine::Vec3 p = PositionOf(*target);
            what += " at " + AutoPlayerButtons::PathOf(*target) + " (" + std::to_string(p.x) + ", " +
                    std::to_string(p.z) + ")";
        }
        Trace(what);
    }
}

void AutoPlayer::End(Status status) {
    if (goal_ == Goal::None) return;
    auto& counts = ended_[Name(goal_)];
    (status == Status::Failed ? counts.second : counts.first) += 1;
    if (status == Status::Failed) AvoidAfterFailure(target_.get());
    if (status == Status::Failed && goal_ == Goal::BuyPainting)
        AvoidRowOf(target_.get());
    else if (target_)
        failures_.erase(Key(target_.get()));
    if (goal_ != Goal::Idle || status == Status::Failed) Trace(status == Status::Failed ? "failed" : "ends");
    if (goal_ == Goal::ServeEntrance) servedLast_ = true;
    if (goal_ == Goal::CollectCash) servedLast_ = false;
    walker_.Stop();
    workshop_.Stop();
    goal_ = Goal::None;
    target_.reset();
}

std::vector<SeenButton> AutoPlayer::Seen() {
    std::vector<SeenButton> seen = AutoPlayerButtons::Tappable(world_);
    const float now = engine::Time::time();
    std::erase_if(seen, [&](const SeenButton& b) {
        if (!IsTutorialConfirmation(b.method)) return false;
        auto it = tutorialTaps_.find(b.method);
        if (it == tutorialTaps_.end()) return false;
        // A popup that played its hide animation stays active; only one still holding touches after
        // a while can need a second press.
        return AutoPlayerSight::TouchesOn() || now - it->second < kRetapSeconds;
    });
    return seen;
}

bool AutoPlayer::Walk(engine::Vec3 target, float radius) {
    engine::Vec3 from;
    if (!AutoPlayerSight::PlayerPosition(from)) return false;
    bool there = walker_.WalkTo(world_, from, target, radius);
    walking_ = !there;
    if (there && arrivedAt_ < 0) arrivedAt_ = engine::Time::time();
    if (!there) arrivedAt_ = -1;
    return there;
}

bool AutoPlayer::TapWhenSettled(const SeenButton& button) {
    const float now = engine::Time::time();
    if (pointer_.isBusy() || now - lastTap_ < kTapPauseSeconds) return false;
    walker_.Stop();
    pointer_.Tap(button.centre);
    lastTap_ = now;
    Trace("taps " + button.method + " at " + AutoPlayerButtons::PathOf(button.button->gameObject()));
    if (IsTutorialConfirmation(button.method)) tutorialTaps_[button.method] = now;
    return true;
}

const SeenButton* AutoPlayer::PanelButtonFor(const std::vector<SeenButton>& seen,
                                             const engine::GameObject& painting,
                                             std::initializer_list<std::string_view> methods) {
    for (auto m : methods)
        for (const auto& b : seen) {
            if (!std::string_view(b.method).starts_with(m)) continue;
            auto* panel = b.button->gameObject().GetComponentInParent<curator::PaintingUIController>();
            if (panel && panel->painting.get() == &painting) return &b;
        }
    return nullptr;
}

void AutoPlayer::BeforeFrame() {
    diary_.Look(engine::Time::time(), Name(goal_));
    const GameState state = AutoPlayerSight::State();
    // Panels, the workshop and the examination room take over from whatever goal runs.
    if (goal_ != Goal::Interface && AutoPlayerButtons::PanelButton(Seen())) {
        End(Status::Done);
        Begin(Goal::Interface);
    } else if (state == GameState::Workshop && goal_ != Goal::Workshop && goal_ != Goal::Interface) {
        End(Status::Done);
        Begin(Goal::Workshop);
    } else if (state == GameState::ExaminationRoom && goal_ != Goal::Examination &&
               goal_ != Goal::Interface) {
        End(Status::Done);
        Begin(Goal::Examination);
    }
    if (goal_ == Goal::None) {
        Goal next = Choose();
        if (goal_ == Goal::None) Begin(next);
    }
    Status status = Run(goal_);
    if (trace_ && goal_ != Goal::Idle && engine::Time::frameCount() % 120 == 0) {
        auto* player = AutoPlayerSight::Player();
        Trace("runs: walking " + std::to_string(walking_) + " finger " + std::to_string(pointer_.isDown()) +
              " touch " + std::to_string(player && player->hasTouchDown) + " touches on " +
              std::to_string(AutoPlayerSight::TouchesOn()) + " buttons " + std::to_string(Seen().size()));
    }
    const float now = engine::Time::time();
    const bool inMuseum = goal_ != Goal::Interface && goal_ != Goal::Workshop && goal_ != Goal::Examination;
    if (status == Status::Running && inMuseum) {
        if (walking_ && walker_.SecondsWithoutProgress() > kStallSeconds && now - goalSince_ > kStallSeconds)
            status = Status::Failed;
        if (now - goalSince_ > kGoalSeconds) status = Status::Failed;
    }
    if (status != Status::Running) End(status);
    pointer_.BeginFrame();
}

AutoPlayer::Goal AutoPlayer::Choose() {
    const GameState state = AutoPlayerSight::State();
    if (state == GameState::Workshop) return Goal::Workshop;
    if (state == GameState::ExaminationRoom) return Goal::Examination;
    engine::Vec3 from;
    curator::PlayerController* player = AutoPlayerSight::Player();
    if (state != GameState::Museum || !player || !AutoPlayerSight::TouchesOn() ||
        !AutoPlayerSight::PlayerPosition(from))
        return Goal::Idle;

    auto pick = [&](Goal goal, engine::GameObject* target) {
        if (!target || Avoided(target)) return false;
        Begin(goal, target);
        return true;
    };
    auto objectOf = [](auto* component) -> engine::GameObject* {
        return component ? &component->gameObject() : nullptr;
    };
    const AutoPlayerSight::Skip avoided = [this](const engine::GameObject* o) { return Avoided(o); };

    if (player->IsCarryingPainting()) {
        if (pick(Goal::HangPainting, objectOf(AutoPlayerSight::FreeLocation(from)))) return goal_;
        return Goal::Idle;
    }
    if (pick(Goal::TakePainting, objectOf(AutoPlayerSight::PaintingToTake()))) return goal_;
    auto* garbage = AutoPlayerSight::Garbage(from, avoided);
    if (player->IsCarryingItems()) {
        if (garbage &&
            AutoPlayerSight::FlatDistance(from, PositionOf(garbage->gameObject())) < kCashRoundMetres &&
            pick(Goal::CollectGarbage, objectOf(garbage)))
            return goal_;
        if (pick(Goal::EmptyGarbage, objectOf(curator::GameManager::Instance->garbageController.get())))
            return goal_;
    }
    const AutoPlayerSight::Skip pickupAvoided = [this](const engine::GameObject* o) {
        return Avoided(o) || PlaceAvoided(o);
    };
    auto* cash = objectOf(AutoPlayerSight::NearestPickup(from, pickupAvoided));
    auto* visitors = curator::VisitorManager::Instance;
    const int litter = visitors ? visitors->GetGarbageItems() : 0;
    // With little litter on the floor, what the purse can buy comes first, and saving up for what it
    // cannot yet: takings waiting at the queues buy the next thing sooner than a tidy floor does. A
    // busy museum always has some litter somewhere, and the robot takes its share.
    if (litter < kLitterTolerated) {
        if (pick(Goal::CleanPainting, objectOf(AutoPlayerSight::PaintingToClean(from, avoided))))
            return goal_;
        // The chest when its draw is worth more than its price, before a painting chosen from the
        // racks: a person tries it when it offers itself with the purse full enough.
        if (AutoPlayerSight::ChestIsABargain() && pick(Goal::Chest, objectOf(AutoPlayerSight::ChestToOpen())))
            return goal_;
        if (pick(Goal::BuyPainting, objectOf(AutoPlayerSight::PaintingToBuy(kReserve, avoided))))
            return goal_;
        if (pick(Goal::RaisePrice, AutoPlayerSight::OfficeManagerDesk())) return goal_;
        // No painting in storage within the purse, a free wall and the chest's price in hand: the
        // chest's draw, as a player tries it when it is offered, before the purse goes into a spot.
        if (pick(Goal::Chest, objectOf(AutoPlayerSight::ChestToOpen()))) return goal_;
        if (pick(Goal::BuySpot, objectOf(AutoPlayerSight::SpotToBuy()))) return goal_;
        if (!AutoPlayerSight::EntranceToServe() && AutoPlayerSight::SavingUp(kReserve) &&
            pick(Goal::CollectCash, cash))
            return goal_;
    }
    if (pick(Goal::CollectGarbage, objectOf(garbage))) return goal_;
    if (pick(Goal::CleanPainting, objectOf(AutoPlayerSight::PaintingToClean(from, avoided)))) return goal_;
    // Paintings before rooms and staff while there is wall space: each one brings visitors and cash at
    // once, and a room is wanted when the walls are full.
    if (pick(Goal::BuyPainting, objectOf(AutoPlayerSight::PaintingToBuy(kReserve, avoided)))) return goal_;
    // A higher entrance price pays for itself within minutes: before any spot.
    if (pick(Goal::RaisePrice, AutoPlayerSight::OfficeManagerDesk())) return goal_;
    if (pick(Goal::Chest, objectOf(AutoPlayerSight::ChestToOpen()))) return goal_;
    if (pick(Goal::BuySpot, objectOf(AutoPlayerSight::SpotToBuy()))) return goal_;
    // Serving and collecting take turns, so cash neither piles up nor keeps the line waiting.
    auto* entrance = objectOf(AutoPlayerSight::EntranceToServe());
    if (servedLast_ && pick(Goal::CollectCash, cash)) return goal_;
    if (pick(Goal::ServeEntrance, entrance)) return goal_;
    if (pick(Goal::CollectCash, cash)) return goal_;
    return Goal::Idle;
}

AutoPlayer::Status AutoPlayer::Run(Goal goal) {
    switch (goal) {
    case Goal::Interface:
        return DoInterface();
    case Goal::Workshop:
        return DoWorkshop();
    case Goal::Examination:
        return DoExamination();
    case Goal::TakePainting:
        return DoTakePainting();
    case Goal::HangPainting:
        return DoHangPainting();
    case Goal::CleanPainting:
        return DoCleanPainting();
    case Goal::ServeEntrance:
        return DoServeEntrance();
    case Goal::CollectCash:
        return DoCollectCash();
    case Goal::CollectGarbage:
        return DoCollectGarbage();
    case Goal::EmptyGarbage:
        return DoEmptyGarbage();
    case Goal::BuySpot:
        return DoBuySpot();
    case Goal::BuyPainting:
        return DoBuyPainting();
    case Goal::Chest:
        return DoChest();
    case Goal::RaisePrice:
        return DoRaisePrice();
    case Goal::Idle:
        return DoIdle();
    case Goal::None:
        break;
    }
    return Status::Done;
}

AutoPlayer::Status AutoPlayer::ApproachAndTap(const engine::GameObject& painting, const SeenButton* button) {
    if (button) {
        TapWhenSettled(*button);
        return Status::Running;
    }
    const float now = engine::Time::time();
    // A panel that does not come after a few tries will not come soon; something else first.
    if (now - goalSince_ > kPanelGoalSeconds) return Status::Failed;
    const engine::Vec3 at = PositionOf(painting);
    if (retreatUntil_ > now) {
        if (Walk(retreatPoint_, 0.4f)) retreatUntil_ = 0;
        return Status::Running;
    }
    if (!Walk(AutoPlayerSight::StandPoint(at), 0.5f) || now - arrivedAt_ < kPanelWaitSeconds)
        return Status::Running;
    // Close enough and still no panel: the painting only notices a player who walks in, so one who
    // was already standing there (hanging it, say) steps back and comes again.
    engine::Vec3 from;
    AutoPlayerSight::PlayerPosition(from);
    engine::Vec3 away{from.x - at.x, 0, from.z - at.z};
    float length = std::hypot(away.x, away.z);
    away = length > 0.1f ? away / length : engine::Vec3{0, 0, 1};
    retreatPoint_ = AutoPlayerSight::StandPoint(Floor(at) + away * kRetreatMetres);
    retreatUntil_ = now + 5.0f;
    arrivedAt_ = -1;
    return Status::Running;
}

bool AutoPlayer::StandOn(engine::Vec3 square, float radius, int progress) {
    const float now = engine::Time::time();
    if (retreatUntil_ > now) {
        if (Walk(retreatPoint_, 0.4f)) retreatUntil_ = 0;
        return false;
    }
    if (!Walk(square, radius)) return false;
    if (firstArrivedAt_ < 0) firstArrivedAt_ = now;
    if (progress != lastProgress_ || progressSince_ < arrivedAt_) {
        lastProgress_ = progress;
        progressSince_ = now;
    }
    // A square that does nothing for a while has not noticed the player (it only does on the way in):
    // a person steps off and on again.
    if (now - progressSince_ > kSquareWaitSeconds) {
        engine::Vec3 towardsMiddle{-square.x, 0, -square.z};
        float length = std::hypot(towardsMiddle.x, towardsMiddle.z);
        towardsMiddle = length > 0.1f ? towardsMiddle / length : engine::Vec3{0, 0, 1};
        retreatPoint_ = AutoPlayerSight::StandPoint(square + towardsMiddle * kRetreatMetres);
        retreatUntil_ = now + 5.0f;
        arrivedAt_ = -1;
        progressSince_ = now + 5.0f;
    }
    return true;
}

AutoPlayer::Status AutoPlayer::DoInterface() {
    if (pointer_.isBusy()) return Status::Running;
    auto seen = Seen();
    const SeenButton* button = AutoPlayerButtons::PanelButton(seen);
    if (!button) return engine::Time::time() - lastTap_ > kTapPauseSeconds ? Status::Done : Status::Running;
    // The panel animates in: wait a moment after it appeared, and after each press.
    if (engine::Time::time() - goalSince_ < kTapPauseSeconds) return Status::Running;
    TapWhenSettled(*button);
    return Status::Running;
}

AutoPlayer::Status AutoPlayer::DoWorkshop() {
    if (AutoPlayerSight::State() != GameState::Workshop) return Status::Done;
    workshop_.Work(world_);
    return Status::Running;
}

AutoPlayer::Status AutoPlayer::DoExamination() {
    if (AutoPlayerSight::State() != GameState::ExaminationRoom) return Status::Done;
    if (engine::Time::time() - goalSince_ < 1.0f) return Status::Running; // a look at the painting first
    auto seen = Seen();
    const SeenButton* buy = AutoPlayerButtons::FindMethod(seen, {"BuyPainting"});
    const SeenButton* exit = AutoPlayerButtons::FindMethod(seen, {"ExitRoom"});
    if (buy && AutoPlayerSight::HasFreeLocation())
        TapWhenSettled(*buy);
    else if (exit)
        TapWhenSettled(*exit);
    return Status::Running;
}

AutoPlayer::Status AutoPlayer::DoTakePainting() {
    auto* object = target_.get();
    auto* painting = object ? object->GetComponent<curator::PaintingController>() : nullptr;
    auto* player = AutoPlayerSight::Player();
    if (!painting || !player || player->IsCarryingPainting() || AutoPlayerSight::State() != GameState::Museum)
        return Status::Done;
    if (painting->isAttached || painting->hasBeenRestored) return Status::Done;
    if (!AutoPlayerSight::TouchesOn()) return Status::Running;
    const auto seen = Seen();
    return ApproachAndTap(*object, PanelButtonFor(seen, *object, {"DidTapBuyButton", "DidTapRestoreButton"}));
}

AutoPlayer::Status AutoPlayer::DoHangPainting() {
    auto* object = target_.get();
    auto* location = object ? object->GetComponent<curator::PaintingLocationController>() : nullptr;
    auto* player = AutoPlayerSight::Player();
    if (!player || !player->IsCarryingPainting()) return Status::Done;
    if (!location || !location->IsFree()) return Status::Failed;
    if (!AutoPlayerSight::TouchesOn()) return Status::Running;
    // Up to the wall: the location's trigger takes the painting as soon as the character walks in.
    engine::Vec3 at = PositionOf(*object);
    if (arrivedAt_ < 0 && !Walk(AutoPlayerSight::StandPoint(at), 0.3f)) return Status::Running;
    if (engine::Time::time() - arrivedAt_ > 5.0f) return Status::Failed;
    walker_.WalkTo(world_, PositionOf(player->gameObject()), Floor(at), 0.05f);
    return Status::Running;
}

AutoPlayer::Status AutoPlayer::DoCleanPainting() {
    auto* object = target_.get();
    auto* painting = object ? object->GetComponent<curator::PaintingController>() : nullptr;
    if (!painting || !painting->IsDirty() || AutoPlayerSight::State() != GameState::Museum)
        return Status::Done;
    if (!AutoPlayerSight::TouchesOn()) return Status::Running;
    const auto seen = Seen();
    return ApproachAndTap(*object, PanelButtonFor(seen, *object, {"DidTapCleanButton"}));
}

AutoPlayer::Status AutoPlayer::DoServeEntrance() {
    auto* object = target_.get();
    auto* queue = object ? object->GetComponent<curator::WaitingQueueController>() : nullptr;
    if (!queue || queue->isAutomatic) return Status::Done;
    if (!AutoPlayerSight::TouchesOn()) return Status::Running;
    // Standing on the square with the finger lifted serves the line; a served visitor pays 2 s later.
    if (!StandOn(Floor(PositionOf(*object)), 0.3f, queue->isDequeuing ? 1 : 0)) return Status::Running;
    const float standing = engine::Time::time() - firstArrivedAt_;
    if (queue->GetWaitingVisitors() == 0 && !queue->isDequeuing && standing > 2.5f) return Status::Done;
    return standing > kServeSeconds ? Status::Done : Status::Running;
}

AutoPlayer::Status AutoPlayer::DoCollectCash() {
    if (!AutoPlayerSight::TouchesOn()) return Status::Running;
    engine::Vec3 from;
    if (!AutoPlayerSight::PlayerPosition(from)) return Status::Done;
    auto* object = target_.get();
    auto* cash = object ? object->GetComponent<curator::CashController>() : nullptr;
    const float now = engine::Time::time();
    if (!cash || !cash->isActive) {
        // The next pickup of the same pile, or of a pile close by.
        auto* next = AutoPlayerSight::NearestPickup(
            from, [this](const engine::GameObject* o) { return Avoided(o) || PlaceAvoided(o); });
        if (!next || AutoPlayerSight::FlatDistance(from, PositionOf(next->gameObject())) > kCashRoundMetres)
            return Status::Done;
        target_ = &next->gameObject();
        object = target_.get();
        cashTries_ = 0;
    }
    if (retreatUntil_ > now) {
        if (Walk(retreatPoint_, 0.4f)) retreatUntil_ = 0;
        return Status::Running;
    }
    // A pickup stacked against a desk lies off the walkable floor: the character goes as near as the
    // floor lets it, where its body takes the pickup if it takes it at all.
    const engine::Vec3 at = Floor(PositionOf(*object));
    engine::Vec3 near = AutoPlayerSight::StandPoint(at, 1.0f);
    if (AutoPlayerSight::FlatDistance(near, at) < 0.3f) near = at;
    if (!Walk(near, 0.3f) || now - arrivedAt_ < kPickupWaitSeconds) return Status::Running;
    // Still there: it was dropped where the character already stood, and a pickup notices only a
    // body that walks in. Step off and come again; a second miss leaves it for a while.
    if (++cashTries_ > 1) return Status::Failed;
    engine::Vec3 away{at.x - from.x, 0, at.z - from.z};
    float length = std::hypot(away.x, away.z);
    away = length > 0.1f ? away / -length
                         : engine::Vec3{-at.x, 0, -at.z} / std::max(0.1f, std::hypot(at.x, at.z));
    retreatPoint_ = AutoPlayerSight::StandPoint(at + away * kPickupStepMetres);
    retreatUntil_ = now + 3.0f;
    arrivedAt_ = -1;
    return Status::Running;
}

AutoPlayer::Status AutoPlayer::DoCollectGarbage() {
    auto* object = target_.get();
    auto* item = object ? object->GetComponent<curator::GarbageItemController>() : nullptr;
    auto* player = AutoPlayerSight::Player();
    if (!item || item->HasBeenGrabbed() || !player || player->IsCarryingPainting()) return Status::Done;
    if (!AutoPlayerSight::TouchesOn()) return Status::Running;
    Walk(Floor(PositionOf(*object)), 0.1f);
    return Status::Running;
}

AutoPlayer::Status AutoPlayer::DoEmptyGarbage() {
    auto* object = target_.get();
    auto* player = AutoPlayerSight::Player();
    if (!object || !player || !player->IsCarryingItems()) return Status::Done;
    if (!AutoPlayerSight::TouchesOn()) return Status::Running;
    // The bin takes the items one by one while the finger stays lifted.
    if (!StandOn(Floor(PositionOf(*object)), 0.3f, -static_cast<int>(player->items.size())))
        return Status::Running;
    return engine::Time::time() - firstArrivedAt_ > 20.0f ? Status::Failed : Status::Running;
}

AutoPlayer::Status AutoPlayer::DoBuySpot() {
    auto* object = target_.get();
    auto* spot = object ? object->GetComponent<curator::SpotController>() : nullptr;
    if (!spot || spot->cashLeftUI <= 0 || spot->isLocked) return Status::Done;
    if (!AutoPlayerSight::TouchesOn()) return Status::Running;
    if (!StandOn(Floor(PositionOf(*object)), 0.25f, -spot->cashLeftUI)) return Status::Running;
    const float standing = engine::Time::time() - firstArrivedAt_;
    if (AutoPlayerSight::Cash() <= 0 && standing > 1.0f) return Status::Done;
    return standing > 20.0f ? Status::Failed : Status::Running;
}

AutoPlayer::Status AutoPlayer::DoBuyPainting() {
    auto* object = target_.get();
    auto* painting = object ? object->GetComponent<curator::PaintingController>() : nullptr;
    if (!painting || painting->isAttached || painting->hasBeenRestored) return Status::Done;
    if (AutoPlayerSight::State() != GameState::Museum) return Status::Done;
    if (!AutoPlayerSight::TouchesOn()) return Status::Running;
    const auto seen = Seen();
    return ApproachAndTap(*object, PanelButtonFor(seen, *object, {"DidTapExamineButton"}));
}

// Taps the button that runs `method` once it shows; until then walks up to the object, and gives up
// when it has stood there five seconds without the button appearing.
AutoPlayer::Status AutoPlayer::TapOrWalkUp(const engine::GameObject& object, std::string_view method) {
    const auto seen = Seen();
    if (auto* b = AutoPlayerButtons::FindMethod(seen, {method})) {
        TapWhenSettled(*b);
        return Status::Running;
    }
    if (Walk(AutoPlayerSight::StandPoint(PositionOf(object)), 0.6f) &&
        engine::Time::time() - arrivedAt_ > 5.0f)
        return Status::Failed;
    return Status::Running;
}

AutoPlayer::Status AutoPlayer::DoChest() {
    auto* object = target_.get();
    auto* chest = object ? object->GetComponent<curator::BonusChestController>() : nullptr;
    if (!chest || chest->isChestOpened) return Status::Done;
    if (!AutoPlayerSight::TouchesOn()) return Status::Running;
    return TapOrWalkUp(*object, "OpenChest");
}

AutoPlayer::Status AutoPlayer::DoRaisePrice() {
    auto* object = target_.get();
    if (!object || AutoPlayerSight::OfficeManagerDesk() != object) return Status::Done;
    if (!AutoPlayerSight::TouchesOn()) return Status::Running;
    return TapOrWalkUp(*object, "IncreasePrice");
}

AutoPlayer::Status AutoPlayer::DoIdle() {
    // Waiting is a goal too: it ends after a second so that the next choice sees the new state. With
    // nothing else to do, the player waits on the entrance square, where the next visitor is served
    // at once.
    const bool over = engine::Time::time() - goalSince_ > 1.0f;
    auto* visitors = curator::VisitorManager::Instance;
    auto* entrance = visitors ? visitors->GetEntranceQueueController() : nullptr;
    if (!entrance || entrance->isAutomatic || !AutoPlayerSight::TouchesOn() ||
        AutoPlayerSight::State() != GameState::Museum) {
        walker_.Stop();
        return over ? Status::Done : Status::Running;
    }
    bool there = Walk(Floor(PositionOf(entrance->gameObject())), 0.3f);
    return over && (there || engine::Time::time() - goalSince_ > 10.0f) ? Status::Done : Status::Running;
}

} // namespace app
