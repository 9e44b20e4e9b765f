/*
 * Runs payment spots through a world, frame by frame, and checks cash, labels, stored remainders
 * and removal. AddSpot builds a spot with its badges; SpotScene supplies the managers, the player
 * and a memory store that outlives the world. A typical test runs one frame so that the spot
 * settles its remainder, then lifts the finger and runs on until the money lands. Cash drops when
 * a packet leaves, the number shown only when its banknote arrives. Launch replaces the world over
 * the same store, so a check after it sees what was really saved.
 */
#include "PlayerScene.h"

#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "museum/ActivableController.h"
#include "museum/MuseumManager.h"
#include "museum/MuseumRoomController.h"
#include "player/HireSpotController.h"
#include "player/NewRoomSpotController.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

using namespace player_tests;
using curator::HireSpotController;
using curator::NewRoomSpotController;
using curator::PlayerController;
using curator::SpotController;
using engine::Vec3;

namespace {

// The badges as the spot template builds them: price badge > price label, lock badge > row > level label.
struct SpotLooks {
    engine::Image* inner = nullptr;
    engine::Text* price = nullptr;
    engine::Text* level = nullptr;
    engine::GameObject* priceBadge = nullptr;
    engine::GameObject* lockBadge = nullptr;
};

// Builds the spot in one batch, with price, level, labels and badges set before EndBatch. Fields
// particular to a spot type, such as identifier, are set by the caller afterwards but before the
// first Frame, after which the tests expect the remainder to be in the store.
template <class Spot> Spot* AddSpot(engine::World& world, int price, int level, SpotLooks* looks = nullptr) {
    world.BeginBatch();
    engine::GameObject* o = world.CreateObject("Spot");
    o->transform().SetPosition({0, 0, 4});
    auto* trigger = o->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {2, 0.5f, 2};
    auto* spot = o->AddComponent<Spot>();
    spot->price = price;
    spot->level = level;
    spot->cashPrefab = {"player_banknote"};
    spot->cashsTransform = world.CreateObject("Cashs");
    spot->spotInnerImage = world.CreateObject("Inner", o)->AddComponent<engine::Image>();
    engine::GameObject* priceBadge = world.CreateObject("PriceBadge", o);
    spot->priceText = world.CreateObject("Price", priceBadge)->AddComponent<engine::Text>();
    engine::GameObject* lockBadge = world.CreateObject("LockBadge", o);
    engine::GameObject* row = world.CreateObject("Row", lockBadge);
    spot->lockedLevelText = world.CreateObject("Level", row)->AddComponent<engine::Text>();
    world.EndBatch();
    // These are plain pointers into the current world, so they dangle after Launch and have to be
    // filled again by a new AddSpot.
    if (looks)
        *looks = {spot->spotInnerImage.get(), spot->priceText.get(), spot->lockedLevelText.get(), priceBadge,
                  lockBadge};
    return spot;
}

struct SpotScene {
    // Declared before the world, so it is destroyed after it. Launch leaves it alone, which is
    // what carries cash and remainders across a restart.
    MemoryStore store;
    std::optional<engine::World> world;
    Managers managers;
    PlayerController* player = nullptr;

