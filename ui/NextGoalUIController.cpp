/*
 * Picks a goal, shows it as one line of text and flies the camera there on request. Update lets
 * the pace decide when Refresh runs, and Refresh stores the result of Choose in current_. The
 * text, the line's visibility and FlyToGoal all read that stored goal, so a tap goes to the goal
 * on display rather than to a newly chosen one.
 */
#include "ui/NextGoalUIController.h"

#include "core/GameManager.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "museum/MuseumManager.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingManager.h"
#include "player/CameraController.h"
#include "player/HireSpotController.h"
#include "player/NewRoomSpotController.h"
#include "services/Extensions.h"
#include "services/Utility.h"

#include <tuple>

namespace curator {

ENGINE_REGISTER_COMPONENT(NextGoalUIController);

namespace {

const char* RarityName(PaintingRarity rarity) {
    switch (rarity) {
    case PaintingRarity::Rare:
        return "rare";
    case PaintingRarity::Epic:
        return "epic";
    case PaintingRarity::Legendary:
        return "legendary";
    // Any value without a case of its own reads as "normal".
    default:
        return "normal";
    }
}

std::string SpotWhat(SpotController& spot) {
    // The spot's concrete type decides the wording, and a spot that is neither of the two kinds
    // gets the general phrase at the end.
    if (auto* room = dynamic_cast<NewRoomSpotController*>(&spot))
        return "Open room " + std::to_string(room->toRoomId);
    if (auto* hire = dynamic_cast<HireSpotController*>(&spot))
        return (hire->xpRewardType == XpRewardType::DecorUnlocked ? "Add " : "Hire ") + hire->description;
    return "Unlock a spot";
}

} // namespace

NextGoalUIController::NextGoalUIController() {
    RegisterOperation("FlyToGoal", [this] { FlyToGoal(); });
}

void NextGoalUIController::Describe(engine::FieldVisitor& v) {
    v.Field("line", line);
    v.Field("goalText", goalText);
    v.Field("lookInterval", lookInterval);
}

std::optional<NextGoalUIController::Goal> NextGoalUIController::Choose() {
    MuseumManager* museum = MuseumManager::Instance;
    if (museum && museum->GetFreePaintingLocations() > 0 && PaintingManager::Instance) {
        PaintingController* best = nullptr;
        for (PaintingController* p : PaintingManager::Instance->GetFreePaintingControllers()) {
            // Only stock that is still unrestored, not picked as a bonus and active in the scene
            // can be a goal. If nothing passes, best stays null and the search goes on to the
            // spots, even with a wall free.
            if (p->hasBeenRestored || p->hasBeenBonusSelected || !p->gameObject().activeInHierarchy())
                continue;
            if (!best || p->price < best->price) best = p;
        }
        // "epic" is the only one of the four names that takes "an".
        if (best)
            return Goal{std::string(best->rarity == PaintingRarity::Epic ? "Hang an " : "Hang a ") +
                            RarityName(best->rarity) + " painting: " + Extensions::FormatNumber(best->price),
                        best->transform().position(),
                        engine::Handle<engine::GameObject>(&best->gameObject())};
    }
    engine::World* world = engine::World::Current();
    if (!world) return std::nullopt;
    SpotController* best = nullptr;
    for (SpotController* spot : world->FindObjectsOfType<SpotController>()) {
        // A spot with nothing left to pay is no longer a goal.
        if (spot->cashLeftUI <= 0) continue;
        // Tuples compare level first and cost only on a tie: level 3 at 900 beats level 5 at 100.
        // On a full tie the spot found first stays.
        if (!best ||
            std::make_tuple(spot->level, spot->cashLeftUI) < std::make_tuple(best->level, best->cashLeftUI))
            best = spot;
    }
    if (!best) return std::nullopt;
    std::string cost = Extensions::FormatNumber(best->cashLeftUI);
    if (best->isLocked) cost = "level " + std::to_string(best->level) + ", " + cost;
    return Goal{SpotWhat(*best) + ": " + cost, best->transform().position(),
                engine::Handle<engine::GameObject>(&best->gameObject())};
}

void NextGoalUIController::Update() {
    if (pace_.Due(lookInterval)) Refresh();
}

void NextGoalUIController::Refresh() {
    UserManager* user = UserManager::Instance;
    GameManager* game = GameManager::Instance;
    const bool on = user && !user->ShouldShowTutorial() && game && game->IsMuseumOpen();
    // When the goal is switched off, current_ empties too, which blanks the text, hides the line
    // and makes FlyToGoal return early.
    current_ = on ? Choose() : std::nullopt;
    if (engine::Text* t = goalText.get()) t->text = current_ ? current_->text : "";
    if (engine::GameObject* l = line.get()) l->SetActive(current_.has_value());
}

void NextGoalUIController::FlyToGoal() {
    if (!current_ || !GameManager::Instance) return;
    CameraController* rig = GameManager::Instance->cameraController.get();
    if (!rig) return;
    Utility::HapticVibration();
    // The goal's object may have moved since the last look (a painting taken away): aim at it now.
    engine::Vec3 aim = current_->target ? current_->target->transform().position() : current_->position;
    // Only x and z of the goal are used, with the height set to 0.
    rig->FlyTo({aim.x, 0, aim.z}, {});
}

} // namespace curator
