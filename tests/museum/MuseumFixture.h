#pragma once
// Small museums built in code for the museum's scenario tests: a floor on the walkable layer, the
// player record on a scratch store, the museum and its population, queues and painting locations.
#include "core/UserManager.h"
#include "engine/GameObject.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "museum/MuseumManager.h"
#include "museum/VisitorManager.h"
#include "museum/WaitingQueueController.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"

#include <functional>
#include <string>
#include <vector>

namespace curator::test {

class MuseumFixture {
public:
    explicit MuseumFixture(uint64_t seed = 7);
    ~MuseumFixture();

    engine::World world;
    engine::SettingsStore store;
    UserManager* user = nullptr;
    MuseumManager* museum = nullptr;
    VisitorManager* population = nullptr;
    MuseumRoomController* room = nullptr;

    engine::GameObject* MakeFloor(engine::Vec3 centre, engine::Vec3 size);
    // A queue whose line starts at `lineStart` and runs along +x (its "Queue" child's right vector).
    WaitingQueueController* MakeQueue(const std::string& name, WaitingQueueType type, engine::Vec3 lineStart,
                                      int maxWaitingVisitors = 5);
    // A painting location in room 1 with its painting queue; the painting hangs when `hang`.
    WaitingQueueController* MakePainting(const std::string& name, engine::Vec3 lineStart,
                                         PaintingRarity rarity, bool hang = true);
    // The entrance and two exits wired into the population.
    void MakeEntranceAndExits();
    void BuildNavigation();
    // Steps frames until no navigation rebuild runs; false when one is still running after 30 s.
    bool WaitForRebuilds(float dt = 0.02f);
    // Runs frames of dt for the given game seconds; `check` runs after every frame.
    void Run(float seconds, const std::function<void()>& check = {}, float dt = 0.02f);
    bool RunUntil(const std::function<bool()>& done, float maxSeconds, float dt = 0.02f);

    VisitorController* Spawn();
    int VisitorsInScene() const;
    WaitingQueueController* entrance = nullptr;
    std::vector<WaitingQueueController*> exits;

private:
    std::string storePath_;
};

PaintingController* PaintingOf(WaitingQueueController* queue);

} // namespace curator::test