    explicit SpotScene(int cash, int xp = 0) {
        // Seeded before Launch, so the managers of the first run are created over these values.
        store.store.SetInt(curator::UserManager::CASH, cash);
        store.store.SetInt(curator::UserManager::XP, xp);
        Launch();
    }
    // A new run on the same store, as a restart of the game is.
    void Launch() {
        // Ends the old world before the next one is built. Pointers to its player, spots and other
        // objects are invalid from here on.
        world.reset();
        world.emplace();
        managers = AddManagers(*world);
        AddFloor(*world);
        player = AddPlayer(*world, {0, 0, 0});
        // The new game manager needs the new player, as the previous one went away with its world.
        managers.game->playerController = player;
    }
    engine::SettingsStore& Store() { return store.store; }
    int Cash() { return Store().GetInt(curator::UserManager::CASH); }
    // Stands on the spot and lifts the finger, as the game state hands the touch over.
    void StandAndLift(SpotController& spot) {
        // The callback is called by hand: the player stays at the origin while the spot is at z =
        // 4, and no trigger exit follows. Entering comes first because it makes the spot the touch
        // listener that the touch up is meant for.
        spot.OnTriggerEnter(*player->characterController);
        managers.game->HandleTouchUp();
    }
};

// 23 is paid as four packets of 5 and a last one of 3, so cash ends at 100 - 23 = 77.
TEST(SpotTest, APriceOf23With100CashGoesInPacketsOf5AndBuysOnTheLastArrival) {
    SpotScene scene(100);
    SpotLooks looks;
    auto* spot = AddSpot<NewRoomSpotController>(*scene.world, 23, 1, &looks);
    // A bought spot is removed during the frames below, so the loop asks this handle before it
    // reads the spot.
    engine::Handle<NewRoomSpotController> alive(spot);
    scene.world->Frame(kFrame);
    EXPECT_EQ(looks.price->text, "23");
    // The default of -1 tells a missing key from a stored 0, which means fully paid.
    EXPECT_EQ(scene.Store().GetInt("room-1-2", -1), 23);

    scene.StandAndLift(*spot);
    // The first cash sample is already 95: the first packet is taken within the touch up, before
    // another frame runs. The number shown still stands at 23 then.
    std::vector<int> cash{scene.Cash()}, shown{23};
    for (int frame = 0; frame < 100 && alive; ++frame) {
        scene.world->Frame(kFrame);
        if (scene.Cash() != cash.back()) cash.push_back(scene.Cash());
        // Values are recorded only when they change. The final 0 is still seen here because the
        // spot lives to the end of the frame in which its label reaches 0.
        if (alive && alive->cashLeftUI != shown.back()) shown.push_back(alive->cashLeftUI);
    }
    EXPECT_EQ(cash, (std::vector<int>{95, 90, 85, 80, 77}));
    EXPECT_EQ(shown, (std::vector<int>{23, 18, 13, 8, 3, 0}));
    EXPECT_FALSE(alive) << "bought and removed";
    EXPECT_EQ(scene.Store().GetInt("room-1-2", -1), 0);
    EXPECT_EQ(scene.Store().GetInt("room-2-1", -1), 0) << "the passage counts as paid from room 2 too";
    // No trigger exit was sent, so this shows that buying alone leaves no listener behind.
    EXPECT_FALSE(scene.managers.game->touchListener);
    RunFor(*scene.world, 0.1f);
    EXPECT_EQ(scene.world->Find("Cashs")->childCount(), 0u) << "landed banknotes are removed";
}

// The game closed while banknotes fly: what left the player is stored, whether or not it landed.
TEST(SpotTest, PacketsInFlightWhenTheGameStopsStillCount) {
    struct Case {
        const char* name;
        int price;
        float stopAt; // seconds after the finger lifted
        int cashAfter;
        int stored; // under room-1-2 at the next launch
    };
    // At 0.1 s the first packet has left the player; at 0.2 s its note is on its way (it lands at 0.6).
    for (Case c : {Case{"part paid", 23, 0.1f, 95, 18}, Case{"the last packet", 5, 0.2f, 95, 0}}) {
        SCOPED_TRACE(c.name);
        SpotScene scene(100);
        auto* spot = AddSpot<NewRoomSpotController>(*scene.world, c.price, 1);
        scene.world->Frame(kFrame);
        scene.StandAndLift(*spot);
        RunFor(*scene.world, c.stopAt);
        // Guards the premise of the test: the number shown is still the full price, so no note has
        // landed although cash has already dropped.
        ASSERT_EQ(spot->cashLeftUI, c.price);
        scene.Launch();
        EXPECT_EQ(scene.Cash(), c.cashAfter);
        EXPECT_EQ(scene.Store().GetInt("room-1-2", -1), c.stored);

        // Wrapped in a handle at once, since with a stored 0 the next frame removes the spot.
        engine::Handle<NewRoomSpotController> again(AddSpot<NewRoomSpotController>(*scene.world, c.price, 1));
        scene.world->Frame(kFrame);
        if (c.stored > 0) {
            ASSERT_TRUE(again);
            EXPECT_EQ(again->cashLeftUI, c.stored);
        } else {
            EXPECT_FALSE(again) << "bought: removed at start";
            EXPECT_EQ(scene.Store().GetInt("room-2-1", -1), 0) << "so that the doorway opens";
        }
    }
}

TEST(SpotTest, ABoughtRoomIsOpenAgainAfterARestart) {
    SpotScene scene(100);
    // Room 2 lists the spot that opens it, as the museum's rooms do.
    auto build = [&] {
        auto* spot = AddSpot<NewRoomSpotController>(*scene.world, 10, 1);
        // The room lists the spot, so the spot is built first. This second batch keeps manager and
        // controller from starting before their lists and roomId are filled in.
        scene.world->BeginBatch();
        engine::GameObject* museum = scene.world->CreateObject("Museum");
        auto* manager = museum->AddComponent<curator::MuseumManager>();
        engine::GameObject* room = scene.world->CreateObject("Room2", museum);
        auto* controller = room->AddComponent<curator::MuseumRoomController>();
        controller->roomId = 2;
        controller->actionSpotControllers = {spot};
        manager->museumRoomControllers = {controller};
        // Starts hidden, so an active room later on can only be the result of the purchase or of
        // StartGame.
        room->SetActive(false);
        scene.world->EndBatch();
        return std::pair{engine::Handle<NewRoomSpotController>(spot), room};
    };
    auto [spot, room] = build();
    scene.world->Frame(kFrame);
    scene.StandAndLift(*spot);
    RunUntil(
        *scene.world, [&] { return !spot; }, 3);
    ASSERT_FALSE(spot);
    EXPECT_TRUE(room->activeSelf()) << "shown when bought";

    scene.Launch();
    auto [again, reopened] = build();
    // The spot is gone before StartGame runs, so the room has to reopen although the spot it lists
    // no longer exists.
    RunFor(*scene.world, 0.2f);
    EXPECT_FALSE(again) << "a bought spot removes itself at start";
    curator::MuseumManager::Instance->StartGame();
    EXPECT_TRUE(reopened->activeSelf());
}

// A room spot that counts its purchases (the count outlives the spot, which removes itself).
struct CountedRoomSpot : NewRoomSpotController {
    static inline int bought = 0;
    void DidBuySpot() override {
        ++bought;
        NewRoomSpotController::DidBuySpot();
    }
};

// The stored 7 replaces the price of 60 and is paid as 5 and 2, leaving 93. If every tap took its
// own packet of 5 without regard to the others, 20 would be gone.
TEST(SpotTest, QuickTapsNeverPayMoreThanIsOwedNorBuyTwice) {
    SpotScene scene(100);
    scene.Store().SetInt("room-1-2", 7);
    // The counter is static and keeps its value between tests, so it is cleared here.
    CountedRoomSpot::bought = 0;
    engine::Handle<CountedRoomSpot> spot(AddSpot<CountedRoomSpot>(*scene.world, 60, 1));
    scene.world->Frame(kFrame);
    // Four taps inside the first packet's pause: four chains run at once.
    for (int tap = 0; tap < 4; ++tap) {
        // The touches go straight to the spot, without a trigger enter or the game manager.
        spot->OnTouchDown();
        spot->OnTouchUp(scene.player->transform().position());
        scene.world->Frame(kFrame);
    }
    RunUntil(
        *scene.world, [&] { return !spot; }, 3);
    // Runs on after the removal so that a late arrival would still show up as a second purchase or
    // a further drop in cash.
    RunFor(*scene.world, 0.1f);
    EXPECT_FALSE(spot);
    EXPECT_EQ(scene.Cash(), 93);
    EXPECT_EQ(scene.Store().GetInt("room-1-2", -1), 0);
    EXPECT_EQ(CountedRoomSpot::bought, 1);
}

// Payment must not depend on a visible note. 12 is paid as 5, 5 and 2, so cash ends at 88, and the
// hire spot keeps its remainder under its identifier.
TEST(SpotTest, WithoutABanknoteTemplateThePaymentStillLands) {
    SpotScene scene(100);
    auto* spot = AddSpot<HireSpotController>(*scene.world, 12, 1);
    spot->identifier = "robot";
    spot->cashPrefab = {};
    engine::Handle<HireSpotController> alive(spot);
    scene.world->Frame(kFrame);
    scene.StandAndLift(*spot);
    RunUntil(
        *scene.world, [&] { return !alive; }, 3);
    EXPECT_FALSE(alive);
    EXPECT_EQ(scene.Cash(), 88);
    EXPECT_EQ(scene.Store().GetInt("robot", -1), 0);
}

// A packet is limited by the cash at hand as well as by the debt: 7 gives 5 and then 2, and 20 - 7
// leaves 13. The spot stays, unbought, with its label at the new remainder.
TEST(SpotTest, ARemainderOf20With7CashTakesAPacketOf5AndOneOf2AndKeeps13) {
    SpotScene scene(7);
    scene.Store().SetInt("room-1-2", 20);
    SpotLooks looks;
    auto* spot = AddSpot<NewRoomSpotController>(*scene.world, 60, 1, &looks);
    scene.world->Frame(kFrame);
    EXPECT_EQ(spot->cashLeft, 20) << "a stored remainder wins over the price";

    scene.StandAndLift(*spot);
    RunFor(*scene.world, 2);
    EXPECT_EQ(scene.Cash(), 0);
    EXPECT_EQ(spot->cashLeft, 13);
    EXPECT_EQ(looks.price->text, "13");
    EXPECT_EQ(scene.Store().GetInt("room-1-2", -1), 13);

    // Next launch the spot starts from what is still owed.
    scene.Launch();
    // The price passed is 60 again, so the 13 can only come from the store. The call also refills
    // looks, whose old pointers died with the first world.
    auto* again = AddSpot<NewRoomSpotController>(*scene.world, 60, 1, &looks);
    scene.world->Frame(kFrame);
    EXPECT_EQ(again->cashLeft, 13);
    EXPECT_EQ(looks.price->text, "13");
}

// At level 2 both spots are locked, one until level 4 and the other until level 3. The two types
// word their hint differently: a room uses a fixed phrase, a hire spot its description.
TEST(SpotTest, ALockedSpotShowsItsLevelTakesNoCashAndSaysWhatItUnlocks) {
    SpotScene scene(100, 150); // level 2
    SpotLooks looks;
    auto* room = AddSpot<NewRoomSpotController>(*scene.world, 50, 4, &looks);
    auto* hire = AddSpot<HireSpotController>(*scene.world, 50, 3);
    hire->identifier = "receptionist";
    hire->description = "a receptionist";
    scene.world->Frame(kFrame);

    EXPECT_TRUE(room->isLocked);
    EXPECT_EQ(looks.level->text, "4");
    EXPECT_TRUE(looks.lockBadge->activeSelf());
    EXPECT_FALSE(looks.priceBadge->activeSelf());
    EXPECT_EQ(room->GetLockedSpotDescription(), "Reach level 4 to unlock this new room");
    EXPECT_EQ(hire->GetLockedSpotDescription(), "Reach level 3 to unlock a receptionist");

    scene.StandAndLift(*room);
    EXPECT_EQ(looks.inner->spritePath(), "") << "a locked spot does not light up";
    // An unlocked spot takes its first packet at the touch up, so a full second without any loss
    // shows that no payment was started.
    RunFor(*scene.world, 1);
    EXPECT_EQ(scene.Cash(), 100);

    // Reaching the level unlocks it once the museum asks again.
    scene.Store().SetInt(curator::UserManager::XP, 350);
    // The order matters: the level is first worked out again from the new XP, and then the spot is
    // asked to compare itself with it.
    scene.managers.levels->UpdateCurrentLevel();
    room->UnlockIfNeeded();
    EXPECT_FALSE(room->isLocked);
    EXPECT_TRUE(looks.priceBadge->activeSelf());
    EXPECT_FALSE(looks.lockBadge->activeSelf());
}

TEST(SpotTest, AHiredReceptionistComesBackAfterARestart) {
    SpotScene scene(100);
    // Each run starts with the desk and the staff hidden and the sign shown, the reverse of the
    // hired state. After a restart the hired state must therefore be restored by the spot, from
    // the stored 0.
    auto build = [&] {
        engine::GameObject* desk = scene.world->CreateObject("Desk");
        desk->SetActive(false);
        engine::GameObject* sign = scene.world->CreateObject("ForHireSign");
        engine::GameObject* staff = scene.world->CreateObject("Receptionist");
        auto* receptionist = staff->AddComponent<curator::ActivableController>();
        staff->SetActive(false);
        auto* spot = AddSpot<HireSpotController>(*scene.world, 12, 1);
        spot->identifier = "receptionist";
        spot->description = "a receptionist";
        spot->xpRewardType = curator::XpRewardType::ReceptionistUnlocked;
        spot->activateItems = {desk};
        spot->deactivateItems = {sign};
        spot->activableController = receptionist;
        return std::tuple{spot, desk, sign, receptionist};
    };
    auto [spot, desk, sign, receptionist] = build();
    scene.world->Frame(kFrame);
    EXPECT_EQ(scene.Store().GetInt("receptionist", -1), 12);
    engine::Handle<HireSpotController> alive(spot);
    scene.StandAndLift(*spot);
    RunUntil(
        *scene.world, [&] { return !alive; }, 3);
    ASSERT_FALSE(alive);
    EXPECT_EQ(scene.Cash(), 88);
    EXPECT_EQ(scene.Store().GetInt("receptionist", -1), 0);
    EXPECT_TRUE(receptionist->IsActivated());
    EXPECT_TRUE(desk->activeSelf());
    EXPECT_FALSE(sign->activeSelf());

    scene.Launch();
    auto [spot2, desk2, sign2, receptionist2] = build();
    // Taken before the first frame, because that frame already removes the spot.
    engine::Handle<HireSpotController> again(spot2);
    scene.world->Frame(kFrame);
    EXPECT_FALSE(again) << "a bought spot removes itself at start";
    EXPECT_TRUE(receptionist2->IsActivated());
    EXPECT_TRUE(receptionist2->gameObject().activeSelf());
    EXPECT_TRUE(desk2->activeSelf());
    EXPECT_FALSE(sign2->activeSelf());
    // Restoring the hire applies its effects again but must not charge for it again.
    EXPECT_EQ(scene.Cash(), 88);
}

TEST(SpotTest, TouchingAgainEndsTheChainAndASpotWithoutIdentifierStaysInert) {
    SpotScene scene(100);
    auto* spot = AddSpot<HireSpotController>(*scene.world, 40, 1);
    spot->identifier = "robot";
    // Left without an identifier on purpose. It shares its position with the other spot, which
    // does no harm as the trigger callbacks are called by hand.
    auto* inert = AddSpot<HireSpotController>(*scene.world, 40, 1);
    scene.world->Frame(kFrame);

    scene.StandAndLift(*spot);
    RunFor(*scene.world, 0.2f); // the first packet has left and the second is on its way
    spot->OnTouchDown();
    // Gives notes already in the air time to land. The total is then between 0 and 40 and a
    // multiple of 5, since neither cash nor debt forces a smaller packet.
    RunFor(*scene.world, 1);
    int paid = 100 - scene.Cash();
    EXPECT_GT(paid, 0);
    EXPECT_LT(paid, 40);
    EXPECT_EQ(paid % 5, 0);
    EXPECT_EQ(scene.Store().GetInt("robot", -1), 40 - paid) << "every packet that left has arrived";

    scene.StandAndLift(*inert);
    RunFor(*scene.world, 1);
    EXPECT_EQ(100 - scene.Cash(), paid);
}

// Goes through real movement and the trigger instead of StandAndLift. The finger is never lifted,
// so the player walks on across the spot and leaves it on the far side, which also tests the exit.
TEST(SpotTest, WalkingOntoASpotMakesItTheTouchListenerAndLightsItUp) {
    SpotScene scene(100);
    SpotLooks looks;
    auto* spot = AddSpot<NewRoomSpotController>(*scene.world, 10, 1, &looks);
    scene.world->Frame(kFrame);
    scene.player->HandleTouchDown({270, 480});
    scene.player->HandleDrag({380, 480}); // towards +z, over the spot at z = 4
    RunUntil(
        *scene.world, [&] { return spot->isPlayerIn; }, 2);
    EXPECT_TRUE(spot->isPlayerIn);
    // The cast yields the listener interface of the spot, the type in which the two are compared.
    EXPECT_TRUE(scene.managers.game->touchListener == static_cast<curator::ITouchListener*>(spot));
    EXPECT_EQ(looks.inner->spritePath(), "Spot/spot_inner_activated");
    RunUntil(
        *scene.world, [&] { return !spot->isPlayerIn; }, 2);
    EXPECT_FALSE(scene.managers.game->touchListener);
    EXPECT_EQ(looks.inner->spritePath(), "Spot/spot_inner");
}

} // namespace
