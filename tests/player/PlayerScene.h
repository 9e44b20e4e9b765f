#pragma once
// A small museum for the player's tests: the managers on a store kept in memory (so that a second
// world on the same store is a restart), a floor, and helpers to build the player and the spots.
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/MainUIController.h"
#include "core/UserManager.h"
#include "engine/GameObject.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "player/PlayerController.h"
#include "services/AnimationManager.h"
#include "services/LightManager.h"

#include <functional>

namespace player_tests {

constexpr float kFrame = 0.02f;

// The tutorial is over and nothing else is stored unless a test says so.
struct MemoryStore {
    engine::SettingsStore store;
    MemoryStore() {
        store.SetInt(curator::UserManager::TUTORIAL, 0);
        engine::SettingsStore::SetMain(&store);
    }
    ~MemoryStore() { engine::SettingsStore::SetMain(nullptr); }
    MemoryStore(const MemoryStore&) = delete;
    MemoryStore& operator=(const MemoryStore&) = delete;
};

struct Managers {
    curator::UserManager* user = nullptr;
    curator::LevelManager* levels = nullptr;
    curator::GameManager* game = nullptr;
    curator::MainUIController* mainUI = nullptr;
    curator::LightManager* light = nullptr;
};

// Levels of 100 experience each; the stored experience decides the current one.
inline Managers AddManagers(engine::World& world) {
    Managers m;
    world.BeginBatch();
    engine::GameObject* root = world.CreateObject("Managers");
    m.user = root->AddComponent<curator::UserManager>();
    m.levels = root->AddComponent<curator::LevelManager>();
    m.levels->xpByLevel = {100, 100, 100, 100, 100, 100};
    m.game = root->AddComponent<curator::GameManager>();
    m.game->gameState = curator::GameState::Museum;
    m.mainUI = root->AddComponent<curator::MainUIController>();
    m.light = root->AddComponent<curator::LightManager>();
    root->AddComponent<curator::AnimationManager>();
    world.EndBatch();
    return m;
}

inline engine::GameObject* AddFloor(engine::World& world, float size = 60) {
    engine::GameObject* floor = world.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {size, 1, size};
    return floor;
}

inline engine::GameObject* AddWall(engine::World& world, engine::Vec3 centre, engine::Vec3 size) {
    engine::GameObject* wall = world.CreateObject("Wall");
    wall->transform().SetPosition(centre);
    wall->AddComponent<engine::BoxCollider>()->size = size;
    return wall;
}

// The figure as the scene builds it: a capsule controller whose feet are at the object's origin.
inline curator::PlayerController* AddPlayer(engine::World& world, engine::Vec3 position) {
    engine::GameObject* player = world.CreateObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition(position);
    auto* controller = player->AddComponent<engine::CharacterController>();
    controller->center = {0, 1, 0};
    controller->radius = 0.4f;
    controller->height = 2;
    auto* body = player->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    engine::GameObject* anchor = world.CreateObject("PaintingTarget", player);
    anchor->transform().SetLocalPosition({0, 1, 0.5f});
    auto* pc = player->AddComponent<curator::PlayerController>();
    pc->paintingTarget = anchor;
    return pc;
}

// Frames until the condition holds; the seconds it took, or a negative value when time ran out.
inline float RunUntil(engine::World& world, const std::function<bool()>& done, float maxSeconds) {
    float elapsed = 0;
    while (elapsed < maxSeconds) {
        world.Frame(kFrame);
        elapsed += kFrame;
        if (done()) return elapsed;
    }
    return -1;
}

inline void RunFor(engine::World& world, float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame)
        world.Frame(kFrame);
}

} // namespace player_tests
