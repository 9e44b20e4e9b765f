/*
 * Brings the museum into a populated state without play: a coroutine waits out the delay, turns
 * the tutorial off, starts the game if it is still loading, then opens rooms, hangs paintings and
 * hires staff as the flags allow. Rooms come before paintings because HangPaintings fills only
 * locations the museum reports as open. Managers that do not exist are skipped, along with the
 * steps that need them.
 */
#include "museum/MuseumDemoController.h"

#include "core/GameManager.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "museum/MuseumDoorController.h"
#include "museum/MuseumManager.h"
#include "museum/MuseumRoomController.h"
#include "museum/VacuumCleanerController.h"
#include "museum/VisitorManager.h"
#include "museum/WaitingQueueController.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"
#include "player/HireSpotController.h"
#include "player/NewRoomSpotController.h"

#include <string>

namespace curator {

ENGINE_REGISTER_COMPONENT(MuseumDemoController);

void MuseumDemoController::Describe(engine::FieldVisitor& v) {
    v.Field("delay", delay);
    v.Field("openRooms", openRooms);
    v.Field("hangPaintings", hangPaintings);
    v.Field("hireStaff", hireStaff);
}

void MuseumDemoController::Start() {
    StartCoroutine(Run());
}

engine::Routine MuseumDemoController::Run() {
    // A delay of zero or less skips the wait altogether.
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    if (UserManager::Instance) UserManager::Instance->SetShouldShowTutorial(false);
    // Without a loading screen nothing starts the game: start it here.
    if (GameManager::Instance && GameManager::Instance->gameState == GameState::Loading)
        GameManager::Instance->StartGame(true);
    if (openRooms) OpenRooms();
    if (hangPaintings) HangPaintings();
    if (hireStaff) HireStaff();
}

void MuseumDemoController::OpenRooms() {
    MuseumManager* museum = MuseumManager::Instance;
    UserManager* user = UserManager::Instance;
    if (!museum || !user) return;
    for (const auto& room : museum->museumRoomControllers) {
        // Only a room's first action spot is used; a room without one opens nothing.
        if (!room || room->actionSpotControllers.empty() || !room->actionSpotControllers.front()) continue;
        NewRoomSpotController& spot = *room->actionSpotControllers.front();
        // The amount is stored per ordered pair of rooms, so both directions are set to 0.
        user->SetRoomCashLeft(spot.fromRoomId, spot.toRoomId, 0);
        user->SetRoomCashLeft(spot.toRoomId, spot.fromRoomId, 0);
        MuseumDoorController* door = spot.museumDoorController.get();
        // ShowRoom receives the door even when it is null; only OpenDoor needs the check.
        museum->ShowRoom(spot.toRoomId, door);
        if (door) door->OpenDoor(true);
    }
}

// The index decides name, identifier, rarity and colour, and must not be negative. Index 6 gives
// demo-painting-6, rarity value 2 and the second colour. The new object starts as a child of this
// one.
engine::GameObject* MuseumDemoController::MakePainting(int index) {
    // The number of entries must match the index % 5 below.
    static const engine::Color kColours[] = {{0.85f, 0.35f, 0.3f, 1},
                                             {0.3f, 0.55f, 0.85f, 1},
                                             {0.95f, 0.8f, 0.3f, 1},
                                             {0.4f, 0.75f, 0.45f, 1},
                                             {0.7f, 0.45f, 0.8f, 1}};
    engine::GameObject* object = world().CreateObject("DemoPainting" + std::to_string(index), &gameObject());
    auto* painting = object->AddComponent<PaintingController>();
    painting->identifier = "demo-painting-" + std::to_string(index);
    painting->rarity = static_cast<PaintingRarity>(index % 4);
    engine::GameObject* frame = world().CreateObject("Frame", object);
    // Assuming unit-sized meshes, the frame shows a 0.1 border on each side of the 1.1 by 0.8
    // picture. Its depth then runs from -0.055 to -0.005, which keeps its front just behind the
    // picture at 0 and stops the two surfaces from overlapping.
    frame->transform().SetLocalScale({1.3f, 1.0f, 0.05f});
    frame->transform().SetLocalPosition({0, 0, -0.03f}); // behind the picture, which faces +z
    auto* wood = frame->AddComponent<engine::MeshRenderer>();
    wood->mesh = "box";
    wood->material.color = {0.45f, 0.3f, 0.15f, 1};
    painting->frame = frame;
    engine::GameObject* picture = world().CreateObject("Picture", object);
    picture->transform().SetLocalScale({1.1f, 0.8f, 1});
    // Half a turn about y makes the quad face +z, the side away from the frame.
    picture->transform().SetLocalRotation(engine::math::AngleAxis(180, {0, 1, 0})); // a quad faces -z
    auto* canvas = picture->AddComponent<engine::MeshRenderer>();
    canvas->mesh = "quad";
    canvas->material.color = kColours[index % 5];
    return object;
}

void MuseumDemoController::HangPaintings() {
    MuseumManager* museum = MuseumManager::Instance;
    if (!museum) return;
    // Advances only when a painting is made, so identifiers have no gaps: with the second of three
    // locations taken, the others get 0 and 1.
    int index = 0;
    for (PaintingLocationController* location : museum->GetOpenLocations())
        if (location->IsFree()) location->AttachPainting(MakePainting(index++), false);
}

void MuseumDemoController::HireStaff() {
    // Through the hire spots where the scene has them: they also show what they hire.
    if (MuseumManager* museum = MuseumManager::Instance)
        for (const auto& spot : museum->customSpotControllers)
            if (auto* hire = dynamic_cast<HireSpotController*>(spot.get())) hire->Activate();
    VisitorManager* population = VisitorManager::Instance;
    if (!population) return;
    // The entrance queue and the robot are also switched on directly, so they run even in a scene
    // without hire spots. A spot may have activated them already, so their Activate has to
    // tolerate a second call with true.
    if (WaitingQueueController* entrance = population->entranceQueueController.get())
        entrance->Activate(true);
    if (VacuumCleanerController* robot = population->vacuumCleanerController.get()) robot->Activate(true);
}

} // namespace curator
